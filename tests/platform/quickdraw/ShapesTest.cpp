/*
 * Pins down the exact pixels of shapes, the set arithmetic of regions and the edge rules of
 * rectangles. Shape tests draw into a port of a few pixels and compare it with a text picture,
 * where # is black and a dot is the white background. Region tests build regions from rectangles
 * or from shapes collected between OpenRgn and CloseRgn, then probe them with points, bounds or
 * painting. Right and bottom edges are exclusive throughout, and a Point lists v before h.
 */
#include <gtest/gtest.h>

#include "QuickDrawTestSupport.h"

using QDTest::ImagePort;
using QDTest::R;

TEST(QuickDrawShapes, RectanglesKeepRightAndBottomExclusiveAndFramesInside) {
    ImagePort port(6, 6);
    const Rect r = R(0, 0, 6, 5);
    PenSize(2, 1);
    FrameRect(&r);
    EXPECT_EQ(port.Art(), "######\n##..##\n##..##\n##..##\n######\n......\n");
    const Rect tiny = R(0, 0, 3, 1);  // narrower than two pens: filled
    PenMode(patXor);
    // The two sides need 2 * 2 = 4 columns and only 3 are there. Under patXor each of the three
    // black pixels must be inverted exactly once to turn white, so sides drawn over each other
    // would show.
    FrameRect(&tiny);
    EXPECT_EQ(port.Art(), "...###\n##..##\n##..##\n##..##\n######\n......\n");
}

TEST(QuickDrawShapes, OvalsAreSymmetricAndStayInsideTheirRectangle) {
    const Rect r = R(0, 0, 8, 6);
    {
        ImagePort port(8, 6);
        PaintOval(&r);
        EXPECT_EQ(port.Art(),
                  "..####..\n"
                  ".######.\n"
                  "########\n"
                  "########\n"
                  ".######.\n"
                  "..####..\n");
    }
    ImagePort port(8, 6);
    FrameOval(&r);
    EXPECT_EQ(port.Art(),
              "..####..\n"
              ".#....#.\n"
              "#......#\n"
              "#......#\n"
              ".#....#.\n"
              "..####..\n");
}

TEST(QuickDrawShapes, RoundRectanglesCutOnlyTheCorners) {
    ImagePort port(8, 5);
    const Rect r = R(0, 0, 8, 5);
    // The corner ovals are 4 x 4, so each corner curves over 2 x 2 pixels and loses just one of
    // them.
    PaintRoundRect(&r, 4, 4);
    EXPECT_EQ(port.Art(),
              ".######.\n"
              "########\n"
              "########\n"
              "########\n"
              ".######.\n");
}

TEST(QuickDrawShapes, ArcsRunClockwiseFromTwelveOClock) {
    struct Case {
        SInt16 start, arc;
        const char* art;
    };
    // Angles count from twelve o'clock, and a positive arc runs clockwise. Arcs that share an edge
    // neither overlap nor leave a gap: {0, 90} has 3 pixels and {90, 270} has 9, together the 12
    // of the whole oval.
    const Case cases[] = {
        {0, 90, "..#.\n..##\n....\n....\n"},     // top right quarter
        {90, 90, "....\n....\n..##\n..#.\n"},    // bottom right
        {0, -90, ".#..\n##..\n....\n....\n"},    // counterclockwise: top left
        {270, 180, ".##.\n####\n....\n....\n"},  // across 12 o'clock
        {90, 270, ".#..\n##..\n####\n.##.\n"},   // all but the top right quarter
        {0, 360, ".##.\n####\n####\n.##.\n"},    // the whole oval
    };
    for (const Case& c : cases) {
        ImagePort port(4, 4);
        const Rect r = R(0, 0, 4, 4);
        PaintArc(&r, c.start, c.arc);
        EXPECT_EQ(port.Art(), c.art) << c.start << " " << c.arc;
    }
}

