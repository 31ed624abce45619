// A projector the tests switch by hand; it records what it was asked.
#pragma once

#include "ACorvaneProjector.h"
#include "FrameworkMessages.h"
#include "LBroadcaster.h"
#include "LListener.h"

// Answers the program's projector queries from plain public fields, which a test sets directly or
// the switching calls change, while other requests only raise counters or do nothing. The object
// is also its own broadcaster, so a listener attached through GetBroadcaster hears what a test
// broadcasts from it. MessageCounter is such a listener, tallying one message number.
class FakeProjector : public ACorvaneProjector, public LBroadcaster {
public:
    bool IsOn() const override { return mOn; }
    bool IsAutomatic() const override { return mAutomatic; }
    bool IsCalibrating() const override { return mCalibrating; }
    bool IsAnnotating() const override { return mAnnotating; }
    bool IsSpotlighting() const override { return false; }
    bool IsRevealing() const override { return false; }
    bool IsDashboardVisible() const override { return mDashboard; }
    void EnableProjector(bool on) override { mOn = on; }
    // Counts calls, not changes: a second TurnOn while on still adds one, whereas
    // EnableProjector(true) sets the same flag and leaves mTurnedOn alone.
    void TurnOn() override {
        mOn = true;
        ++mTurnedOn;
    }
    void TurnOff() override { mOn = false; }
    void ToggleDashboard() override { mDashboard = !mDashboard; }
    void ToggleKeyboard() override { ++mKeyboardToggles; }
    void SuspendedApplication() override {}
    void ResumedApplication() override {}
    void SetModalState(bool) override {}
    // None of the switching methods here broadcasts, so changing a flag notifies no listener by
    // itself.
    LBroadcaster* GetBroadcaster() override { return this; }
    void PrintScreen() override { ++mPrintedScreens; }
    void SwitchToCorvane() override { ++mSwitchedHere; }
    void ReturnToPreviousApplication() override { ++mReturnedToPrevious; }

    bool mOn = false;
    // No method here writes this flag, nor mCalibrating or mAnnotating; they change only by direct
    // assignment.
    bool mAutomatic = false;
    bool mCalibrating = false;
    bool mAnnotating = false;
    bool mDashboard = false;
    int mTurnedOn = 0;
    int mKeyboardToggles = 0;
    int mPrintedScreens = 0;
    int mSwitchedHere = 0;
    int mReturnedToPrevious = 0;
};

// Counts one message number.
class MessageCounter : public LListener {
public:
    explicit MessageCounter(MessageT message) : mMessage(message) {}
    void ListenToMessage(MessageT message, void*) override {
        if (message == mMessage) ++mCount;
    }
    MessageT mMessage;
    int mCount = 0;
};
