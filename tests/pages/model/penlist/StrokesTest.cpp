/*
 * Covers how a page treats its display list as strokes: finding them, adding, inserting, erasing
 * and rolling back, and finally CompressErase, which turns eraser positions into real cuts. Lists
 * are written as strings of pen states, so the expected shape can be read at a glance and
 * coordinates are checked only where a cut makes new ones. SetPens stores a list as given, without
 * the filtering that single samples get, and this lets the tests start from open ends and repeated
 * pen-ups.
 */
#include <gtest/gtest.h>

#include "CPenList.h"
#include "PageTestSupport.h"

namespace {

using PageTest::MessageRecorder;
using Pens = std::vector<CPenPosition>;

using PageTest::Sample;

// Pen states as a string: 'd' down, 'u' up; x counts up so positions differ.
Pens States(const char* states) {
    Pens pens;
    for (int i = 0; states[i] != 0; ++i) pens.push_back(Sample(i * 10, 0, states[i] == 'd'));
    return pens;
}

std::string StatesOf(const Pens& pens) {
    std::string s;
    for (const auto& p : pens) s += p.mPenDown ? 'd' : 'u';
    return s;
}

// Opens the frozen flag to the test, which needs to set it after a thumbnail is in place.
struct ThumbPage : CPenList {
    ThumbPage() : CPenList(640, 480) {}
    void Freeze() { mThumbFrozen = true; }
};

// A stroke runs from its first pen-down to the pen-up that ends it, both included. In "ddudd" the
// last two positions are never closed and do not count; in "dduudu" the spare pen-up at 3 belongs
// to no stroke, so the second one is 4 to 5.
TEST(PageStrokes, StrokesAreClosedRunsOfPenDownPositions) {
    const struct {
        const char* states;
        int count;
        std::vector<std::pair<int, int>> strokes;
    } cases[] = {
        {"ddudd", 1, {{0, 2}}}, {"udu", 1, {{1, 2}}}, {"dduudu", 2, {{0, 2}, {4, 5}}}, {"u", 0, {}}, {"", 0, {}},
    };
    for (const auto& c : cases) {
        CPenList page(640, 480);
        page.SetPens(States(c.states));
        EXPECT_EQ(page.CountStrokes(), c.count) << c.states;
        for (size_t n = 0; n < c.strokes.size(); ++n) {
            int first = -1, last = -1;
            ASSERT_TRUE(page.FindStroke(int(n), &first, &last)) << c.states << " stroke " << n;
            EXPECT_EQ(first, c.strokes[n].first) << c.states;
            EXPECT_EQ(last, c.strokes[n].second) << c.states;
        }
        // Asking for one stroke past the last must fail, and null results are accepted.
        EXPECT_FALSE(page.FindStroke(int(c.strokes.size()), nullptr, nullptr)) << c.states;
    }
}

// "dud" ends with the pen down, so a pen-up is put in first: "dudu" and then "ddu". Without it the
// open end would be joined to the new stroke by a line.
TEST(PageStrokes, AddingAStrokeClosesAnOpenOneFirst) {
    CPenList page(640, 480);
    page.SetPens(States("dud"));
    page.AddStroke(States("ddu"));
    EXPECT_EQ(StatesOf(page.GetPens()), "dududdu");
    EXPECT_EQ(page.GetPens()[3].mX, page.GetPens()[2].mX) << "the closing position copies the open end";
    EXPECT_TRUE(page.GetReplay().empty()) << "the replay list is not touched";

    // Source and target are the same list here, so growing it must not disturb what is being read.
    // The seven positions already end pen-up and simply double to fourteen.
    page.AddStroke(page);  // the page's own list
    EXPECT_EQ(StatesOf(page.GetPens()), "dududdudududdu");
}

TEST(PageStrokes, InsertingPutsTheStrokeBeforeTheIndexAndClosesTheEnd) {
    const struct {
        const char* before;
        int index;
        const char* after;
    } cases[] = {
        {"ddud", 0, "uuddudu"},  // closing pen-up at the end, stroke in front
        {"ddud", 4, "dduduuu"},  // index == count: as AddStroke
        {"ddud", -1, "dduduuu"},
        {"ddu", 1, "duudu"},
    };
    for (const auto& c : cases) {
        CPenList page(640, 480);
        page.SetPens(States(c.before));
        // Two pen-ups are used as the stroke so that its place shows in the string. The index
        // refers to the list before the closing pen-up is added: "ddud" at 4 becomes "ddudu"
        // followed by "uu", and -1 gives the same.
        page.InsertStroke(Pens{Sample(5, 5, false), Sample(6, 6, false)}, c.index);
        EXPECT_EQ(StatesOf(page.GetPens()), c.after) << c.before << " at " << c.index;
    }
    CPenList notes(640, 480);
    notes.SetPens(States("du"));
    CPenList page(640, 480);
    page.SetPens(States("ddu"));
    page.InsertStroke(notes, 0);
    EXPECT_EQ(StatesOf(page.GetPens()), "duddu");
}

TEST(PageStrokes, EraseClampsItsRangeAndIgnoresAnEmptyOne) {
    CPenList page(640, 480);
    page.SetPens(States("ddddd"));
    page.SetReplay(States("dd"));
    MessageRecorder rec(page);
    // The end is cut back to the five positions there are, leaving the first two.
    page.Erase(2, 100, false);
    EXPECT_EQ(page.GetPens().size(), 2u);
    EXPECT_EQ(rec.Numbers(), (std::vector<MessageT>{msg_PenListStrokesChanged, msg_PenListChanged}));
    rec.Clear();
    // A reversed range and one wholly below zero are both empty, so neither sends a message.
    page.Erase(3, 1, false);
    page.Erase(-5, -1, false);
    EXPECT_EQ(page.GetPens().size(), 2u);
    EXPECT_TRUE(rec.mMessages.empty());
    EXPECT_EQ(page.GetReplay().size(), 2u);
    const SInt32 count = page.GetChangeCount();
    // Erasing everything also clears the replay list, which a range leaves alone. The quiet form
    // sends nothing but still raises the count.
    page.Erase(true);
    EXPECT_TRUE(page.GetPens().empty());
    EXPECT_TRUE(page.GetReplay().empty());
    EXPECT_EQ(page.GetChangeCount(), count + 1);
    EXPECT_TRUE(rec.mMessages.empty());
}

// The argument is the number of positions to keep, not the number to remove. A count equal to the
// length changes nothing, and a negative one is ignored.
TEST(PageStrokes, RollingBackCutsToACount) {
    CPenList page(640, 480);
    page.SetPens(States("ddudd"));
    page.RollBackStroke(5);
    EXPECT_EQ(page.GetPens().size(), 5u);
    page.SetPens(States("ddudddu"));
    page.RollBackStroke(5);
    EXPECT_EQ(page.GetPens().size(), 5u);
    page.SetReplay(States("ddudddu"));
    page.RollBackReplay(2);
    EXPECT_EQ(page.GetReplay().size(), 2u);
    page.RollBackReplay(-1);
    EXPECT_EQ(page.GetReplay().size(), 2u);
}

TEST(PageStrokes, CopyListTakesContentButKeepsTitleAndStamp) {
    CPenList source(480, 640);
    source.SetPens(States("ddu"));
    source.SetReplay(States("dddu"));
    source.SetCustomPenColor({1, 2, 3});
    source.SetBackdrop(CPicRef(new CPicHandle(PageTest::MakePicture({0, 0, 640, 480}), false, false, false)));

    ThumbPage page;
    page.SetTitle(CString("mine"));
    page.SetTimeStamp(77);
    page.SetThumbnail(CPicRef(new CPicHandle(PageTest::MakePicture({0, 0, 75, 100}), false, false, false)));
    page.Freeze();
    const CPicHandle* thumb = page.GetThumbnail().GetPicHandle();
    page.CopyList(source);
    // The flag is clear after the copy, yet the thumbnail is still there, so it has to be spared
    // while the flag is still set; clearing the flag first would drop it.
    EXPECT_EQ(page.GetThumbnail().GetPicHandle(), thumb) << "a frozen thumbnail stays";
    EXPECT_FALSE(page.IsThumbFrozen());
    EXPECT_EQ(page.GetStoredTitle(), CString("mine"));
    EXPECT_EQ(page.GetTimeStamp(), 77u);
    EXPECT_EQ(page.GetPens().size(), 3u);
    EXPECT_EQ(page.GetReplay().size(), 4u);
    EXPECT_EQ(page.GetCustomPenColor(), (RGBColor{1, 2, 3}));
    EXPECT_EQ(page.GetBackdrop().GetPicHandle(), source.GetBackdrop().GetPicHandle());
    EXPECT_TRUE(page.GetMetrics() == source.GetMetrics());
}

// A horizontal stroke through the middle of a small view eraser (nib 1 inch,
// 160 units: a circle of radius 80 around (500, 100)).
TEST(PageStrokes, CompressEraseCutsTheStrokeOnTheErasersOutline) {
    CPenList page(0, 0);
    page.SetMetrics(CBoardMetrics());
    CPenPosition eraser = Sample(500, 100, true, kPenKind_SmallViewEraser);
    eraser.mPenWidth = 1.0f;
    // The points at 480 and 520 both lie inside the circle and vanish. The stroke is cut at 500 -
    // 80 = 420 and resumes at 500 + 80 = 580, and the eraser's own positions leave the list.
    page.SetPens({Sample(100, 100), Sample(480, 100), Sample(520, 100), Sample(900, 100), Sample(900, 100, false),
                  eraser, Sample(500, 100, false, kPenKind_SmallViewEraser)});
    MessageRecorder rec(page);
    const SInt32 count = page.GetChangeCount();
    EXPECT_TRUE(page.CompressErase());

    const Pens& pens = page.GetPens();
    ASSERT_EQ(StatesOf(pens), "duddu");
    EXPECT_EQ(pens[1].mX, 420) << "the stroke ends where it enters";
    EXPECT_EQ(pens[2].mX, 580) << "and starts again where it leaves";
    EXPECT_EQ(pens[1].mY, 100);
    for (const auto& p : pens) EXPECT_FALSE(IsEraserKind(p.mPenKind));
    // The whole pass counts as one change, however many positions it removes or makes.
    EXPECT_EQ(page.GetChangeCount(), count + 1);

    ASSERT_EQ(rec.Numbers(),
              (std::vector<MessageT>{msg_PenListAreaErased, msg_PenListStrokesChanged, msg_PenListChanged}));
    const SRect32 area = rec.mAreas[0];
    // The closing change message carries the same area as the first one.
    EXPECT_EQ(rec.mAreas[2], area);
    // The area may be larger than the circle but has to cover it: 420 to 580 across and 20 to 180
    // down.
    EXPECT_LE(area.left, 420);
    EXPECT_GE(area.right, 580);
    EXPECT_LE(area.top, 20);
    EXPECT_GE(area.bottom, 180);
}

TEST(PageStrokes, CompressEraseHandlesRunsAtStrokeEndsAndEllipses) {
    // Used below without a pen-up after it; a single eraser position is enough to cut.
    CPenPosition viewEraser = Sample(500, 100, true, kPenKind_SmallViewEraser);
    viewEraser.mPenWidth = 1.0f;  // radius 80 on the default board
    const struct {
        const char* why;
        CBoardMetrics metrics;
        Pens pens;
        const char* states;
        // In the first row the two points inside are gone and a new start appears at 580. The
        // ellipse reaches 40 units up and down from 500, which puts the cuts of the vertical
        // stroke at 460 and 540.
        std::vector<SInt32> coordinates;  // x, or y for the vertical stroke
        bool vertical;
    } cases[] = {
        {"stroke starting inside",
         CBoardMetrics(),
         {Sample(500, 100), Sample(520, 100), Sample(700, 100), Sample(700, 100, false), viewEraser},
         "ddu",
         {580, 700, 700},
         false},
        {"lone dot inside", CBoardMetrics(), {Sample(500, 100), Sample(500, 100, false), viewEraser}, "", {}, false},
        // 100 units per inch across, 200 down: the small board eraser is an ellipse of 20 by 40.
        {"vertical stroke through an ellipse",
         CBoardMetrics(1000, 2000, 10.0, 10.0, 0.16, false),
         {Sample(500, 400), Sample(500, 490), Sample(500, 510), Sample(500, 600), Sample(500, 600, false),
          Sample(500, 500, true, msg_SmallEraser)},
         "duddu",
         {400, 460, 540, 600, 600},
         true},
    };
    for (const auto& c : cases) {
        CPenList page(0, 0);
        page.SetMetrics(c.metrics);
        page.SetPens(c.pens);
        EXPECT_TRUE(page.CompressErase()) << c.why;
        EXPECT_EQ(StatesOf(page.GetPens()), c.states) << c.why;
        std::vector<SInt32> coordinates;
        for (const auto& p : page.GetPens()) coordinates.push_back(c.vertical ? p.mY : p.mX);
        EXPECT_EQ(coordinates, c.coordinates) << c.why;
    }
}

TEST(PageStrokes, CompressEraseOverABackdropReportsTheErasersBoxEvenWithoutInk) {
    CPenList page(CPicRef(new CPicHandle(PageTest::MakePicture({0, 0, 480, 640}), false, false, false)));
    // Replaces the size taken from the picture with the default board of 160 units to the inch, on
    // which the box below depends.
    page.SetMetrics(CBoardMetrics());
    page.SetPens({Sample(100, 100), Sample(200, 100, false), Sample(4000, 4000, true, msg_SmallEraser)});
    MessageRecorder rec(page);
    // False means that no stroke was altered, not that nothing was sent: the eraser is far from
    // the ink, but the area of the backdrop it covers still has to be redrawn.
    EXPECT_FALSE(page.CompressErase());
    EXPECT_EQ(StatesOf(page.GetPens()), "du");
    ASSERT_EQ(rec.Numbers(), (std::vector<MessageT>{msg_PenListAreaErased, msg_PenListChanged}));
    // The small eraser reaches 0.2 inch from its centre, as in the ellipse case above; at 160
    // units to the inch that is 32 on each side of 4000.
    EXPECT_EQ(rec.mAreas[0], (SRect32{3968, 3968, 4032, 4032}));
}

TEST(PageStrokes, CompressEraseTidiesPenUpRunsAndAnOpenEnd) {
    CPenList page(640, 480);
    page.SetPens(States("uudduuudd"));
    // True without any eraser in the list, because tidying alone changes the strokes: the leading
    // pen-ups go, three in a row become one, and the open end is closed.
    EXPECT_TRUE(page.CompressErase());
    EXPECT_EQ(StatesOf(page.GetPens()),
              "ddudd"
              "u");

    CPenList clean(640, 480);
    clean.SetPens(States("ddu"));
    MessageRecorder rec(clean);
    // A list that is already tidy must come through silently, with neither a result nor a message.
    EXPECT_FALSE(clean.CompressErase());
    EXPECT_TRUE(rec.mMessages.empty());
}

}  // namespace
