// Projector mode in the running program on a private X server: Board >
// Projector Mode switches it on, and a simulated board on a pseudo-terminal
// draws; the X pointer follows within a pixel of the mapped position and the
// stroke does not become ink. The board's notes go onto a grabbed screen, and
// annotation, reveal and their end run over the front document's full-screen
// board. The pen chosen again on the document window's palette inks its board.
// The Control key let go in another window takes the key labels down.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <thread>

#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CCorvaneWindow.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "DisplayList.h"
#include "EventPoster.h"
#include "PageMapping.h"
#include "ProjectorSampleRecorder.h"
#include "ProjectorTestSupport.h"
#include "SnapMessages.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

namespace {

constexpr CommandT kSnap = 1519;

class ProjectorOnXvfb : public AppTest::AppFixture {
protected:
    void SetUp() override {
        mUseFakeClock = false;
        mServer = std::make_unique<XvfbServer>("1024x768");
        setenv("DISPLAY", mServer->Display().c_str(), 1);
        // The program's windows on the server too: the pen's clicks come back to them.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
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
        if (mRecorder) mRecorder->StandAside();
        AppFixture::TearDown();
        mRecorder.reset();
        CCarbonXSerialPort::SetExtraPortPaths({});
        UFrontProcess::SetOracle(nullptr);
        mProbe.reset();
        mDisplays.reset();
        mServer.reset();
    }
    void KeepWholeBoardCalibration() { AppTest::KeepWholeBoardCalibration(*mApp, mScreen); }
    Point Pointer() { return mProbe->Pointer(); }
    std::string RawAt(Point inScreen) { return AppTest::RawAt(*mApp, inScreen); }
    std::unique_ptr<XvfbServer> mServer;
    std::unique_ptr<CProjectorSampleRecorder> mRecorder;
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
    mRecorder = std::make_unique<CProjectorSampleRecorder>();
    CProjectorSampleRecorder& recorder = *mRecorder;

    sim.Send("wait GP5");
    // Projector mode goes off whenever a board becomes ready: switched on after that.
    ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20)));
    KeepWholeBoardCalibration();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(RunUntil([&] { return link.GetProjector().IsOn(); }, std::chrono::seconds(5)));
    EXPECT_EQ(link.GetProjector().GetProjectorDevice(), mScreen);

    sim.Send("stroke 3000,12000 9000,12000 9000,6000 5000,4000");
    // The stroke has ended once the pen-up sample came.
    std::vector<CProjectorSampleRecorder::SArrival> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& arrival : recorder.Take()) seen.push_back(arrival);
            return seen.size() >= 4 && !seen.back().sample.mPenDown;
        },
        std::chrono::seconds(20)));
    const CPenPosition last = seen.back().sample;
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
    EXPECT_FALSE(link.GetProjector().IsOn());
}

// A board that needs automatic projection asks through its record's host: projector mode follows.
TEST_F(ProjectorOnXvfb, TheBoardRecordsHostSwitchesAutomaticModeOnAndOff) {
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    CProjectorLink& link = *mApp->GetProjectorLink();
    ASSERT_EQ(&GetBoardRecordHost(), &link);

    GetBoardRecordHost().SetProjectorAutomatic(true);
    EXPECT_TRUE(link.GetProjector().IsAutomatic());
    EXPECT_TRUE(link.GetProjector().IsOn());
    EXPECT_EQ(link.GetProjector().GetProjectorDevice(), mScreen);

    GetBoardRecordHost().SetProjectorAutomatic(false);
    EXPECT_FALSE(link.GetProjector().IsAutomatic());
    EXPECT_FALSE(link.GetProjector().IsOn());
}

