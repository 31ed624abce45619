/*
 * Exercises a page of pen positions as a whole: its size, which samples it takes or merges, and
 * what each change does to the change count, the thumbnail and the listeners. A page keeps a
 * display list, where samples may merge, beside a replay list that gets each sample taken. Tests
 * build a page, attach a recorder once the setup is done, act, and compare. The later tests cover
 * copying, equality, time stamps and the release of shared pictures, where it matters whether two
 * pages hold the same picture handle or only equal pictures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CPenList.h"
#include "LException.h"
#include "PageTestSupport.h"
#include "Ticks.h"

namespace {

using PageTest::MessageRecorder;

using PageTest::Sample;

// The frame is given as top, left, bottom, right, so the default is 640 wide and 480 high. Each
// call makes a new handle, which means two calls never yield the same backdrop even though the
// pictures look alike.
CPicRef Picture(Rect frame = {0, 0, 480, 640}) {
    return CPicRef(new CPicHandle(PageTest::MakePicture(frame), false, false, false));
}

// Eight positions, with strokes at 0 to 2, 3 to 5 and 6 to 7. Any three in a row mix pen-down and
// pen-up, so none merge when they are added one by one and the page ends up with all eight.
std::vector<CPenPosition> ThreeStrokes() {
    return {Sample(0, 0),     Sample(100, 50),         Sample(100, 50, false), Sample(300, 300),
            Sample(350, 300), Sample(350, 300, false), Sample(10, 900),        Sample(20, 900, false)};
}

// The longer side is scaled to about 10000 units and the other follows the aspect: 640 by 480
// gives 480 * 10000 / 640 = 7500. Fractions are cut, so 1 by 3 comes out as 3333 by 9999. Inches
// count 72 pixels each. A zero on either side makes the whole page zero, as 640 by 0 shows.
TEST(PenList, PagesMadeForPicturesAreSizedByTheirAspect) {
    const struct {
        int w, h;
        SInt32 unitsW, unitsH;
        double inchesW, inchesH;
    } cases[] = {
        {640, 480, 10000, 7500, 640 / 72.0, 480 / 72.0},
        {480, 640, 7500, 10000, 480 / 72.0, 640 / 72.0},
        {100, 100, 10000, 10000, 100 / 72.0, 100 / 72.0},
        {1, 3, 3333, 9999, 1 / 72.0, 3 / 72.0},
        {0, 0, 0, 0, 0.0, 0.0},
        {640, 0, 0, 0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        CPenList page(c.w, c.h);
        const CBoardMetrics& m = page.GetMetrics();
        EXPECT_EQ(m.mWidth, c.unitsW) << c.w << "x" << c.h;
        EXPECT_EQ(m.mHeight, c.unitsH) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.mPhysicalWidth, c.inchesW);
        EXPECT_DOUBLE_EQ(m.mPhysicalHeight, c.inchesH);
        EXPECT_EQ(m.mPenSize, 0.0);
        EXPECT_EQ(m.mPenUnitsH, 0);
    }
}

TEST(PenList, ZeroSizedPageTakesTheFirstRealMetrics) {
    CPenList live(0, 0);
    MessageRecorder rec(live);
    // A page of no size differs from any real board, so these metrics are taken whole, pen size
    // included; compare the test further down where only the pen size and laser flag differ.
    live.SetMetrics(CBoardMetrics());
    EXPECT_EQ(rec.Numbers(), std::vector<MessageT>{msg_PenListMetricsChanged});
    EXPECT_EQ(live.GetMetrics().mPenSize, 0.16);
}

TEST(PenList, CustomColourComesFromThePenSettingsWhenThereAreAny) {
    EXPECT_EQ(CPenList(0, 0).GetCustomPenColor(), (RGBColor{0xFFFF, 0, 0xFFFF}));
    // Takes effect merely by existing, so the check of the built-in colour has to come before it.
    // The page reads the colour when it is constructed.
    PageTest::FakePenSettings settings;
    settings.mSettings.mCustomPenColor = {1, 2, 3};
    EXPECT_EQ(CPenList(0, 0).GetCustomPenColor(), (RGBColor{1, 2, 3}));
}

TEST(PenList, PageMadeFromAPictureSharesItAsBackdrop) {
    CPicRef picture = Picture({0, 0, 480, 640});
    CPenList page(picture);
    EXPECT_EQ(page.GetBackdrop().GetPicHandle(), picture.GetPicHandle());
    // One reference is held here and one by the page; a copied picture would leave the count at 1.
    EXPECT_EQ(picture->GetRefCount(), 2);
    EXPECT_EQ(page.GetMetrics().mWidth, 10000);
    EXPECT_EQ(page.GetMetrics().mHeight, 7500);
}

// A merge overwrites the last display position instead of appending, so the change count follows
// the length of the display list here, while the replay list and the position notices follow the
// number of samples taken. In the first row (20,0) replaces (10,0): three taken, two displayed,
// count two.
TEST(PenList, SamplesMergeOnlyAlongShortStraightRunsOfOneKindAndLevel) {
    const struct {
        std::vector<CPenPosition> samples;
        // The expected result of AddPenPosition for each sample, in order.
        std::vector<bool> taken;
        size_t displayCount;
        SInt32 changeCount;
        const char* why;
    } cases[] = {
        {{Sample(0, 0), Sample(10, 0), Sample(20, 0)}, {true, true, true}, 2, 2, "straight: the middle goes"},
        {{Sample(0, 0), Sample(10, 0), Sample(20, 5)}, {true, true, true}, 3, 3, "turns 27 degrees"},
        {{Sample(0, 0), Sample(600, 0), Sample(1200, 0)}, {true, true, true}, 3, 3, "too long to merge"},
        {{Sample(0, 0, false)}, {false}, 0, 0, "leading pen-up"},
        {{Sample(0, 0), Sample(0, 0, false), Sample(5, 5, false)}, {true, true, false}, 2, 2, "repeated pen-up"},
        {{Sample(0, 0), Sample(0, 0)}, {true, false}, 1, 1, "identical second sample"},
        {{Sample(0, 0), Sample(10, 0), Sample(10, 0, true, msg_BlackPen, 99)},
         {true, true, true},
         2,
         2,
         "same point overwrites"},
        {{Sample(0, 0), Sample(10, 0), Sample(20, 0, true, msg_RedPen)}, {true, true, true}, 3, 3, "other kind"},
        {{Sample(0, 0, true, msg_LargeEraser)}, {false}, 0, 0, "eraser on a blank page"},
    };
    for (const auto& c : cases) {
        CPenList page(0, 0);
        MessageRecorder rec(page);
        size_t taken = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const bool result = page.AddPenPosition(c.samples[i]);
            // Keeps a row with a shorter list of results from reading past its end.
            if (i < c.taken.size()) {
                EXPECT_EQ(result, c.taken[i]) << c.why << " sample " << i;
            }
            taken += result ? 1 : 0;
        }
        EXPECT_EQ(page.GetPens().size(), c.displayCount) << c.why;
        EXPECT_EQ(page.GetReplay().size(), taken) << c.why;
        EXPECT_EQ(page.GetChangeCount(), c.changeCount) << c.why;
        EXPECT_EQ(rec.mPositionsAdded, int(taken)) << c.why;
        // Added positions are counted apart in mPositionsAdded and do not show up among the
        // recorded messages.
        EXPECT_TRUE(rec.mMessages.empty()) << c.why;
    }
}

// The slot that held (10,0) takes over the time, colour and width of the new sample along with its
// place. Keeping any old field would leave a position that no sample ever had.
TEST(PenList, MergedPositionTakesTheWholeNewSample) {
    CPenList page(0, 0);
    page.AddPenPosition(Sample(0, 0));
    page.AddPenPosition(Sample(10, 0));
    CPenPosition last = Sample(20, 0, true, msg_BlackPen, 77);
    last.mColor = {5, 6, 7};
    last.mPenWidth = 0.5f;
    page.AddPenPosition(last);
    ASSERT_EQ(page.GetPens().size(), 2u);
    EXPECT_EQ(page.GetPens()[1].mTicks, 77u);
    EXPECT_EQ(page.GetPens()[1].mColor, (RGBColor{5, 6, 7}));
    EXPECT_EQ(page.GetPens()[1].mPenWidth, 0.5f);
    EXPECT_EQ(page.GetReplay()[1].mX, 10) << "the replay list keeps every sample";
}

// Counterpart of the row "eraser on a blank page": the same kind of first sample is refused there
// and taken here, the backdrop being the difference.
TEST(PenList, EraserIsTakenOnABlankPageWithABackdrop) {
    CPenList page(Picture());
    EXPECT_TRUE(page.AddPenPosition(Sample(5, 5, true, msg_LargeEraser)));
}

// Each operation of the page and what it does to the change count, the
// thumbnail and the listeners.
TEST(PenList, OperationsChangeCountThumbnailAndMessagesAsTabled) {
    using Op = std::function<void(CPenList&)>;
    // Messages are compared as a list, so their order counts: metrics before strokes, and the
    // general change last.
    const MessageT kChanged = msg_PenListChanged, kStrokes = msg_PenListStrokesChanged,
                   kMetrics = msg_PenListMetricsChanged;
    const std::vector<CPenPosition> stroke{Sample(1, 1), Sample(2, 9), Sample(2, 9, false)};
    const struct {
        const char* name;
        // Runs before the thumbnail, the count and the recorder are in place, so its own effects
        // are not measured. Left empty where the three strokes are enough.
        Op setup;
        Op op;
        // At most one for each operation, however many messages it sends; Resize sends three and
        // still counts once.
        SInt32 countDelta;
        // Not tied to the count: a merged sample or another backdrop drops the thumbnail while the
        // count stays.
        bool thumbDropped;
        std::vector<MessageT> messages;
        int positionsAdded = 0;
    } rows[] = {
        {"AddPenPosition appended", {}, [](CPenList& p) { p.AddPenPosition(Sample(900, 900)); }, 1, true, {}, 1},
        {"AddPenPosition merged",
         [](CPenList& p) {
             // Leaves (0,0) and (10,0) as the only display positions, so that adding (20,0)
             // extends a straight run and replaces (10,0).
             p.Erase(true);
             p.AddPenPosition(Sample(0, 0));
             p.AddPenPosition(Sample(10, 0));
         },
         [](CPenList& p) { p.AddPenPosition(Sample(20, 0)); },
         0,
         true,
         {},
         1},
        {"AddPenPosition refused", {}, [](CPenList& p) { p.AddPenPosition(Sample(20, 900, false)); }, 0, false, {}},
        {"SetMetrics differing",
         {},
         [](CPenList& p) { p.SetMetrics(CBoardMetrics(100, 100, 1, 1, 0, false)); },
         0,
         false,
         {kMetrics}},
        {"SetMetrics equal", {}, [](CPenList& p) { p.SetMetrics(CPenList(640, 480).GetMetrics()); }, 0, false, {}},
        {"SetBackdrop other picture", {}, [](CPenList& p) { p.SetBackdrop(Picture()); }, 0, true, {kChanged}},
        {"SetBackdrop same picture", {}, [](CPenList& p) { p.SetBackdrop(p.GetBackdrop()); }, 0, false, {}},
        {"SetPenSize", {}, [](CPenList& p) { p.SetPenSize(0.3); }, 1, true, {kChanged}},
        {"SetCustomPenColor",
         {},
         [](CPenList& p) {
             p.SetCustomPenColor({1, 1, 1});
         },
         1,
         true,
         {kChanged}},
        {"Resize", {}, [](CPenList& p) { p.Resize(0, 0, 500, 400); }, 1, true, {kMetrics, kStrokes, kChanged}},
        {"SetTitle", {}, [](CPenList& p) { p.SetTitle(CString("Monday")); }, 0, false, {msg_PenListTitleChanged}},
        {"SetTimeStamp", {}, [](CPenList& p) { p.SetTimeStamp(5); }, 0, false, {}},
        {"SetReplay", {}, [&](CPenList& p) { p.SetReplay(stroke); }, 0, false, {}},
        {"RollBackReplay", {}, [](CPenList& p) { p.RollBackReplay(1); }, 0, false, {}},
        {"Erase range", {}, [](CPenList& p) { p.Erase(1, 2, false); }, 1, true, {kStrokes, kChanged}},
        {"Erase range quietly", {}, [](CPenList& p) { p.Erase(1, 2, true); }, 1, true, {}},
        {"Erase all", {}, [](CPenList& p) { p.Erase(false); }, 1, true, {kStrokes, kChanged}},
        {"Erase all of nothing", [](CPenList& p) { p.Erase(true); }, [](CPenList& p) { p.Erase(false); }, 0, false, {}},
        {"RollBackStroke", {}, [](CPenList& p) { p.RollBackStroke(3); }, 1, true, {kStrokes, kChanged}},
        {"RollBackStroke beyond", {}, [](CPenList& p) { p.RollBackStroke(8); }, 0, false, {}},
        {"SetPens", {}, [&](CPenList& p) { p.SetPens(stroke); }, 1, true, {kStrokes, kChanged}},
        {"CopyPens", {}, [](CPenList& p) { p.CopyPens(CPenList(0, 0)); }, 1, true, {kStrokes, kChanged}},
        {"CopyList", {}, [](CPenList& p) { p.CopyList(CPenList(0, 0)); }, 1, true, {kStrokes, kChanged}},
        {"AddStroke", {}, [&](CPenList& p) { p.AddStroke(stroke); }, 1, true, {kStrokes, kChanged}},
        {"AddStroke empty", {}, [](CPenList& p) { p.AddStroke(std::vector<CPenPosition>{}); }, 0, false, {}},
        {"InsertStroke", {}, [&](CPenList& p) { p.InsertStroke(stroke, 2); }, 1, true, {kStrokes, kChanged}},
        {"SynchronizeSelf", {}, [](CPenList& p) { p.Synchronize(); }, 0, false, {kChanged}},
        {"PrefsChanged with backdrop",
         [](CPenList& p) { p.SetBackdrop(Picture()); },
         [](CPenList& p) { p.ListenToMessage(msg_PrefsChanged, nullptr); },
         0,
         true,
         {kChanged}},
        {"PrefsChanged without backdrop",
         {},
         [](CPenList& p) { p.ListenToMessage(msg_PrefsChanged, nullptr); },
         0,
         false,
         {}},
    };
    for (const auto& row : rows) {
        CPenList page(640, 480);
        // The page now ends pen-up at (20,900), which is why the refused row repeats that very
        // position, and it holds eight positions, which is why rolling back to 8 changes nothing.
        for (const CPenPosition& p : ThreeStrokes()) page.AddPenPosition(p);
        if (row.setup) row.setup(page);
        // Has to follow the setup, since adding, erasing or changing the backdrop would drop the
        // thumbnail before the operation is measured.
        page.SetThumbnail(Picture({0, 0, 76, 100}));
        // Kept only to compare addresses afterwards; it holds no reference and must not be
        // followed once the operation has run.
        const CPicHandle* thumb = page.GetThumbnail().GetPicHandle();
        const SInt32 count = page.GetChangeCount();
        MessageRecorder rec(page);
        row.op(page);
        EXPECT_EQ(page.GetChangeCount() - count, row.countDelta) << row.name;
        EXPECT_EQ(page.GetThumbnail().GetPicHandle() != thumb, row.thumbDropped) << row.name;
        EXPECT_EQ(rec.Numbers(), row.messages) << row.name;
        EXPECT_EQ(rec.mPositionsAdded, row.positionsAdded) << row.name;
        for (auto& [message, param] : rec.mMessages) {
            // Only the title message carries the page itself; the others recorded here carry null.
            void* expected = message == msg_PenListTitleChanged ? static_cast<void*>(&page) : nullptr;
            EXPECT_EQ(param, expected) << row.name;
        }
    }
}

TEST(PenList, FrozenThumbnailSurvivesChanges) {
    // Derives from the page to reach the flag, which has no public setter in use here. Both
    // changes made below drop an unfrozen thumbnail in the table above.
    struct FrozenPage : CPenList {
        FrozenPage() : CPenList(640, 480) { mThumbFrozen = true; }
    } page;
    page.SetThumbnail(Picture({0, 0, 76, 100}));
    const CPicHandle* thumb = page.GetThumbnail().GetPicHandle();
    page.AddPenPosition(Sample(1, 1));
    page.SetPenSize(0.5);
    EXPECT_EQ(page.GetThumbnail().GetPicHandle(), thumb);
}

// Only the size in units and in inches decides whether metrics are the same. Here the laser flag
// differs as well as the pen size, and the call is ignored as a whole: no message, and the old
// 0.16 stays.
TEST(PenList, SetMetricsDifferingOnlyInPenSizeChangesNothing) {
    CPenList page(0, 0);
    page.SetMetrics(CBoardMetrics(8000, 6000, 40, 30, 0.16, false));
    MessageRecorder rec(page);
    page.SetMetrics(CBoardMetrics(8000, 6000, 40, 30, 0.5, true));
    EXPECT_TRUE(rec.mMessages.empty());
    EXPECT_EQ(page.GetMetrics().mPenSize, 0.16);
    EXPECT_TRUE(page.SameMetrics(CBoardMetrics(8000, 6000, 40, 30, 0.9, false)));
}

// The board has 8000 / 40 = 200 units to the inch. The new edges run from 100 to 4100 and from 100
// to 2100, giving 4000 by 2000 units and so 20 by 10 inches.
TEST(PenList, ResizeKeepsTheScaleAndClearsTheLaserFlag) {
    CPenList page(0, 0);
    page.SetMetrics(CBoardMetrics(8000, 6000, 40, 30, 0.16, true));
    page.Resize(100, 100, 4100, 2100);
    const CBoardMetrics& m = page.GetMetrics();
    EXPECT_EQ(m.mWidth, 4000);
    EXPECT_EQ(m.mHeight, 2000);
    EXPECT_DOUBLE_EQ(m.mPhysicalWidth, 20.0);
    EXPECT_DOUBLE_EQ(m.mPhysicalHeight, 10.0);
    EXPECT_FALSE(m.mLaserBoard);
    EXPECT_EQ(m.mPenSize, 0.16);
}

TEST(PenList, CopiesStartFreshAndShareTheBackdrop) {
    CPenList source(640, 480);
    source.SetTitle(CString("Source"));
    source.SetTimeStamp(1234);
    source.SetCustomPenColor({9, 8, 7});
    source.SetBackdrop(Picture());
    const std::vector<CPenPosition> pens{Sample(0, 0), Sample(50, 50), Sample(50, 50, false), Sample(70, 0)};
    source.SetPens(pens);
    source.SetReplay(ThreeStrokes());
    // Set after the strokes, because SetPens drops the thumbnail.
    source.SetThumbnail(Picture({0, 0, 75, 100}));
    // Modified flag, change count and listener are all given to the source first, so that the copy
    // lacking them shows they are not carried over.
    source.SetModified(true);
    MessageRecorder rec(source);

    CPenList full(source);
    EXPECT_EQ(full.GetChangeCount(), 0);
    EXPECT_EQ(full.GetPens().size(), 4u);
    EXPECT_EQ(full.GetReplay().size(), ThreeStrokes().size());
    EXPECT_EQ(full.GetStoredTitle(), CString("Source"));
    EXPECT_EQ(full.GetTimeStamp(), 1234u);
    EXPECT_EQ(full.GetCustomPenColor(), (RGBColor{9, 8, 7}));
    EXPECT_TRUE(full.GetMetrics() == source.GetMetrics());
    EXPECT_FALSE(full.IsModified());
    EXPECT_EQ(full.CountListeners(), 0);
    EXPECT_EQ(full.GetBackdrop().GetPicHandle(), source.GetBackdrop().GetPicHandle());
    // The backdrop is shared by handle, but the thumbnail is a second handle with the same bytes,
    // so dropping or replacing one page's thumbnail cannot reach the other.
    EXPECT_NE(full.GetThumbnail().GetPicHandle(), source.GetThumbnail().GetPicHandle());
    // Stops the test here, as the next check reads the bytes of the picture in memory.
    ASSERT_TRUE(full.GetThumbnail()->IsInMemory());
    EXPECT_EQ(PageTest::BytesOf(full.GetThumbnail()->GetPicture()),
              PageTest::BytesOf(source.GetThumbnail()->GetPicture()));
    EXPECT_TRUE(full.IsEqual(source));

    // The list has four positions. A range ending at 5 gives an empty copy and is not cut back to
    // the end.
    CPenList beyond(source, 2, 5);
    EXPECT_TRUE(beyond.GetPens().empty());
    // The end is exclusive: positions 2 and 3 are taken, the pen-up at (50,50) and the one at x
    // 70. A partial copy leaves the replay list behind.
    CPenList part(&source, 2, 4);
    ASSERT_EQ(part.GetPens().size(), 2u);
    EXPECT_FALSE(part.GetPens()[0].mPenDown);
    EXPECT_EQ(part.GetPens()[1].mX, 70);
    EXPECT_TRUE(part.GetReplay().empty());
    EXPECT_TRUE(rec.mMessages.empty()) << "copying leaves the source alone";

    // Typed as a page pointer so that the pointer constructors are chosen.
    const CPenList* none = nullptr;
    try {
        CPenList bad(none);
        ADD_FAILURE();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_THROW(CPenList(none, 0, 1), LException);
}

TEST(PenList, EqualityComparesDisplayPositionsMetricsAndTheBackdropHandle) {
    CPenList a(640, 480), b(640, 480);
    EXPECT_FALSE(a.IsEqual(b)) << "each has a backdrop handle of its own";
    // From here both pages hold one handle, so the checks that follow turn on the other fields
    // alone.
    b.SetBackdrop(a.GetBackdrop());
    EXPECT_TRUE(a.IsEqual(b)) << "two empty pages with one backdrop";
    CPenPosition p = Sample(5, 5);
    a.AddPenPosition(p);
    p.mTicks = 99;
    p.mPenWidth = 3;
    b.AddPenPosition(p);
    b.SetTitle(CString("other"));
    b.SetPenSize(1.0);
    b.SetReplay(ThreeStrokes());
    EXPECT_TRUE(a.IsEqual(b)) << "times, widths, titles, pen size and replay do not count";
    // Changes nothing but the backdrop, which by itself makes the pages unequal.
    b.SetBackdrop(Picture());
    EXPECT_FALSE(a.IsEqual(b));
    CPenList c(640, 480);
    // Shares the handle with the first page, leaving the colour of the single position as the only
    // difference.
    c.SetBackdrop(a.GetBackdrop());
    CPenPosition red = Sample(5, 5);
    red.mColor = {1, 0, 0};
    c.AddPenPosition(red);
    EXPECT_FALSE(a.IsEqual(c));
    EXPECT_FALSE(a.IsEqual(CPenList(480, 640)));
}

TEST(PenList, TimeStampZeroMeansNow) {
    // The second value is the time handed out for a stamp of zero. It is above 2147483647, so
    // keeping it in a signed 32-bit number would fail the check below.
    FakeClock clock(0, 3'000'000'000u);
    CPenList page(0, 0);
    EXPECT_EQ(page.GetTimeStamp(), 0u);
    page.SetTimeStamp(0);
    EXPECT_EQ(page.GetTimeStamp(), 3'000'000'000u);
    page.SetTimeStamp(7);
    EXPECT_EQ(page.GetTimeStamp(), 7u);
}

// The count stays where it was although the content goes, unlike Erase, which adds one. The width
// becomes 8000, not the 10000 that a 640 by 480 page starts with.
TEST(PenList, InitializeEmptiesContentButKeepsTitleStampColourAndCount) {
    CPenList page(640, 480);
    for (const CPenPosition& p : ThreeStrokes()) page.AddPenPosition(p);
    page.SetTitle(CString("kept"));
    page.SetTimeStamp(42);
    page.SetCustomPenColor({3, 3, 3});
    CPicRef backdrop = Picture();
    page.SetBackdrop(backdrop);
    const SInt32 count = page.GetChangeCount();
    page.Initialize();
    EXPECT_TRUE(page.GetPens().empty());
    EXPECT_TRUE(page.GetReplay().empty());
    // The page still has a handle to follow, only with no picture in it.
    EXPECT_FALSE(page.GetBackdrop()->HasPicture());
    EXPECT_TRUE(backdrop->HasPicture()) << "a new reference, not an emptied shared picture";
    EXPECT_EQ(page.GetMetrics().mWidth, 8000);
    EXPECT_EQ(page.GetStoredTitle(), CString("kept"));
    EXPECT_EQ(page.GetTimeStamp(), 42u);
    EXPECT_EQ(page.GetCustomPenColor(), (RGBColor{3, 3, 3}));
    EXPECT_EQ(page.GetChangeCount(), count);
}

TEST(PenList, DestroyedPageReleasesItsPictures) {
    CPicRef backdrop = Picture();
    // Taken once the backdrop is already listed, so the number must come back exactly after both
    // pages and their separate thumbnails are gone.
    const size_t handles = CPicHandle::sList.size();
    {
        CPenList page(backdrop);
        page.SetThumbnail(Picture());
        CPenList copy(page);
        // This test, the page and its copy hold one reference each.
        EXPECT_EQ(backdrop->GetRefCount(), 3);
    }
    EXPECT_EQ(backdrop->GetRefCount(), 1);
    EXPECT_EQ(CPicHandle::sList.size(), handles);
}

}  // namespace
