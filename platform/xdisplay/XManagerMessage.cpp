/*
 * Turns a request name and five data words into a client message to the root window; each send
 * first asks the server for the name's atom and waits for the answer.
 */
#include "XManagerMessage.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace XManagerMessage {

xcb_atom_t InternAtom(xcb_connection_t* inConnection, const char* inName) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(inConnection,
                              xcb_intern_atom(inConnection, 1, std::uint16_t(std::strlen(inName)), inName), nullptr),
        &std::free);
    // No reply, as on a failed connection, gives the same answer as an unknown name.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void Send(xcb_connection_t* inConnection, xcb_window_t inRoot, xcb_window_t inWindow, const char* inRequest,
          const std::array<std::uint32_t, 5>& inData) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = inWindow;
    message.type = InternAtom(inConnection, inRequest);
    for (std::size_t i = 0; i < inData.size(); ++i) message.data.data32[i] = inData[i];
    // The redirect mask is what reaches the window manager, which selects it on the root.
    xcb_send_event(inConnection, 0, inRoot, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(inConnection);
}

}  // namespace XManagerMessage
