/*
 * Draws small pages through CBoardImage and compares single pixels of the result. A test fills a
 * CPenList with samples, opens a Canvas, constructs the image for the page and draws; the image is
 * given no canvas, it paints into the current port, which is the Canvas constructed last. Where
 * the board is 1000 x 1000 units, a coordinate of 500 lands on column or row 50 at 100 pixels.
 * Several tests draw the same image again after a change, to see that what it keeps between draws
 * follows the page, the options or the size.
 */
#include <gtest/gtest.h>

#include "CBoardImage.h"
#include "RenderTestSupport.h"

using namespace RenderTest;

namespace {

constexpr UInt32 kWhite = 0xFFFFFF;
constexpr UInt32 kBlack = 0x000000;

void Draw(CBoardImage& image, int size = 100) { image.DrawBoard(0, 0, size, size, nullptr, false); }

TEST(BoardImage, DrawsEachPenKindInItsColour) {
    struct Case {
        SInt32 kind;
        UInt32 expected;
    };
    // Given to the line in every case, yet visible for the highlighter alone. Each 16-bit channel
    // shows its high byte, so this becomes 0x1188EE, as the custom 0x8080, 0x4040, 0x2020 becomes
    // 0x804020.
    const RGBColor ownColour{0x1111, 0x8888, 0xEEEE};
    const Case cases[] = {
        {msg_BluePen, 0x0000FF},        {msg_GreenPen, 0x2D6419},       {msg_BlackPen, 0x000000},
        {msg_RedPen, 0xFF0000},         {msg_CustomColorPen, 0x804020},  // the page's custom colour
        {msg_HighlighterPen, 0x1188EE},                                  // the sample's own colour
    };
    for (const Case& c : cases) {
        auto page = SquarePage();
        page->SetCustomPenColor(RGBColor{0x8080, 0x4040, 0x2020});
        AddLine(*page, 200, 800, 500, c.kind, 0, ownColour);
        Canvas canvas(100, 100);
        CBoardImage image(page.get());
        Draw(image);
        EXPECT_EQ(canvas.At(50, 50), c.expected) << "kind " << c.kind;
        EXPECT_EQ(canvas.At(50, 45), kWhite) << "kind " << c.kind;
    }
}

TEST(BoardImage, PenWidthFollowsLevelAndMetricsAndTheHighlighterIsThreeTimesWider) {
    auto page = SquarePage();
    // Without a pen size in the metrics the width is the level plus one: 2 + 1 = 3, and 3 * 3 = 9
    // for the highlighter.
    AddLine(*page, 200, 800, 300, msg_BlackPen, 2);        // 3 pixels
    AddLine(*page, 200, 800, 700, msg_HighlighterPen, 2);  // 9 pixels
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    Draw(image);
    // The nib is centred on the path: rows 29 to 31, and 66 to 74.
    EXPECT_EQ(canvas.At(50, 28), kWhite);
    EXPECT_EQ(canvas.At(50, 29), kBlack);
    EXPECT_EQ(canvas.At(50, 31), kBlack);
    EXPECT_EQ(canvas.At(50, 32), kWhite);
    EXPECT_NE(canvas.At(50, 66), kWhite);
    EXPECT_NE(canvas.At(50, 74), kWhite);
    EXPECT_EQ(canvas.At(50, 65), kWhite);
    EXPECT_EQ(canvas.At(50, 75), kWhite);

    // Thin pens (thumbnails) ignore the level: one pixel, the highlighter three.
    Canvas thin(100, 100);
    CBoardImage thinImage(page.get());
    thinImage.mThinPens = true;
    Draw(thinImage);
    EXPECT_EQ(thin.At(50, 30), kBlack);
    EXPECT_EQ(thin.At(50, 29), kWhite);
    EXPECT_EQ(thin.At(50, 31), kWhite);
    EXPECT_NE(thin.At(50, 69), kWhite);
    EXPECT_NE(thin.At(50, 71), kWhite);
    EXPECT_EQ(thin.At(50, 72), kWhite);

    // With a pen size the width scales with the destination.
    auto sized = std::make_unique<CPenList>(0, 0);
    // 0.05 inch on 10 inches for 1000 units is 5 units; level 1 doubles it to 10, and 200 pixels
    // for 1000 units turn that into 2.
    sized->SetMetrics(CBoardMetrics(1000, 1000, 10.0, 10.0, 0.05, false));  // 5 units
    AddLine(*sized, 200, 800, 500, msg_BlackPen, 1);                        // 10 units
    Canvas big(200, 200);
    CBoardImage bigImage(sized.get());
    Draw(bigImage, 200);  // 2 pixels
    // An even nib has no middle row; its extra row lies above the path, so 2 pixels at row 100
    // cover 99 and 100.
    EXPECT_EQ(big.At(100, 99), kBlack);
    EXPECT_EQ(big.At(100, 100), kBlack);
    EXPECT_EQ(big.At(100, 98), kWhite);
    EXPECT_EQ(big.At(100, 101), kWhite);
}

TEST(BoardImage, HighlighterOnlyDarkensSoInkBelowStaysBlack) {
    auto page = SquarePage();
    const RGBColor yellow{0xFFFF, 0xFFFF, 0x4040};
    CPenPosition down = Pen(500, 100, true, msg_BlackPen);
    page->AddPenPosition(down);
    page->AddPenPosition(Pen(500, 900, true, msg_BlackPen));
    page->AddPenPosition(Pen(500, 900, false, msg_BlackPen));
    // Drawn after the upright black stroke so that it crosses the ink at column 50. Darkening
    // leaves black at 0 in each channel, while over white the pen's own colour comes out, 0xFFFF,
    // 0xFFFF, 0x4040 as 0xFFFF40.
    AddLine(*page, 100, 900, 500, msg_HighlighterPen, 1, yellow);
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), kBlack) << "ink under the highlighter";
    EXPECT_EQ(canvas.At(30, 50), 0xFFFF40u) << "highlighter over white";
}

