// Projector mode's calibration in the running program on a Wayland desktop
// (weston, its panel across the top): where nothing can move the pointer the
// presenter hears what to do before touching anything, and the calibration's shapes
// cover the whole output, panel included, batch after batch.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <memory>
#include <string>

#include "AlertIDs.h"
#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CCarbonXSerialPort.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CWhiteboard.h"
#include "CalibrationTestSupport.h"
#include "DisplayList.h"
#include "EventPoster.h"
#include "EventPump.h"
#include "SnapMessages.h"
#include "TouchBoardSimProcess.h"
#include "UFrontProcess.h"
#include "WestonForTheProgram.h"
#include "WestonSession.h"

using namespace std::chrono_literals;
using namespace CalibrationTest;

namespace {

// The tests run the calibration against a live compositor and judge it by the alerts raised and by
// screenshots of the output. One toggles projector mode in a session that cannot move the pointer;
// the other opens the calibration dialog directly and feeds touches to the whiteboard. In both, a
// User is made before the call that may open the dialog, because its steps, each a condition with
// an action, have to run while that call is still going on.
constexpr int kW = 1024, kH = 768;

// Nothing reads this pointer; the initializer is there for its call, which registers the desktop
// and its size before the tests run.
const auto* const kDesktop = AppTest::WestonForTheProgram::Register(kW, kH);

WestonSession& Desktop() { return AppTest::WestonForTheProgram::Desktop(); }

class CalibrationOnWeston : public AppTest::AppOnWeston {
protected:
    void SetUp() override {
        // Set before the application starts, so that the program counts as being in front from the
        // beginning.
        UFrontProcess::SetOracle([] { return true; });
        AppOnWeston::SetUp();
    }
    void TearDown() override {
        AppOnWeston::TearDown();
        // These settings are shared by the whole process and would otherwise carry over into the
        // next test.
        CCarbonXSerialPort::SetExtraPortPaths({});
        UFrontProcess::SetOracle(nullptr);
        sOpenDialog = nullptr;
    }
    // A file that cannot be read gives a null image, whose size does not match the output's.
    QImage Screenshot() const { return QImage(QString::fromStdString(Desktop().Screenshot().string())); }
};

}  // namespace

TEST_F(CalibrationOnWeston, WithoutAWayToMoveThePointerProjectorModeSaysSoBeforeAnyTouch) {
    std::string whyNot;
    if (EventPosting::OpenPoster(whyNot) != nullptr) GTEST_SKIP() << "this session can move the pointer";
    TouchBoardSimProcess sim({"--interval", "2"});
    ASSERT_TRUE(StartWithProjectorAndBoard(sim));
    TrackDialogs<CSimpleCalibrationDialog>();
    // A calibration that asks for touches is cancelled after a while.
    bool asked = false;
    // The condition holds for any calibration dialog that opens, so asked records even one that is
    // cancelled later.
    User user({{Always, [&](LWindow&) { asked = true; }}}, 5s);

    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    EXPECT_FALSE(asked) << "the calibration asked for touches first";
    EXPECT_FALSE(mApp->GetProjector().IsOn());
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_ProjectorFailed);
    // Not the portal's D-Bus error nor the device node: what the presenter can do about it.
    EXPECT_EQ(mAlerts.mShown[0].params[0], CProjector::kNoPointerAdvice);
    EXPECT_EQ(mAlerts.mShown[0].params[0].find("/dev/uinput"), std::string::npos);
}

