// The round calibration target: its ten places, its crosshair, its flags and
// the refreshes that drawing over its neighbours needs.
#include <gtest/gtest.h>

#include <QImage>

#include "CCalibrationPane.h"
#include "QDPort.h"
#include "ViewTestSupport.h"

namespace {

// Reads the frame's top left corner, which the tests compare as h across and v down.
SPoint32 Where(const LPane& pane) {
    SPoint32 at;
    pane.GetFrameLocation(at);
    return at;
}

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

}  // namespace

TEST(CalibrationPane, TakesItsTenPlacesAndIgnoresOthers) {
    RootView root(400, 300);
    auto* target = new CCalibrationPane(PaneIn(&root, 100, 100, 40, 30));
    struct Case {
        int place;
        SInt32 x, y;
    };
    // The root is 400 x 300 and the target 40 x 30. Places 0 to 3 are the corners, such as 400 -
    // 40 = 360. Places 4 to 7 sit halfway along an edge with the target's centre 2 pixels inside
    // it: 2 - 20 = -18 on the left, 298 - 15 = 283 at the bottom. Places 8 and 9 keep 30 pixels
    // from the side and 22 from the bottom or top. The values 10 and -1 leave it at place 9.
    const Case cases[] = {
        {0, 0, 0},     {1, 0, 270},   {2, 360, 0},  {3, 360, 270}, {4, -18, 135}, {5, 180, -13},
        {6, 378, 135}, {7, 180, 283}, {8, 30, 248}, {9, 330, 22},  {10, 330, 22}, {-1, 330, 22},
    };
    for (const Case& c : cases) {
        target->SetCalPosition(c.place);
        EXPECT_EQ(Where(*target).h, c.x) << "place " << c.place;
        EXPECT_EQ(Where(*target).v, c.y) << "place " << c.place;
    }
}

TEST(CalibrationPane, WithIgnoreClipRefreshesTheOldAndTheNewPlaceEvenForABadPlace) {
    RootView root(400, 300);
    auto* target = new CCalibrationPane(PaneIn(&root, 100, 100, 40, 40));
    target->SetIgnoreClip(true);
    // Emptied after the flag is set, so that the count covers the move alone.
    root.invalidated.clear();
    target->SetCalPosition(0);
    ASSERT_EQ(root.invalidated.size(), 2u);
    // The old frame comes first, then the new one; both are needed because a target that ignores
    // clipping may have drawn over its neighbours.
    EXPECT_EQ(root.invalidated[0], (Rect{100, 100, 140, 140}));
    EXPECT_EQ(root.invalidated[1], (Rect{0, 0, 40, 40}));
    root.invalidated.clear();
    // There is no place 10, so the target stays put, but the pair of refreshes still goes out.
    target->SetCalPosition(10);
    EXPECT_EQ(root.invalidated.size(), 2u);
    root.invalidated.clear();
    target->Hide();
    ASSERT_FALSE(root.invalidated.empty()) << "hiding still refreshes its place";
    EXPECT_EQ(root.invalidated[0], (Rect{0, 0, 40, 40}));
}

TEST(CalibrationPane, AFlagSetToItsValueRefreshesNothing) {
    RootView root(200, 200);
    auto* target = new CCalibrationPane(PaneIn(&root, 10, 10, 60, 60));
    root.invalidated.clear();
    // These four calls repeat the values a new target starts with: filled, no question mode, not
    // see-through, clipping respected.
    target->SetFill(true);
    target->SetQuestionMode(false);
    target->SetSeeThrough(false);
    target->SetIgnoreClip(false);
    EXPECT_TRUE(root.invalidated.empty());
    // Two real changes give one refresh apiece.
    target->SetQuestionMode(true);
    target->SetSeeThrough(true);
    EXPECT_EQ(root.invalidated.size(), 2u);
}

TEST(CalibrationPane, ItsCentreMovesWhereItIsToldAndStaysWhenToldWhereItIs) {
    RootView root(400, 300);
    auto* target = new CCalibrationPane(PaneIn(&root, 100, 60, 41, 41));
    // A Point is v then h: a 41 pixel frame has its middle 20 pixels in, so the centre is 60 + 20
    // = 80 down and 100 + 20 = 120 across.
    EXPECT_EQ(target->GetCrossHairPosition(), (Point{80, 120}));
    // Feeding the centre back must not shift the frame, which would happen if reading and setting
    // rounded differently.
    target->SetCrossHairPosition(target->GetCrossHairPosition());
    EXPECT_EQ(Where(*target).h, 100);
    target->SetCrossHairPosition(Point{200, 300});
    EXPECT_EQ(target->GetCrossHairPosition(), (Point{200, 300}));
    // The root starts at the origin, so a position in the parent and the crosshair position have
    // the same numbers here.
    target->SetPositionInParent(Point{50, 50});
    EXPECT_EQ(target->GetCrossHairPosition(), (Point{50, 50}));
}

TEST(CalibrationPane, NarrowTargetsDrawAThinCrosshair) {
    // 49 and 50 lie on either side of the limit below which a target counts as a mini pane.
    for (const SInt16 width : {SInt16(49), SInt16(50), SInt16(80)}) {
        DrawingRoot root(120, 120);
        auto* target = new CCalibrationPane(PaneIn(&root, 10, 10, width, width));
        target->Draw(nullptr);
        // Across the vertical line, a little below the top of the circle's middle.
        int red = 0;
        // A quarter of the way down, the row is clear of the horizontal line, so the red pixels
        // counted are the thickness of the vertical one: 1 in a mini pane, otherwise 3.
        const int row = 10 + width / 4;
        for (int x = 10; x < 10 + width; ++x) red += root.image.pixel(x, row) == kRed ? 1 : 0;
        EXPECT_EQ(red, target->IsMiniPane() ? 1 : 3) << width;
        EXPECT_EQ(target->IsMiniPane(), width < 50);
        // This point is off both lines but inside the circle. At width 80 it is 20 left of and 22
        // above the centre, with a radius of 40.
        EXPECT_EQ(root.image.pixel(10 + width / 4, 10 + width / 4 - 2), kBlue) << "filled blue";
        EXPECT_EQ(root.image.pixel(10, 10), qRgb(255, 255, 255)) << "nothing outside the circle";
    }
}

TEST(CalibrationPane, TheQuestionTargetIsAnOutlineWithoutCrosshair) {
    DrawingRoot root(100, 100);
    auto* target = new CCalibrationPane(PaneIn(&root, 0, 0, 60, 60));
    target->SetQuestionMode(true);
    target->Draw(nullptr);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) red += root.image.pixel(x, y) == kRed ? 1 : 0;
    // The whole frame is searched, so a crosshair line of whatever thickness would be found.
    EXPECT_EQ(red, 0);
    EXPECT_EQ(root.image.pixel(30, 0), kBlue) << "the outline";
    // About 21 pixels from the centre of a circle of radius 30, so well inside it; white here
    // means the interior was left alone.
    EXPECT_EQ(root.image.pixel(15, 15), qRgb(255, 255, 255)) << "not filled";
}
