// Projector mode as a presenter meets it through a whole annotation, on a
// desktop with a window manager (openbox) and a simulated board on a
// pseudo-terminal: the board taps the dashboard's pens and its Esc over
// another program in front, the strip's pen buttons choose the pen, the
// keys reach the document window, and every way out of a cover leaves the
// program in front as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "AppCommands.h"
#include "AppOnDesktop.h"
#include "AppTestSupport.h"
#include "CBoardView.h"
#include "CCorvaneDoc.h"
#include "CCorvaneToolbar.h"
#include "CDashboard.h"
#include "CFullBoardScreen.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CWhiteboard.h"
#include "CalibrationTestSupport.h"
#include "DocumentMessages.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "ProjectorTestSupport.h"
#include "QtXConnection.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;

class PresenterOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    explicit PresenterOnDesktop(int inWidth = ProgramTest::XSession::kScreenWidth,
                                int inHeight = ProgramTest::XSession::kScreenHeight)
        : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xlogo", "xsetroot"}, inWidth, inHeight) {}
    void TearDown() override {
        AppOnDesktop::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
    }

    // The program started with the board and a kept calibration, its document window (mDoc) in front. A failed
    // set-up is fatal, so that the test stops with its message: each set-up is called in ASSERT_NO_FATAL_FAILURE.
    void StartWithBoard() {
        ASSERT_TRUE(StartWithProjectorAndBoard(mSim)) << "the simulated board never answered";
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        mDoc = CCorvaneDoc::FindFrontDoc();
        ASSERT_NE(mDoc, nullptr) << "the program opened no document";
        mDocWindow = mDoc->GetDocWindow()->GetWidget()->winId();
        mSession->Output("xdotool windowactivate --sync " + std::to_string(mDocWindow));
        ASSERT_TRUE(RunUntil([] { return UFrontProcess::IsFront(); }, 10s)) << "Corvane never came to the front";
    }
    // Projector mode on, then another program in front (by default over most of the screen); its dashboard
    // (mDashboard), with its pens. Fatal when it fails, as StartWithBoard.
    void ProjectBehindAnotherProgram(const std::string& inGeometry = "1000x600+20+150") {
        ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
        CProjector& projector = Projector();
        ASSERT_TRUE(projector.IsOn()) << "projector mode did not turn on";
        mDashboard = dynamic_cast<CDashboard*>(projector.GetDashboard());
        ASSERT_NE(mDashboard, nullptr) << "projector mode made no dashboard";
        CDashboard& dashboard = *mDashboard;
        // The manager gives the focus to a window it maps: the program goes in front once the dashboard shows.
        ASSERT_TRUE(DashboardManaged(dashboard)) << "projector mode shows no dashboard";
        mOther = OpenOtherProgram(inGeometry);
        ASSERT_FALSE(mOther.empty()) << "the other program showed no window";
        mSession->Output("xprop -id " + mOther + " -f _NET_WM_PID 32c -set _NET_WM_PID " + mClient);
        mSession->Output("xdotool windowactivate --sync " + mOther);
        ASSERT_TRUE(RunUntil([&] { return dashboard.AreAnnotationToolsEnabled(); }, kManagerDeadline))
            << "behind another program the dashboard shows no pens";
        ASSERT_TRUE(DashboardOnTop(dashboard)) << "the dashboard is under another window";
    }
    CProjector& Projector() { return mApp->GetProjectorLink()->GetProjector(); }
    unsigned long Other() const { return std::stoul(mOther); }
    // A board tap on the middle of a pane of a window.
    void Tap(LWindow& window, PaneIDT id) {
        mSim.Send("tap " + AppTest::RawAt(*mApp, Middle(GlobalFrame(window, id))));
    }
    // The dashboard is shown again as a cover begins and ends: once the server shows it and the manager has it on
    // top, the presenter's next tap is the dashboard's.
    bool DashboardShownAgain(CDashboard& dashboard) {
        const std::string window = std::to_string(dashboard.GetWidget()->windowHandle()->winId());
        const auto viewable = [&] {
            return mSession->Output("xwininfo -id " + window).find("Map State: IsViewable") != std::string::npos;
        };
        return RunUntil(viewable, kManagerDeadline) && DashboardManaged(dashboard) && DashboardOnTop(dashboard);
    }
    // The full-screen board, once the manager stacks it above the program in front and it covers the screen on the
    // server: the pen's presses go to the window under the pointer, which the manager may not have made full screen
    // yet when it stacks it.
    bool BoardAboveTheProgram() {
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        if (doc == nullptr || doc->GetFullBoardScreen() == nullptr) return false;
        QWidget& widget = *doc->GetFullBoardScreen()->GetWidget();
        const unsigned long board = widget.windowHandle()->winId();
        const Rect& r = mScreen->gdRect;
        const QRect screen(r.left, r.top, r.right - r.left, r.bottom - r.top);
        return RunUntil(
            [&] {
                return StackedAbove(board, Other()) && widget.windowHandle()->isExposed() &&
                       widget.geometry() == screen;
            },
            kManagerDeadline);
    }
    // An annotation begun with the dashboard's blue pen, a stroke, and the dashboard's Esc; true once the screen is
    // back as it was: the full-screen board gone, the program in front again and holding the keys, the dashboard
    // above it. The annotation is over in the program well before that.
    bool AnnotateAndEsc(CDashboard& dashboard) {
        Tap(dashboard, kTool_BluePen);
        if (!RunUntil([&] { return Projector().IsAnnotating(); }, 10s) || !BoardAboveTheProgram()) {
            ADD_FAILURE() << "the blue pen started no annotation";
            return false;
        }
        CPenList* page = CCorvaneDoc::FindFrontDoc()->GetFullBoardScreen()->GetBoardView()->GetPenList();
        const size_t before = page->GetPens().size();
        mSim.Send("stroke 6000,9000 8000,9000");
        EXPECT_TRUE(RunUntil([&] { return page->GetPens().size() > before; }, 10s) && Released())
            << "the stroke left no ink";
        Tap(dashboard, FourCC("Esca"));
        const bool ended = RunUntil([&] { return !Projector().IsAnnotating(); }, 10s);
        EXPECT_TRUE(ended) << "Esc did not end the annotation";
        const auto screenBack = [&] {
            return !CCorvaneDoc::FindFrontDoc()->IsFullBoardVisible() && ActiveWindow() == Other() &&
                   StackedAbove(Other(), mDocWindow);
        };
        const bool back = ended && RunUntil(screenBack, 10s);
        EXPECT_TRUE(!ended || back) << "after the annotation the document window covers the presented program, or "
                                       "holds the keys";
        return back && DashboardShownAgain(dashboard);
    }
    // Spotlight or Reveal from the dashboard, on or off, waiting for the projector to say it is so.
    bool TapCover(CDashboard& dashboard, PaneIDT id, bool inOn) {
        const auto isOn = [&] { return id == kSpotlight ? Projector().IsSpotlighting() : Projector().IsRevealing(); };
        Tap(dashboard, id);
        const bool done = RunUntil([&] { return isOn() == inOn; }, 10s);
        const bool shown =
            inOn ? done && BoardAboveTheProgram() && DashboardShownAgain(dashboard)
                 : done && RunUntil([] { return !CCorvaneDoc::FindFrontDoc()->IsFullBoardVisible(); }, 10s) &&
                       DashboardShownAgain(dashboard);
        return shown;
    }
    // The spot on the desktop, the full-screen board's spotlight oval's bounds.
    static Rect SpotOnScreen(CFullBoardScreen& board) {
        CBoardView& view = *board.GetBoardView();
        Rect spot = view.mBoardImage.mSpotlightRect;
        const Rect image = view.GetLocalImageFrame();
        Point topLeft{SInt16(image.top + spot.top), SInt16(image.left + spot.left)};
        view.LocalToPortPoint(topLeft);
        board.PortToGlobalPoint(topLeft);
        ::OffsetRect(&spot, SInt16(topLeft.h - spot.left), SInt16(topLeft.v - spot.top));
        return spot;
    }
    // The server lets a press at a point through the full-screen board's cut: the window manager shapes the board's
    // frame after the board, when it gets to it, and until then a press in a spot just moved reaches the frame.
    static bool CutShowsOnServer(CFullBoardScreen& board, Point inAt) {
        xcb_connection_t* connection = QtX::Connection();
        const xcb_window_t frame = QtX::TopLevelOf(connection, xcb_window_t(board.GetWidget()->winId()));
        const xcb_window_t root = QtX::Root(connection);
        // The child of the root that holds a point, by the shapes the windows have now.
        const QtX::Reply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(connection,
                                            xcb_translate_coordinates(connection, root, root, inAt.h, inAt.v), nullptr),
            &std::free);
        return frame != 0 && at != nullptr && at->child != frame;
    }
    // What the program made of a strip's pen button, for a failure: the board's pen says whether the press arrived,
    // the dashboard's chosen tool and the annotation whether something undid it after.
    std::string WhereThePenWent(CDashboard& dashboard) {
        const auto* group = dynamic_cast<LRadioGroupView*>(dashboard.FindPaneByID(FourCC("CoGR")));
        const UInt32 tool = group != nullptr ? group->GetCurrentRadioID() : 0;
        const char name[] = {char(tool >> 24), char(tool >> 16), char(tool >> 8), char(tool), 0};
        return std::string("; the board's pen is ") + std::to_string(mApp->GetWhiteboard()->GetColor()) +
               ", the dashboard's tool '" + name + "', " +
               (Projector().IsAnnotating() ? "annotating" : "not annotating");
    }
    // Whether the dashboard is the topmost of the managed windows, waiting for the manager.
    bool DashboardOnTop(CDashboard& dashboard) {
        const unsigned long id = dashboard.GetWidget()->windowHandle()->winId();
        return RunUntil(
            [&] {
                const std::vector<unsigned long> order = Stacking();
                return !order.empty() && order.back() == id;
            },
            kManagerDeadline);
    }

    // Whether the manager has the dashboard's window.
    bool DashboardManaged(CDashboard& dashboard) {
        return RunUntil(
            [&] {
                const std::vector<unsigned long> order = Stacking();
                return std::find(order.begin(), order.end(), dashboard.GetWidget()->windowHandle()->winId()) !=
                       order.end();
            },
            kManagerDeadline);
    }

    // What the window manager and the dashboard's windows get on a machine whose every core is busy.
    static constexpr std::chrono::seconds kManagerDeadline{30};
    static constexpr PaneIDT kSpotlight = FourCC("Spot"), kReveal = FourCC("Revl"), kEscape = FourCC("Esca");
    static constexpr PaneIDT kAnnotation = 0;  // a cover begun with a pen

    TouchBoardSimProcess mSim;
    CCorvaneDoc* mDoc = nullptr;
    CDashboard* mDashboard = nullptr;
    unsigned long mDocWindow = 0;
    std::string mOther;  // the other program's window
};

