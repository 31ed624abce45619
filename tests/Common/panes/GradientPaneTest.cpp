// The corner pane: the quarter of its superview it takes, and the fade it
// draws toward its corner.
#include <gtest/gtest.h>

#include <QImage>

#include "CGradientPane.h"
#include "QuickDrawTestSupport.h"
#include "ViewTestSupport.h"

namespace {

// Reads the frame's top left corner for comparison with the expected x and y.
SPoint32 Where(const LPane& pane) {
    SPoint32 at;
    pane.GetFrameLocation(at);
    return at;
}

struct SCorner {
    int corner;
    int nearX, nearY;  // the corner's own pixel
    int farX, farY;    // the pixel diagonally across
};
// On a 40 x 30 rectangle.
const SCorner kCorners[] = {{0, 0, 0, 39, 29}, {1, 0, 29, 39, 0}, {2, 39, 0, 0, 29}, {3, 39, 29, 0, 0}};

}  // namespace

TEST(GradientPane, TakesTheQuarterAtItsCornerAndStaysPutForOtherValues) {
    // Odd sizes show the rounding: 401 / 2 gives 200 and 301 / 2 gives 150. The far quarters start
    // at 401 - 200 = 201 and 301 - 150 = 151, which leaves one pixel column and row in the middle
    // uncovered.
    RootView root(401, 301);
    auto* pane = new CGradientPane(PaneIn(&root, 10, 10, 20, 20));
    struct Case {
        int corner;
        SInt32 x, y;
    };
    // Corners run top left, bottom left, top right, bottom right. The values 4 and -1 come last,
    // so they must leave the pane at corner 3's place.
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 0, 151}, Case{2, 201, 0}, Case{3, 201, 151}, Case{4, 201, 151}, Case{-1, 201, 151}}) {
        pane->SetCalPosition(c.corner);
        EXPECT_EQ(Where(*pane).h, c.x) << "corner " << c.corner;
        EXPECT_EQ(Where(*pane).v, c.y) << "corner " << c.corner;
        SDimension16 size;
        pane->GetFrameSize(size);
        EXPECT_EQ(size, (SDimension16{200, 150})) << "corner " << c.corner;
        // The number is kept as given, even 4 or -1, although the frame did not move for it.
        EXPECT_EQ(pane->GetCorner(), c.corner);
    }
}

TEST(GradientPane, TheFadeClosesInOnTheCornerWhichGetsTheToColour) {
    const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    for (const SCorner& c : kCorners) {
        QDTest::ImagePort port(40, 30);
        DrawGradient(QDTest::R(0, 0, 40, 30), black, white, c.corner);
        // Black to white passes through greys alone, so the red channel stands for the whole
        // colour.
        const int farGrey = qRed(port.Image().pixel(c.farX, c.farY));
        const int nearGrey = qRed(port.Image().pixel(c.nearX, c.nearY));
        const int middleGrey = qRed(port.Image().pixel(20, 15));
        // The far end is exactly the from colour, while the near corner is only required to come
        // close to the to colour, since the fade goes in steps.
        EXPECT_EQ(farGrey, 0) << "corner " << c.corner;
        EXPECT_GT(nearGrey, 240) << "corner " << c.corner;
        EXPECT_LT(farGrey, middleGrey) << "corner " << c.corner;
        EXPECT_LT(middleGrey, nearGrey) << "corner " << c.corner;
    }
}

TEST(GradientPane, EqualColoursDrawNothing) {
    QDTest::ImagePort port(40, 30);
    const RGBColor grey{0x8000, 0x8000, 0x8000};
    DrawGradient(QDTest::R(0, 0, 40, 30), grey, grey, 0);
    // The port's white background is still there at both ends of the diagonal, so not even a flat
    // grey was painted.
    EXPECT_EQ(port.Image().pixel(39, 29), qRgb(255, 255, 255));
    EXPECT_EQ(port.Image().pixel(0, 0), qRgb(255, 255, 255));
}

TEST(GradientPane, ItsModesDrawNothingAFadeToTheBackgroundOrItsColour) {
    const RGBColor green{0, 0xFFFF, 0};
    for (const SInt32 mode : {CGradientPane::kNothing, CGradientPane::kGradient, CGradientPane::kPaint}) {
        DrawingRoot root(100, 100);
        auto* pane = new CGradientPane(PaneIn(&root, 0, 0, 40, 30));
        // SetLook answers whether anything changed. Even kNothing counts as a change here, because
        // the colour differs from the initial black; repeating the same pair answers false.
        EXPECT_TRUE(pane->SetLook(mode, green)) << "black at first";
        EXPECT_FALSE(pane->SetLook(mode, green)) << "no change";
        pane->Draw(nullptr);
        // No corner was set, so the pane fades toward its initial corner, the top left, and the
        // pixel diagonally across keeps the pane's own colour.
        const QRgb far = root.image.pixel(39, 29), corner = root.image.pixel(0, 0);
        EXPECT_EQ(far, mode == CGradientPane::kNothing ? qRgb(255, 255, 255) : qRgb(0, 255, 0)) << mode;
        if (mode == CGradientPane::kGradient) {
            // Pure green has no red at all, so a high red value can only come from the white it
            // fades into.
            EXPECT_GT(qRed(corner), 240) << "toward the white background";
        } else {
            EXPECT_EQ(corner, mode == CGradientPane::kPaint ? qRgb(0, 255, 0) : qRgb(255, 255, 255)) << mode;
        }
    }
}
