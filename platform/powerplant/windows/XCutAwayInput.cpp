/*
 * Catches pointer input with an input-only X window and replays it as Qt mouse events. Follow
 * makes that window on its first call and places it below the frame on each one; WatchFrame
 * subscribes to the frame's changes, which come back through nativeEventFilter and lead to Follow
 * again. Pointer events on the input-only window go from the filter to HandPointer and on to the
 * widget. Everything runs over Qt's own connection, which is why the events reach Qt's native
 * filter at all.
 */
#include "XCutAwayInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "QtXConnection.h"

namespace {

Qt::MouseButton ButtonOf(std::uint8_t inDetail) {
    switch (inDetail) {
        case 1:
            return Qt::LeftButton;
        case 2:
            return Qt::MiddleButton;
        case 3:
            return Qt::RightButton;
        default:
            return Qt::NoButton;  // the wheel
    }
}

// Several buttons can be held at once: a state of 0x0500 has the masks of buttons 1 and 3 set and
// gives left and right.
Qt::MouseButtons ButtonsOf(std::uint16_t inState) {
    Qt::MouseButtons buttons;
    if (inState & XCB_BUTTON_MASK_1) buttons |= Qt::LeftButton;
    if (inState & XCB_BUTTON_MASK_2) buttons |= Qt::MiddleButton;
    if (inState & XCB_BUTTON_MASK_3) buttons |= Qt::RightButton;
    return buttons;
}

// Mod1 is read as Alt and Mod4 as Meta, the usual X modifier mapping; lock bits are ignored.
Qt::KeyboardModifiers ModifiersOf(std::uint16_t inState) {
    Qt::KeyboardModifiers modifiers;
    if (inState & XCB_MOD_MASK_SHIFT) modifiers |= Qt::ShiftModifier;
    if (inState & XCB_MOD_MASK_CONTROL) modifiers |= Qt::ControlModifier;
    if (inState & XCB_MOD_MASK_1) modifiers |= Qt::AltModifier;
    if (inState & XCB_MOD_MASK_4) modifiers |= Qt::MetaModifier;
    return modifiers;
}

}  // namespace

XCutAwayInput::XCutAwayInput(QWidget* inWidget) : mWidget(inWidget) {
    // The application object must exist by now. Until Follow has made the window, the filter lets
    // every event pass.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XCutAwayInput::~XCutAwayInput() {
    // The application or its connection may already be gone at this point, so each is checked
    // before it is used.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    xcb_connection_t* connection = QtX::Connection();
    if (connection == nullptr || mInput == 0) return;
    xcb_destroy_window(connection, mInput);
    xcb_flush(connection);
}

bool XCutAwayInput::IsAvailable() { return QtX::IsQtOnX(); }

void XCutAwayInput::Follow() {
    xcb_connection_t* connection = QtX::Connection();
    if (connection == nullptr) return;
    const auto window = xcb_window_t(mWidget->winId());
    const xcb_window_t root = QtX::Root(connection);
    const QtX::Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    // The window's own x and y are relative to its parent, which may be the manager's frame, so
    // its origin is translated to root coordinates.
    const QtX::Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
        &std::free);
    const xcb_window_t frame = QtX::TopLevelOf(connection, window);
    // When the server leaves one of these questions unanswered, as for a window already destroyed,
    // the input-only window stays as it was.
    if (size == nullptr || place == nullptr || frame == 0 || root == 0) return;
    if (mInput == 0) {
        mInput = xcb_generate_id(connection);
        // Unmanaged: the window manager neither frames it nor gives it the focus when it is pressed.
        const std::uint32_t attributes[] = {
            1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION};
        // The 1 by 1 size is a placeholder until the configure request below. An input-only window
        // must have depth and border width 0, and the attribute values must stand in the order of
        // their mask bits.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, mInput, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, attributes);
    }
    // The frame changes when a window manager takes the window into a new one, so it is looked up
    // on each call.
    if (frame != mFrame) WatchFrame(frame);
    // The values follow the order of the mask bits. The sibling must share the root as parent, so
    // it is the frame and not the widget's window inside it. A negative position such as -20
    // survives the unsigned cast, as the server reads it back as signed.
    const std::uint32_t geometry[] = {
        std::uint32_t(place->dst_x), std::uint32_t(place->dst_y), size->width, size->height, frame,
        XCB_STACK_MODE_BELOW};
    xcb_configure_window(connection, mInput,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         geometry);
    xcb_map_window(connection, mInput);
    xcb_flush(connection);
}

// The frame reports its moves and restacking, after which the input-only window goes back below it.
void XCutAwayInput::WatchFrame(std::uint32_t inFrame) {
    mFrame = inFrame;
    xcb_connection_t* connection = QtX::Connection();
    const QtX::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, inFrame), nullptr),
        &std::free);
    if (attributes == nullptr) return;
    // Setting an event mask replaces what this connection had selected on the window, so the
    // present mask is kept; otherwise Qt would lose events where the frame is the widget's own
    // window.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, inFrame, XCB_CW_EVENT_MASK, &mask);
}

bool XCutAwayInput::nativeEventFilter(const QByteArray& inType, void* inMessage, qintptr*) {
    if (inType != "xcb_generic_event_t" || mInput == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(inMessage);
    const int kind = event->response_type & QtX::kEventKindMask;
    if (kind == XCB_CONFIGURE_NOTIFY) {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // Follow configures only the input-only window, so it causes no further notification for
        // the frame and no loop. Qt still gets the event.
        if (configure->event == mFrame && configure->window == mFrame) Follow();
        return false;
    }
    if (kind != XCB_BUTTON_PRESS && kind != XCB_BUTTON_RELEASE && kind != XCB_MOTION_NOTIFY) return false;
    // Press, release and motion events share one layout.
    const auto* pointer = reinterpret_cast<const xcb_button_press_event_t*>(event);
    if (pointer->event != mInput) return false;
    HandPointer(kind, pointer);
    return true;
}

void XCutAwayInput::HandPointer(int inType, const void* inEvent) {
    const auto& pointer = *static_cast<const xcb_button_press_event_t*>(inEvent);
    const Qt::MouseButton button = inType == XCB_MOTION_NOTIFY ? Qt::NoButton : ButtonOf(pointer.detail);
    // Wheel steps come as presses of buttons 4 and up and end here, though the filter reports them
    // as handled.
    if (inType != XCB_MOTION_NOTIFY && button == Qt::NoButton) return;
    // The state is the one before the event: a press adds its button, a release takes it away.
    Qt::MouseButtons buttons = ButtonsOf(pointer.state);
    QEvent::Type type = QEvent::MouseMove;
    if (inType == XCB_BUTTON_PRESS) {
        type = QEvent::MouseButtonPress;
        buttons |= button;
    } else if (inType == XCB_BUTTON_RELEASE) {
        type = QEvent::MouseButtonRelease;
        // Releasing the only held button arrives with its bit still set in the state: left minus
        // left leaves none.
        buttons &= ~button;
    }
    // The input-only window stands where the widget's window does: its coordinates are the widget's.
    QMouseEvent mouse(type, QPointF(pointer.event_x, pointer.event_y), QPointF(pointer.root_x, pointer.root_y), button,
                      buttons, ModifiersOf(pointer.state));
    // Delivery is synchronous, so the event can live on the stack.
    QCoreApplication::sendEvent(mWidget, &mouse);
}