TEST(QuickDrawShapes, PolygonsFillTheirInteriorAndFrameWithThePen) {
    ImagePort port(5, 4);
    PolyHandle poly = OpenPoly();
    MoveTo(0, 0);
    LineTo(4, 0);
    LineTo(4, 4);
    LineTo(0, 0);
    ClosePoly();
    EXPECT_EQ(port.Art(), ".....\n.....\n.....\n.....\n") << "recording draws nothing";
    EXPECT_EQ(GetPolyBounds(poly), R(0, 0, 4, 4));
    PaintPoly(poly);
    // Painting stops short of the right edge at h = 4, so row 0 has four pixels and each row below
    // one fewer.
    EXPECT_EQ(port.Art(), "####.\n.###.\n..##.\n...#.\n");
    // The painted triangle has to go first, since patXor would invert it along with the outline.
    port.Image().fill(Qt::white);
    PenMode(patXor);
    FramePoly(poly);  // vertices shared by two edges are inverted once
    // The pen hangs to the right of and below the path, so the frame reaches column 4, which the
    // painted area leaves free.
    EXPECT_EQ(port.Art(), "#####\n.#..#\n..#.#\n...##\n");
    KillPoly(poly);
}

TEST(QuickDrawRegions, SetOperationsAndPointTests) {
    RgnHandle a = NewRgn();
    RgnHandle b = NewRgn();
    RgnHandle out = NewRgn();
    SetRectRgn(a, 0, 0, 10, 10);
    SetRectRgn(b, 5, 5, 15, 15);
    struct Case {
        void (*op)(RgnHandle, RgnHandle, RgnHandle);
        Point inside, outside;
        Rect bounds;
    };
    // Several outside points lie within the result's bounds, so a bare box would fail: {2, 12} is
    // right of a and above b, yet inside the 15 x 15 box of the union.
    const Case cases[] = {
        {UnionRgn, {12, 12}, {2, 12}, R(0, 0, 15, 15)},
        {SectRgn, {5, 5}, {4, 4}, R(5, 5, 10, 10)},
        {DiffRgn, {4, 9}, {5, 5}, R(0, 0, 10, 10)},
        {XorRgn, {12, 12}, {7, 7}, R(0, 0, 15, 15)},
    };
    for (const Case& c : cases) {
        c.op(a, b, out);
        EXPECT_TRUE(PtInRgn(c.inside, out));
        EXPECT_FALSE(PtInRgn(c.outside, out));
        Rect bounds;
        EXPECT_EQ(*GetRegionBounds(out, &bounds), c.bounds);
    }
    EXPECT_FALSE(PtInRgn(Point{10, 5}, a)) << "bottom edge is exclusive";
    EXPECT_FALSE(PtInRgn(Point{5, 10}, a)) << "right edge is exclusive";
    const Rect empty = R(3, 3, 3, 8);
    RectRgn(out, &empty);
    EXPECT_TRUE(EmptyRgn(out));
    OffsetRgn(a, 20, 0);
    EXPECT_TRUE(PtInRgn(Point{0, 20}, a));
    // Moved by 20, the region spans 20 to 30 across and 0 to 10 down; taking 2 off left and right
    // and 3 off top and bottom leaves 22 to 28 and 3 to 7.
    InsetRgn(a, 2, 3);
    Rect bounds;
    EXPECT_EQ(*GetRegionBounds(a, &bounds), R(22, 3, 28, 7));
    DisposeRgn(a);
    DisposeRgn(b);
    DisposeRgn(out);
}