// Items of one presenter's run: an annotation begun from the dashboard over the program in front and ended with its
// Esc leaves that program in front and the dashboard above it, and the pen then shown chosen starts another one.
TEST_F(PresenterOnDesktop, AfterAnAnnotationTheProgramStaysInFrontAndTheDashboardAboveIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    ASSERT_TRUE(StackedAbove(Other(), mDocWindow));
    ASSERT_TRUE(DashboardOnTop(dashboard));

    ASSERT_TRUE(AnnotateAndEsc(dashboard));
    EXPECT_TRUE(RunUntil([&] { return StackedAbove(Other(), mDocWindow); }, 10s))
        << "the document window covers the presented program after the annotation";
    EXPECT_TRUE(DashboardOnTop(dashboard)) << "the dashboard is under another window after the annotation";

    // The presenter brings the program forward again: the dashboard stays above it, with its pens.
    mSession->Output("xdotool windowactivate --sync " + mOther);
    EXPECT_TRUE(DashboardOnTop(dashboard)) << "the program brought forward covers the dashboard";
    ASSERT_TRUE(RunUntil([&] { return dashboard.AreAnnotationToolsEnabled(); }, 10s))
        << "behind the program the dashboard shows no pens";

    // The strip's green pen, chosen meanwhile, is the dashboard's chosen pen: tapped, it starts an annotation.
    mSim.Send("button green");
    LPane* green = dashboard.FindPaneByID(kTool_GreenPen);
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(RunUntil([&] { return green->GetValue() == 1; }, 10s))
        << "the dashboard does not mark the green pen" << WhereThePenWent(dashboard);
    Tap(dashboard, kTool_GreenPen);
    EXPECT_TRUE(RunUntil([&] { return Projector().IsAnnotating(); }, 10s))
        << "the pen already chosen started no annotation";
    EXPECT_EQ(mApp->GetWhiteboard()->GetColor(), msg_GreenPen);
    Projector().ReturnFromAnnotation(true);
}

