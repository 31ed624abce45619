/*
 * Talks to an X server over one xcb connection, which the object owns and closes. It lists the
 * active outputs through RandR, injects pointer and key input through XTest, and reads or changes
 * window state through root-window properties and messages to the window manager. Queued input
 * stays in xcb's buffer until a flush, while queries block for a reply and turn a failed one into
 * an empty or default result. The keyboard mapping is fetched on first need and kept for later key
 * lookups.
 */
#include "XDisplayLink.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

#include "XManagerMessage.h"

namespace {

// xcb allocates replies with malloc, so they must go back through free rather than delete.
template <class T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

using XManagerMessage::InternAtom;

std::string MonitorNameOf(xcb_connection_t* connection, xcb_randr_output_t output, xcb_atom_t edidAtom) {
    if (edidAtom == XCB_ATOM_NONE) return {};
    // The length counts 32-bit units, so 64 asks for up to 256 bytes, more than the 126 that
    // EdidMonitorName looks at.
    Reply<xcb_randr_get_output_property_reply_t> property(xcb_randr_get_output_property_reply(
        connection, xcb_randr_get_output_property(connection, output, edidAtom, XCB_ATOM_ANY, 0, 64, 0, 0), nullptr));
    if (!property || property->format != 8) return {};
    return XDisplay::EdidMonitorName(xcb_randr_get_output_property_data(property.get()),
                                     std::size_t(xcb_randr_get_output_property_data_length(property.get())));
}

}  // namespace

std::unique_ptr<XDisplayLink> XDisplayLink::Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the failed object still needs disconnecting.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Takes the root of the first screen in the setup data; later queries and injected input refer
    // to it.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return std::unique_ptr<XDisplayLink>(new XDisplayLink(connection, screen->root));
}

XDisplayLink::XDisplayLink(xcb_connection_t* connection, std::uint32_t root) : mConnection(connection), mRoot(root) {}

XDisplayLink::~XDisplayLink() { xcb_disconnect(mConnection); }

int XDisplayLink::Fd() const { return xcb_get_file_descriptor(mConnection); }

bool XDisplayLink::HasFailed() const { return xcb_connection_has_error(mConnection) != 0; }

bool XDisplayLink::DrainEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) std::free(event);
    // A null event means either an empty queue or a broken connection, so the connection's state
    // decides the answer. The events themselves are discarded.
    return !HasFailed();
}

std::vector<XOutputInfo> XDisplayLink::ListOutputs() {
    std::vector<XOutputInfo> outputs;
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
        mConnection, xcb_randr_get_screen_resources_current(mConnection, mRoot), nullptr));
    if (!resources) return outputs;
    // Interned once before the loop, which saves a round trip for each output.
    const xcb_atom_t edidAtom = InternAtom(mConnection, "EDID");
    const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            mConnection, xcb_randr_get_output_info(mConnection, ids[i], resources->config_timestamp), nullptr));
        // An output without a CRTC shows no picture, so it is left out, as is one whose query
        // fails.
        if (!info || info->crtc == XCB_NONE) continue;
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            mConnection, xcb_randr_get_crtc_info(mConnection, info->crtc, resources->config_timestamp), nullptr));
        if (!crtc || crtc->width == 0 || crtc->height == 0) continue;
        XOutputInfo output;
        output.id = ids[i];
        // The name in the reply has no terminating zero, so its length must be passed.
        output.name.assign(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                           std::size_t(xcb_randr_get_output_info_name_length(info.get())));
        output.monitorName = MonitorNameOf(mConnection, ids[i], edidAtom);
        output.x = crtc->x;
        output.y = crtc->y;
        output.width = crtc->width;
        output.height = crtc->height;
        outputs.push_back(std::move(output));
    }
    return outputs;
}

// Asks the server afresh on each call, so the geometry is current; an output that has been
// switched off gives nullopt.
std::optional<XOutputInfo> XDisplayLink::FindOutput(std::uint32_t id) {
    for (XOutputInfo& output : ListOutputs())
        if (output.id == id) return output;
    return std::nullopt;
}

bool XDisplayLink::HasXTest() {
    // xcb caches this answer and owns it, so unlike the other replies it must not be freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(mConnection, &xcb_test_id);
    return extension != nullptr && extension->present;
}

void XDisplayLink::QueueMotion(int x, int y) {
    // Detail 0 makes the position absolute on the root window. Coordinates travel as 16-bit
    // values, so x and y must lie within -32768 to 32767.
    xcb_test_fake_input(mConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mRoot, std::int16_t(x), std::int16_t(y),
                        0);
}

void XDisplayLink::QueueButton(int button, bool down) {
    // The zero coordinates have no effect on a button event: it happens where the pointer is, so a
    // queued motion must come first to place a click.
    xcb_test_fake_input(mConnection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, std::uint8_t(button),
                        XCB_CURRENT_TIME, mRoot, 0, 0, 0);
}

void XDisplayLink::Flush() { xcb_flush(mConnection); }

void XDisplayLink::PostMotion(int x, int y) {
    QueueMotion(x, y);
    Flush();
}

void XDisplayLink::PostButton(int button, bool down) {
    QueueButton(button, down);
    Flush();
}

void XDisplayLink::PostKey(std::uint32_t keysym, bool down) {
    const std::uint8_t keycode = KeycodeOf(keysym);
    // A keysym that no key carries is dropped without a report.
    if (keycode == 0) return;
    xcb_test_fake_input(mConnection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, mRoot, 0, 0, 0);
    xcb_flush(mConnection);
}

