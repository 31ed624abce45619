// Everything the running program takes from the desktop, installed for as long
// as it lives: the real screens, alerts as message boxes, sounds on the sound
// server, help pages in the browser and attention requests to the window
// manager. Tests and tools run without one and get the quiet stand-ins.
#pragma once

#include "CDesktopServices.h"
#include "CWavePlayer.h"
#include "QtAlertSink.h"
#include "QtDisplayList.h"

class CDesktopSession {
public:
    CDesktopSession();
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

private:
    QtDisplayList mDisplays;
    QtAlertSink mAlerts;  // installs itself
    CWavePlayer mSounds;
    CDesktopHelpViewer mHelpViewer;
    CDesktopAttention mAttention;
    // What was installed before, put back at the end.
    DisplayList* mPreviousDisplays;
    ASoundSink* mPreviousSounds;
    AHelpViewer* mPreviousViewer;
    AAttentionSink* mPreviousAttention;
};
