// Projector mode on a desktop with a window manager: a board action taken
// while another program is in front brings Corvane forward, and returning
// gives the desktop back to that program's window.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <string>

#include "AppTestSupport.h"
#include "CProjectorLink.h"
#include "UFrontProcess.h"
#include "XSession.h"

namespace {

using ProgramTest::XSession;

class ReturnToPreviousProgram : public AppTest::AppFixture {
protected:
    void SetUp() override {
        if (!ProgramTest::HavePrograms({"Xvfb", "openbox", "xdotool", "xprop", "xlogo"}))
            GTEST_SKIP() << "tools/setup-debian installs the X tools";
        mSession = std::make_unique<XSession>();
        ASSERT_TRUE(mSession->Ready()) << "no X server with a window manager";
        setenv("DISPLAY", mSession->Display().c_str(), 1);
        UFrontProcess::SetOracle([] { return false; });
        AppFixture::SetUp();
    }
    void TearDown() override {
        if (!mSession) return;
        AppFixture::TearDown();
        UFrontProcess::SetOracle(nullptr);
        for (const std::string& pid : mClients) mSession->Output("kill " + pid);
        mSession.reset();
    }
    // A program of its own with a window of that title; its window id once it shows. The window
    // names its process, as toolkits' windows do.
    // On a loaded machine a client now and then never maps its window: a second one is started then.
    std::string OpenClient(const std::string& title) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string pid = Trimmed(mSession->Output("xlogo -title '" + title + "' >/dev/null 2>&1 & echo $!"));
            const std::string window = mSession->WaitForWindow(title, std::chrono::seconds(10));
            if (window.empty()) {
                mSession->Output("kill " + pid);
                continue;
            }
            mClients.push_back(pid);
            mSession->Output("xprop -id " + window + " -f _NET_WM_PID 32c -set _NET_WM_PID " + pid);
            return window;
        }
        return {};
    }
    unsigned long ActiveWindow() {
        const std::string line = mSession->Output("xprop -root _NET_ACTIVE_WINDOW");
        const size_t at = line.find("0x");
        return at == std::string::npos ? 0 : std::stoul(line.substr(at), nullptr, 16);
    }
    bool ActiveBecomes(const std::string& window) {
        const unsigned long wanted = std::stoul(window);
        return RunUntil([&] { return ActiveWindow() == wanted; }, std::chrono::seconds(10));
    }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    std::unique_ptr<XSession> mSession;
    std::vector<std::string> mClients;
};

TEST_F(ReturnToPreviousProgram, ReturningActivatesTheWindowThatWasInFront) {
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    CProjectorLink& link = *mApp->GetProjectorLink();

    const std::string previous = OpenClient("Previous program");
    ASSERT_FALSE(previous.empty());
    ASSERT_TRUE(ActiveBecomes(previous));
    SFrontProcess front;
    ASSERT_TRUE(link.GetFrontProcess(front));
    EXPECT_EQ(front.window, std::stoul(previous));
    EXPECT_EQ(front.id, std::stol(mClients.front()));

    link.GetProjector().SwitchToCorvane();
    // The application comes forward: another window takes the focus, as Corvane's board does.
    const std::string corvane = OpenClient("Corvane forward");
    ASSERT_FALSE(corvane.empty());
    mSession->Output("xdotool windowactivate --sync " + corvane);
    ASSERT_TRUE(ActiveBecomes(corvane));

    link.GetProjector().ReturnToPreviousApplication();
    EXPECT_TRUE(ActiveBecomes(previous)) << "active window " << ActiveWindow();

    // The stack is empty again: a second return leaves the desktop as it is.
    mSession->Output("xdotool windowactivate --sync " + corvane);
    ASSERT_TRUE(ActiveBecomes(corvane));
    link.GetProjector().ReturnToPreviousApplication();
    // An activation asked for would come within a moment: the desktop is watched for a while.
    EXPECT_FALSE(RunUntil([&] { return ActiveWindow() != std::stoul(corvane); }, std::chrono::seconds(1)))
        << "active window " << ActiveWindow();
}

// Without an X display there is no front program to record, and returning asks nothing of anyone.
TEST(ReturnToPreviousProgramWithoutX, TheFrontProgramIsUnknown) {
    const char* display = getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(UFrontProcess::OtherFrontWindow());
    EXPECT_FALSE(UFrontProcess::Activate(UFrontProcess::SFrontWindow{42, 0}));
    if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
