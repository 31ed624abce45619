/*
 * Learns from the X events Qt receives which frame the window manager puts around one window and
 * where it stands, and works out from that the place to ask for at the next showing. A reparent
 * event picks the frame, its configure events keep its place current, and its destroy event drops
 * it. The frame's first move is measured against the place last given to NoteShown, so that call
 * has to come before the move arrives.
 */
#include "XWindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "QtXConnection.h"

XWindowFrame::XWindowFrame(QWindow* inWindow) : mWindow(inWindow) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XWindowFrame::~XWindowFrame() {
    // The application object may be gone before the window is, hence the test.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

// Newer XWayland servers name themselves by an extension; all name their outputs "XWAYLAND<n>".
bool XWindowFrame::IsNeeded() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    xcb_connection_t* connection = QtX::Connection();
    if (connection == nullptr) return false;
    // Worked out once, at the first call that finds a connection, and kept for the life of the
    // process, so the server is asked only once.
    static const bool sOnXWayland = [connection] {
        static constexpr char kName[] = "XWAYLAND";
        const QtX::Reply<xcb_query_extension_reply_t> reply(
            xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr),
            &std::free);
        if (reply != nullptr && reply->present != 0) return true;
        const QList<QScreen*> screens = QGuiApplication::screens();
        return std::any_of(screens.begin(), screens.end(),
                           [](const QScreen* inScreen) { return inScreen->name().startsWith(QLatin1String(kName)); });
    }();
    return sOnXWayland;
}

QPoint XWindowFrame::PlaceToShow(QPoint inAsked) const {
    if (mFrame == 0 || inAsked != mAsked || !mPlacement) return inAsked;
    // Asked for (100, 100) and framed at (90, 80), the offset is (-10, -20). If the user then
    // drags the frame to (300, 200), the new window asks for (310, 220).
    return mFrameAt - *mPlacement;
}

void XWindowFrame::NoteShown(QPoint inAsked) { mAsked = inAsked; }

std::uint32_t XWindowFrame::WindowID() const {
    // Without the handle test, winId() would itself create the native window.
    return mWindow->handle() != nullptr ? std::uint32_t(mWindow->winId()) : 0;
}

// The manager's frame reports its moves to us from now on; where it stands now is where the window came.
void XWindowFrame::FollowFrame(std::uint32_t inFrame) {
    mFrame = 0;
    mPlacement.reset();
    xcb_connection_t* connection = QtX::Connection();
    // A window reparented to the root has no frame, so the old one stays forgotten.
    if (connection == nullptr || inFrame == QtX::Root(connection)) return;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the geometry is asked for, so that no move between the two requests goes
    // unreported.
    xcb_change_window_attributes(connection, inFrame, XCB_CW_EVENT_MASK, &mask);
    const QtX::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, inFrame), nullptr), &std::free);
    if (geometry == nullptr) return;
    mFrame = inFrame;
    mFrameAt = QPoint(geometry->x, geometry->y);
}

// The manager moves a new frame once to where it places the window; every later move is the user's.
void XWindowFrame::NoteFrameAt(QPoint inTopLeft) {
    if (!mPlacement && inTopLeft != mFrameAt) mPlacement = inTopLeft - mAsked;
    mFrameAt = inTopLeft;
}

bool XWindowFrame::nativeEventFilter(const QByteArray& inType, void* inMessage, qintptr*) {
    if (inType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(inMessage);
    switch (event->response_type & QtX::kEventKindMask) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            // Only the notice sent to the window itself counts, not a copy sent through its
            // parent.
            if (reparent->event == reparent->window && reparent->window == WindowID()) FollowFrame(reparent->parent);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (mFrame != 0 && configure->event == mFrame && configure->window == mFrame)
                NoteFrameAt(QPoint(configure->x, configure->y));
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (mFrame != 0 && destroy->window == mFrame) mFrame = 0;
            break;
        }
        default:
            break;
    }
    // Qt still has to handle each event itself, so none is filtered out.
    return false;
}
