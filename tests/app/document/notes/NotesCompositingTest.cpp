/*
 * Checks how NotesCompositing merges the board's notes into a page, given the four corners of the
 * projected screen in board units. AddNotes is tried with an upright screen and AddNotesDistort
 * with a keystoned one; both change the page in place and return false for a screen that cannot be
 * mapped. The helpers build a page with a four-coloured backdrop and a board with one stroke. The
 * tests then compare pen coordinates and metrics, and draw the resulting backdrop to sample
 * colours near its edges, where a wrong offset, scale or flip would show.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "CBoardMetrics.h"
#include "CPenList.h"
#include "CPicRef.h"
#include "LGWorld.h"
#include "NotesCompositing.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "QuickDraw.h"

namespace {

const RGBColor kRed{0xFFFF, 0, 0};
const RGBColor kGreen{0, 0xFFFF, 0};
const RGBColor kBlue{0, 0, 0xFFFF};
const RGBColor kYellow{0xFFFF, 0xFFFF, 0};

// A 200 x 100 picture in four coloured quarters: red top-left, green top-right, blue bottom-left,
// yellow bottom-right.
CPicRef QuarteredPicture() {
    // Rect takes top, left, bottom, right, so this is 100 high and 200 wide; the quarters below
    // use the same order.
    const Rect frame{0, 0, 100, 200};
    LGWorld world(frame, 32);
    StGrafPortSaver saver(world.GetMacGWorld());
    PicHandle picture = OpenPicture(&frame);
    const struct {
        Rect r;
        RGBColor c;
    } quarters[] = {{{0, 0, 50, 100}, kRed},
                    {{0, 100, 50, 200}, kGreen},
                    {{50, 0, 100, 100}, kBlue},
                    {{50, 100, 100, 200}, kYellow}};
    for (const auto& q : quarters) {
        RGBForeColor(&q.c);
        // Painting while the picture is open records the rectangle in it, together with the colour
        // set just before.
        PaintRect(&q.r);
    }
    ClosePicture();
    return CPicRef(new CPicHandle(picture, false, false, false));
}

// The page's backdrop drawn into a white image of that size.
QImage Rendered(const CPenList& page, int width, int height) {
    const Rect r{0, 0, SInt16(height), SInt16(width)};
    LGWorld world(r, 32);
    {
        StGrafPortSaver saver(world.GetMacGWorld());
        // DrawPicture scales the picture's frame to r, so tests can choose a handy image size
        // whatever the frame measures.
        page.GetBackdrop()->DrawPicture(r);
    }
    // copy() gives the image pixels of its own; the world that holds the drawn ones is destroyed
    // on return.
    return PixMapImage(world.GetPixMap())->copy();
}

// White must be tested before yellow and yellow before red, as each also passes the later tests. A
// blend such as (128, 128, 0) gives '?', so samples are taken a few pixels away from any edge.
char ColourAt(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    const bool r = c.red() > 200, g = c.green() > 200, b = c.blue() > 200;
    if (r && g && b) return 'w';
    if (r && g) return 'y';
    if (r) return 'r';
    if (g) return 'g';
    if (b) return 'b';
    return '?';
}

CPenPosition At(SInt32 x, SInt32 y, bool down) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    p.mPenKind = 2002;
    return p;
}

// A 4000 x 2000 unit page (100 units an inch) showing the quartered picture, with one position at its
// top-left corner and one at its centre.
std::unique_ptr<CPenList> ScreenPage() {
    auto page = std::make_unique<CPenList>(4000, 2000);
    page->SetMetrics(CBoardMetrics(4000, 2000, 40.0, 20.0, 0.16, false));
    page->SetBackdrop(QuarteredPicture());
    // The pen-up position ends the stroke; both positions count in GetPens(), so this page starts
    // with two.
    page->AddStroke(CPenList::PenVector{At(0, 0, true), At(2000, 1000, false)});
    return page;
}

// The board's notes: 8000 x 6000 units, one stroke.
std::unique_ptr<CPenList> Notes() {
    auto notes = std::make_unique<CPenList>(8000, 6000);
    // 8000 units over 80 inches is 100 units an inch, the same as ScreenPage, so differences in
    // scale come from the screen's corners alone.
    notes->SetMetrics(CBoardMetrics(8000, 6000, 80.0, 60.0, 0.16, false));
    notes->AddStroke(CPenList::PenVector{At(4000, 2000, true), At(4100, 2100, false)});
    return notes;
}

}  // namespace

TEST(NotesCompositing, NotesGoIntoThePageWhichGrowsToTheBoardAroundItsOldBackdrop) {
    auto page = ScreenPage();
    auto notes = Notes();
    // The screen lies upright at (2000, 1000) on the board, at the page's own size.
    const SScreenQuad screen = {SPoint32{2000, 1000}, SPoint32{2000, 3000}, SPoint32{6000, 1000}, SPoint32{6000, 3000}};
    ASSERT_TRUE(NotesCompositing::AddNotes(*page, *notes, screen));

    // The screen is 4000 x 2000 on the board, just as the page is, so the scale is 1 and the page
    // only grows to the board's size.
    EXPECT_EQ(page->GetMetrics().mWidth, 8000);
    EXPECT_EQ(page->GetMetrics().mHeight, 6000);
    // 8000 units at the page's 100 units an inch make 80 inches.
    EXPECT_DOUBLE_EQ(page->GetMetrics().mPhysicalWidth, 80.0) << "the page keeps its resolution";
    const auto& pens = page->GetPens();
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_EQ(std::pair(pens[0].mX, pens[0].mY), std::pair(4000, 2000)) << "the notes come first, in place";
    // The page's corner (0, 0) moves by the screen's offset of (2000, 1000). It has index 2
    // because the two note positions were put in front.
    EXPECT_EQ(std::pair(pens[2].mX, pens[2].mY), std::pair(2000, 1000)) << "the old strokes move with the page";
    EXPECT_EQ(notes->GetPens().size(), 2u) << "the notes themselves stay";

    const Rect frame = page->GetBackdrop()->GetPicFrame();
    // The longer side of the frame is 10000 and the other follows the board's proportions: 10000 *
    // 6000 / 8000 = 7500.
    EXPECT_EQ(frame.right - frame.left, 10000);
    EXPECT_EQ(frame.bottom - frame.top, 7500);
    // At 400 x 300 the old backdrop fills (100, 50) to (300, 150).
    const QImage image = Rendered(*page, 400, 300);
    EXPECT_EQ(ColourAt(image, 104, 54), 'r');
    EXPECT_EQ(ColourAt(image, 295, 54), 'g');
    EXPECT_EQ(ColourAt(image, 104, 145), 'b');
    EXPECT_EQ(ColourAt(image, 295, 145), 'y');
    EXPECT_EQ(ColourAt(image, 96, 46), 'w');
    EXPECT_EQ(ColourAt(image, 304, 154), 'w');
}

TEST(NotesCompositing, APageWithoutBackdropGetsAnEmptyPictureOfTheGrownFrame) {
    auto page = std::make_unique<CPenList>(4000, 4000);
    page->SetMetrics(CBoardMetrics(4000, 4000, 40.0, 40.0, 0.16, false));
    auto notes = Notes();
    const SScreenQuad screen = {SPoint32{0, 0}, SPoint32{0, 4000}, SPoint32{4000, 0}, SPoint32{4000, 4000}};
    ASSERT_TRUE(NotesCompositing::AddNotes(*page, *notes, screen));
    const Rect frame = page->GetBackdrop()->GetPicFrame();
    EXPECT_EQ(frame.right, 10000) << "8000 x 6000: the width is the longer side";
    EXPECT_EQ(frame.bottom, 7500);
}

TEST(NotesCompositing, DistortedThePageGoesOntoTheScreenQuadrilateralWithItsBackdropWarped) {
    auto page = ScreenPage();
    auto notes = Notes();
    // A keystoned projection: wider at the bottom.
    const SScreenQuad screen = {SPoint32{2000, 1000}, SPoint32{1000, 5000}, SPoint32{6000, 1000}, SPoint32{7000, 5000}};
    ASSERT_TRUE(NotesCompositing::AddNotesDistort(*page, *notes, notes->GetMetrics(), screen));

    EXPECT_TRUE(page->GetMetrics() == notes->GetMetrics()) << "the page is in board coordinates";
    const auto& pens = page->GetPens();
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_EQ(std::pair(pens[0].mX, pens[0].mY), std::pair(4000, 2000)) << "the notes as they are, in front";
    // The page's (0, 0) lands on the first corner of the quadrilateral.
    EXPECT_EQ(std::pair(pens[2].mX, pens[2].mY), std::pair(2000, 1000)) << "the page's corner on the screen's";

    // The frame covers the board at the source's resolution: 200 x 150, the screen's corners at
    // (50, 25), (25, 125), (150, 25) and (175, 125).
    const Rect frame = page->GetBackdrop()->GetPicFrame();
    ASSERT_EQ(frame.right - frame.left, 200);
    ASSERT_EQ(frame.bottom - frame.top, 150);
    const QImage image = Rendered(*page, 200, 150);
    // The slanted sides set the margins: at y = 28 the left edge is at 50 - 25 * 3 / 100 = 49.25,
    // and at y = 122 it is at 25.75, so x = 53 and x = 30 are both about four pixels inside.
    EXPECT_EQ(ColourAt(image, 53, 28), 'r');
    EXPECT_EQ(ColourAt(image, 147, 28), 'g');
    EXPECT_EQ(ColourAt(image, 30, 122), 'b');
    EXPECT_EQ(ColourAt(image, 170, 122), 'y');
    // At y = 30 the left edge is at 48.75, so x = 40 is outside, though it lies to the right of
    // the bottom-left corner at 25. An upright bounding box would fail here.
    EXPECT_EQ(ColourAt(image, 40, 30), 'w') << "left of the slanted edge";
    EXPECT_EQ(ColourAt(image, 100, 140), 'w') << "below the screen";
}

TEST(NotesCompositing, DistortedAPageWithoutBackdropKeepsNone) {
    auto page = std::make_unique<CPenList>(4000, 2000);
    page->SetMetrics(CBoardMetrics(4000, 2000, 40.0, 20.0, 0.16, false));
    auto notes = Notes();
    const SScreenQuad screen = {SPoint32{0, 0}, SPoint32{0, 6000}, SPoint32{8000, 0}, SPoint32{8000, 6000}};
    ASSERT_TRUE(NotesCompositing::AddNotesDistort(*page, *notes, notes->GetMetrics(), screen));
    // Unlike AddNotes, which gives such a page an empty picture, the distorting way leaves it
    // without one.
    EXPECT_FALSE(page->GetBackdrop()->HoldsPicture());
    // The page had no strokes, so only the two note positions are there.
    EXPECT_EQ(page->GetPens().size(), 2u);
}

TEST(NotesCompositing, AScreenWithoutWidthOrHeightIsRefusedAndThePageStaysAsItWas) {
    const SScreenQuad degenerate[] = {
        {SPoint32{3000, 1000}, SPoint32{3000, 5000}, SPoint32{3000, 1000}, SPoint32{3000, 5000}},  // no width
        {SPoint32{1000, 2000}, SPoint32{1000, 2000}, SPoint32{7000, 2000}, SPoint32{7000, 2000}},  // no height
    };
    for (const SScreenQuad& screen : degenerate) {
        // Each screen gets a new page, and both functions run on it in turn, so the checks below
        // cover what either might have changed.
        auto page = ScreenPage();
        auto notes = Notes();
        // The handle's address is kept, so the backdrop must be the very same object afterwards
        // and not an equal picture made anew.
        const CPicHandle* backdrop = page->GetBackdrop().GetPicHandle();
        const CPenList::PenVector before = page->GetPens();
        EXPECT_FALSE(NotesCompositing::AddNotesDistort(*page, *notes, notes->GetMetrics(), screen));
        EXPECT_FALSE(NotesCompositing::AddNotes(*page, *notes, screen)) << "no mapping either way";
        EXPECT_EQ(page->GetPens().size(), before.size());
        // Notes put in front would make the first x 4000 in place of 0.
        EXPECT_EQ(page->GetPens()[0].mX, before[0].mX);
        EXPECT_EQ(page->GetMetrics().mWidth, 4000);
        EXPECT_EQ(page->GetBackdrop().GetPicHandle(), backdrop);
    }
}
