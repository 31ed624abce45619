#include "UHiddenWindows.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <vector>

#include "EventPump.h"
#include "QtXConnection.h"

namespace {

// How long the pump runs between two looks at the server.
constexpr SInt32 kLookEveryMs = 5;

// The window the window manager framed the window in, or the window itself when it is not framed: the child of the
// root it lies in. 0 when the window is gone.
xcb_window_t TopOf(xcb_connection_t* inConnection, xcb_window_t inWindow) {
    xcb_window_t window = inWindow;
    for (int depth = 0; depth < 64; ++depth) {
        const QtX::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(inConnection, xcb_query_tree(inConnection, window), nullptr), &std::free);
        if (tree == nullptr) return 0;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
    return window;
}

bool IsMapped(xcb_connection_t* inConnection, xcb_window_t inWindow) {
    const QtX::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(inConnection, xcb_get_window_attributes(inConnection, inWindow), nullptr),
        &std::free);
    return attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// The hidden windows Qt made on the server; a window never shown has no frame and is never mapped.
std::vector<xcb_window_t> HiddenWindows() {
    std::vector<xcb_window_t> hidden;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() && window->handle() != nullptr) hidden.push_back(xcb_window_t(window->winId()));
    }
    return hidden;
}

// The hide requests went out through Qt's connection, whose replies come after the server acted on them.
bool AnyOnScreen(xcb_connection_t* inConnection) {
    for (const xcb_window_t window : HiddenWindows()) {
        const xcb_window_t top = TopOf(inConnection, window);
        if (top != 0 && IsMapped(inConnection, top)) return true;
    }
    return false;
}

}  // namespace

bool UHiddenWindows::WaitUntilOffScreen(SInt32 inLimitMs) {
    if (!QtX::IsQtOnX()) return true;
    xcb_connection_t* connection = QtX::Connection();
    xcb_flush(connection);
    QElapsedTimer elapsed;
    elapsed.start();
    while (AnyOnScreen(connection)) {
        if (elapsed.elapsed() >= inLimitMs) return false;
        UEventPump::PauseFor(kLookEveryMs);
    }
    return true;
}
