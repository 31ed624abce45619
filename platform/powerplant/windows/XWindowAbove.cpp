/*
 * Asks the window manager, by a message sent to the root window, to add the above state to a
 * window. Without an X connection, a root or a window id nothing is sent.
 */
#include "XWindowAbove.h"

#include "QtXConnection.h"
#include "XManagerMessage.h"

namespace {

constexpr std::uint32_t kAddState = 1;         // _NET_WM_STATE_ADD
constexpr std::uint32_t kFromApplication = 1;  // the source indication of a normal client

}  // namespace

void XWindowAbove::Restate(std::uint32_t inWindow) {
    xcb_connection_t* connection = QtX::Connection();
    const xcb_window_t root = connection != nullptr ? QtX::Root(connection) : 0;
    if (root == 0 || inWindow == 0) return;
    const xcb_atom_t above = XManagerMessage::InternAtom(connection, "_NET_WM_STATE_ABOVE");
    XManagerMessage::Send(connection, root, inWindow, "_NET_WM_STATE", {kAddState, above, 0, kFromApplication, 0});
}