// An annotation over the program in front ended and Spotlight asked for in one pass of the program's loop, as the
// dashboard's Esc and Spotlight come on a busy machine: neither the window manager nor this program has yet heard
// of the front given back. The Spotlight is over that program, and its end leaves the program in front, holding the
// keys, and the dashboard above it.
TEST_F(PresenterOnDesktop, ASpotlightAskedForAsAnAnnotationEndsIsOverTheProgramInFront) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    Tap(dashboard, kTool_BluePen);
    ASSERT_TRUE(RunUntil([&] { return Projector().IsAnnotating(); }, 10s) && BoardAboveTheProgram())
        << "the blue pen started no annotation";

    // What the Esc key does on the full-screen board, and the Spotlight button at once.
    ASSERT_TRUE(Projector().ReturnFromAnnotation(true));
    ASSERT_FALSE(Projector().IsAnnotating());
    Projector().Spotlight();
    ASSERT_TRUE(RunUntil([&] { return Projector().IsSpotlighting(); }, 10s) && BoardAboveTheProgram())
        << "Spotlight did not start over the program";
    EXPECT_TRUE(Projector().IsCoverOverAnotherProgram()) << "the Spotlight is taken as over this program's window";
    ASSERT_TRUE(DashboardShownAgain(dashboard));

    ASSERT_TRUE(TapCover(dashboard, kSpotlight, false)) << "the dashboard did not end Spotlight";
    EXPECT_TRUE(RunUntil([&] { return ActiveWindow() == Other() && StackedAbove(Other(), mDocWindow); }, 10s))
        << "the document window covers the presented program, or holds the keys, after the Spotlight";
    EXPECT_TRUE(DashboardOnTop(dashboard)) << "the dashboard is under another window after the Spotlight";
}

