// Shapes are rasterised only where the port can show them. Ordinary shapes must
// come out pixel for pixel as they always have (the golden image), and shapes
// far larger than the port must still fill what of them is visible.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

namespace {

const std::string kGolden = std::string(CORVANE_TEST_DATA) + "/quickdraw/ordinary-shapes.png";

void NeedFonts() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "quickdraw_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Lines in every direction and pen shape, filled and framed ovals, arcs, round
// rectangles and polygons, xor and text; some cut by the port's edge, then
// again under a clip that cuts through them.
void DrawOrdinaryShapes(int dh) {
    const SInt16 slopes[][2] = {{40, 3}, {3, 40}, {-40, 9}, {-9, -40}, {25, 25}, {0, 30}, {30, 0}};
    const SInt16 pens[][2] = {{1, 1}, {3, 2}, {2, 5}, {7, 7}};
    for (int p = 0; p < 4; ++p) {
        PenSize(pens[p][0], pens[p][1]);
        for (int s = 0; s < 7; ++s) {
            MoveTo(SInt16(dh + 10 + 28 * s), SInt16(50 + 12 * p));
            Line(slopes[s][0], slopes[s][1]);
        }
    }
    PenNormal();
    const Rect oval = R(SInt16(dh + 5), 5, SInt16(dh + 38), 26);
    PaintOval(&oval);
    const Rect framed = R(SInt16(dh + 42), 3, SInt16(dh + 81), 30);
    PenSize(3, 2);
    FrameOval(&framed);
    const Rect arcBox = R(SInt16(dh + 85), 2, SInt16(dh + 124), 33);
    PaintArc(&arcBox, 30, 100);
    FrameArc(&arcBox, 200, 250);
    PenNormal();
    const Rect round = R(SInt16(dh + 128), 4, SInt16(dh + 170), 30);
    FrameRoundRect(&round, 14, 10);
    const Rect wedge = R(SInt16(dh + 174), -10, SInt16(dh + 215), 28);
    PaintArc(&wedge, -45, -200);
    PolyHandle poly = OpenPoly();
    MoveTo(SInt16(dh + 10), 110);
    LineTo(SInt16(dh + 60), 100);
    LineTo(SInt16(dh + 35), 140);
    LineTo(SInt16(dh + 20), 95);
    ClosePoly();
    PaintPoly(poly);
    PenSize(2, 2);
    FramePoly(poly);
    KillPoly(poly);
    PenNormal();
    PenMode(patXor);
    const Rect across = R(SInt16(dh + 50), 90, SInt16(dh + 120), 150);
    PaintOval(&across);
    PenNormal();
    TextSize(18);
    MoveTo(SInt16(dh + 120), 140);
    static const unsigned char kText[] = "\x06Wag y!";
    DrawString(kText);
}

}  // namespace

TEST(QuickDrawClipping, OrdinaryShapesKeepTheirPixels) {
    NeedFonts();
    ImagePort port(440, 150);
    DrawOrdinaryShapes(0);
    const Rect cut = R(233, 17, 401, 121);
    ClipRect(&cut);
    DrawOrdinaryShapes(220);
    if (std::getenv("CORVANE_WRITE_GOLDEN") != nullptr) port.Image().save(QString::fromStdString(kGolden));
    const QImage golden(QString::fromStdString(kGolden));
    ASSERT_FALSE(golden.isNull()) << kGolden;
    EXPECT_EQ(port.Image().convertToFormat(QImage::Format_RGB32), golden.convertToFormat(QImage::Format_RGB32));
}

// Each of these once cost seconds and hundreds of megabytes for a few pixels.
TEST(QuickDrawClipping, ShapesFarLargerThanThePortFillWhatOfThemShows) {
    const std::string black = std::string(8, '#') + "\n";
    std::string allBlack;
    std::string allWhite;
    for (int i = 0; i < 6; ++i) {
        allBlack += black;
        allWhite += "........\n";
    }
    {
        ImagePort port(8, 6);
        const Rect huge = R(-30000, -30000, 30000, 30000);
        PaintArc(&huge, 0, 359);
        EXPECT_EQ(port.Art(), allBlack) << "an arc around the port";
    }
    {
        ImagePort port(8, 6);
        PenSize(30000, 30000);
        MoveTo(-29000, -29000);
        LineTo(10, 10);
        EXPECT_EQ(port.Art(), allBlack) << "a line whose pen covers the port";
    }
    {
        ImagePort port(8, 6);
        const Rect huge = R(-30000, -30000, 30000, 30000);
        PenSize(20000, 20000);
        FrameOval(&huge);
        EXPECT_EQ(port.Art(), allWhite) << "the port lies in the hole of a giant ring";
    }
}
