// A page with every pen kind over a backdrop, partly erased, drawn at 800 x 600
// and kept as a PNG in the build tree for a look.
#include <gtest/gtest.h>

#include <cmath>

#include "CBoardImage.h"
#include "PageImages.h"
#include "RenderTestSupport.h"

using namespace RenderTest;

namespace {

void Wave(CPenList& page, SInt32 kind, SInt32 y0, SInt32 level, RGBColor colour = {}) {
    for (int i = 0; i <= 40; ++i) {
        CPenPosition p = Pen(600 + i * 170, y0 + SInt32(250.0 * std::sin(i * 0.4)), i < 40, kind, level, colour);
        page.AddPenPosition(p);
    }
}

TEST(BoardImageShowcase, EveryPenOverABackdropWithAnErasedBand) {
    auto page = std::make_unique<CPenList>(Landscape());  // 10000 x 7500 units
    page->SetMetrics(CBoardMetrics(10000, 7500, 40.0, 30.0, 0.1, false));
    page->SetCustomPenColor(RGBColor{0x9999, 0x3333, 0xCCCC});
    Wave(*page, msg_BlackPen, 900, 0);
    Wave(*page, msg_BluePen, 1900, 1);
    Wave(*page, msg_RedPen, 2900, 2);
    Wave(*page, msg_GreenPen, 3900, 1);
    Wave(*page, msg_CustomColorPen, 4900, 2);
    // The highlighter across the pens, darkening only.
    for (int i = 0; i <= 10; ++i)
        page->AddPenPosition(
            Pen(800 + i * 800, 2400 + i * 40, i < 10, msg_HighlighterPen, 2, RGBColor{0xFFFF, 0xFFFF, 0x4040}));
    // A small board eraser stroke down the middle, and a wide view eraser band across the right.
    for (int i = 0; i <= 8; ++i) page->AddPenPosition(Pen(5000, 500 + i * 700, i < 8, msg_SmallEraser));
    for (int i = 0; i <= 6; ++i) {
        CPenPosition p = Pen(6200 + i * 200, 1500 + i * 500, i < 6, kPenKind_LargeViewEraser);
        p.mPenWidth = 2.0f;
        page->AddPenPosition(p);
    }

    Canvas canvas(800, 600);
    CBoardImage image(page.get());
    image.DrawBoard(0, 0, 800, 600, nullptr, false);
    const std::string path = std::string(CORVANE_BINARY_DIR) + "/board-showcase.png";
    ASSERT_TRUE(canvas.Image().save(QString::fromStdString(path)));

    EXPECT_EQ(canvas.At(799, 0), 0x500000u) << "the backdrop's corner mark";
    EXPECT_EQ(canvas.At(400, 2), 0xB0D8FFu) << "sky";
    // The board eraser down the middle uncovers the sky where the red pen crossed it.
    EXPECT_EQ(canvas.At(400, 216), 0xB0D8FFu);
    EXPECT_EQ(canvas.At(390, 220), 0xFF0000u) << "red ink beside the eraser";
    // The wide band crosses the green wave at about (548, 300): sky again.
    EXPECT_EQ(canvas.At(548, 300), 0xB0D8FFu);
    EXPECT_EQ(canvas.At(700, 300), 0xB0D8FFu) << "untouched sky";
    EXPECT_EQ(canvas.At(100, 194), 0xB0D840u) << "yellow highlighter over the sky takes the smaller of each component";
}

}  // namespace
