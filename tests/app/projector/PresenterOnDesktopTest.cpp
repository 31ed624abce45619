// Projector mode as a presenter meets it through a whole annotation, on a
// desktop with a window manager (openbox) and a simulated board on a
// pseudo-terminal: the board taps the dashboard's pens and its Esc over
// another program in front, the strip's pen buttons choose the pen, and the
// keys reach the document window.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <chrono>
#include <string>

#include "AppCommands.h"
#include "AppOnDesktop.h"
#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CCorvaneToolbar.h"
#include "CDashboard.h"
#include "CFullBoardScreen.h"
#include "CProjectorLink.h"
#include "CWhiteboard.h"
#include "DocumentMessages.h"
#include "LControl.h"
#include "ProjectorTestSupport.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;

class PresenterOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    PresenterOnDesktop() : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xprop", "xlogo"}) {}
    void TearDown() override {
        AppOnDesktop::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
    }

    // The program started with the board and a kept calibration, its document window in front.
    CCorvaneDoc& StartWithBoard() {
        EXPECT_TRUE(StartWithProjectorAndBoard(mSim)) << "the simulated board never answered";
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        CCorvaneDoc* doc = CCorvaneDocApp::FindFrontDoc();
        EXPECT_NE(doc, nullptr);
        mDocWindow = doc->GetDocWindow()->GetWidget()->winId();
        mSession->Output("xdotool windowactivate --sync " + std::to_string(mDocWindow));
        EXPECT_TRUE(RunUntil([] { return UFrontProcess::IsFront(); }, 10s)) << "Corvane never came to the front";
        return *doc;
    }
    // Projector mode on, then another program in front over most of the screen; its dashboard, with its pens.
    CDashboard& ProjectBehindAnotherProgram() {
        EXPECT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
        CProjector& projector = Projector();
        EXPECT_TRUE(projector.IsOn());
        mOther = OpenOtherProgram("1000x600+20+150");
        EXPECT_FALSE(mOther.empty());
        mSession->Output("xprop -id " + mOther + " -f _NET_WM_PID 32c -set _NET_WM_PID " + mClient);
        mSession->Output("xdotool windowactivate --sync " + mOther);
        auto* dashboard = dynamic_cast<CDashboard*>(projector.GetDashboard());
        EXPECT_NE(dashboard, nullptr);
        EXPECT_TRUE(RunUntil([&] { return dashboard->AreAnnotationToolsEnabled(); }, 10s))
            << "behind another program the dashboard shows no pens";
        Settle();
        return *dashboard;
    }
    CProjector& Projector() { return mApp->GetProjectorLink()->GetProjector(); }
    unsigned long Other() const { return std::stoul(mOther); }
    // A board tap on the middle of a pane of a window.
    void Tap(LWindow& window, PaneIDT id) {
        mSim.Send("tap " + AppTest::RawAt(*mApp, Middle(GlobalFrame(window, id))));
    }
    void Settle() {
        RunUntil([] { return false; }, 700ms);
    }
    // Whether the dashboard is the topmost of the managed windows, waiting a little for the manager.
    bool DashboardOnTop(CDashboard& dashboard) {
        const unsigned long id = dashboard.GetWidget()->windowHandle()->winId();
        return RunUntil(
            [&] {
                const std::vector<unsigned long> order = Stacking();
                return !order.empty() && order.back() == id;
            },
            3s);
    }

    TouchBoardSimProcess mSim;
    unsigned long mDocWindow = 0;
    std::string mOther;  // the other program's window
};

