// Replay: going on through the snapshots, looping, optimised pauses and what
// happens at the end of a page.
#pragma once

#include "CStreamable.h"

class CReplayPrefs : public CStreamable {
public:
    CReplayPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    bool mAdvanceThroughSnaps;
    bool mLoop;
    bool mOptimized;
    bool mLimitPauses;
    SInt16 mPageEndAction;  // 0 go on, 1 pause, 2 wait mPageEndWaitSeconds
    SInt32 mMaxPauseSeconds;
    SInt32 mPageEndWaitSeconds;
};
