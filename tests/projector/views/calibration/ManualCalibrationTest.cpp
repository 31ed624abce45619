// The manual projector calibration from the program's view resources, on a
// display of 1024 by 768, answered by touches fed through the board manager
// from inside the dialog loop on a fake clock: 4, 8 and 16 points, a batch
// refused and taken again, and cancel against success.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AppTestSupport.h"
#include "CProjectorScreen.h"
#include "CSimpleCalibrationDialog.h"
#include "CalibrationTestSupport.h"
#include "DisplayList.h"
#include "LApplication.h"
#include "LPicture.h"
#include "MyRegisterClasses.h"
#include "QuickDrawTestSupport.h"
#include "TempFolder.h"
#include "Ticks.h"
#include "UReanimator.h"

using namespace CalibrationTest;

namespace {

// Plays touches into the manual calibration dialog and checks the mapping it leaves. The
// projection is simulated by one fixed scale, so a screen pixel times kScale is its place on the
// board, and a correct mapper has to bring that place back to the pixel. Steps are built from
// batches of corners and run inside the dialog loop in order, each waiting until the dialog is
// collecting. After the last touch the dialog stops collecting and ends once a final half second
// has passed, which Finish supplies.
constexpr SInt32 kScale = 16;  // board units per pixel of the simulated projection
constexpr SInt32 kW = 1024, kH = 768;

// The corners of each batch's shape, in screen pixels.
const std::vector<SPoint32> kScreenCorners = {{0, 0}, {kW, 0}, {0, kH}, {kW, kH}};
// In whole pixels this is 341 to 683 across and 256 to 512 down.
const std::vector<SPoint32> kRectangleCorners = {
    {kW / 3, kH / 3}, {kW - kW / 3, kH / 3}, {kW / 3, kH - kH / 3}, {kW - kW / 3, kH - kH / 3}};
// The points lie at the thirds of the screen's edges, clockwise from the top edge: 341, 0 then
// 683, 0 then 1024, 256 and so on to 0, 256.
const std::vector<SPoint32> kOctagonCorners = {{kW / 3, 0},       {kW - kW / 3, 0}, {kW, kH / 3},     {kW, kH - kH / 3},
                                               {kW - kW / 3, kH}, {kW / 3, kH},     {0, kH - kH / 3}, {0, kH / 3}};

class ManualCalibration : public CalibrationOnDisplay {
protected:
    ManualCalibration() { TrackDialogs<CSimpleCalibrationDialog>(); }

    static CSimpleCalibrationDialog& Dialog(LWindow& window) { return dynamic_cast<CSimpleCalibrationDialog&>(window); }
    static bool Collecting(LWindow& window) { return Dialog(window).IsCollecting(); }

    // A touch after the half-second guard, at the board place of a screen point.
    Step TouchAt(SPoint32 pixel) {
        // The pixel is copied into the step because the step runs long after TouchAt has returned.
        // The far corner 1024, 768 becomes the board place 16384, 12288.
        return {Collecting, [this, pixel](LWindow&) {
                    clock.AdvanceTicks(31);
                    Touch(whiteboard, pixel.h * kScale, pixel.v * kScale);
                }};
    }
    void AddBatch(std::vector<Step>& steps, const std::vector<SPoint32>& corners) {
        for (const SPoint32& corner : corners) steps.push_back(TouchAt(corner));
    }
    // The final half second passes.
    Step Finish() {
        // Waits for collecting to stop, so it belongs after the last touch of the last batch. 31
        // ticks is one more than half a second.
        return {[](LWindow& w) { return !Collecting(w); }, [this](LWindow&) { clock.AdvanceTicks(31); }};
    }

    // The projector is null unless a test needs a broadcaster that can cancel the dialog.
    bool Run(std::vector<Step> steps, SInt32 alignmentType, LBroadcaster* projector = nullptr) {
        return CalibrationOnDisplay::Run<CSimpleCalibrationDialog>(std::move(steps),
                                                                   {&whiteboard, projector, alignmentType});
    }
};

void ExpectMapsNear(const CPolynomialOrQuadraticMapper& mapper, SPoint32 pixel) {
    double x = pixel.h * kScale, y = pixel.v * kScale;
    // Converts in place, from board units to pixels: 512, 384 goes in as 8192, 6144 and has to
    // come back within 2 pixels.
    mapper.mQuadratic.ConvertToScreenCoords(x, y);
    EXPECT_NEAR(x, pixel.h, 2.0) << pixel.h << "," << pixel.v;
    EXPECT_NEAR(y, pixel.v, 2.0) << pixel.h << "," << pixel.v;
}

}  // namespace

