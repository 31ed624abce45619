/*
 * Puts the desktop's screens, sounds, help viewer, attention requests, notices and date format
 * into the program's global hooks, and keeps what each held before.
 */
#include "CDesktopSession.h"

#include <memory>

#include "CAppServices.h"
#include "CCorvaneDocApp.h"
#include "DesktopDates.h"

// The service objects are declared ahead of the saved pointers, so each is built before its
// address is installed.
CDesktopSession::CDesktopSession()
    : mPreviousDisplays(SetDisplayList(&mDisplays)),
      mPreviousSounds(SetSoundSink(&mSounds)),
      mPreviousViewer(CCorvaneHelp::SetViewer(&mHelpViewer)),
      mPreviousAttention(CUserAttention::SetSink(&mAttention)),
      mPreviousNotifications(SetNotificationSink(&mNotifications)),
      mPreviousDates(DateText::SetFormatter(
          [](const std::tm& inTime) { return DesktopDates::ShortDateTime(inTime, QLocale::system()); })) {}

// Restores the hooks in reverse order while the objects they point to still exist, as members are
// destroyed after this body.
CDesktopSession::~CDesktopSession() {
    DateText::SetFormatter(std::move(mPreviousDates));
    SetNotificationSink(mPreviousNotifications);
    CUserAttention::SetSink(mPreviousAttention);
    CCorvaneHelp::SetViewer(mPreviousViewer);
    SetSoundSink(mPreviousSounds);
    SetDisplayList(mPreviousDisplays);
}

void CDesktopSession::WireApplication(CCorvaneDocApp& ioApp) {
    ioApp.HoldServices(std::make_unique<CAppServices>(ioApp));
}
