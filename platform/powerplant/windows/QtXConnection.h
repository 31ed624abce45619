// Qt's own connection to the X server, for the few things Qt does not do
// with it, and the replies of that connection, freed as the protocol asks.
#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace QtX {

// Null when Qt is not on an X server.
inline xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Whether Qt's windows are on an X server (its xcb platform).
inline bool IsQtOnX() { return QGuiApplication::platformName() == QLatin1String("xcb") && Connection() != nullptr; }

// The first screen's root window; 0 when the server names none.
inline xcb_window_t Root(xcb_connection_t* inConnection) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(inConnection));
    return screens.rem > 0 ? screens.data->root : 0;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The child of the root that holds inWindow (the manager's frame around it, or the window itself); 0 when the
// server does not answer.
inline xcb_window_t TopLevelOf(xcb_connection_t* inConnection, xcb_window_t inWindow) {
    for (xcb_window_t window = inWindow;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(inConnection, xcb_query_tree(inConnection, window), nullptr), &std::free);
        if (tree == nullptr) return 0;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
}

constexpr std::uint8_t kEventKindMask = 0x7F;  // without the bit of events another client sent

}  // namespace QtX
