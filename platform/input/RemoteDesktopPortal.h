// A session of the desktop's remote-desktop portal: the desktop's pointer and
// keyboard, as far as the user allows, with the monitors as screen-cast
// streams, since the portal places the pointer only at a position within a
// stream. Opening asks the user and waits for the answer; the posts after it
// are sent without waiting, from any thread, in the order they are made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

class CRemoteDesktopSession {
public:
    enum class EOutcome {
        Started,
        NotOffered,  // no portal, or one without a pointer, a keyboard or monitor streams
        Refused,     // the user or the portal said no, or the portal did not answer
    };
    // A monitor, by its position and size in the desktop's (logical) frame.
    struct SStream {
        UInt32 node = 0;
        SInt32 left = 0, top = 0, width = 0, height = 0;
    };

    // The connection to the bus and the session's handle.
    struct SLink;

    // Asks the portal on the bus at busAddress (empty: the session bus) for a session with a pointer, a
    // keyboard and every monitor; nullptr with the outcome and the reason when there is none.
    static std::unique_ptr<CRemoteDesktopSession> Open(const std::string& busAddress, EOutcome& outOutcome,
                                                       std::string& outWhyNot);
    ~CRemoteDesktopSession();
    CRemoteDesktopSession(const CRemoteDesktopSession&) = delete;
    CRemoteDesktopSession& operator=(const CRemoteDesktopSession&) = delete;

    // (x, y) in the desktop's frame; a place outside every monitor goes to the nearest edge of the nearest.
    void MovePointer(SInt32 x, SInt32 y);
    // Buttons and keys by their evdev codes.
    void SetButton(UInt16 evdevButton, bool down);
    void SetKey(UInt16 evdevKey, bool down);

private:
    CRemoteDesktopSession(std::unique_ptr<SLink> link, std::vector<SStream> streams);

    std::unique_ptr<SLink> mLink;
    std::vector<SStream> mStreams;
};