TEST_F(ManualCalibration, TakesFourEightOrSixteenPointsAsTheAlignmentTypeAsks) {
    struct Case {
        SInt32 alignmentType;
        SInt32 points;
    };
    // Types 2 and 3 ask for 8 and 16 points. The others tried, 0, 1 and 7, all take 4.
    for (const Case c : {Case{1, 4}, Case{0, 4}, Case{7, 4}, Case{2, 8}, Case{3, 16}}) {
        // A fresh mapper for each case, so the points counted below cannot be left from the case
        // before.
        mapper = CPolynomialOrQuadraticMapper();
        mapper.mUsePolynomial = true;
        std::vector<Step> steps;
        AddBatch(steps, kScreenCorners);
        // The batches add up: 4 screen corners, then 4 of the rectangle, then 8 of the octagon.
        if (c.points > 4) AddBatch(steps, kRectangleCorners);
        if (c.points > 8) AddBatch(steps, kOctagonCorners);
        steps.push_back(Finish());
        EXPECT_TRUE(Run(std::move(steps), c.alignmentType)) << c.alignmentType;
        EXPECT_FALSE(timedOut) << c.alignmentType << ": stopped after step " << stepsTaken;
        EXPECT_FALSE(mapper.mUsePolynomial);
        EXPECT_EQ(mapper.mQuadratic.mNumPoints, c.points);
        EXPECT_TRUE(mapper.mQuadratic.mValid && mapper.mQuadratic.mFinalized);
        ExpectMapsNear(mapper, {kW / 2, kH / 2});
        // This pixel is in no batch, so it tests the fit between the touched points and not just
        // at them.
        ExpectMapsNear(mapper, {100, 700});
        EXPECT_FALSE(whiteboard.IsCalibrating()) << "the samples go back to the live page";
        EXPECT_EQ(CSimpleCalibrationDialog::GetBackdrop(), nullptr);
    }
}

// Which instructions the dialog shows, and where the number and Cancel stand
// from the picture's top left.
struct Instructions {
    ResIDT picture = 0;
    Point number{}, cancel{};
};

// Places are taken relative to the picture, so they do not depend on where the window stands. The
// Points are filled v first, from top and then left.
Instructions InstructionsOf(LWindow& w) {
    auto* splash = dynamic_cast<LPicture*>(w.FindPaneByID(FourCC("spls")));
    Rect picture, number, cancel;
    splash->CalcPortFrameRect(picture);
    w.FindPaneByID(FourCC("Mess"))->CalcPortFrameRect(number);
    w.FindPaneByID(FourCC("cncl"))->CalcPortFrameRect(cancel);
    return {splash->GetPictureID(),
            {SInt16(number.top - picture.top), SInt16(number.left - picture.left)},
            {SInt16(cancel.top - picture.top), SInt16(cancel.left - picture.left)}};
}