// Items of one presenter's run: an annotation begun from the dashboard over the program in front and ended with its
// Esc leaves that program in front and the dashboard above it, and the pen then shown chosen starts another one.
TEST_F(PresenterOnDesktop, AfterAnAnnotationTheProgramStaysInFrontAndTheDashboardAboveIt) {
    StartWithBoard();
    CDashboard& dashboard = ProjectBehindAnotherProgram();
    ASSERT_TRUE(StackedAbove(Other(), mDocWindow));
    ASSERT_TRUE(DashboardOnTop(dashboard));

    Tap(dashboard, kTool_BluePen);
    ASSERT_TRUE(RunUntil([&] { return Projector().IsAnnotating(); }, 10s)) << "the blue pen started no annotation";
    Settle();
    mSim.Send("stroke 6000,9000 8000,9000");
    Settle();
    Tap(dashboard, FourCC("Esca"));
    ASSERT_TRUE(RunUntil([&] { return !Projector().IsAnnotating(); }, 10s)) << "Esc did not end the annotation";
    Settle();
    EXPECT_TRUE(RunUntil([&] { return StackedAbove(Other(), mDocWindow); }, 3s))
        << "the document window covers the presented program after the annotation";
    EXPECT_TRUE(DashboardOnTop(dashboard)) << "the dashboard is under another window after the annotation";

    // The presenter brings the program forward again: the dashboard stays above it.
    mSession->Output("xdotool windowactivate --sync " + mOther);
    Settle();
    EXPECT_TRUE(DashboardOnTop(dashboard)) << "the program brought forward covers the dashboard";

    // The strip's green pen, chosen meanwhile, is the dashboard's chosen pen: tapped, it starts an annotation.
    mSim.Send("button green");
    LPane* green = dashboard.FindPaneByID(kTool_GreenPen);
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(RunUntil([&] { return green->GetValue() == 1; }, 10s)) << "the dashboard does not mark the green pen";
    Settle();
    Tap(dashboard, kTool_GreenPen);
    EXPECT_TRUE(RunUntil([&] { return Projector().IsAnnotating(); }, 10s))
        << "the pen already chosen started no annotation";
    EXPECT_EQ(mApp->GetWhiteboard()->GetColor(), msg_GreenPen);
    Projector().ReturnFromAnnotation(true);
}

// The strip's red pen chosen while only the document window is open: the full-screen palette made afterwards marks
// red, as the document window's does.
TEST_F(PresenterOnDesktop, TheFullScreenPaletteShowsThePenTheBoardChose) {
    CCorvaneDoc& doc = StartWithBoard();
    mSim.Send("button red");
    ASSERT_TRUE(RunUntil([&] { return mApp->GetWhiteboard()->GetColor() == msg_RedPen; }, 10s));
    ASSERT_TRUE(RunUntil([&] { return doc.GetDocWindow()->FindPaneByID(kTool_RedPen)->GetValue() == 1; }, 5s));
    // Full Screen, the command Ctrl+F gives (the program in this process has no menu bar of its own).
    ASSERT_TRUE(doc.ProcessCommand(cmd_ToggleFullScreen));
    ASSERT_TRUE(RunUntil([&] { return doc.IsFullBoardVisible(); }, 10s)) << "Ctrl+F showed no full-screen board";
    CCorvaneToolbar* toolbar = doc.GetFullBoardScreen()->GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    LPane* red = toolbar->FindPaneByID(kTool_RedPen);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetValue(), 1) << "the full-screen palette does not mark the board's red pen";
    EXPECT_EQ(doc.GetDocWindow()->FindPaneByID(kTool_RedPen)->GetValue(), 1);
}

// Spotlight from the dashboard over the program in front: the full-screen board covers the screen exactly, no
// palette of ours lies over the dashboard's controls, and the dashboard's Spotlight ends it.
TEST_F(PresenterOnDesktop, SpotlightCoversTheScreenExactlyAndLeavesTheDashboardFree) {
    CCorvaneDoc& doc = StartWithBoard();
    CDashboard& dashboard = ProjectBehindAnotherProgram();
    Tap(dashboard, FourCC("Spot"));
    ASSERT_TRUE(RunUntil([&] { return Projector().IsSpotlighting(); }, 10s)) << "Spotlight did not start";
    Settle();
    const std::string board = std::to_string(doc.GetFullBoardScreen()->GetWidget()->windowHandle()->winId());
    const std::string geometry = mSession->Output("xdotool getwindowgeometry --shell " + board);
    EXPECT_NE(geometry.find("X=0\nY=0\nWIDTH=1280\nHEIGHT=800"), std::string::npos) << geometry;
    const Rect controls = GlobalFrame(dashboard, FourCC("Spot"));
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window == &dashboard || !window->IsVisible() || window == doc.GetFullBoardScreen()) continue;
        Rect frame;
        window->GetGlobalBounds(frame);
        Rect overlap;
        EXPECT_FALSE(::SectRect(&frame, &controls, &overlap)) << "a window of ours lies over the dashboard's controls";
    }
    Tap(dashboard, FourCC("Spot"));
    EXPECT_TRUE(RunUntil([&] { return !Projector().IsSpotlighting(); }, 10s)) << "the dashboard did not end Spotlight";
}

}  // namespace
