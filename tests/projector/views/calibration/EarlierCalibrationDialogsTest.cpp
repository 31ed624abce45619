// The four-corner calibration and the calibration by crossed strokes, from
// the program's view resources on a display of 1024 by 768, answered by pen
// samples fed through the board manager from inside the dialog loop on a fake
// clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CAlternateCalibrationDialog.h"
#include "CCalibrationPane.h"
#include "CGradientPane.h"
#include "CProjectorCalibrationDialog.h"
#include "CalibrationTestSupport.h"
#include "Ticks.h"

using namespace CalibrationTest;

namespace {

// Runs the two earlier calibration dialogs and checks what they leave in the mapper. Each test
// builds a list of steps, a condition on the window paired with an action, and hands it to Run,
// which plays them inside the dialog loop. The actions send pen samples to the whiteboard and
// advance the fake clock, since the dialogs ignore touches that come too early and move on only
// after a delay. Values seen while a dialog is open are copied into locals of the test and checked
// after Run returns, next to the board and screen points in the mapper.
constexpr SInt32 kTarget = 64;  // the targets' size in the layouts

constexpr SInt16 kW = CalibrationOnDisplay::kW, kH = CalibrationOnDisplay::kH;

class EarlierCalibration : public CalibrationOnDisplay {
protected:
    EarlierCalibration() {
        TrackDialogs<CProjectorCalibrationDialog>();
        TrackDialogs<CAlternateCalibrationDialog>();
        // 200 board units an inch either way.
        whiteboard.GetLivePage().SetMetrics(CBoardMetrics(16000, 12000, 80.0, 60.0, 0.16, false));
    }

    // The sample is stamped with TickCount, so samples sent without advancing the clock between
    // them carry the same tick.
    void Sample(SInt32 x, SInt32 y, bool down) {
        CPenPosition sample;
        sample.mX = x;
        sample.mY = y;
        sample.mPenDown = down;
        sample.mTicks = TickCount();
        whiteboard.TakePenSample(sample);
    }
    void Tap(SPoint32 at) {
        Sample(at.h, at.v, true);
        Sample(at.h, at.v, false);
    }
    // Pen down at each point in turn, lifted at the last.
    void Stroke(const std::vector<SPoint32>& points) {
        for (const SPoint32& p : points) Sample(p.h, p.v, true);
        Sample(points.back().h, points.back().v, false);
    }

    template <class Dialog>
    bool Run(std::vector<Step> steps) {
        // No projector broadcaster is passed, and the alignment type is fixed at 1.
        return CalibrationOnDisplay::Run<Dialog>(std::move(steps), {&whiteboard, nullptr, 1});
    }
};

// The cast is to a reference, so a window of another class throws std::bad_cast instead of giving
// a null to check.
CProjectorCalibrationDialog& Corners(LWindow& w) { return dynamic_cast<CProjectorCalibrationDialog&>(w); }
CAlternateCalibrationDialog& Strokes(LWindow& w) { return dynamic_cast<CAlternateCalibrationDialog&>(w); }

Point CrossHair(LWindow& w) {
    return dynamic_cast<CCalibrationPane&>(*w.FindPaneByID(FourCC("CalP"))).GetCrossHairPosition();
}

// The centre of the target at a corner of the display.
SPoint32 TargetCentre(int corner) {
    // With targets of 64 on 1024 by 768 the centres lie at 32 or 992 across and 32 or 736 down.
    // The order is left-top, left-bottom, right-top, right-bottom, the same as in the touches and
    // the mapper's points.
    const SInt32 left = kTarget / 2, right = kW - kTarget / 2, top = kTarget / 2, bottom = kH - kTarget / 2;
    const SPoint32 centres[4] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    return centres[corner];
}

}  // namespace

