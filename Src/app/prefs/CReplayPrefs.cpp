/*
 * Sets the replay defaults and streams the seven fields in a fixed order without version checks.
 */
#include "CReplayPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CReplayPrefs::InitializeSelf() {
    mAdvanceThroughSnaps = false;
    mLoop = false;
    mOptimized = true;
    mLimitPauses = true;
    mPageEndAction = 0;
    mMaxPauseSeconds = 1;
    mPageEndWaitSeconds = 5;
}

void CReplayPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mAdvanceThroughSnaps);
    Stream(data, mLoop);
    Stream(data, mOptimized);
    Stream(data, mLimitPauses);
    // The stored order differs from the declared one.
    Stream(data, mMaxPauseSeconds);
    // The field's type picks the stream operator, so widening this SInt16 would change the stored
    // layout.
    Stream(data, mPageEndAction);
    Stream(data, mPageEndWaitSeconds);
}
