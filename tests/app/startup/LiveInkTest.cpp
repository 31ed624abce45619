#include <gtest/gtest.h>

#include <chrono>

#include "../../support/AppTestSupport.h"
#include "../../tools/touchboard-sim/TouchBoardSimProcess.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDoc.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CWhiteboard.h"

namespace {

// The road a newcomer takes: no board configured, a simulated touch board
// named in the extra ports setting, and ink that reaches the window's page.
class LiveInk : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mUseFakeClock = false;  // the port scan, the probe and the input task run on real time
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
    }
    template <class Done>
    bool RunUntil(Done done, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            mApp->ProcessNextEvent();
        }
        return true;
    }
};

TEST_F(LiveInk, ASimulatedBoardOnTheExtraPortIsAdoptedAndItsStrokeReachesTheWindowsBoardView) {
    TouchBoardSimProcess sim;
    CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
    Start().StartUp();
    Idle();
    auto* doc = CCorvaneDocApp::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    auto* window = dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow());
    ASSERT_NE(window, nullptr);

    sim.Send("wait GP5");
    sim.Send("stroke 3000,12000 9000,12000 9000,6000");
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    ASSERT_TRUE(RunUntil([&] { return live.GetPens().size() >= 3; }, std::chrono::seconds(20)))
        << "no ink arrived from " << sim.PortPath();
    EXPECT_TRUE(mApp->GetWhiteboard()->HaveBoards()) << "the first board found became the configured one";
    EXPECT_EQ(mApp->GetBoardStatus(), 2);
    EXPECT_EQ(window->GetMainBoardView()->GetPenList(), &live);
    EXPECT_TRUE(doc->CanSnap());
}

}  // namespace
