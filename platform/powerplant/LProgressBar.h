// A progress bar: a control whose value shows how far an operation has come
// between its minimum and maximum, or, when indeterminate, a bar that moves
// one step each time it is given time.
#pragma once

#include "LControl.h"

class LProgressBar : public LControl {
public:
    LProgressBar(const SPaneInfo& inPaneInfo, SInt32 inValue, SInt32 inMin, SInt32 inMax);
    explicit LProgressBar(LStream* inStream);  // control data, then the indeterminate flag

    bool IsIndeterminate() const { return mIndeterminate; }
    // inStart: an indeterminate bar starts moving at once.
    void SetIndeterminateFlag(bool inIndeterminate, bool inStart = true);
    // One animation step of an indeterminate bar.
    void SpendTime(const EventRecord& inMacEvent);
    SInt32 GetAnimationStep() const { return mStep; }
    void DrawSelf() override;

private:
    bool mIndeterminate = false;
    bool mMoving = false;
    SInt32 mStep = 0;
};