// The strip's red pen chosen while only the document window is open: the full-screen palette made afterwards marks
// red, as the document window's does.
TEST_F(PresenterOnDesktop, TheFullScreenPaletteShowsThePenTheBoardChose) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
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
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    Tap(dashboard, FourCC("Spot"));
    ASSERT_TRUE(RunUntil([&] { return Projector().IsSpotlighting(); }, 10s)) << "Spotlight did not start";
    const std::string board = std::to_string(doc.GetFullBoardScreen()->GetWidget()->windowHandle()->winId());
    std::string geometry;
    EXPECT_TRUE(RunUntil(
        [&] {
            geometry = mSession->Output("xdotool getwindowgeometry --shell " + board);
            return geometry.find("X=0\nY=0\nWIDTH=1280\nHEIGHT=800") != std::string::npos;
        },
        10s))
        << geometry;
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

// Spotlight over the program in front: a drag from inside the spot, with the board pen or the mouse, moves the oval,
// and one from its edge resizes it from there; the program beneath gets none of it, and Spotlight stays on.
TEST_F(PresenterOnDesktop, ADragInTheSpotMovesOrResizesItAndSpotlightStays) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    ASSERT_TRUE(TapCover(dashboard, kSpotlight, true)) << "Spotlight did not start";
    CFullBoardScreen& board = *doc.GetFullBoardScreen();

    enum class EHow { Pen, Mouse };
    enum class EFrom { Inside, RightEdge, BottomEdge };
    struct SDrag {
        EHow how;
        EFrom from;
        SInt16 dh, dv;
    };
    const SDrag drags[] = {
        {EHow::Pen, EFrom::Inside, 150, -60},
        {EHow::Pen, EFrom::RightEdge, 90, 0},
        {EHow::Mouse, EFrom::Inside, -200, 80},
        {EHow::Mouse, EFrom::BottomEdge, 0, 70},
    };
    for (const SDrag& drag : drags) {
        const bool pen = drag.how == EHow::Pen;
        SCOPED_TRACE(std::string(pen ? "pen" : "mouse") + " drag from " +
                     (drag.from == EFrom::Inside      ? "inside"
                      : drag.from == EFrom::RightEdge ? "the right edge"
                                                      : "the bottom edge"));
        const Rect before = SpotOnScreen(board);
        const Point middle = Middle(before);
        // Eight pixels inside the oval: its edge takes the drag there, where a pen on a board hits it.
        const Point from = drag.from == EFrom::Inside      ? Point{SInt16(middle.v + 10), SInt16(middle.h - 20)}
                           : drag.from == EFrom::RightEdge ? Point{middle.v, SInt16(before.right - 8)}
                                                           : Point{SInt16(before.bottom - 8), middle.h};
        const Point to{SInt16(from.v + drag.dv), SInt16(from.h + drag.dh)};
        ASSERT_TRUE(RunUntil([&] { return CutShowsOnServer(board, from); }, kManagerDeadline))
            << "the window manager never cut the spot out of the board's frame";
        if (pen) {
            mSim.Send("stroke " + AppTest::RawAt(*mApp, from) + " " + AppTest::RawAt(*mApp, to));
        } else {
            const std::string at = std::to_string(from.h) + " " + std::to_string(from.v);
            const std::string half = std::to_string(from.h + drag.dh / 2) + " " + std::to_string(from.v + drag.dv / 2);
            const std::string end = std::to_string(to.h) + " " + std::to_string(to.v);
            // The whole drag may come in one pass of the program's loop, as on a busy machine.
            mSession->Output("xdotool mousemove " + at + " mousedown 1 mousemove " + half + " mousemove " + end +
                             " mouseup 1");
        }
        Rect expected = before;
        if (drag.from == EFrom::Inside) ::OffsetRect(&expected, drag.dh, drag.dv);
        if (drag.from == EFrom::RightEdge) expected.right = SInt16(expected.right + drag.dh);
        if (drag.from == EFrom::BottomEdge) expected.bottom = SInt16(expected.bottom + drag.dv);
        const auto near = [](const Rect& a, const Rect& b) {
            return std::abs(a.left - b.left) <= 2 && std::abs(a.top - b.top) <= 2 && std::abs(a.right - b.right) <= 2 &&
                   std::abs(a.bottom - b.bottom) <= 2;
        };
        const auto sides = [](const Rect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom);
        };
        EXPECT_TRUE(RunUntil([&] { return near(SpotOnScreen(board), expected); }, 10s))
            << "the spot did not follow the drag: " << sides(SpotOnScreen(board)) << " from " << sides(before)
            << ", not " << sides(expected);
        EXPECT_TRUE(Released());
        ASSERT_TRUE(Projector().IsSpotlighting()) << "the drag ended Spotlight";
        EXPECT_TRUE(doc.IsFullBoardVisible());
    }
    // A ring just outside the rim shows where the edge is.
    const Rect last = SpotOnScreen(board);
    Point rim{Middle(last).v, SInt16(last.right + 1)};
    board.GlobalToPortPoint(rim);
    EXPECT_EQ(board.GetBackingImage().pixel(rim.h, rim.v), qRgb(0xE0, 0xE0, 0xE0)) << "no ring on the rim";

    // The next Spotlight starts where this one was left (asked of the projector as the dashboard's button does:
    // the dashboard's own taps are the drag's part above).
    EXPECT_TRUE(TapCover(dashboard, kSpotlight, false)) << "the dashboard did not end Spotlight";
    Projector().Spotlight();
    ASSERT_TRUE(RunUntil([&] { return Projector().IsSpotlighting() && doc.IsFullBoardVisible(); }, 10s))
        << "Spotlight did not start again";
    EXPECT_TRUE(RunUntil([&] { return SpotOnScreen(board) == last; }, 10s))
        << "the spot went back to the middle: " << SpotOnScreen(board).left << "," << SpotOnScreen(board).top;
    Projector().Spotlight();
    EXPECT_TRUE(RunUntil([&] { return !Projector().IsSpotlighting(); }, 10s)) << "Spotlight did not end";
}

