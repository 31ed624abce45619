// Who the presenter has in front on the desktop, and the programs projector
// mode took the front from, to give it back to them in turn. Main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "AProjectorHost.h"

class CFrontTracker {
public:
    struct SProcessEntry {
        SFrontProcess process;
        bool visible = true;
    };
    // Who was in front as an action was asked for, as the presenter has it: the window the desktop shows active,
    // or the program this one last handed the front back to while the desktop has not yet made it active. Taken
    // before the screen is grabbed: the dashboard, hidden for the picture and shown again, may take the focus
    // meanwhile. This program's own state of being in front is only asked where the desktop names no window: it
    // hears late that another program took the focus.
    struct SFrontBefore {
        bool otherProgram = false;
        bool known = false;  // entry names the other program
        SProcessEntry entry;
    };

    explicit CFrontTracker(AProjectorHost& host) : mHost(host) {}

    SFrontBefore WhoIsInFront();
    // This program takes the front from the one the presenter had in front, remembered when it is known.
    void TakeFrontFrom(const SFrontBefore& front);
    // The program the front was taken from last has it back; nothing when there is none.
    void GiveFrontBack();
    // The desktop took the front from this program: a front given back is where it was given.
    void FrontTaken() { mHandedBack.reset(); }
    size_t Depth() const { return mTakenFrom.size(); }

private:
    AProjectorHost& mHost;
    std::deque<SProcessEntry> mTakenFrom;
    // The program last given the front back, until the desktop takes the front from this program or an action
    // begins: a slow window manager still shows this program's window active meanwhile.
    std::optional<SProcessEntry> mHandedBack;
};
