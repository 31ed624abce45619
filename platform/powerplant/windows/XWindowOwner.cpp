/*
 * Rewrites a window's WM_TRANSIENT_FOR property over Qt's own X connection and flushes at once, so
 * the request does not wait in the output buffer.
 */
#include "XWindowOwner.h"

#include "QtXConnection.h"

bool XWindowOwner::IsAvailable() { return QtX::IsQtOnX(); }

void XWindowOwner::Restate(std::uint32_t inWindow, std::uint32_t inOwner) {
    xcb_connection_t* connection = QtX::Connection();
    if (connection == nullptr || inWindow == 0) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, inWindow, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &inOwner);
    xcb_flush(connection);
}