TEST_F(EarlierCalibration, TheFourCornersAreAskedInTurnEachTakenAfterTheGuardAtTheTargetsCentre) {
    const SPoint32 touches[4] = {{1000, 1000}, {1000, 11000}, {15000, 1000}, {15000, 11000}};
    std::vector<SInt32> asked;
    std::vector<Step> steps;
    for (int i = 0; i < 4; ++i) {
        // The step runs later, inside Run, so i is captured by value. The vectors are captured by
        // reference and must outlive Run.
        steps.push_back({[](LWindow& w) { return Corners(w).IsCollecting(); },
                         [&, i](LWindow& w) {
                             asked.push_back(Corners(w).GetPosition());
                             Tap({1, 1});  // at once after the target moved: too early
                             EXPECT_TRUE(Corners(w).IsCollecting()) << "the guard let a touch through";
                             // A tick is a sixtieth of a second, so 31 ticks is just over half a
                             // second and the next tap is past the guard.
                             clock.AdvanceTicks(31);
                             Tap(touches[i]);
                             EXPECT_FALSE(Corners(w).IsCollecting());
                         }});
    }
    bool markersAnswered = false;
    steps.push_back({[](LWindow& w) { return !Corners(w).IsCollecting(); },
                     [&](LWindow& w) {
                         // Starts true only here, so a step that never ran leaves it false and the
                         // check after Run fails.
                         markersAnswered = true;
                         for (PaneIDT id = 9000; id < 9004; ++id)
                             markersAnswered = markersAnswered &&
                                               !dynamic_cast<CCalibrationPane&>(*w.FindPaneByID(id)).GetQuestionMode();
                         EXPECT_FALSE(w.FindPaneByID(FourCC("CalP"))->IsVisible()) << "the target goes";
                         clock.AdvanceTicks(31);
                     }});
    // Set beforehand so that the check after Run shows the dialog itself clears it.
    mapper.mUsePolynomial = true;
    EXPECT_TRUE(Run<CProjectorCalibrationDialog>(std::move(steps)));
    EXPECT_FALSE(timedOut) << "stopped after step " << stepsTaken;
    EXPECT_EQ(asked, (std::vector<SInt32>{0, 1, 2, 3}));
    EXPECT_TRUE(markersAnswered);
    EXPECT_FALSE(mapper.mUsePolynomial);
    const CQuadraticMapper& q = mapper.mQuadratic;
    EXPECT_EQ(q.mNumPoints, 4);
    EXPECT_TRUE(q.mValid && q.mFinalized);
    for (int i = 0; i < 4; ++i) {
        // The board side is the raw touch and the screen side the target's centre: for corner 2
        // that is 15000, 1000 paired with 992, 32.
        EXPECT_EQ(q.mBoardPoints[i], touches[i]) << i;
        EXPECT_EQ(q.mScreenPoints[i], TargetCentre(i)) << i;
    }
    EXPECT_FALSE(whiteboard.IsCalibrating());
}

TEST_F(EarlierCalibration, ABoardButtonCancelsTheFourCornersThroughTheCancelButton) {
    // A finished run would store 4 points, so a 3 that survives shows that nothing was written.
    mapper.mQuadratic.mNumPoints = 3;
    bool cancelHeard = false;
    struct CancelEar : LListener {
        explicit CancelEar(bool& heard) : heard(heard) {}
        // Once heard it stays true, whatever messages follow.
        void ListenToMessage(MessageT message, void*) override { heard = heard || message == msg_Cancel; }
        bool& heard;
    } ear(cancelHeard);
    // One corner is accepted before the cancel, so the run is dropped with a point already
    // collected.
    std::vector<Step> steps{{[](LWindow& w) { return Corners(w).IsCollecting(); },
                             [&](LWindow& w) {
                                 clock.AdvanceTicks(31);
                                 Tap({1000, 1000});
                                 // The button exists only while the dialog is open, so the
                                 // listener is added from inside a step.
                                 dynamic_cast<LControl&>(*w.FindPaneByID(FourCC("cncl"))).AddListener(&ear);
                             }},
                            {[](LWindow& w) { return Corners(w).IsCollecting(); },
                             [&](LWindow&) { whiteboard.ListenToMessage(msg_BoardButtonBlocked, nullptr); }}};
    EXPECT_FALSE(Run<CProjectorCalibrationDialog>(std::move(steps)));
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(cancelHeard) << "the Cancel button was pressed";
    EXPECT_EQ(mapper.mQuadratic.mNumPoints, 3) << "the mapper stays as it was";
    EXPECT_FALSE(whiteboard.IsCalibrating());
}