TEST_F(CalibrationOnWeston, EachShapeIsDrawnWhereItsCornersAreTouchedOverTheWholeOutput) {
    Start().StartUp();
    Idle();
    TrackDialogs<CSimpleCalibrationDialog>();
    SCalibrationServices services;
    services.whiteboard = mApp->GetWhiteboard();
    services.alignmentType = 3;
    CPolynomialOrQuadraticMapper mapper;
    // The first touch of each batch waits until the compositor shows its shape.
    QImage shapes[3];
    // Board coordinates run from 0 to 9000: four outer corners, then the middle rectangle, then
    // the octagon's eight. A third of the board, 3000, corresponds to a third of the screen, 1024
    // / 3 = 341 pixels across.
    const SPoint32 touches[16] = {{0, 0},       {9000, 0},    {9000, 9000}, {0, 9000}, {3000, 3000}, {6000, 3000},
                                  {6000, 6000}, {3000, 6000}, {3000, 0},    {6000, 0}, {9000, 3000}, {9000, 6000},
                                  {6000, 9000}, {3000, 9000}, {0, 6000},    {0, 3000}};
    // Fill and dark leave a gap between them, so a blended colour at an edge counts as neither.
    const auto fill = [](QRgb p) { return qBlue(p) > 0xA0 && qRed(p) > 0x80; };
    const auto dark = [](QRgb p) { return qRed(p) < 0x20 && qGreen(p) < 0x20 && qBlue(p) < 0x20; };
    // What each batch's shape shows at the output's top edge and a little inside the middle rectangle's edges.
    const auto shown = [&](int batch, const QImage& shot) {
        // Checked first, because the pixel positions below are valid only for an image of the full
        // size.
        if (shot.size() != QSize(kW, kH)) return false;
        const int w3 = kW / 3, h3 = kH / 3;
        switch (batch) {
            case 0:
                // Row 2 lies where the desktop's panel would be, so fill there means the shape
                // covers it.
                return fill(shot.pixel(kW / 2, 2)) && fill(shot.pixel(10, kH - 3));
            case 1:
                // The rectangle's edges are at rows 256 and 512, sampled 4 pixels to either side:
                // dark at 252, fill at 260 and 508, dark at 516.
                return dark(shot.pixel(kW / 2, 2)) && dark(shot.pixel(kW / 2, h3 - 4)) &&
                       fill(shot.pixel(kW / 2, h3 + 4)) && fill(shot.pixel(kW / 2, kH - h3 - 4)) &&
                       dark(shot.pixel(kW / 2, kH - h3 + 4)) && fill(shot.pixel(w3 + 4, kH / 2));
            default:
                // The octagon's top edge starts at column 341, so column 333 is in the cut corner
                // and dark, while the middle of each sampled edge is filled.
                return fill(shot.pixel(kW / 2, 2)) && dark(shot.pixel(w3 - 8, 2)) && fill(shot.pixel(3, kH / 2)) &&
                       dark(shot.pixel(3, 8)) && fill(shot.pixel(kW / 2, kH - 3));
        }
    };
    std::vector<Step> steps;
    for (int i = 0; i < 16; ++i) {
        steps.push_back({[i](LWindow& w) {
                             auto* dialog = dynamic_cast<CSimpleCalibrationDialog*>(&w);
                             return dialog != nullptr && dialog->IsCollecting() && dialog->GetPointIndex() == i;
                         },
                         [&, i](LWindow&) {
                             // Points 0, 4 and 8 open batches 0, 1 and 2; the others give -1 and
                             // take no screenshot.
                             const int batch = i < 4 ? (i == 0 ? 0 : -1) : i == 4 ? 1 : i == 8 ? 2 : -1;
                             if (batch >= 0) {
                                 const auto deadline = std::chrono::steady_clock::now() + 10s;
                                 // At least one screenshot is taken, and the last one is kept even
                                 // when the time runs out, for the check at the end.
                                 do {
                                     UEventPump::PauseFor(200);
                                     shapes[batch] = Screenshot();
                                 } while (!shown(batch, shapes[batch]) && std::chrono::steady_clock::now() < deadline);
                             }
                             UEventPump::PauseFor(600);
                             Touch(*mApp->GetWhiteboard(), touches[i].h, touches[i].v);
                         }});
    }
    // Three waits of up to about 10 s and sixteen pauses of 0.6 s come to some 40 s, well within
    // this limit.
    User user(std::move(steps), 90s);
    EXPECT_TRUE(CSimpleCalibrationDialog::HandleDialog(mApp.get(), mScreen, mapper, services));
    EXPECT_FALSE(user.timedOut) << "stopped after step " << user.StepsTaken();
    const char* names[3] = {"the whole screen", "the middle rectangle", "the octagon"};
    // Judged again after the dialog has closed, so a shape that never appeared is reported by
    // name. A batch that was never reached has an empty image and fails as well.
    for (int batch = 0; batch < 3; ++batch)
        EXPECT_TRUE(shown(batch, shapes[batch])) << names[batch] << " is not where its corners are asked for";
}