TEST_F(ManualCalibration, AfterTheFirstBatchTheShortInstructionsAndTheMiddleRectangleShow) {
    std::vector<Step> steps;
    Instructions first, shortened, full;
    // Looks without touching, so the dialog is still waiting for the first point when the corner
    // batch begins.
    steps.push_back({Collecting, [&](LWindow& w) { first = InstructionsOf(w); }});
    AddBatch(steps, kScreenCorners);
    SInt32 pattern = 0, backdropPattern = 0;
    std::string number;
    // Runs between the batches, while the dialog and its backdrop exist. The short layout is read
    // before DisplayFullSplash replaces it with the full one.
    steps.push_back({Collecting, [&](LWindow& w) {
                         pattern = Dialog(w).GetAlignPattern();
                         backdropPattern = CSimpleCalibrationDialog::GetBackdrop()->GetAlignPattern();
                         shortened = InstructionsOf(w);
                         number = TextOf(w, "Mess");
                         Dialog(w).DisplayFullSplash();
                         full = InstructionsOf(w);
                     }});
    AddBatch(steps, kRectangleCorners);
    steps.push_back(Finish());
    EXPECT_TRUE(Run(std::move(steps), 2));
    // Four points are taken, so the dialog asks for the fifth.
    EXPECT_EQ(number, "5");
    EXPECT_EQ(pattern, 2);
    EXPECT_EQ(backdropPattern, 2);
    struct Case {
        const char* when;
        // Refers to the locals that the steps filled in, so the table is read only after Run has
        // returned.
        const Instructions& shown;
        ResIDT picture;
        Point number, cancel;
    };
    // The number and Cancel move with the picture: the number stands 392 from the left edge of the
    // full picture but at 0 on the short one. Switching back has to restore the first layout
    // exactly.
    for (const Case& c :
         {Case{"at the start", first, CSimpleCalibrationDialog::PICT_FullInstructions, {44, 392}, {129, 407}},
          Case{"after a batch", shortened, CSimpleCalibrationDialog::PICT_ShortInstructions, {35, 0}, {117, 14}},
          Case{"switched back", full, CSimpleCalibrationDialog::PICT_FullInstructions, {44, 392}, {129, 407}}}) {
        EXPECT_EQ(c.shown.picture, c.picture) << c.when;
        EXPECT_EQ(c.shown.number.h, c.number.h) << c.when;
        EXPECT_EQ(c.shown.number.v, c.number.v) << c.when;
        EXPECT_EQ(c.shown.cancel.h, c.cancel.h) << c.when;
        EXPECT_EQ(c.shown.cancel.v, c.cancel.v) << c.when;
        // The picture is in the resources and draws: its white text on the shape's colour.
        const QImage art = QDTest::PlayedResource(c.picture);
        // More than half the picture must be other than white, which a blank picture would fail.
        // The next check asks for over 100 light pixels, enough for the text.
        EXPECT_GT(QDTest::CountPixels(art, [](QRgb p) { return p != 0xFFFFFFFFu; }), art.width() * art.height() / 2)
            << c.when;
        EXPECT_GT(QDTest::CountPixels(art, [](QRgb p) { return qGray(p) > 200; }), 100) << c.when;
    }
}

TEST_F(ManualCalibration, ABatchWithTwoPointsInOneQuadrantIsTakenAgain) {
    std::vector<Step> steps;
    std::string number;
    // The second touch lies in the first one's quadrant of their bounding box.
    for (const SPoint32 p : std::vector<SPoint32>{{0, 0}, {10, 10}, {0, kH}, {kW, kH}}) steps.push_back(TouchAt(p));
    steps.push_back({Collecting, [&](LWindow& w) { number = TextOf(w, "Mess"); }});
    AddBatch(steps, kScreenCorners);
    steps.push_back(Finish());
    EXPECT_TRUE(Run(std::move(steps), 1));
    // The number is back at 1, so all four points are asked for again and not only the doubled
    // one.
    EXPECT_EQ(number, "1");
    EXPECT_EQ(mapper.mQuadratic.mNumPoints, 4);
    ExpectMapsNear(mapper, {kW / 2, kH / 2});
}

TEST_F(ManualCalibration, AFailedThirdBatchIsTheOnlyOneTakenAgain) {
    std::vector<Step> steps;
    AddBatch(steps, kScreenCorners);
    AddBatch(steps, kRectangleCorners);
    // Eight touches in one place: no octagon corner finds its point.
    for (int i = 0; i < 8; ++i) steps.push_back(TouchAt({kW / 2, kH / 2}));
    std::string number;
    SInt32 index = -1;
    steps.push_back({Collecting, [&](LWindow& w) {
                         number = TextOf(w, "Mess");
                         // The index counts from 0 and the number shown from 1, so index 8 goes
                         // with "9": the first eight points are kept.
                         index = Dialog(w).GetPointIndex();
                     }});
    AddBatch(steps, kOctagonCorners);
    steps.push_back(Finish());
    EXPECT_TRUE(Run(std::move(steps), 3));
    EXPECT_EQ(number, "9");
    EXPECT_EQ(index, 8);
    // The eight refused touches are replaced and not added, so the count is 16 and not 24.
    EXPECT_EQ(mapper.mQuadratic.mNumPoints, 16);
    ExpectMapsNear(mapper, {kW / 3, kH / 2});
}

