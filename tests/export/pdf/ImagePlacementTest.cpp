/*
 * Checks how PlaceImage scales an image to a whole percentage and centres it in the space inside
 * the border. The table pins exact results for ordinary sizes. The second test takes sizes where
 * fitting the side with the larger excess is not enough, and extremes that are held to bounds
 * only.
 */
#include <gtest/gtest.h>

#include "PDFImagePlacement.h"

namespace {

struct PlacementCase {
    const char* name;
    UInt32 w, h, pageW, pageH, border;
    PDFLayout::ImagePlacement expected;  // percent, width, height, x, y
};

TEST(ImagePlacement, ScalesInWholePercentAndCentresInsideTheBorder) {
    // A border of 20 leaves 752 x 572 of a 792 x 612 page. At 93 percent 800 x 600 becomes 744 x
    // 558, and x is 20 + (752 - 744) / 2 = 24. Fractions are cut off, as in 753 * 98 / 100 = 737.
    const PlacementCase cases[] = {
        {"smaller image at one point per pixel", 640, 480, 792, 612, 20, {100, 640, 480, 76, 66}},
        {"exactly the space", 752, 572, 792, 612, 20, {100, 752, 572, 20, 20}},
        {"one point too wide", 753, 500, 792, 612, 20, {98, 737, 490, 27, 61}},
        {"both too large, width decides", 800, 600, 792, 612, 20, {93, 744, 558, 24, 27}},
        {"portrait, only the width overflows", 800, 600, 612, 792, 20, {70, 560, 420, 26, 186}},
        {"only the height overflows", 500, 700, 792, 612, 20, {80, 400, 560, 196, 26}},
        {"equal excess goes by the width", 672, 852, 612, 792, 20, {84, 564, 715, 24, 38}},
        {"header border of 32", 800, 600, 792, 612, 32, {90, 720, 540, 36, 36}},
        {"largest page image still shows at 1 percent", 1000, 32767, 792, 612, 20, {1, 10, 327, 391, 142}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PDFLayout::PlaceImage(c.w, c.h, c.pageW, c.pageH, c.border), c.expected) << c.name;
    }
}

TEST(ImagePlacement, KeepsAnImageOnThePageWhenTheLargerExcessStillLeavesTheOtherSideOver) {
    // The width's excess is larger, but 36 percent would draw 576 points high where 572 fit.
    const auto placed = PDFLayout::PlaceImage(2000, 1600, 792, 612, 20);
    EXPECT_EQ(placed, (PDFLayout::ImagePlacement{34, 680, 544, 56, 34}));
    struct {
        const char* name;
        UInt32 w, h, pageW, pageH, border;
    } const extremes[] = {
        {"very tall", 300, 65535, 792, 612, 20},
        {"very wide", 65535, 300, 612, 792, 20},
        {"border wider than the page", 10, 10, 30, 30, 20},
    };
    // Even 1 percent of 65535 is 655 points, more than either page offers on that side. On the
    // 30-point page both bounds come to 20, so only a width and height of 0 can pass.
    for (const auto& c : extremes) {
        const auto p = PDFLayout::PlaceImage(c.w, c.h, c.pageW, c.pageH, c.border);
        EXPECT_GE(p.x, c.border) << c.name;
        EXPECT_GE(p.y, c.border) << c.name;
        EXPECT_LE(p.x + p.width, std::max(c.pageW - c.border, c.border)) << c.name;
        EXPECT_LE(p.y + p.height, std::max(c.pageH - c.border, c.border)) << c.name;
    }
}

}  // namespace