// After an annotation the presented program changes what it shows (here the desktop beside it): Spotlight and Reveal
// then show the screen as it is now, not the picture taken for the annotation.
TEST_F(PresenterOnDesktop, SpotlightAndRevealAfterAnAnnotationShowTheScreenAsItIsNow) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
    mSession->Output("xsetroot -solid '#C00000'");
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram("300x200+20+560"));
    CDashboard& dashboard = *mDashboard;
    ASSERT_TRUE(AnnotateAndEsc(dashboard));
    // xsetroot ends once the server has painted the root.
    mSession->Output("xsetroot -solid '#00C000'");

    // Green, or green dimmed: the desktop as it is now; red would be the one grabbed for the annotation.
    const auto green = [](QRgb inPixel) {
        return qGreen(inPixel) > qRed(inPixel) + 40 && qGreen(inPixel) > qBlue(inPixel) + 40;
    };
    CFullBoardScreen& board = *doc.GetFullBoardScreen();
    ASSERT_TRUE(TapCover(dashboard, kSpotlight, true)) << "Spotlight did not start";
    // The board's own drawing, which the window cut to its covered part does not show all of.
    Point desktop{600, 1200};
    board.GlobalToPortPoint(desktop);
    EXPECT_TRUE(green(board.GetBackingImage().pixel(desktop.h, desktop.v)))
        << "the dimmed screen is an earlier picture";
    ASSERT_TRUE(TapCover(dashboard, kSpotlight, false)) << "the dashboard did not end Spotlight";

    ASSERT_TRUE(TapCover(dashboard, kReveal, true)) << "Reveal did not start";
    const int line = board.GetBoardView()->mBoardImage.mRevealTop;
    ASSERT_GT(line, 20);
    Point revealed{SInt16(line / 2), 640};
    board.GlobalToPortPoint(revealed);
    EXPECT_TRUE(green(board.GetBackingImage().pixel(revealed.h, revealed.v)))
        << "the revealed part is an earlier picture";
    EXPECT_TRUE(TapCover(dashboard, kReveal, false)) << "the dashboard did not end Reveal";
}