namespace {

// Where the projected picture's corners fall on the board, in the mappers' order; wider than high.
const SPoint32 kBoardCorners[4] = {{1000, 1000}, {1010, 11000}, {15000, 990}, {15020, 11010}};

// Two strokes crossing at the point: one nearly level, one upright, samples 600 units apart.
std::vector<SPoint32> Level(SPoint32 at) {
    std::vector<SPoint32> line;
    // k takes the six odd values from -5 to 5, so the point itself is never a sample and the
    // crossing has to be worked out between samples. At 1000, 1000 the level stroke runs from
    // -500, 900 to 2500, 1100.
    for (int k = -5; k <= 5; k += 2) line.push_back({at.h + k * 300, at.v + k * 20});
    return line;
}
std::vector<SPoint32> Upright(SPoint32 at) {
    std::vector<SPoint32> line;
    for (int k = -5; k <= 5; k += 2) line.push_back({at.h, at.v + k * 300});
    return line;
}

}  // namespace

TEST_F(EarlierCalibration, CrossedStrokesGiveTheBoardCornersAndTheSteeredCrosshairTheScreenCorners) {
    std::vector<Step> steps;
    // Neither -1 is an expected result, so a first step that never ran cannot pass for one that
    // erased the strokes.
    int strokesAfterShort = -1;
    SInt32 stepAfterShort = -1;
    steps.push_back({Always, [&](LWindow& w) {
                         Stroke({{5000, 5000}, {5600, 5000}});                              // too few samples
                         // The ends are about 184 units apart, under the 200 of an inch, although
                         // the zigzag drawn is about 216 long. Drawn length alone does not get a
                         // stroke accepted.
                         Stroke({{5000, 5000}, {5060, 5040}, {5120, 5000}, {5180, 5040}});  // under an inch
                         strokesAfterShort = Strokes(w).GetWorkingPage()->CountStrokes();
                         stepAfterShort = Strokes(w).GetStep();
                     }});
    // The corners crossed out of order: right-bottom, left-top, right-top, left-bottom.
    for (const int corner : {3, 0, 2, 1}) {
        steps.push_back({Always, [&, corner](LWindow&) {
                             Stroke(Level(kBoardCorners[corner]));
                             Stroke(Upright(kBoardCorners[corner]));
                         }});
    }
    std::array<SPoint32, 4> boardPoints{};
    int pageStrokes = 0;
    Point dragged{}, pinned{};
    // Step 4 comes once all four corners have been crossed. From here pen movement steers the
    // crosshair, one screen corner in each of steps 4 to 7.
    steps.push_back({[](LWindow& w) { return Strokes(w).GetStep() == 4; },
                     [&](LWindow& w) {
                         for (int i = 0; i < 4; ++i)
                             boardPoints[std::size_t(i)] = Strokes(w).GetMapper().mQuadratic.mBoardPoints[i];
                         pageStrokes = Strokes(w).GetWorkingPage()->CountStrokes();
                         // Dragged 100 units right and 50 down: the crosshair moves a tenth of that.
                         Stroke({{8000, 6000}, {8050, 6020}, {8100, 6050}});
                         dragged = CrossHair(w);
                         // The drag only moves the crosshair. The tap accepts its place, and the
                         // clock must then advance before the next step's condition is met.
                         Tap({8000, 6000});
                         clock.AdvanceTicks(21);
                     }});
    steps.push_back({[](LWindow& w) { return Strokes(w).GetStep() == 5; },
                     [&](LWindow& w) {
                         // A tenth of 4000 units left would carry the crosshair from 32 to -368,
                         // so it is held at 0.
                         Stroke({{8000, 6000}, {4000, 6000}});  // far past the display's left edge
                         pinned = CrossHair(w);
                         Tap({8000, 6000});
                         clock.AdvanceTicks(21);
                     }});
    // These two corners are tapped without a drag, so the crosshair keeps the target centres it
    // starts from.
    for (const SInt32 step : {6, 7}) {
        steps.push_back({[step](LWindow& w) { return Strokes(w).GetStep() == step; },
                         [&](LWindow&) {
                             Tap({8000, 6000});
                             clock.AdvanceTicks(21);
                         }});
    }
    // Both start at the value that fails, so the last step has to run for the checks to pass.
    bool finishedByAStrayTap = true, cornersGreen = false;
    steps.push_back({[](LWindow& w) { return Strokes(w).GetStep() == 8; },
                     [&](LWindow& w) {
                         cornersGreen = dynamic_cast<CGradientPane&>(*w.FindPaneByID(FourCC("GrRT"))).GetMode() ==
                                        CGradientPane::kPaint;
                         // This board corner now maps to about 42, 37, the place the crosshair was
                         // steered to, which is not on the OK button.
                         Tap(kBoardCorners[0]);
                         finishedByAStrayTap = Strokes(w).IsFinished();
                         // A tap where the new mapping puts the OK button.
                         Rect ok;
                         w.FindPaneByID(FourCC("okok"))->CalcPortFrameRect(ok);
                         double x = (ok.left + ok.right) / 2, y = (ok.top + ok.bottom) / 2;
                         // The reversed mapper runs the other way: x and y go in as the button's
                         // centre in pixels and come out, in place, as board units, despite the
                         // method's name.
                         Strokes(w).GetMapper().mQuadratic.Reverse()->ConvertToScreenCoords(x, y);
                         Tap({SInt32(x), SInt32(y)});
                     }});

    mapper.mUsePolynomial = true;
    EXPECT_TRUE(Run<CAlternateCalibrationDialog>(std::move(steps)));
    EXPECT_FALSE(timedOut) << "stopped after step " << stepsTaken;
    EXPECT_EQ(strokesAfterShort, 0) << "short strokes are erased";
    EXPECT_EQ(stepAfterShort, 0);
    // The crossings were drawn in the order 3, 0, 2, 1 but are expected in index order, so they
    // are sorted by where they lie. One unit is allowed because each is calculated from two
    // strokes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(boardPoints[std::size_t(i)].h, kBoardCorners[i].h, 1) << "corner " << i;
        EXPECT_NEAR(boardPoints[std::size_t(i)].v, kBoardCorners[i].v, 1) << "corner " << i;
    }
    // Four corners of two strokes make 8, and a cross of two strokes at each adds 8 more. The two
    // short strokes must not count.
    EXPECT_EQ(pageStrokes, 8 + 2 * 4) << "each crossing marked by a cross";
    // Point takes v first and SPoint32 h first: this is v 37, h 42, and the same place is written
    // 42, 37 for the mapper below.
    EXPECT_EQ(dragged, (Point{SInt16(TargetCentre(0).v + 5), SInt16(TargetCentre(0).h + 10)}));
    EXPECT_EQ(pinned.h, 0);
    EXPECT_FALSE(finishedByAStrayTap);
    EXPECT_TRUE(cornersGreen);

    EXPECT_FALSE(mapper.mUsePolynomial);
    const CQuadraticMapper& q = mapper.mQuadratic;
    EXPECT_TRUE(q.mValid && q.mFinalized);
    EXPECT_EQ(q.mScreenPoints[0], (SPoint32{TargetCentre(0).h + 10, TargetCentre(0).v + 5}));
    // Only h was pinned. The drag was level, so v stays at the centre's 736.
    EXPECT_EQ(q.mScreenPoints[1], (SPoint32{0, TargetCentre(1).v}));
    EXPECT_EQ(q.mScreenPoints[2], TargetCentre(2));
    EXPECT_EQ(q.mScreenPoints[3], TargetCentre(3));
    EXPECT_FALSE(whiteboard.IsCalibrating());
}