std::uint8_t XDisplayLink::KeycodeOf(std::uint32_t keysym) {
    // Zero is the keysym that fills unused places in the mapping, so searching for it would find
    // some unrelated key.
    if (keysym == 0) return 0;
    if (mKeysyms.empty()) {
        const xcb_setup_t* setup = xcb_get_setup(mConnection);
        // Keycodes lie between 8 and 255, so the count is at most 248 and fits in a byte.
        const std::uint8_t count = std::uint8_t(setup->max_keycode - setup->min_keycode + 1);
        Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
            mConnection, xcb_get_keyboard_mapping(mConnection, setup->min_keycode, count), nullptr));
        // mKeysyms stays empty on failure, so the next call asks again.
        if (!mapping) return 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        mKeysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
        mMinKeycode = setup->min_keycode;
        mKeysymsPerKeycode = mapping->keysyms_per_keycode;
    }
    // Guards the division below against a mapping with no columns.
    if (mKeysymsPerKeycode == 0) return 0;
    // The table is a run of equal rows, one for each keycode. With a first keycode of 8 and 7
    // keysyms a row, index 15 gives 8 + 15 / 7 = 10. The column is lost, so a shifted symbol
    // yields the bare key and the caller must press the modifier.
    for (std::size_t i = 0; i < mKeysyms.size(); ++i)
        if (mKeysyms[i] == keysym) return std::uint8_t(mMinKeycode + i / mKeysymsPerKeycode);
    return 0;
}

// The server handles a connection's requests in order, so once this reply arrives it has processed
// everything sent before. The reply's content is of no interest.
void XDisplayLink::Sync() {
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
}

XDisplayLink::SPointer XDisplayLink::QueryPointer() {
    SPointer pointer;
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(mConnection, xcb_query_pointer(mConnection, mRoot), nullptr));
    if (!reply) return pointer;
    pointer.x = reply->root_x;
    pointer.y = reply->root_y;
    // The mask holds modifier keys in its low bits as well; the buttons start at 0x100.
    pointer.buttons = reply->mask;
    return pointer;
}

namespace {

// Reads the first 32-bit value of a window property. If the stored type differs from the one asked
// for, the server sends no value, which the length check catches.
std::optional<std::uint32_t> CardinalProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                              xcb_atom_t type) {
    if (name == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

std::optional<std::uint32_t> XDisplayLink::ActiveWindow() {
    const std::optional<std::uint32_t> window =
        CardinalProperty(mConnection, mRoot, InternAtom(mConnection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A window manager may publish window 0 to say that nothing is active.
    if (!window || *window == XCB_NONE) return std::nullopt;
    return window;
}

// Clients set this property themselves, so a window without it gives nullopt.
std::optional<std::uint32_t> XDisplayLink::WindowProcess(std::uint32_t window) {
    return CardinalProperty(mConnection, window, InternAtom(mConnection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
}

std::optional<std::uint32_t> XDisplayLink::ActiveWindowProcess() {
    // The window may close between the two queries; the second then fails and the result is
    // nullopt.
    const std::optional<std::uint32_t> window = ActiveWindow();
    return window ? WindowProcess(*window) : std::nullopt;
}

namespace {

constexpr std::uint32_t kFromPager = 2;  // the source indication of a pager, which window managers honour at once

}  // namespace

void XDisplayLink::SendToManager(std::uint32_t window, const char* request, std::uint32_t first, std::uint32_t second,
                                 std::uint32_t third) {
    // The message has five data words; the requests here use at most three, and the rest go as
    // zero.
    XManagerMessage::Send(mConnection, mRoot, window, request, {first, second, third, 0, 0});
}

void XDisplayLink::ActivateWindow(std::uint32_t window) {
    // The words are the source, the time of the request and the requester's own active window,
    // where 0 means none.
    SendToManager(window, "_NET_ACTIVE_WINDOW", kFromPager, XCB_CURRENT_TIME, 0);
}

// Window managers keep this list in stacking order from bottom to top, so the last entry is the
// topmost window.
std::vector<std::uint32_t> XDisplayLink::ClientStacking() {
    const xcb_atom_t name = InternAtom(mConnection, "_NET_CLIENT_LIST_STACKING");
    if (name == XCB_ATOM_NONE) return {};
    // As many windows as a desktop holds, and more.
    constexpr std::uint32_t kMostWindows = 4096;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        mConnection, xcb_get_property(mConnection, 0, mRoot, name, XCB_ATOM_WINDOW, 0, kMostWindows), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* windows = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes while each window id takes 4, so 12 bytes make 3 windows. Ids past
    // kMostWindows are not fetched.
    return std::vector<std::uint32_t>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
}

void XDisplayLink::RestackBelow(std::uint32_t window, std::uint32_t sibling) {
    SendToManager(window, "_NET_RESTACK_WINDOW", kFromPager, sibling, XCB_STACK_MODE_BELOW);
}

std::string XDisplay::EdidMonitorName(const std::uint8_t* edid, std::size_t length) {
    // Four 18-byte descriptors follow the base block's fixed part.
    for (std::size_t at = 54; at + 18 <= 126 && at + 18 <= length; at += 18) {
        const std::uint8_t* d = edid + at;
        // Two leading zero bytes mark a display descriptor rather than a timing, and type 0xFC
        // marks the monitor's name.
        if (d[0] != 0 || d[1] != 0 || d[2] != 0 || d[3] != 0xFC) continue;
        // The text field is a fixed 13 bytes, ended by a newline if shorter and then padded with
        // spaces: "MON 1", a newline and 7 spaces give "MON 1". The first name descriptor found
        // decides the result, even if it turns out empty.
        std::string name(reinterpret_cast<const char*>(d + 5), 13);
        const std::size_t end = name.find('\n');
        if (end != std::string::npos) name.resize(end);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
        return name;
    }
    return {};
}
