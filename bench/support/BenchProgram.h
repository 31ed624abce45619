// The running program for a benchmark: a private home folder, the simulated
// touch board on an extra port, and the application as a launch without
// documents leaves it (one document window, waiting for its board).
#pragma once

#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "CApp.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDocApp.h"
#include "CDesktopSession.h"
#include "CSplashHandler.h"
#include "LWindow.h"
#include "MyRegisterClasses.h"
#include "TouchBoardSimProcess.h"

class BenchProgram {
public:
    // shmKeyBase keeps the shared-memory keys of two benchmark programs apart; simOptions go to the
    // simulator. Without a board the program waits for one that never comes, as on a computer with
    // none attached.
    explicit BenchProgram(key_t shmKeyBase, std::vector<std::string> simOptions = {}, bool withBoard = true) {
        static int argc = 1;
        static char name[] = "corvane_bench";
        static char* argv[] = {name, nullptr};
        static QApplication* qt = new QApplication(argc, argv);
        (void)qt;
        char pattern[] = "/tmp/corvane-bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
        mHome = pattern;
        std::filesystem::create_directories(mHome / "config");
        setenv("HOME", mHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (mHome / "config").c_str(), 1);
        CSplashHandler::RegisterSplashClasses();
        CApp::SetClassRegistration(MyRegisterClasses);

        if (withBoard) {
            mSim = std::make_unique<TouchBoardSimProcess>(std::move(simOptions));
            CCarbonXSerialPort::SetExtraPortPaths({mSim->PortPath()});
        }
        SCorvaneAppSetup setup;
        setup.panelFolder = mHome.string();
        setup.panelFifoPath = (mHome / "no-panel").string();
        setup.shmKey = key_t(shmKeyBase + (getpid() & 0xFF));
        setup.splashSeconds = 0;
        setup.trayMenu = false;
        mApp = std::make_unique<CCorvaneDocApp>(setup);
        CDesktopSession::WireApplication(*mApp);
        if (!mApp->ReadyToRun()) throw std::runtime_error("the start gate refused");
        mApp->Initialize();
        mApp->StartUp();
        EventRecord idle{};
        mApp->SpendTime(idle);
    }
    ~BenchProgram() { Stop(); }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    CCorvaneDocApp& App() { return *mApp; }
    TouchBoardSimProcess& Sim() { return *mSim; }

    // Runs the event loop until every window is drawn, as the user sees a document come up.
    void DrawUpdates() {
        for (int pass = 0; pass < 1000 && AnyUpdate(); ++pass) mApp->ProcessNextEvent();
    }

    // The simulator is a process of its own and would outlive the benchmark.
    void Stop() {
        mApp.reset();
        mSim.reset();
        CCarbonXSerialPort::SetExtraPortPaths({});
        std::error_code ec;
        if (!mHome.empty()) std::filesystem::remove_all(mHome, ec);
        mHome.clear();
    }

private:
    static bool AnyUpdate() {
        for (LWindow* window : LWindow::GetWindowList())
            if (window->HasUpdate()) return true;
        return false;
    }

    std::filesystem::path mHome;
    std::unique_ptr<TouchBoardSimProcess> mSim;
    std::unique_ptr<CCorvaneDocApp> mApp;
};