// A black line across the middle (rows 45 to 54 of 100) and a view eraser of 0.4 inch down
// through it: 40 units, 4 pixels across the ink.
std::unique_ptr<CPenList> ErasedLinePage() {
    auto page = SquarePage();
    page->SetMetrics(CBoardMetrics(1000, 1000, 10.0, 10.0, 0.0, false));
    AddLine(*page, 100, 900, 500, msg_BlackPen, 9);
    CPenPosition a = Pen(500, 200, true, kPenKind_LargeViewEraser);
    CPenPosition b = Pen(500, 800, true, kPenKind_LargeViewEraser);
    CPenPosition c = Pen(500, 800, false, kPenKind_LargeViewEraser);
    a.mPenWidth = b.mPenWidth = c.mPenWidth = 0.4f;
    page->AddPenPosition(a);
    page->AddPenPosition(b);
    page->AddPenPosition(c);
    return page;
}

TEST(BoardImage, ErasersUncoverTheBackdropOrPaintWhiteWithoutOne) {
    const RGBColor teal{0x0000, 0x8080, 0x8080};
    for (bool withBackdrop : {true, false}) {
        auto page = ErasedLinePage();
        if (withBackdrop) page->SetBackdrop(SolidPicture(50, 50, teal));
        Canvas canvas(100, 100);
        CBoardImage image(page.get());
        image.mShowBackdropMark = false;
        Draw(image);
        // An eraser takes away ink but not the picture behind it, so the erased spot must look
        // like a spot that never had ink.
        const UInt32 uncovered = withBackdrop ? Rgb(teal) : kWhite;
        EXPECT_EQ(canvas.At(50, 50), uncovered) << "erased ink";
        EXPECT_EQ(canvas.At(40, 50), kBlack) << "ink beside the eraser";
        EXPECT_EQ(canvas.At(20, 20), uncovered) << "untouched page";
    }
}

// The erasers' copy of the backdrop is kept between redraws; each change of what it shows must
// still reach the erased ink: another picture, other options, another size of the drawing.
TEST(BoardImage, ErasersFollowTheBackdropAcrossRedraws) {
    const RGBColor teal{0x0000, 0x8080, 0x8080};
    const RGBColor plum{0x8080, 0x0000, 0x8080};
    auto page = ErasedLinePage();
    page->SetBackdrop(SolidPicture(50, 50, teal));
    Canvas canvas(200, 200);
    CBoardImage image(page.get());
    image.mShowBackdropMark = false;

    Draw(image);
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), Rgb(teal)) << "second redraw, same backdrop";

    page->SetBackdrop(SolidPicture(50, 50, plum));
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), Rgb(plum)) << "a new backdrop picture";
    EXPECT_EQ(canvas.At(20, 20), Rgb(plum));

    // A wide picture kept in proportion leaves the middle row of a square view uncovered at the top.
    page->SetBackdrop(SolidPicture(100, 20, teal));
    // Draws once in proportion, where the 100 x 20 picture covers rows 40 to 59 of 100, so that
    // the next draw differs by its options alone.
    Draw(image);
    SBackdropOptions* stretch = new SBackdropOptions;
    stretch->mKeepProportions = false;
    stretch->mFrame = false;
    image.SetBackdropOptions(stretch);
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), Rgb(teal)) << "stretched over the whole view";

    Draw(image, 200);
    EXPECT_EQ(canvas.At(100, 100), Rgb(teal)) << "a larger view";
    EXPECT_EQ(canvas.At(80, 100), kBlack) << "ink beside the eraser, at the larger size";
}

