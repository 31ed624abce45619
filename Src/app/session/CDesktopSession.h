// Everything the running program takes from the desktop, installed for as long
// as it lives: the real screens, alerts as message boxes, the image formats'
// settings dialog, sounds on the sound server, help pages in the browser,
// attention requests to the window manager, notices to the desktop's
// notification service and dates as the user's locale writes them. Tests and tools run
// without one and get the quiet stand-ins. It also wires the application
// object's own services to the layers beneath.
#pragma once

#include "CDesktopNotifications.h"
#include "CDesktopServices.h"
#include "CWavePlayer.h"
#include "DateText.h"
#include "QtAlertSink.h"
#include "QtDisplayList.h"
#include "QtImageSettingsDialog.h"

class CCorvaneDocApp;

class CDesktopSession {
public:
    CDesktopSession();
    ~CDesktopSession();
    CDesktopSession(const CDesktopSession&) = delete;
    CDesktopSession& operator=(const CDesktopSession&) = delete;

    // Installs the application's services (CAppServices, the one list of them) straight after the
    // application is built; the application holds them until its destructor removes them. The
    // program and the test fixtures wire their application this one way.
    static void WireApplication(CCorvaneDocApp& ioApp);

private:
    QtDisplayList mDisplays;
    QtAlertSink mAlerts;                   // installs itself
    QtImageSettingsDialog mImageSettings;  // installs itself
    CWavePlayer mSounds;
    CDesktopHelpViewer mHelpViewer;
    CDesktopAttention mAttention;
    CDesktopNotifications mNotifications;
    // What was installed before, put back at the end.
    DisplayList* mPreviousDisplays;
    ASoundSink* mPreviousSounds;
    AHelpViewer* mPreviousViewer;
    AAttentionSink* mPreviousAttention;
    ANotificationSink* mPreviousNotifications;
    DateText::Formatter mPreviousDates;
};