TEST(QuickDrawRegions, OpenRgnCollectsShapeAreasAndMakesRingsOfOvals) {
    ImagePort port(20, 20);
    const Rect spot = R(5, 5, 15, 15);
    Rect outer = spot;
    // A negative inset enlarges: outer spans 2 to 18 and inner 8 to 12, both around (10, 10).
    InsetRect(&outer, -3, -3);
    Rect inner = spot;
    InsetRect(&inner, 3, 3);
    RgnHandle a = NewRgn();
    RgnHandle b = NewRgn();
    OpenRgn();
    FrameOval(&outer);
    CloseRgn(a);
    OpenRgn();
    PaintOval(&inner);
    CloseRgn(b);
    EXPECT_EQ(port.Art().find('#'), std::string::npos) << "collecting draws nothing";
    DiffRgn(a, b, a);
    EXPECT_TRUE(PtInRgn(Point{5, 10}, a)) << "on the oval's top edge";
    EXPECT_TRUE(PtInRgn(Point{2, 10}, a));
    EXPECT_FALSE(PtInRgn(Point{10, 10}, a)) << "the middle is cut out";
    EXPECT_FALSE(PtInRgn(Point{3, 3}, a)) << "outside the outer oval's corner";
    PaintRgn(a);
    // Setting the alpha bits on both sides compares the colour alone.
    EXPECT_EQ(port.Image().pixel(10, 2) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(port.Image().pixel(10, 10) | 0xFF000000u, 0xFFFFFFFFu);
    DisposeRgn(a);
    DisposeRgn(b);
}

TEST(QuickDrawRegions, FrameRgnDrawsInsideTheRegionEdge) {
    ImagePort port(6, 4);
    RgnHandle rgn = NewRgn();
    SetRectRgn(rgn, 0, 0, 6, 4);
    RgnHandle cut = NewRgn();
    SetRectRgn(cut, 3, 0, 6, 2);
    DiffRgn(rgn, cut, rgn);
    FrameRgn(rgn);
    // Pixel (2, 2) is black although its four direct neighbours belong to the region: the diagonal
    // one at (3, 1) is cut away, and the frame stays closed round that inner corner.
    EXPECT_EQ(port.Art(), "###...\n#.#...\n#.####\n######\n");
    DisposeRgn(rgn);
    DisposeRgn(cut);
}

TEST(QuickDrawRects, ArithmeticKeepsExactEdges) {
    const Rect r = R(10, 20, 30, 40);
    EXPECT_TRUE(PtInRect(Point{20, 10}, &r));
    EXPECT_FALSE(PtInRect(Point{20, 30}, &r)) << "right excluded";
    EXPECT_FALSE(PtInRect(Point{40, 10}, &r)) << "bottom excluded";
    struct PinCase {
        Point in;
        SInt16 h, v;
    };
    // A pinned point must lie inside the rectangle, so the far limits are 30 - 1 = 29 and 40 - 1 =
    // 39. The result packs v into the high word and h into the low one.
    for (const PinCase& c : {PinCase{{0, 0}, 10, 20}, PinCase{{100, 100}, 29, 39}, PinCase{{25, 15}, 15, 25}}) {
        const SInt32 pinned = PinRect(&r, c.in);
        EXPECT_EQ(SInt16(pinned & 0xFFFF), c.h);
        EXPECT_EQ(SInt16(pinned >> 16), c.v);
    }
    Rect out;
    const Rect apart = R(30, 20, 40, 40);
    EXPECT_FALSE(SectRect(&r, &apart, &out)) << "touching edges do not overlap";
    EXPECT_TRUE(EmptyRect(&out));
    Rect mapped = R(0, 0, 10, 10);
    const Rect from = R(0, 0, 100, 100);
    const Rect to = R(50, 50, 250, 150);
    // Widths double and heights stay: right becomes 50 + 10 * 2 = 70 and bottom 50 + 10 = 60.
    MapRect(&mapped, &from, &to);
    EXPECT_EQ(mapped, R(50, 50, 70, 60));
    Point far{32000, 32000};  // products beyond 32 bits
    const Rect wide = R(-32767, -32767, 32767, 32767);
    // The offset 32000 + 32767 = 64767 times the width 65534 is about 4.24 billion, above the
    // signed 32-bit limit of 2147483647. Mapping between equal rectangles must still return the
    // point unchanged.
    MapPt(&far, &wide, &wide);
    EXPECT_EQ(far, (Point{32000, 32000}));
}
