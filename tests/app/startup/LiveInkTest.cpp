/*
 * Follows ink from a simulated touch board through a port to the live page of the running
 * application. The simulator supplies the port's path, which is named as an extra port before the
 * program starts up, and then takes text commands. As all of this runs on real time, the tests
 * poll with RunUntil under a time limit. The live page's samples are the evidence: their number
 * tells how much arrived, and the pen state of the last one whether the stroke is still open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "AppTestSupport.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDoc.h"
#include "CCorvaneWindow.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "TouchBoardSimProcess.h"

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
        // The port list is set through a static call and would otherwise carry over into the next
        // test.
        CCarbonXSerialPort::SetExtraPortPaths({});
    }
    // Started, with a simulated board adopted and a first stroke drawn on it; with the projector installed
    // (and off) when asked, so that every sample is offered to projector mode first, as in the program.
    void StartWithBoard(TouchBoardSimProcess& sim, bool withProjector = false) {
        CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
        Start().StartUp();
        Idle();
        if (withProjector) mApp->InstallProjector();
        // The wait is sent ahead of the stroke, so that the stroke is not drawn before the
        // simulator has seen GP5 from the program.
        sim.Send("wait GP5");
        sim.Send("stroke 3000,12000 9000,12000 9000,6000");
        // Three points give at least three samples, and a last sample with the pen up shows that
        // the stroke is over. Callers can therefore count from a closed stroke.
        ASSERT_TRUE(
            RunUntil([&] { return LivePens().size() >= 3 && !LivePens().back().mPenDown; }, std::chrono::seconds(20)))
            << "no ink arrived from " << sim.PortPath();
    }
    const CPenList::PenVector& LivePens() { return mApp->GetWhiteboard()->GetLivePage().GetPens(); }
};

TEST_F(LiveInk, ASimulatedBoardOnTheExtraPortIsAdoptedAndItsStrokeReachesTheWindowsBoardView) {
    TouchBoardSimProcess sim;
    CCarbonXSerialPort::SetExtraPortPaths({sim.PortPath()});
    Start().StartUp();
    Idle();
    auto* doc = CCorvaneDoc::FindFrontDoc();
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
    // Compared by address: the view must show the live page itself and not a copy, or later ink
    // would not appear in it.
    EXPECT_EQ(window->GetMainBoardView()->GetPenList(), &live);
    EXPECT_TRUE(doc->CanSnap());
}

TEST_F(LiveInk, WithTheProjectorInstalledAndOffTheStrokeStillReachesTheLivePage) {
    TouchBoardSimProcess sim;
    StartWithBoard(sim, true);
    EXPECT_TRUE(mApp->HasProjector());
    EXPECT_FALSE(mApp->GetProjector().IsOn());
}

TEST_F(LiveInk, ABoardLostInMidStrokeEndsTheStroke) {
    auto sim = std::make_unique<TouchBoardSimProcess>();
    StartWithBoard(*sim);
    // The two "down" commands leave the pen on the board. Both samples must have arrived and the
    // last must be down before the board goes, or the final check would pass without proving
    // anything.
    const size_t before = LivePens().size();
    sim->Send("down 3000,12000");
    sim->Send("down 5000,12000");
    ASSERT_TRUE(RunUntil([&] { return LivePens().size() >= before + 2; }, std::chrono::seconds(10)));
    ASSERT_TRUE(LivePens().back().mPenDown);

    sim.reset();
    ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() != 2; }, std::chrono::seconds(10)))
        << "the board was not seen to go";
    // Checked with no further wait: by the time the status has changed the stroke must already be
    // closed.
    EXPECT_FALSE(LivePens().back().mPenDown) << "the stroke in progress is left open";
}

TEST_F(LiveInk, AStrokeBegun50MsAfterAStripButtonArrivesWhole) {
    TouchBoardSimProcess sim;
    StartWithBoard(sim);
    const std::string stroke = "stroke 3000,12000 9000,12000 9000,6000";
    // Growth is required first, because right after sending, the last sample is still the pen-up
    // of the stroke before and would end the wait at once.
    auto strokeEnded = [&](size_t start) {
        return RunUntil([&] { return LivePens().size() > start && !LivePens().back().mPenDown; },
                        std::chrono::seconds(10));
    };
    // The stroke is drawn once without a button, and its number of samples becomes the measure for
    // the one drawn after the button.
    size_t start = LivePens().size();
    sim.Send(stroke);
    ASSERT_TRUE(strokeEnded(start));
    const size_t whole = LivePens().size() - start;

    start = LivePens().size();
    sim.Send("button red");
    sim.Send("sleep 50");
    sim.Send(stroke);
    ASSERT_TRUE(strokeEnded(start));
    EXPECT_EQ(LivePens().size() - start, whole) << "samples lost while the button's commands were answered";
    EXPECT_EQ(LivePens().back().mPenKind, 2003) << "the button chose the red pen";
    // Two strokes went before, the one from StartWithBoard and the measured one. Reading past both
    // leaves the next read with the lines from the button to the end of the last stroke.
    for (int earlier = 0; earlier < 2; ++earlier) sim.ReadUntil("done stroke");  // the strokes before the button
    bool sawLights = false;
    // rfind with position 0 can match only at the start of the line, so this is a test for a
    // prefix.
    for (const std::string& line : sim.ReadUntil("done stroke")) sawLights = sawLights || line.rfind("rx LS", 0) == 0;
    EXPECT_TRUE(sawLights) << "the button's light command ran";
}

}  // namespace
