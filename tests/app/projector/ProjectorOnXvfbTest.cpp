// Projector mode in the running program on a private X server: Board >
// Projector Mode switches it on, and a simulated board on a pseudo-terminal
// draws; the X pointer follows within a pixel of the mapped position and the
// stroke does not become ink.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "../../support/XPointerProbe.h"
#include "../../support/XvfbServer.h"
#include "../../tools/touchboard-sim/TouchBoardSimProcess.h"
#include "AppCommands.h"
#include "SnapMessages.h"
#include "../../support/AppTestSupport.h"
#include "CCarbonXSerialPort.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "CCorvaneSettings.h"
#include "CWhiteboard.h"
#include "DisplayList.h"
#include "EventPoster.h"
#include "UFrontProcess.h"

namespace {

// Passes everything to the real projector and remembers the last pen sample it was offered.
class CSampleRecorder : public ACorvaneProjector {
public:
    explicit CSampleRecorder(ACorvaneProjector& real) : mReal(real) {}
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
        std::lock_guard lock(mMutex);
        mLast = sample;
        ++mCount;
        return used;
    }
    void TouchPad_Interrupt(int dx, int dy, bool b1, bool b2) override { mReal.TouchPad_Interrupt(dx, dy, b1, b2); }
    GDevice* GetScreen() const override { return mReal.GetScreen(); }

    CPenPosition Last(int& outCount) {
        std::lock_guard lock(mMutex);
        outCount = mCount;
        return mLast;
    }

private:
    ACorvaneProjector& mReal;
    std::mutex mMutex;
    CPenPosition mLast;
    int mCount = 0;
};

class ProjectorOnXvfb : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mUseFakeClock = false;
        mServer = std::make_unique<XvfbServer>("1024x768");
        setenv("DISPLAY", mServer->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        mDisplays.emplace();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, 768, 1024}, true);
        UFrontProcess::SetOracle([] { return true; });
        AppFixture::SetUp();
        mProbe = std::make_unique<XPointerProbe>();
        ASSERT_TRUE(mProbe->IsOpen());
    }
    void TearDown() override {
        if (mApp != nullptr && mApp->GetProjectorLink() != nullptr) mApp->SetProjector(mApp->GetProjectorLink());
        AppFixture::TearDown();
        mRecorder.reset();
        CCarbonXSerialPort::SetExtraPortPaths({});
        UFrontProcess::SetOracle(nullptr);
        mProbe.reset();
        mDisplays.reset();
        mServer.reset();
    }
    Point Pointer() { return mProbe->Pointer(); }

    std::unique_ptr<XvfbServer> mServer;
    std::unique_ptr<CSampleRecorder> mRecorder;
    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::unique_ptr<XPointerProbe> mProbe;
};

TEST_F(ProjectorOnXvfb, TheMenuItemSwitchesItOnAndTheBoardDrivesThePointer) {
    TouchBoardSimProcess sim;
    CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    CProjectorLink& link = *mApp->GetProjectorLink();
    mRecorder = std::make_unique<CSampleRecorder>(link);
    CSampleRecorder& recorder = *mRecorder;
    mApp->SetProjector(&recorder);

    sim.Send("wait GP5");
    // Projector mode goes off whenever a board becomes ready: switched on after that.
    ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20)));
    // A calibration kept from an earlier run, so that no calibration dialog waits for the pen.
    CProjectorPrefs& prefs = mApp->GetSettings().mProjector;
    prefs.mKeepCalibration = true;
    prefs.mProjectorDevice.SetDevice(mScreen);
    prefs.mCalibratedDevice.SetDevice(mScreen);
    CQuadraticMapper& kept = prefs.mMapper.mQuadratic;
    const SPoint32 board[4] = {{0, 0}, {0, 16384}, {16384, 0}, {16384, 16384}};
    const SPoint32 screen[4] = {{0, 0}, {0, 768}, {1024, 0}, {1024, 768}};
    for (int i = 0; i < 4; ++i) {
        kept.mBoardPoints[i] = board[i];
        kept.mScreenPoints[i] = screen[i];
    }
    kept.mNumPoints = 4;
    kept.mValid = true;
    prefs.mMapper.mUsePolynomial = false;
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(RunUntil([&] { return recorder.IsOn(); }, std::chrono::seconds(5)));
    EXPECT_EQ(link.GetProjector().GetProjectorDevice(), mScreen);

    sim.Send("stroke 3000,12000 9000,12000 9000,6000 5000,4000");
    // The stroke has ended once the pen-up sample came and nothing more follows.
    int count = 0;
    CPenPosition last;
    ASSERT_TRUE(RunUntil(
        [&] {
            last = recorder.Last(count);
            return count >= 4 && !last.mPenDown;
        },
        std::chrono::seconds(20)));
    double h = last.mX;
    double v = last.mY;
    link.GetProjector().GetMapper().mQuadratic.ConvertToScreenCoords(h, v);
    Point at;
    const bool followed = RunUntil(
        [&] {
            at = Pointer();
            return std::abs(at.h - h) <= 1.0 && std::abs(at.v - v) <= 1.0;
        },
        std::chrono::seconds(2));
    EXPECT_TRUE(followed) << "pointer at " << at.h << "," << at.v << ", mapped " << h << "," << v;
    EXPECT_TRUE(mApp->GetWhiteboard()->GetLivePage().GetPens().empty()) << "the stroke was taken as mouse input";

    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    EXPECT_FALSE(recorder.IsOn());
}

}  // namespace
