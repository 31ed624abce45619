// The application object under test: a private home for its preferences
// file, a private panel folder and FIFO path, a fake clock, no splash, no
// tray, recorded alerts, and the view classes registered once.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AlertSink.h"
#include "CApp.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDocApp.h"
#include "CDesktopSession.h"
#include "CPenList.h"
#include "CSplashHandler.h"
#include "LDocument.h"
#include "MyRegisterClasses.h"
#include "ProgramWait.h"
#include "TempFolder.h"
#include "Ticks.h"

namespace AppTest {

inline QApplication& Qt() {
    static int argc = 1;
    static char name[] = "corvane_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// While it lives, each pass of the application sleeps a few ticks at most.
class StShortSleep {
public:
    explicit StShortSleep(LApplication& app) : mApp(app), mSleep(app.GetSleepTime()) { mApp.SetSleepTime(kTicks); }
    ~StShortSleep() { mApp.SetSleepTime(mSleep); }
    StShortSleep(const StShortSleep&) = delete;
    StShortSleep& operator=(const StShortSleep&) = delete;

private:
    static constexpr UInt32 kTicks = 2;
    LApplication& mApp;
    UInt32 mSleep;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Qt();
        if (mUseFakeClock) mClock.emplace(1000);
        static bool registered = false;
        if (!registered) {
            CSplashHandler::RegisterSplashClasses();
            CApp::SetClassRegistration(MyRegisterClasses);
            registered = true;
        }
        std::filesystem::create_directories(mHome / "config");
        setenv("HOME", mHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (mHome / "config").c_str(), 1);
        mSetup.panelFolder = mHome.string();
        mSetup.panelFifoPath = (mHome / "no-panel").string();
        mSetup.shmKey = key_t(0x7C00 + (getpid() & 0xFF));
        mSetup.splashSeconds = 0;
        mSetup.trayMenu = false;
    }
    void TearDown() override {
        mApp.reset();
        mClock.reset();
    }

    // Built, past its start gate and initialised, as the run loop leaves it before the first event.
    CCorvaneDocApp& Start() {
        Make();
        EXPECT_TRUE(mApp->ReadyToRun());
        mApp->Initialize();
        return *mApp;
    }
    // Built and wired as the program builds it, not yet started.
    CCorvaneDocApp& Make() {
        mApp = std::make_unique<CCorvaneDocApp>(mSetup);
        CDesktopSession::WireApplication(*mApp);
        return *mApp;
    }
    void Idle() {
        EventRecord idle{};
        mApp->SpendTime(idle);
    }
    // Quits (closing the documents) and destroys the application, as the end of a run does.
    void QuitAndEnd() {
        mApp->DoQuit();
        mApp.reset();
    }
    static size_t DocumentCount() { return LDocument::sDocumentList.size(); }
    // Runs the event loop until done() answers true; false when the limit passes first (real clock).
    // With nothing due, the program's pass sleeps until an event, and what done() looks at (a file, another
    // process, a window of another client) sends none: each pass here sleeps a few ticks at most.
    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds limit) {
        const StShortSleep shortSleep(*mApp);
        return ProgramWait::RunUntil(*mApp, done, limit);
    }
    // A few passes of the event loop, for what they deliver; none waits for an event that may not come.
    void Passes(int count) {
        const StShortSleep shortSleep(*mApp);
        for (int i = 0; i < count; ++i) mApp->ProcessNextEvent();
    }
    // Started with a simulated board (a TouchBoardSimProcess) adopted on its port and projector mode
    // installed, off; true once the board answered the start-up exchange.
    template <class Simulator>
    bool StartWithProjectorAndBoard(Simulator& sim) {
        CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
        Start().StartUp();
        Idle();
        mApp->InstallProjector();
        sim.Send("wait GP5");
        return RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20));
    }

    bool mUseFakeClock = true;  // set before SetUp for a test on the real clock
    std::optional<FakeClock> mClock;
    RecordingAlertSink mAlerts;
    TempFolder mTemp{"corvane-app-test"};
    std::filesystem::path mHome = mTemp.Path();
    SCorvaneAppSetup mSetup;
    std::unique_ptr<CCorvaneDocApp> mApp;
};

// A one-point black stroke at (100, 100).
inline void DrawDot(CPenList& page) {
    CPenPosition sample{};
    sample.mX = 100;
    sample.mY = 100;
    sample.mPenDown = true;
    sample.mPenKind = 2002;
    page.AddPenPosition(sample);
    sample.mPenDown = false;
    page.AddPenPosition(sample);
}

}  // namespace AppTest
