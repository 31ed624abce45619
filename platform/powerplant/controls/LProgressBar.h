// A progress bar: a control whose value shows how far an operation has come
// between its minimum and maximum, or, when indeterminate, a busy bar that
// moves one step each time it is given time: by its owner, or by itself as a
// periodical once started.
#pragma once

#include "LControl.h"
#include "LPeriodical.h"

class LProgressBar : public LControl, public LPeriodical {
public:
    static constexpr ClassIDT class_ID = FourCC("pbar");

    LProgressBar(const SPaneInfo& inPaneInfo, SInt32 inValue, SInt32 inMin, SInt32 inMax);
    explicit LProgressBar(LStream* inStream);  // control data

    bool IsIndeterminate() const { return mIndeterminate; }
    void SetIndeterminateFlag(bool inIndeterminate);
    // The bar moves by itself while started.
    void Start();
    void Stop();
    bool IsAnimating() const { return mAnimating; }
    // One animation step of an indeterminate bar.
    void SpendTime(const EventRecord& inMacEvent) override;
    SInt32 GetAnimationStep() const { return mStep; }
    void DrawSelf() override;

private:
    bool mIndeterminate = false;
    bool mAnimating = false;
    SInt32 mStep = 0;
};
