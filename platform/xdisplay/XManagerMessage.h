// Requests to the window manager about one of its windows: a client message
// to the root window, as the window manager standards have clients and pagers
// ask for what only the manager may do (activate, restack, change a state).
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace XManagerMessage {

// The atom of inName; none where the server has no such name yet.
xcb_atom_t InternAtom(xcb_connection_t* inConnection, const char* inName);

// The request inRequest about inWindow with its five data words, flushed.
void Send(xcb_connection_t* inConnection, xcb_window_t inRoot, xcb_window_t inWindow, const char* inRequest,
          const std::array<std::uint32_t, 5>& inData);

}  // namespace XManagerMessage