// Every way out of a cover begun from the dashboard leaves the windows stacked as they were (the document window
// below a third program, that one below the presented program, or, with the dashboard's "Corvane" tapped, the
// document window above them both), the window that was in front holding the keyboard (the board's page keys go to
// it), and the dashboard in the one window it has had all along. Over the document window the cover leaves it where
// it stands, so that the spot and the revealed part show it.
TEST_F(PresenterOnDesktop, EveryWayOutOfACoverLeavesTheStackingAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    const std::string thirdProcess =
        mSession->Output("xlogo -geometry 300x200+900+520 -title 'Third program' >/dev/null 2>&1 & echo $!");
    const std::string third = mSession->WaitForWindow("Third program", 10s);
    ASSERT_FALSE(third.empty());
    const auto order = [&] {
        std::vector<unsigned long> ids;
        for (const unsigned long id : Stacking()) {
            if (id == mDocWindow || id == Other() || id == std::stoul(third)) ids.push_back(id);
        }
        return ids;
    };
    const unsigned long dashboardWindow = dashboard.GetWidget()->windowHandle()->winId();
    const auto begin = [&](PaneIDT inCover) {
        if (inCover != kAnnotation) return TapCover(dashboard, inCover, true);
        Tap(dashboard, kTool_BluePen);
        return RunUntil([&] { return Projector().IsAnnotating(); }, 10s) && BoardAboveTheProgram();
    };
    // The presented program in front, or the document window brought forward with the dashboard's "Corvane".
    const auto bringForward = [&](bool inCorvane) {
        mSession->Output("xdotool windowactivate --sync " + third + " windowactivate --sync " + mOther);
        const std::vector<unsigned long> presented{mDocWindow, std::stoul(third), Other()};
        if (!RunUntil(
                [&] {
                    return dashboard.AreAnnotationToolsEnabled() && ActiveWindow() == Other() && order() == presented;
                },
                10s))
            return std::vector<unsigned long>{};
        if (!inCorvane) return presented;
        Tap(dashboard, FourCC("Corv"));
        const std::vector<unsigned long> corvane{std::stoul(third), Other(), mDocWindow};
        if (!RunUntil([&] { return ActiveWindow() == mDocWindow && order() == corvane; }, 10s) ||
            !DashboardOnTop(dashboard))
            return std::vector<unsigned long>{};
        return corvane;
    };
    struct SExit {
        const char* name;
        bool corvaneInFront;
        PaneIDT cover;
        std::function<void()> leave;
    };
    const SExit exits[] = {
        {"Spotlight, then Spotlight", false, kSpotlight, [&] { Tap(dashboard, kSpotlight); }},
        {"Reveal, then Reveal", false, kReveal, [&] { Tap(dashboard, kReveal); }},
        {"Spotlight, then Esc", false, kSpotlight, [&] { Tap(dashboard, kEscape); }},
        {"Reveal, then Esc", false, kReveal, [&] { Tap(dashboard, kEscape); }},
        {"an annotation, then the arrow", false, kAnnotation, [&] { Tap(dashboard, kTool_Arrow); }},
        {"an annotation, then Esc", false, kAnnotation, [&] { Tap(dashboard, kEscape); }},
        {"Corvane in front: Spotlight, then Spotlight", true, kSpotlight, [&] { Tap(dashboard, kSpotlight); }},
        {"Corvane in front: Reveal, then Reveal", true, kReveal, [&] { Tap(dashboard, kReveal); }},
        {"Corvane in front: Spotlight, then Esc", true, kSpotlight, [&] { Tap(dashboard, kEscape); }},
        {"Corvane in front: Reveal, then Esc", true, kReveal, [&] { Tap(dashboard, kEscape); }},
        // Last: projector mode stays off.
        {"Spotlight, then projector mode off", false, kSpotlight,
         [&] { EXPECT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector)); }},
    };
    for (const SExit& exit : exits) {
        SCOPED_TRACE(exit.name);
        const std::vector<unsigned long> stacked = bringForward(exit.corvaneInFront);
        ASSERT_FALSE(stacked.empty()) << "the windows never stood as the row begins";
        const unsigned long front = stacked.back();
        ASSERT_TRUE(begin(exit.cover)) << "the cover did not begin";
        if (exit.corvaneInFront) {
            EXPECT_TRUE(doc.GetDocWindow()->IsVisible() && order() == stacked)
                << "the cover does not show the document window in front";
        }
        exit.leave();
        ASSERT_TRUE(RunUntil([&] { return !doc.IsFullBoardVisible(); }, 10s)) << "the cover stayed";
        EXPECT_TRUE(RunUntil([&] { return ActiveWindow() == front && order() == stacked; }, 5s))
            << "the windows are stacked otherwise, or the window in front lost the keys";
        // A raise that came late would still take the keys: watched for a while after the cover ended.
        EXPECT_FALSE(RunUntil([&] { return ActiveWindow() != front || order() != stacked; }, 700ms))
            << "the keys went from the window in front afterwards";
        EXPECT_TRUE(doc.GetDocWindow()->IsVisible()) << "the document window is gone";
        EXPECT_EQ(dashboard.GetWidget()->windowHandle()->winId(), dashboardWindow) << "the dashboard is a new window";
    }
    mSession->Output("kill " + thirdProcess);
}

