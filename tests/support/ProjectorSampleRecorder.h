// Stands between the application and its real projector: passes everything
// on, and notes each pen sample the board offered with the time projector mode
// was done with it (the pointer has moved by then: its posts are synced).
#pragma once

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "ACorvaneProjector.h"
#include "CPenPosition.h"

class CProjectorSampleRecorder : public ACorvaneProjector {
public:
    using Clock = std::chrono::steady_clock;
    struct SArrival {
        CPenPosition sample;
        Clock::time_point at;
    };

    explicit CProjectorSampleRecorder(ACorvaneProjector& real) : mReal(real) {}
    bool IsOn() const override { return mReal.IsOn(); }
    bool IsAutomatic() const override { return mReal.IsAutomatic(); }
    bool IsCalibrating() const override { return mReal.IsCalibrating(); }
    bool IsAnnotating() const override { return mReal.IsAnnotating(); }
    bool IsSpotlighting() const override { return mReal.IsSpotlighting(); }
    bool IsRevealing() const override { return mReal.IsRevealing(); }
    bool IsDashboardVisible() const override { return mReal.IsDashboardVisible(); }
    void EnableProjector(bool on) override { mReal.EnableProjector(on); }
    void TurnOn() override { mReal.TurnOn(); }
    void TurnOff() override { mReal.TurnOff(); }
    void ToggleDashboard() override { mReal.ToggleDashboard(); }
    void ToggleKeyboard() override { mReal.ToggleKeyboard(); }
    void SuspendedApplication() override { mReal.SuspendedApplication(); }
    void ResumedApplication() override { mReal.ResumedApplication(); }
    void SetModalState(bool modal) override { mReal.SetModalState(modal); }
    LBroadcaster* GetBroadcaster() override { return mReal.GetBroadcaster(); }
    bool Pen_Interrupt(CPenPosition& sample) override {
        const bool used = mReal.Pen_Interrupt(sample);
        const Clock::time_point at = Clock::now();
        std::lock_guard lock(mMutex);
        mArrivals.push_back(SArrival{sample, at});
        return used;
    }
    void TouchPad_Interrupt(int dx, int dy, bool b1, bool b2) override { mReal.TouchPad_Interrupt(dx, dy, b1, b2); }
    GDevice* GetScreen() const override { return mReal.GetScreen(); }

    // The samples noted since the last Take, in the order they came.
    std::vector<SArrival> Take() {
        std::lock_guard lock(mMutex);
        return std::exchange(mArrivals, {});
    }
    size_t Count() {
        std::lock_guard lock(mMutex);
        return mArrivals.size();
    }

private:
    ACorvaneProjector& mReal;
    std::mutex mMutex;
    std::vector<SArrival> mArrivals;
};