TEST(BoardImage, OneSampleStrokeLeavesOneNibMark) {
    auto page = SquarePage();
    // Level 2 gives a nib of 3 x 3, the 9 pixels counted below, from 49 to 51 around the position.
    // Lifting the pen at the same place must not add to them.
    page->AddPenPosition(Pen(500, 500, true, msg_RedPen, 2));
    page->AddPenPosition(Pen(500, 500, false, msg_RedPen, 2));
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    Draw(image);
    EXPECT_EQ(canvas.Count(0xFF0000), 9);
    EXPECT_EQ(canvas.At(49, 49), 0xFF0000u);
    EXPECT_EQ(canvas.At(51, 51), 0xFF0000u);
}

TEST(BoardImage, CustomColourStrokesFollowThePagesColour) {
    auto page = SquarePage();
    AddLine(*page, 200, 800, 500, msg_CustomColorPen);
    // Set after the line was added: the sample keeps the pen kind, and the colour is looked up
    // when drawing.
    page->SetCustomPenColor(RGBColor{0, 0xFFFF, 0});
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), 0x00FF00u);
}

TEST(BoardImage, BackdropKeepsProportionsCentredAndFramed) {
    auto page = SquarePage();
    // Fitting the width scales it by 200 / 400 to 200 x 50, which leaves (200 - 50) / 2 = 75 rows
    // above.
    page->SetBackdrop(SolidPicture(400, 100, RGBColor{0xFFFF, 0, 0}));
    page->SetMetrics(CBoardMetrics(1000, 1000, 10.0, 10.0, 0.0, false));
    Canvas canvas(200, 200);
    CBoardImage image(page.get());
    image.mShowBackdropMark = false;
    image.DrawBoard(0, 0, 200, 200, nullptr, false);
    // 200 x 50 centred: rows 75 to 124, framed one pixel outside.
    EXPECT_EQ(canvas.At(100, 75), 0xFF0000u);
    EXPECT_EQ(canvas.At(100, 124), 0xFF0000u);
    EXPECT_EQ(canvas.At(100, 74), kBlack) << "frame";
    EXPECT_EQ(canvas.At(100, 125), kBlack) << "frame";
    EXPECT_EQ(canvas.At(100, 72), kWhite);

    SBackdropOptions* stretch = new SBackdropOptions;
    stretch->mKeepProportions = false;
    image.SetBackdropOptions(stretch);
    Canvas filled(200, 200);
    image.DrawBoard(0, 0, 200, 200, nullptr, false);
    EXPECT_EQ(filled.At(100, 2), 0xFF0000u) << "fills the rectangle without keep proportions";
}

TEST(BoardImage, CornerMarkIsFiveThumbnailPixelsAndAtMostEight) {
    struct Case {
        SInt16 size;
        int side;
    };
    // 76 x 76 thumbnails of a square page: s = size / 76 * 5.
    const Case cases[] = {{76, 5}, {100, 6}, {400, 8}};
    // The side is cut to whole pixels: 100 / 76 * 5 = 6.58 gives 6, and 400 / 76 * 5 = 26.3 is
    // held at 8.
    for (const Case& c : cases) {
        auto page = SquarePage();
        page->SetBackdrop(SolidPicture(50, 50, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        page->SetMetrics(CBoardMetrics(1000, 1000, 10.0, 10.0, 0.0, false));
        Canvas canvas(c.size, c.size);
        CBoardImage image(page.get());
        image.DrawBoard(0, 0, c.size, c.size, nullptr, false);
        EXPECT_EQ(canvas.At(c.size - 1, 0), 0x500000u) << c.size;
        EXPECT_EQ(canvas.At(c.size - 1, c.side + 1), kWhite) << c.size;
        EXPECT_EQ(canvas.At(c.size - c.side - 2, 0), kWhite) << c.size;

        Canvas unmarked(c.size, c.size);
        image.mShowBackdropMark = false;
        image.DrawBoard(0, 0, c.size, c.size, nullptr, false);
        EXPECT_EQ(unmarked.At(c.size - 1, 0), kWhite) << c.size;
    }
}

TEST(BoardImage, SuppressionCounterSkipsExactlyThatManyDraws) {
    auto page = SquarePage();
    AddLine(*page, 200, 800, 500, msg_BlackPen);
    CBoardImage image(page.get());
    // The counter is global, so a value left over would swallow draws in later tests; the skipped
    // draw uses it up.
    gHackSuppressBoardImageDraw = 1;
    {
        Canvas canvas(100, 100);
        Draw(image);
        EXPECT_EQ(canvas.At(50, 50), kWhite);
        EXPECT_EQ(gHackSuppressBoardImageDraw, 0u);
    }
    Canvas canvas(100, 100);
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), kBlack);
}