// A calibration begun from the dashboard over the program in front, done or cancelled, leaves that program in front
// and active, so that the board's page buttons turn its pages, and the document window below it.
TEST_F(PresenterOnDesktop, AfterACalibrationTheProgramThatWasInFrontIsInFrontAgain) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    CalibrationTest::TrackDialogs<CSimpleCalibrationDialog>();
    constexpr SInt16 kW = ProgramTest::XSession::kScreenWidth, kH = ProgramTest::XSession::kScreenHeight;
    const Point corners[] = {{0, 0}, {0, kW}, {kH, kW}, {kH, 0}};
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "done" : "cancelled");
        mSession->Output("xdotool windowactivate --sync " + mOther);
        ASSERT_TRUE(RunUntil(
            [&] {
                return dashboard.AreAnnotationToolsEnabled() && ActiveWindow() == Other() &&
                       StackedAbove(Other(), mDocWindow);
            },
            10s));
        std::vector<DialogUser::Step> steps;
        if (done) {
            // Where the pen touches the corners, worked out now: the calibration replaces the mapping.
            for (int i = 0; i < 4; ++i) {
                steps.push_back({CalibrationTest::AsksForPoint(i),
                                 [this, at = AppTest::RawAt(*mApp, corners[i])](LWindow&) { mSim.Send("tap " + at); }});
            }
        } else {
            steps.push_back({CalibrationTest::AsksForPoint(0), [](LWindow& w) { DialogUser::Press(w, "cncl"); }});
        }
        const size_t count = steps.size();
        DialogUser::User user(std::move(steps), 60s);
        Tap(dashboard, FourCC("Cali"));
        ASSERT_TRUE(RunUntil([&] { return user.StepsTaken() == count && !Projector().IsCalibrating(); }, 60s))
            << "the calibration stopped after step " << user.StepsTaken();
        EXPECT_FALSE(user.timedOut);
        ASSERT_TRUE(RunUntil([&] { return Projector().IsOn(); }, 10s)) << "projector mode stayed off";
        EXPECT_TRUE(RunUntil([&] { return ActiveWindow() == Other() && StackedAbove(Other(), mDocWindow); }, 10s))
            << "the presented program is not in front after the calibration";
        // A raise that came late would still take the keys: watched for a while after the calibration ended.
        EXPECT_FALSE(RunUntil([&] { return ActiveWindow() != Other() || !StackedAbove(Other(), mDocWindow); }, 700ms))
            << "the keys went from the presented program afterwards";
        EXPECT_TRUE(DashboardShownAgain(dashboard));
    }
}

// Calibrate tapped on the dashboard with Spotlight on over the program in front: the Spotlight ends, the calibration
// takes the presenter's touches, and once it is cancelled the program is in front again and holds the keys.
TEST_F(PresenterOnDesktop, ACalibrationDuringASpotlightEndsItAndGivesTheProgramTheFrontBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    ASSERT_TRUE(TapCover(dashboard, kSpotlight, true)) << "Spotlight did not start";
    CalibrationTest::TrackDialogs<CSimpleCalibrationDialog>();
    DialogUser::User user({{CalibrationTest::AsksForPoint(0), [](LWindow& w) { DialogUser::Press(w, "cncl"); }}}, 60s);
    Tap(dashboard, FourCC("Cali"));
    ASSERT_TRUE(RunUntil([&] { return user.StepsTaken() == 1 && !Projector().IsCalibrating(); }, 60s))
        << "no calibration asked for a touch";
    EXPECT_FALSE(user.timedOut);
    ASSERT_TRUE(RunUntil([&] { return Projector().IsOn(); }, 10s)) << "projector mode stayed off";
    EXPECT_FALSE(Projector().IsSpotlighting()) << "the Spotlight stayed on";
    EXPECT_TRUE(RunUntil([&] { return ActiveWindow() == Other() && StackedAbove(Other(), mDocWindow); }, 10s))
        << "the presented program is not in front after the calibration";
    EXPECT_TRUE(DashboardShownAgain(dashboard));
}

// The strip's pen chosen before projector mode, as the board's demo ends with black: the dashboard shows it chosen,
// and tapped there it starts an annotation that the board's pen writes; so it does again after an annotation left
// with the arrow, which changed no palette's pen.
TEST_F(PresenterOnDesktop, ThePenTheBoardChoseWritesWhenTappedOnTheDashboard) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    CCorvaneDoc& doc = *mDoc;
    for (const auto& pick : {std::pair{"black", msg_BlackPen}, {"red", msg_RedPen}, {"black", msg_BlackPen}}) {
        mSim.Send(std::string("button ") + pick.first);
        ASSERT_TRUE(RunUntil([&] { return mApp->GetWhiteboard()->GetColor() == pick.second; }, 10s)) << pick.first;
    }
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    for (const char* before : {"the board chose black", "an annotation left with the arrow"}) {
        SCOPED_TRACE(before);
        Tap(dashboard, kTool_BlackPen);
        ASSERT_TRUE(RunUntil([&] { return Projector().IsAnnotating(); }, 10s) && BoardAboveTheProgram())
            << "the black pen started no annotation";
        CPenList* notes = doc.GetTemporaryPage();
        ASSERT_NE(notes, nullptr);
        mSim.Send("stroke 6000,9000 8000,9000 8000,7000");
        EXPECT_TRUE(RunUntil([&] { return notes->GetPens().size() > 2; }, 10s)) << "the black pen left no ink";
        EXPECT_EQ(mApp->GetWhiteboard()->GetColor(), msg_BlackPen);
        EXPECT_TRUE(Released());
        Tap(dashboard, kTool_Arrow);
        ASSERT_TRUE(RunUntil([&] { return !Projector().IsAnnotating(); }, 10s)) << "the arrow did not end it";
        mSession->Output("xdotool windowactivate --sync " + mOther);
        ASSERT_TRUE(RunUntil([&] { return dashboard.AreAnnotationToolsEnabled(); }, 10s) &&
                    DashboardShownAgain(dashboard));
    }
}

