#include "CDesktopSession.h"

#include <memory>

#include "CAppServices.h"
#include "CCorvaneDocApp.h"

CDesktopSession::CDesktopSession()
    : mPreviousDisplays(SetDisplayList(&mDisplays)),
      mPreviousSounds(CCorvaneSounds::SetSoundSink(&mSounds)),
      mPreviousViewer(CCorvaneHelp::SetViewer(&mHelpViewer)),
      mPreviousAttention(CUserAttention::SetSink(&mAttention)),
      mPreviousNotifications(SetNotificationSink(&mNotifications)) {}

CDesktopSession::~CDesktopSession() {
    SetNotificationSink(mPreviousNotifications);
    CUserAttention::SetSink(mPreviousAttention);
    CCorvaneHelp::SetViewer(mPreviousViewer);
    CCorvaneSounds::SetSoundSink(mPreviousSounds);
    SetDisplayList(mPreviousDisplays);
}

void CDesktopSession::WireApplication(CCorvaneDocApp& ioApp) {
    ioApp.HoldServices(std::make_unique<CAppServices>(ioApp));
}