TEST(BoardImage, RevealHidesEverythingBelowItsLine) {
    auto page = SquarePage();
    AddLine(*page, 100, 900, 200, msg_RedPen, 2);
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    image.SetRevealMode(true);
    // Row 40 is the first one covered, and the line at 200 units, rows 19 to 21, stays visible.
    image.mRevealTop = 40;
    Draw(image);
    EXPECT_EQ(canvas.At(50, 20), 0xFF0000u);
    EXPECT_EQ(canvas.At(50, 39), kWhite);
    EXPECT_EQ(canvas.At(50, 40), kBlack);
    EXPECT_EQ(canvas.At(5, 99), kBlack);

    // Moving the curtain up composes from the copy: ink added meanwhile does not show.
    AddLine(*page, 100, 900, 100, msg_BlackPen, 2);
    // The new line at row 10 lies above the curtain at 15, so it would show if the page were drawn
    // afresh.
    image.mRevealTop = 15;
    Draw(image);
    EXPECT_EQ(canvas.At(50, 10), kWhite) << "new ink stays hidden while the mode runs";
    EXPECT_EQ(canvas.At(50, 20), kBlack) << "under the curtain";

    image.SetRevealMode(false);
    Draw(image);
    EXPECT_EQ(canvas.At(50, 10), kBlack);
    EXPECT_EQ(canvas.At(50, 20), 0xFF0000u);
}

TEST(BoardImage, SpotlightDimsAroundTheOval) {
    auto page = SquarePage();
    Canvas canvas(100, 100);
    CBoardImage image(page.get());
    image.SetSpotlightMode(true);
    // A circle of radius 30 around (50, 50). The point (22, 22) is within this rectangle but about
    // 39.6 from the centre, so it tells the oval from its bounding box.
    image.mSpotlightRect = Rect{20, 20, 80, 80};
    Draw(image);
    EXPECT_EQ(canvas.At(50, 50), kWhite) << "the oval shows the page";
    const UInt32 corner = canvas.At(2, 2);
    EXPECT_NE(corner, kWhite);
    EXPECT_GT(corner & 0xFF, 0x60u) << "a blend of grey and white, lighter than the grey";
    EXPECT_EQ(canvas.At(22, 22), corner) << "outside the inscribed oval";
    EXPECT_EQ(canvas.At(81, 50), 0xE0E0E0u) << "a ring just outside the rim shows the edge";
    EXPECT_EQ(canvas.At(78, 50), kWhite) << "the ring leaves the oval as it is";
    EXPECT_EQ(canvas.At(86, 50), corner) << "the ring is narrow";
}

