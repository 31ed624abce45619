/*
 * Asks the window manager to keep a window above the others by sending a _NET_WM_STATE client
 * message to the root window. Both atoms are looked up by name on every call, each with a round
 * trip to the server; the request itself is sent and flushed without waiting for an answer.
 */
#include "XWindowAbove.h"

#include <cstdlib>
#include <cstring>

#include "QtXConnection.h"

namespace {

// The 0 lets the server create a name it does not know yet; a failed reply gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* inConnection, const char* inName) {
    const QtX::Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(inConnection,
                              xcb_intern_atom(inConnection, 0, std::uint16_t(std::strlen(inName)), inName), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

constexpr std::uint32_t kAddState = 1;         // _NET_WM_STATE_ADD
constexpr std::uint32_t kFromApplication = 1;  // the source indication of a normal client

}  // namespace

void XWindowAbove::Restate(std::uint32_t inWindow) {
    xcb_connection_t* connection = QtX::Connection();
    const xcb_window_t root = connection != nullptr ? QtX::Root(connection) : 0;
    if (root == 0 || inWindow == 0) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = inWindow;
    message.type = Atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = kAddState;
    message.data.data32[1] = Atom(connection, "_NET_WM_STATE_ABOVE");
    message.data.data32[3] = kFromApplication;
    // Window managers listen on the root with these masks, so message.window, not the destination,
    // names the window to change.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}
