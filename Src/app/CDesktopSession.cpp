/*
 * Swaps the desktop services into their global slots, keeping what each call returns, and puts the
 * predecessors back in reverse order. The service members are declared before the saved pointers,
 * so they exist when their addresses are handed out.
 */
#include "CDesktopSession.h"

CDesktopSession::CDesktopSession()
    : mPreviousDisplays(SetDisplayList(&mDisplays)),
      mPreviousSounds(CCorvaneSounds::SetSoundSink(&mSounds)),
      mPreviousViewer(CCorvaneHelp::SetViewer(&mHelpViewer)),
      mPreviousAttention(CUserAttention::SetSink(&mAttention)) {}

CDesktopSession::~CDesktopSession() {
    CUserAttention::SetSink(mPreviousAttention);
    CCorvaneHelp::SetViewer(mPreviousViewer);
    CCorvaneSounds::SetSoundSink(mPreviousSounds);
    SetDisplayList(mPreviousDisplays);
}