// The dashboard cuts its pens off while this program is in front and shows them again behind another, unfolded or
// folded to its strip: it changes its size, never its window, which keeps its place above the others.
TEST_F(PresenterOnDesktop, TheDashboardKeepsItsWindowWhenItsPensComeAndGo) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram());
    CDashboard& dashboard = *mDashboard;
    const unsigned long window = dashboard.GetWidget()->windowHandle()->winId();
    SInt16 width = 0, withPens = 0;
    dashboard.GetDashboardSize(width, withPens);
    const auto height = [&] {
        SInt16 w = 0, h = 0;
        dashboard.GetDashboardSize(w, h);
        return h;
    };
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded ? "folded" : "unfolded");
        if (folded) {
            Tap(dashboard, CDashboard::kFoldButton);
            ASSERT_TRUE(RunUntil([&] { return !dashboard.IsContentShown(); }, 10s)) << "the dashboard did not fold";
        }
        const SInt16 shown = height();
        mSession->Output("xdotool windowactivate --sync " + std::to_string(mDocWindow));
        ASSERT_TRUE(RunUntil([&] { return !dashboard.AreAnnotationToolsEnabled(); }, 10s));
        if (!folded) {
            EXPECT_LT(height(), withPens) << "in front the dashboard keeps its pens";
        }
        EXPECT_EQ(dashboard.GetWidget()->windowHandle()->winId(), window) << "the dashboard is a new window";
        EXPECT_TRUE(DashboardOnTop(dashboard));

        mSession->Output("xdotool windowactivate --sync " + mOther);
        ASSERT_TRUE(RunUntil([&] { return dashboard.AreAnnotationToolsEnabled(); }, 10s));
        EXPECT_EQ(height(), shown);
        EXPECT_EQ(dashboard.GetWidget()->windowHandle()->winId(), window) << "the dashboard is a new window";
        EXPECT_TRUE(DashboardOnTop(dashboard));
    }
}

// A projector's small screen, where the document window fills the screen up to its top.
class PresenterOnSmallScreen : public PresenterOnDesktop {
protected:
    PresenterOnSmallScreen() : PresenterOnDesktop(1024, 768) {}
};

// Moved clear of the dashboard for projector mode only: when it ends the window goes back to its place.
TEST_F(PresenterOnSmallScreen, TheDocumentWindowComesForwardClearOfTheDashboardAndGoesBackAfterwards) {
    ASSERT_NO_FATAL_FAILURE(StartWithBoard());
    QRect before;
    ASSERT_TRUE(RunUntil([&] { return !(before = FramedPlace(mDocWindow)).isEmpty(); }, kManagerDeadline));
    ASSERT_NO_FATAL_FAILURE(ProjectBehindAnotherProgram("600x300+20+400"));
    CDashboard& dashboard = *mDashboard;
    const unsigned long dashboardWindow = dashboard.GetWidget()->windowHandle()->winId();
    mSession->Output("xdotool windowactivate --sync " + std::to_string(mDocWindow));
    ASSERT_TRUE(RunUntil([] { return UFrontProcess::IsFront(); }, 10s)) << "Corvane never came to the front";
    // The window manager may show the window on its way (moved, not yet fitted): what counts is where it settles.
    QRect document, covering;
    const bool clear = RunUntil(
        [&] {
            document = FramedPlace(mDocWindow);
            covering = FramedPlace(dashboardWindow);
            return !document.isEmpty() && !covering.isEmpty() && !document.intersects(covering) &&
                   QRect(0, 0, 1024, 768).contains(document);
        },
        kManagerDeadline);
    EXPECT_TRUE(clear) << "the document window at " << document.x() << "," << document.y() << " " << document.width()
                       << "x" << document.height() << " is not on the screen below the dashboard at " << covering.x()
                       << "," << covering.y() << " " << covering.width() << "x" << covering.height();
    EXPECT_TRUE(DashboardOnTop(dashboard));
    ASSERT_NE(document, before) << "the test's window was never in the dashboard's way";

    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_FALSE(Projector().IsOn());
    EXPECT_TRUE(RunUntil([&] { return (document = FramedPlace(mDocWindow)) == before; }, kManagerDeadline))
        << "the document window stays at " << document.x() << "," << document.y() << " " << document.width() << "x"
        << document.height() << ", not back at " << before.x() << "," << before.y();
}

}  // namespace