TEST_F(ProjectorOnXvfb, TheBoardsNotesGoOntoTheGrabbedScreenAtTheirPlaceOnIt) {
    TouchBoardSimProcess sim;
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    sim.Send("stroke 2000,2000 6000,5000");
    size_t inked = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            const size_t now = live.GetPens().size();
            const bool settled = now > 1 && now == inked && !live.GetPens().back().mPenDown;
            inked = now;
            return settled;
        },
        std::chrono::seconds(20)));

    KeepWholeBoardCalibration();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    CProjectorLink& link = *mApp->GetProjectorLink();
    ASSERT_TRUE(link.GetProjector().IsOn());
    const CBoardMetrics board = live.GetMetrics();
    SScreenQuad quad{};
    ASSERT_TRUE(link.GetProjector().GetScreenQuad(quad));
    EXPECT_EQ(quad, (SScreenQuad{{{0, 0}, {0, board.mHeight}, {board.mWidth, 0}, {board.mWidth, board.mHeight}}}))
        << "without a calibration the whole board is the screen";

    // With another program in front a snapshot is the screen grabbed, with the notes on it.
    UFrontProcess::SetOracle([] { return false; });
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->ProcessCommand(kSnap));
    ASSERT_EQ(doc->GetSnapList().GetSnaps().size(), 1u);
    const CPenList& shot = *doc->GetSnapList().GetSnaps().front();
    EXPECT_TRUE(shot.GetBackdrop()->HoldsPicture());
    ASSERT_EQ(shot.GetPens().size(), live.GetPens().size());
    const CBoardMetrics page = shot.GetMetrics();
    const CPenPosition& drawn = live.GetPens().front();
    const CPenPosition& note = shot.GetPens().front();
    EXPECT_NEAR(note.mX, double(drawn.mX) * page.mWidth / board.mWidth, 1.0);
    EXPECT_NEAR(note.mY, double(drawn.mY) * page.mHeight / board.mHeight, 1.0);
    EXPECT_EQ(live.GetPens().size(), inked) << "the live page stays as it was";
}

TEST_F(ProjectorOnXvfb, AnnotationAndRevealRunOverTheGrabbedScreenAndEndInTurn) {
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    KeepWholeBoardCalibration();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    CProjectorLink& link = *mApp->GetProjectorLink();
    ASSERT_TRUE(link.GetProjector().IsOn());
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetPenLineType(kPenLineFat);
    ASSERT_FALSE(doc->IsModified());

    link.GetProjector().Annotate(msg_RedPen, true);
    ASSERT_TRUE(link.GetProjector().IsAnnotating());
    ASSERT_TRUE(doc->IsFullBoardVisible());
    CPenList* grabbed = doc->GetTemporaryPage();
    ASSERT_NE(grabbed, nullptr);
    EXPECT_TRUE(grabbed->GetBackdrop()->HoldsPicture()) << "the screen picture is the page shown";
    EXPECT_EQ(doc->GetFullBoardScreen()->GetBoardView()->GetPenList(), grabbed);
    EXPECT_EQ(doc->GetPenLineType(), kPenLineThin) << "annotation writes with the palette's line";
    EXPECT_EQ(mApp->GetWhiteboard()->GetColor(), msg_RedPen);
    EXPECT_TRUE(RunUntil(
        [&] {
            const Point at = Pointer();
            return at.h == 512 && at.v == 384;
        },
        std::chrono::seconds(2)))
        << "the pointer starts in the middle of the screen";

    // Reveal during the annotation ends by itself and leaves the annotation running.
    link.GetProjector().Reveal();
    CBoardImage& image = doc->GetFullBoardScreen()->GetBoardView()->mBoardImage;
    EXPECT_TRUE(link.GetProjector().IsRevealing());
    EXPECT_TRUE(image.GetRevealMode());
    EXPECT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
    EXPECT_FALSE(image.GetRevealMode());
    EXPECT_TRUE(link.GetProjector().IsAnnotating());
    EXPECT_TRUE(doc->IsFullBoardVisible());

    // Leaving the annotation leaves full screen and gives the document its line back.
    ASSERT_TRUE(doc->ProcessCommand(1538));
    EXPECT_FALSE(doc->IsFullBoardVisible());
    EXPECT_FALSE(link.GetProjector().IsAnnotating());
    EXPECT_EQ(doc->GetPenLineType(), kPenLineFat);
    EXPECT_FALSE(doc->IsModified()) << "the screen shown is no part of the lesson";

    // Reveal alone shows the screen picture full screen, and its end leaves full screen.
    link.GetProjector().Reveal();
    EXPECT_TRUE(doc->IsFullBoardVisible());
    EXPECT_TRUE(doc->GetFullBoardScreen()->GetBoardView()->mBoardImage.GetRevealMode());
    link.GetProjector().Reveal();
    EXPECT_FALSE(link.GetProjector().IsRevealing());
    EXPECT_FALSE(doc->IsFullBoardVisible());
    EXPECT_FALSE(doc->IsModified());
}