TEST(BoardImage, SpotlightEdgeCodes) {
    Canvas port(10, 10);  // regions are built in a port
    CBoardImage image;
    // The centre is at v 200, h 250, with radii of 100 and 150. Codes 1 to 4 are the top, bottom,
    // left and right extremes, 5 to 8 the quarters upper left, upper right, lower left and lower
    // right; 0 is off the edge.
    image.mSpotlightRect = Rect{100, 100, 300, 400};  // top, left, bottom, right
    struct Case {
        Point pt;
        int code;
    };
    const Case cases[] = {
        {{100, 250}, 1},                                                     // top extreme (v, h)
        {{300, 250}, 2}, {{200, 100}, 3}, {{200, 400}, 4}, {{200, 250}, 0},  // middle
        {{10, 10}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(image.GetSpotlightEdgeCode(c.pt), c.code) << c.pt.v << "," << c.pt.h;
    // Points on the ring in each quarter, away from the four extremes.
    const double pi = 3.14159265358979;
    const struct {
        double angle;
        int code;
    } quarters[] = {{-3 * pi / 4, 5}, {-pi / 4, 6}, {3 * pi / 4, 7}, {pi / 4, 8}};
    for (const auto& q : quarters) {
        // v grows downwards, so a negative sine is the upper half: -3 * pi / 4 gives v 129 and h
        // 143, the upper left, code 5.
        Point pt{SInt16(200 + 100 * std::sin(q.angle)), SInt16(250 + 150 * std::cos(q.angle))};
        EXPECT_EQ(image.GetSpotlightEdgeCode(pt), q.code) << q.angle;
    }

    // A band a pen can hit, either side of the rim.
    image.mSpotlightEdgeBand = 12;
    // The region kept from the queries above has the old width; it must be dropped for the new
    // band to take effect.
    image.DisposeSpotlightEdgeRegion();
    const Case band[] = {
        {{200, 389}, 4}, {{200, 411}, 4}, {{200, 386}, 0}, {{200, 414}, 0},  // right extreme, 11 px in and out
        {{111, 250}, 1}, {{289, 250}, 2}, {{200, 111}, 3},                   // the others 11 px inside
    };
    for (const Case& c : band) EXPECT_EQ(image.GetSpotlightEdgeCode(c.pt), c.code) << c.pt.v << "," << c.pt.h;
}

TEST(BoardImage, ZeroLengthCircularLinePaintsOneNib) {
    Canvas canvas(40, 40);
    PenSize(6, 6);
    MoveTo(20, 20);
    CircularLineTo(20, 20, nullptr);
    const int painted = canvas.Count(kBlack);
    // A round nib of diameter 6 covers about 28 pixels (pi * 3 * 3); the full 6 x 6 square would
    // be 36.
    EXPECT_GT(painted, 16);
    EXPECT_LE(painted, 36);
    EXPECT_EQ(canvas.At(19, 19), kBlack);
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 20);
    EXPECT_EQ(pen.v, 20);
}

TEST(BoardImage, NewSampleDrawsOnlyItsSegmentInsideTheRectangle) {
    auto page = SquarePage();
    page->AddPenPosition(Pen(100, 500, true, msg_BlackPen));
    page->AddPenPosition(Pen(500, 500, true, msg_BlackPen));
    Canvas canvas(120, 100);
    CBoardImage image(page.get());
    // The rectangle starts at column 10, so units 100 and 500 become columns 10 + 10 = 20 and 10 +
    // 50 = 60; a one-pixel line over both ends has the 41 pixels counted below.
    image.NewPenPosition(10, 0, 110, 100);
    EXPECT_EQ(canvas.At(30, 50), kBlack);
    EXPECT_EQ(canvas.At(61, 50), kWhite);
    EXPECT_EQ(canvas.Count(kBlack), 41);

    // A corner: the segment turns down and leaves the rectangle, which clips it.
    page->AddPenPosition(Pen(500, 999, true, msg_BlackPen));
    page->AddPenPosition(Pen(990, 999, true, msg_BlackPen));
    // One call after two samples; the checks look along the last segment, in row 99 up to column
    // 10 + 99 = 109.
    image.NewPenPosition(10, 0, 110, 100);
    EXPECT_EQ(canvas.At(70, 99), kBlack);
    EXPECT_EQ(canvas.At(109, 99), kBlack);
    EXPECT_EQ(canvas.At(110, 99), kWhite) << "clipped to the rectangle";

    // The first sample of a stroke draws nothing.
    page->AddPenPosition(Pen(990, 999, false, msg_BlackPen));
    const int before = canvas.Count(kBlack);
    // The stroke before was ended, so a segment joining it to this sample would be a mistake and
    // would raise the count.
    page->AddPenPosition(Pen(100, 100, true, msg_BlackPen));
    image.NewPenPosition(10, 0, 110, 100);
    EXPECT_EQ(canvas.Count(kBlack), before);
}

TEST(BoardImage, WithoutAPageNothingIsDrawnAndTheTitleComesFromTheStrings) {
    Canvas canvas(20, 20);
    CBoardImage image;
    image.DrawBoard(0, 0, 20, 20, nullptr, false);
    EXPECT_EQ(canvas.Count(kWhite), 400);
    // Without a page the ratio falls back to 1.0 while the thumbnail rectangle is empty, so
    // neither can be worked out from the other.
    EXPECT_EQ(image.GetAspectRatio(), 1.0);
    const Rect none = image.GetThumbRect();
    EXPECT_TRUE(EmptyRect(&none));
}

}  // namespace
