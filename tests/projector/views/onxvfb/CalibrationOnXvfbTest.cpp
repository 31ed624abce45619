// Projector calibration in the running program on a private X server, the
// program's windows on it: a simulated board on a pseudo-terminal sees the
// screen as a projector would show it on the board. By hand, the simulated pen
// touches the targets; automatically, the light-sensing board's sensors read
// the pixels the alignment paints. Either way projector mode then puts the X
// pointer within 2 pixels of where the pen touches.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "AlertIDs.h"
#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CAutoAlignmentWindow.h"
#include "CCarbonXSerialPort.h"
#include "CPhysicalBoard.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CSkyrenderCalibrationDialog.h"
#include "CSkyrenderSearchCommand.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "CalibrationOnXServer.h"
#include "CalibrationTestSupport.h"
#include "DisplayList.h"
#include "Events.h"
#include "SnapMessages.h"
#include "TouchBoardSimProcess.h"
#include "UCursorBackend.h"
#include "UFrontProcess.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

using namespace std::chrono_literals;
using namespace CalibrationTest;

namespace {

constexpr int kW = 1024, kH = 768;
// Where the projector puts the screen: the part of its picture that covers the
// board's writing area (the simulator's default raw extents) lies a little
// outside the screen, so the screen's edges fall inside the writing area.
constexpr int kLeft = -50, kTop = -40, kRight = 1074, kBottom = 808;
constexpr int kXMin = 1000, kYMin = 600, kXMax = 16000, kYMax = 16000;
const char* const kProjection = "-50,-40,1074,808";

// The raw board point on which a screen pixel is projected.
std::string RawAt(double sx, double sy) {
    const long x = std::lround(kXMin + (sx - kLeft) * (kXMax - kXMin) / (kRight - kLeft));
    const long y = std::lround(kYMax - (sy - kTop) * (kYMax - kYMin) / (kBottom - kTop));
    return std::to_string(x) + "," + std::to_string(y);
}

class CalibrationOnXvfb : public CalibrationOnXServer<kW, kH> {
protected:
    // The pen touches a screen point; the X pointer must come within 2 pixels of it.
    void ExpectPointerFollows(TouchBoardSimProcess& sim, double sx, double sy) {
        sim.Send("tap " + RawAt(sx, sy));
        Point at{};
        const bool followed = RunUntil(
            [&] {
                at = mProbe->Pointer();
                return std::abs(at.h - sx) <= 2.0 && std::abs(at.v - sy) <= 2.0;
            },
            5s);
        EXPECT_TRUE(followed) << "pointer at " << at.h << "," << at.v << ", touched " << sx << "," << sy;
    }

    CProjectorLink& Link() { return *mApp->GetProjectorLink(); }
    CPhysicalBoard& Board() {
        return *mApp->GetWhiteboard()->GetBoardConfiguration().GetFirstBoard()->GetPhysicalBoard();
    }
};

}  // namespace