// The board views reach projector mode through the application's annotation link: a stroke of the pen over the
// grabbed screen starts at the pen's unrounded position, and the reveal curtain let go at the bottom ends reveal.
TEST_F(ProjectorOnXvfb, TheBoardViewsTakeThePensFinePositionAndEndRevealThroughTheLink) {
    TouchBoardSimProcess sim({"--interval", "2"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    KeepWholeBoardCalibration();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    CProjectorLink& link = *mApp->GetProjectorLink();
    ASSERT_TRUE(link.GetProjector().IsOn());
    // Where the pen puts the pointer, unrounded, for a raw board point.
    const auto screenOf = [&](int rawX, int rawY) {
        int x = rawX, y = rawY;
        mApp->GetWhiteboard()->ConvertRawTouchCoord(x, y);
        double h = x, v = y;
        link.GetProjector().GetMapper().mQuadratic.ConvertToScreenCoords(h, v);
        return std::pair{h, v};
    };
    // A raw point whose screen position lies half a pixel from the whole pixels, near the middle.
    int rawX = 8000, rawY = 8000;
    const auto halfway = [](double c) { return std::abs(c - std::floor(c) - 0.5) < 0.15; };
    for (int step = 0; step < 200 && !halfway(screenOf(rawX, rawY).first); ++step) ++rawX;
    for (int step = 0; step < 200 && !halfway(screenOf(rawX, rawY).second); ++step) ++rawY;
    const auto [fineH, fineV] = screenOf(rawX, rawY);
    ASSERT_TRUE(halfway(fineH) && halfway(fineV));

    link.GetProjector().Annotate(msg_RedPen, false);
    ASSERT_TRUE(link.GetProjector().IsAnnotating());
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_TRUE(doc != nullptr && doc->IsFullBoardVisible());
    CPenList* page = doc->GetTemporaryPage();
    ASSERT_NE(page, nullptr);
    CBoardView& view = *doc->GetFullBoardScreen()->GetBoardView();
    // The pen's clicks go to the window under the pointer: the full-screen board must be on the server first.
    QWidget& board = *doc->GetFullBoardScreen()->GetWidget();
    const auto boardShown = [&] {
        return board.windowHandle()->isExposed() && board.geometry() == QRect(0, 0, 1024, 768);
    };
    ASSERT_TRUE(RunUntil(boardShown, std::chrono::seconds(10))) << "the full-screen board never showed on the server";

    // The program takes the press only after the pen has let go, as on a machine too busy to keep up with the pen:
    // the event loop does not run until the input thread has had the pen-up sample.
    mRecorder = std::make_unique<CProjectorSampleRecorder>();
    const std::string at = std::to_string(rawX) + "," + std::to_string(rawY);
    sim.Send("stroke " + at + " " + std::to_string(rawX + 600) + "," + std::to_string(rawY));
    const auto liftedBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool lifted = false;
    while (!lifted && std::chrono::steady_clock::now() < liftedBy) {
        for (const auto& arrival : mRecorder->Take()) lifted = lifted || !arrival.sample.mPenDown;
        if (!lifted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(lifted) << "the pen-up sample never reached projector mode";
    ASSERT_TRUE(RunUntil([&] { return page->GetPens().size() > 2 && !page->GetPens().back().mPenDown; },
                         std::chrono::seconds(20)))
        << "the pen drew nothing on the full-screen board";
    const Rect image = view.GetLocalImageFrame();
    Point origin{image.top, image.left};
    view.LocalToPortPoint(origin);
    doc->GetFullBoardScreen()->PortToGlobalPoint(origin);
    const auto pageOf = [&](double h, double v) {
        double x = h - origin.h, y = v - origin.v;
        PageMapping::MapFromViewPosition(*page, (unsigned long)(image.right - image.left),
                                         (unsigned long)(image.bottom - image.top), x, y, false);
        return std::pair{x, y};
    };
    const auto [fineX, fineY] = pageOf(fineH, fineV);
    const auto [nextX, nextY] = pageOf(fineH + 1, fineV + 1);
    const double unitH = nextX - fineX, unitV = nextY - fineY;
    const CPenPosition& first = page->GetPens().front();
    EXPECT_NEAR(first.mX, fineX, 0.25 * unitH + 1) << "the stroke does not start at the pen's fine position";
    EXPECT_NEAR(first.mY, fineY, 0.25 * unitV + 1);

    // Reveal over the annotation; the pen drags the curtain from the middle to the bottom of the screen.
    link.GetProjector().Reveal();
    ASSERT_TRUE(link.GetProjector().IsRevealing());
    ASSERT_TRUE(RunUntil([&] { return view.mBoardImage.GetRevealMode() && boardShown(); }, std::chrono::seconds(10)))
        << "the curtain is not on the full-screen board";
    sim.Send("stroke " + std::to_string(rawX) + ",8200 " + std::to_string(rawX) + ",4000 " + std::to_string(rawX) +
             ",1000 " + std::to_string(rawX) + ",700");
    EXPECT_TRUE(RunUntil([&] { return !link.GetProjector().IsRevealing(); }, std::chrono::seconds(20)))
        << "the curtain let go at the bottom did not end reveal";
    EXPECT_TRUE(link.GetProjector().IsAnnotating()) << "ending reveal over an annotation keeps the annotation";
    EXPECT_TRUE(doc->IsFullBoardVisible());
    EXPECT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
}

// The document window's palette shows the board's pen chosen while its board view starts with the arrow: the pen
// chosen there again, with the board's pen over the projected desktop, inks the board view as any other pen does.
TEST_F(ProjectorOnXvfb, ThePenAlreadyChosenOnThePaletteChosenAgainInksTheBoardView) {
    TouchBoardSimProcess sim;
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    KeepWholeBoardCalibration();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(mApp->GetProjector().IsOn());
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    auto* window = dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow());
    ASSERT_NE(window, nullptr);
    LPane* black = window->FindPaneByID(kTool_BlackPen);
    ASSERT_NE(black, nullptr);
    ASSERT_EQ(black->GetValue(), 1) << "the palette starts with the black pen chosen";
    ASSERT_EQ(mApp->GetWhiteboard()->GetColor(), msg_BlackPen);
    CBoardView& view = *window->GetMainBoardView();
    ASSERT_TRUE(RunUntil([&] { return window->GetWidget()->windowHandle()->isExposed(); }, std::chrono::seconds(10)))
        << "the document window never showed on the server";

    const auto middleOf = [&](LPane& pane) {
        Rect frame;
        pane.CalcPortFrameRect(frame);
        Point at{SInt16((frame.top + frame.bottom) / 2), SInt16((frame.left + frame.right) / 2)};
        window->PortToGlobalPoint(at);
        return at;
    };
    const Point button = middleOf(*black);
    const Point start = middleOf(view);
    const Point end{start.v, SInt16(start.h + 80)};
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    ASSERT_TRUE(live.GetPens().empty());
    // The tap's clicks come before the stroke's in the server's queue: the pen is chosen when the stroke begins.
    sim.Send("tap " + RawAt(button));
    sim.Send("stroke " + RawAt(start) + " " + RawAt(end));
    EXPECT_TRUE(RunUntil([&] { return live.GetPens().size() > 2 && !live.GetPens().back().mPenDown; },
                         std::chrono::seconds(20)))
        << "the stroke over the board view left no ink; the view's tool is "
        << std::string{char(OSType(view.mTool) >> 24), char(OSType(view.mTool) >> 16), char(OSType(view.mTool) >> 8),
                       char(OSType(view.mTool))};
    EXPECT_EQ(black->GetValue(), 1) << "the pen chosen again stays chosen";
    if (!live.GetPens().empty()) {
        EXPECT_EQ(live.GetPens().front().mPenKind, msg_BlackPen);
    }
}

// The key pressed over the document window and let go in another (a dialog over it, a notice, another program):
// once the document window has the keyboard again the key is up, and its labels over the buttons go.
TEST_F(ProjectorOnXvfb, TheControlKeyLetGoInAnotherWindowTakesTheKeyLabelsDown) {
    constexpr unsigned long kControlKeysym = 0xFFE3;
    TouchBoardSimProcess sim;
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    auto* window = dynamic_cast<CCorvaneWindow*>(doc->GetDocWindow());
    ASSERT_NE(window, nullptr);
    QWidget* documentWidget = window->GetWidget();
    ASSERT_TRUE(RunUntil([&] { return documentWidget->windowHandle()->isExposed(); }, std::chrono::seconds(10)))
        << "the document window never showed on the server";
    mProbe->Focus(documentWidget->winId());
    ASSERT_TRUE(RunUntil([&] { return documentWidget->isActiveWindow(); }, std::chrono::seconds(5)));

    mProbe->Key(kControlKeysym, true);
    ASSERT_TRUE(RunUntil([&] { return window->IsShowingKeys(); }, std::chrono::seconds(5)))
        << "the key held showed no labels";

    QWidget other;
    other.setGeometry(700, 500, 200, 100);
    other.show();
    ASSERT_TRUE(RunUntil([&] { return other.windowHandle()->isExposed(); }, std::chrono::seconds(5)));
    mProbe->Focus(other.winId());
    ASSERT_TRUE(RunUntil([&] { return other.isActiveWindow(); }, std::chrono::seconds(5)));
    mProbe->Key(kControlKeysym, false);
    ASSERT_TRUE(RunUntil([] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) == 0; },
                         std::chrono::seconds(5)));

    mProbe->Focus(documentWidget->winId());
    ASSERT_TRUE(RunUntil([&] { return documentWidget->isActiveWindow(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowingKeys(); }, std::chrono::seconds(5)))
        << "the labels stayed up with the key let go";
}

}  // namespace