TEST_F(ManualCalibration, APenDownDuringTheGuardCountsWhenLiftedAfterItAndALoneLiftDoesNot) {
    std::vector<Step> steps;
    for (const SPoint32 p : kScreenCorners) {
        steps.push_back({Collecting, [this, p](LWindow&) {
                             CPenPosition lone;
                             lone.mX = 1;
                             lone.mY = 1;
                             lone.mPenDown = false;
                             // The time is moved past the guard first, so only the missing pen
                             // down can be the reason the lift is ignored.
                             clock.AdvanceTicks(31);
                             // If this lift counted, the corner would be stored at board place 1,
                             // 1 and the mapping checked at the end would be off.
                             whiteboard.TakePenSample(lone);  // no pen down before it
                             clock.AdvanceTicks(0);
                         }});
        steps.push_back({Collecting, [this, p](LWindow& w) {
                             // Down at once after the number changed, up after the guard.
                             const SInt32 before = Dialog(w).GetPointIndex();
                             CPenPosition sample;
                             sample.mX = p.h * kScale;
                             sample.mY = p.v * kScale;
                             sample.mPenDown = true;
                             clock.AdvanceTicks(10);
                             whiteboard.TakePenSample(sample);
                             clock.AdvanceTicks(25);
                             // Still down at the same place after more time has passed. The touch
                             // is completed by the lift that follows.
                             whiteboard.TakePenSample(sample);
                             sample.mPenDown = false;
                             whiteboard.TakePenSample(sample);
                             // A touch that counted either ends the collecting or moves on to
                             // another index. Still collecting at the same index means it was
                             // ignored.
                             EXPECT_FALSE(Dialog(w).IsCollecting() && Dialog(w).GetPointIndex() == before);
                         }});
    }
    steps.push_back(Finish());
    EXPECT_TRUE(Run(std::move(steps), 1));
    ExpectMapsNear(mapper, {kW / 2, kH / 2});
}

TEST_F(ManualCalibration, CancelEndsItUnlessTheFinalHalfSecondRanOutInTheSamePass) {
    for (const bool sameShot : {false, true}) {
        mapper = CPolynomialOrQuadraticMapper();
        // A count the dialog would not store for this alignment type, so it shows whether the
        // mapper was written.
        mapper.mQuadratic.mNumPoints = 3;
        std::vector<Step> steps;
        AddBatch(steps, kScreenCorners);
        steps.push_back({[](LWindow& w) { return !Collecting(w); },
                         [this, sameShot](LWindow& w) {
                             // With the clock advanced, the half second has already run out when
                             // Cancel is pressed, and the run counts as a success. Without it the
                             // half second is still pending and Cancel wins.
                             if (sameShot) clock.AdvanceTicks(31);
                             Press(w, "cncl");
                         }});
        EXPECT_EQ(Run(std::move(steps), 1), sameShot);
        EXPECT_EQ(mapper.mQuadratic.mNumPoints, sameShot ? 4 : 3) << "a cancelled run leaves the mapper alone";
    }
}

TEST_F(ManualCalibration, ABoardButtonOrTheProjectorToggleCancels) {
    // Passed to Run as the projector, so its msg_Cancel reaches the dialog as a broadcast and not
    // through the Cancel button.
    class CProjectorStandIn : public LBroadcaster {
    public:
        void Toggle() { BroadcastMessage(msg_Cancel); }
    } projector;
    const std::vector<std::function<void()>> cancels = {
        [this] { whiteboard.ListenToMessage(msg_BoardButtonBlocked, nullptr); },
        [&projector] { projector.Toggle(); },
    };
    for (const auto& cancel : cancels) {
        mapper = CPolynomialOrQuadraticMapper();
        // One corner is accepted and the cancel comes while the second is awaited. The step refers
        // to the loop's own cancel, which lives until Run has returned.
        std::vector<Step> steps{TouchAt({0, 0}), {Collecting, [&](LWindow&) { cancel(); }}};
        EXPECT_FALSE(Run(std::move(steps), 1, &projector));
        // Shows that the cancel ended the dialog, since a run that timed out could also leave the
        // mapper untouched.
        EXPECT_FALSE(timedOut);
        // The accepted corner is not written to the mapper: it keeps the 0 points of a fresh one.
        EXPECT_EQ(mapper.mQuadratic.mNumPoints, 0);
        EXPECT_FALSE(whiteboard.IsCalibrating());
    }
}