TEST_F(CalibrationOnXvfb, ByHandThePenTouchesTheFourCornersAndThenDrivesThePointer) {
    TouchBoardSimProcess sim({"--interval", "2"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    TrackDialogs<CSimpleCalibrationDialog>();

    const std::pair<int, int> corners[] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    std::vector<Step> steps;
    bool sawBlankCursor = false;
    for (int i = 0; i < 4; ++i) {
        steps.push_back({AsksForPoint(i), [&, i](LWindow& w) {
                             sawBlankCursor = sawBlankCursor || (w.GetWidget() != nullptr &&
                                                                 w.GetWidget()->cursor().shape() == Qt::BlankCursor);
                             sim.Send("tap " + RawAt(corners[i].first, corners[i].second));
                         }});
    }
    User user(std::move(steps), 60s);
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    ASSERT_TRUE(RunUntil([&] { return Link().GetProjector().IsOn(); }, 60s));
    EXPECT_TRUE(sawBlankCursor);
    const CPolynomialOrQuadraticMapper& mapper = Link().GetProjector().GetMapper();
    EXPECT_FALSE(mapper.mUsePolynomial);
    EXPECT_EQ(mapper.mQuadratic.mNumPoints, 4);

    ExpectPointerFollows(sim, 300, 200);
    ExpectPointerFollows(sim, 900, 650);
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
}

// What the presenter sees: the first shape, the whole screen, is bright as the instructions say, and a batch of
// touches that is refused says why on the screen and asks for it again from its first point.
TEST_F(CalibrationOnXvfb, TheFirstShapeIsBrightAndARefusedBatchSaysWhy) {
    TouchBoardSimProcess sim({"--interval", "2"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    TrackDialogs<CSimpleCalibrationDialog>();
    const auto screen = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    const auto brightness = [](QRgb p) { return (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100; };
    QImage first, refused;
    std::array<std::string, 2> why;
    std::string number;
    // Two touches at the top-left corner: the batch is refused; then the four corners.
    const std::pair<int, int> touches[] = {{0, 0}, {0, 0}, {kW, kH}, {0, kH}, {0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    std::vector<Step> steps;
    for (int i = 0; i < 8; ++i) {
        steps.push_back({AsksForPoint(i % 4, i == 4), [&, i](LWindow& w) {
                             if (i == 0) first = screen();
                             if (i == 4) {
                                 auto& dialog = dynamic_cast<CSimpleCalibrationDialog&>(w);
                                 dialog.UpdatePort();
                                 why = dialog.RefusalText();
                                 number = TextOf(dialog, "Mess");
                                 refused = screen();
                             }
                             sim.Send("tap " + RawAt(touches[i].first, touches[i].second));
                         }});
    }
    User user(std::move(steps), 60s);
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    ASSERT_TRUE(RunUntil([&] { return Link().GetProjector().IsOn(); }, 60s));

    ASSERT_EQ(first.size(), QSize(kW, kH));
    for (const QPoint at : {QPoint(30, 30), QPoint(kW - 30, kH - 30), QPoint(kW / 2, 60)})
        EXPECT_GT(brightness(first.pixel(at)), 128) << "the first shape is not bright at " << at.x() << "," << at.y();
    EXPECT_EQ(number, "1");
    EXPECT_EQ(why[0], "Two touches were at the same corner.");
    EXPECT_EQ(why[1], "Touch them again, from point 1.");
    ASSERT_EQ(refused.size(), QSize(kW, kH));
    int card = 0;
    for (int y = kH / 2; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            card += refused.pixel(x, y) == qRgb(0x56, 0x56, 0x73) && first.pixel(x, y) != refused.pixel(x, y);
    }
    EXPECT_GT(card, 3000) << "the refusal is not on the screen";
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
}

TEST_F(CalibrationOnXvfb, TheLightSensingBoardFindsThePaintedPictureByItself) {
    TouchBoardSimProcess sim({"--interval", "2", "--model", "VO", "--sensor-screen", "--projection", kProjection});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    // The alignment runs in its own loop when projector mode starts, with the next event.
    ASSERT_TRUE(RunUntil([&] { return Link().GetProjector().IsOn(); }, 90s)) << "the alignment failed";
    EXPECT_TRUE(mAlerts.mShown.empty());
    EXPECT_FALSE(UCursorBackend::IsCursorHidden()) << "the cursor comes back";
    const CPolynomialOrQuadraticMapper& mapper = Link().GetProjector().GetMapper();
    EXPECT_TRUE(mapper.mUsePolynomial);
    EXPECT_EQ(mapper.mPolynomial.mNumPoints, 22);

    ExpectPointerFollows(sim, 300, 200);
    ExpectPointerFollows(sim, 700, 500);
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
}

TEST_F(CalibrationOnXvfb, SensorsInOneLineAreNoCalibrationAndTheOldOneStays) {
    // Only the lowest row of sensors lies on the screen: six sensors on one line.
    TouchBoardSimProcess sim(
        {"--interval", "2", "--model", "VO", "--sensor-screen", "--projection", "-50,-1500,1074,500"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    const CPolynomialOrQuadraticMapper before = Link().GetProjector().GetMapper();
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(RunUntil([&] { return !mAlerts.mShown.empty(); }, 90s));
    EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_AlignmentFailed);
    EXPECT_FALSE(Link().GetProjector().IsOn());
    EXPECT_FALSE(UCursorBackend::IsCursorHidden());
    const CPolynomialOrQuadraticMapper& after = Link().GetProjector().GetMapper();
    EXPECT_EQ(after.mUsePolynomial, before.mUsePolynomial);
    EXPECT_EQ(after.mPolynomial.mNumPoints, before.mPolynomial.mNumPoints);
    // The search reported its six sensors at the first attempt: the fit refused them.
    int attempts = 0;
    while (auto line = sim.ReadLine(20ms)) attempts += *line == "rx GX6" ? 1 : 0;
    EXPECT_EQ(attempts, 1);
}

TEST_F(CalibrationOnXvfb, EscapeOrTheTimeLimitEndsTheAlignmentOfABoardThatNeverAnswers) {
    TouchBoardSimProcess sim({"--interval", "2", "--model", "VO", "--sensor-screen"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    sim.Send("silent");
    TrackDialogs<CAutoAlignmentWindow>();
    SCalibrationServices services;
    services.whiteboard = mApp->GetWhiteboard();
    CPolynomialOrQuadraticMapper mapper;
    mapper.mQuadratic.mNumPoints = 3;

    bool hiddenMeanwhile = false;
    User user([&](LWindow& w) {
        hiddenMeanwhile = UCursorBackend::IsCursorHidden();
        EventRecord escape{};
        escape.what = keyDown;
        escape.message = char_Escape;
        w.HandleKeyPress(escape);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(CSkyrenderCalibrationDialog::EnterAutoAlighmentMode(mApp.get(), mScreen, mapper, services));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "ended by Escape, not by the board's time-out";
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_FALSE(UCursorBackend::IsCursorHidden());

    sOpenDialog = nullptr;
    EXPECT_FALSE(CSkyrenderCalibrationDialog::EnterAutoAlighmentMode(mApp.get(), mScreen, mapper, services, 60));
    EXPECT_FALSE(UCursorBackend::IsCursorHidden());
    EXPECT_FALSE(mapper.mUsePolynomial);
    EXPECT_EQ(mapper.mQuadratic.mNumPoints, 3);
    // The board drops the searches given up, and they tell nobody.
    EXPECT_TRUE(
        RunUntil([&] { return dynamic_cast<CSkyrenderSearchCommand*>(Board().GetCurrentCommand()) == nullptr; }, 10s))
        << "the board kept a search given up";
    EXPECT_TRUE(mAlerts.mShown.empty());
}
