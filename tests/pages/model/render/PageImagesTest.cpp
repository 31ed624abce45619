/*
 * Checks the mapping between board and view positions and what is made from a page: thumbnail,
 * title and picture for export. A thumbnail is recorded at its own size, stored with the page and
 * reused until the page changes; it has no disk copy, so once purged it is made again. ThumbPixels
 * can keep its unpacked pixels beside it, and they count just while they belong to the page's
 * present thumbnail. Freezing holds a thumbnail through changes until it is unfrozen.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "PageImages.h"
#include "PageMapping.h"
#include "PageTestSupport.h"
#include "RenderTestSupport.h"
#include "Ticks.h"

using namespace RenderTest;

namespace {

std::unique_ptr<CPenList> PageOfAspect(double physicalWidth, double physicalHeight) {
    auto page = std::make_unique<CPenList>(0, 0);
    // The board has 10000 x 7500 units whatever the shape asked for, so proportions in the tests
    // come from the physical size: 50 x 50 still gives a square thumbnail.
    page->SetMetrics(CBoardMetrics(10000, 7500, physicalWidth, physicalHeight, 0.0, false));
    return page;
}

TEST(PageMapping, BoardToViewAndBackFollowsTheWorkedExamples) {
    auto page = PageOfAspect(40, 30);
    struct Case {
        int x, y, viewX, viewY;
    };
    // One view pixel is 10000 / 400 = 7500 / 300 = 25 units. 24 / 25 = 0.96 rounds to 1 and 12 /
    // 25 = 0.48 to 0; 10000 would be 400 and is held at the last column, 399.
    const Case toView[] = {{10000, 7500, 399, 299}, {5000, 3750, 200, 150}, {0, 0, 0, 0},
                           {-50, -50, 0, 0},        {24, 24, 1, 1},         {12, 12, 0, 0}};
    for (const Case& c : toView) {
        int x = c.x, y = c.y;
        PageMapping::MapToViewPosition(*page, 400, 300, x, y);
        EXPECT_EQ(x, c.viewX) << c.x;
        EXPECT_EQ(y, c.viewY) << c.y;
        CPenPosition p;
        p.mX = c.x;
        p.mY = c.y;
        PageMapping::MapToViewPosition(*page, 400, 300, p);
        EXPECT_EQ(p.mX, c.viewX);
        EXPECT_EQ(p.mY, c.viewY);
    }
    // 24.9 / 25 is 0.996, which rounding would turn into 1; the upper limit still applies.
    double dx = 24.9, dy = 99999.0;
    PageMapping::MapToViewPosition(*page, 400, 300, dx, dy);
    EXPECT_EQ(dx, 0.0) << "the double form truncates instead of rounding";
    EXPECT_EQ(dy, 299.0);

    CPenPosition back;
    // 400 * 25 = 10000 lies one past the last unit and is held at 9999, while 399 * 25 = 9975
    // passes through.
    back.mX = 400;
    back.mY = 300;
    PageMapping::MapFromViewPosition(*page, 400, 300, back);
    EXPECT_EQ(back.mX, 9999);
    EXPECT_EQ(back.mY, 7499);
    back.mX = 399;
    back.mY = 1;
    PageMapping::MapFromViewPosition(*page, 400, 300, back);
    EXPECT_EQ(back.mX, 9975);
    EXPECT_EQ(back.mY, 25);

    // The last argument decides whether results are held on the board: -3 becomes 0 with it and -3
    // * 25 = -75 without.
    double cx = -3, cy = 10;
    PageMapping::MapFromViewPosition(*page, 400, 300, cx, cy, true);
    EXPECT_EQ(cx, 0.0);
    EXPECT_EQ(cy, 250.0);
    double fx = 1.5, fy = -3;
    PageMapping::MapFromViewPosition(*page, 400, 300, fx, fy, false);
    EXPECT_DOUBLE_EQ(fx, 37.5);
    EXPECT_DOUBLE_EQ(fy, -75.0);
}

TEST(PageThumbnail, RectangleFitsTheBoxAtThePagesAspect) {
    struct Case {
        double w, h;
        SInt16 width, height;
    };
    // The box is 100 x 76 and the tighter side decides: 16:9 takes the full width and 100 * 9 / 16
    // = 56.25 gives 56 rows, 3:4 takes the full height and 76 * 3 / 4 = 57 columns.
    const Case cases[] = {{50, 50, 76, 76}, {4, 3, 100, 75}, {16, 9, 100, 56}, {3, 4, 57, 76}, {100, 76, 100, 76}};
    for (const Case& c : cases) {
        auto page = PageOfAspect(c.w, c.h);
        const Rect r = PageImages::GetThumbRect(*page);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.width) << c.w << ":" << c.h;
        EXPECT_EQ(r.bottom, c.height) << c.w << ":" << c.h;
    }
}

TEST(PageThumbnail, IsRecordedAsAPictureOfThumbnailSizeAndMadeAgainAfterChanges) {
    auto page = PageOfAspect(4, 3);
    // Half of 75 rows is 37.5, which rounds to row 38 of the thumbnail.
    AddLine(*page, 0, 10000, 3750, msg_RedPen);
    Canvas canvas(200, 150);
    EXPECT_TRUE(PageImages::DrawThumbImage(*page, Rect{0, 0, 150, 200}));
    CPicHandle* thumb = page->GetThumbnail().GetPicHandle();
    ASSERT_TRUE(thumb->IsInMemory());
    const Rect frame = thumb->GetPicFrame();
    EXPECT_EQ(frame.right, 100);
    EXPECT_EQ(frame.bottom, 75);
    EXPECT_TRUE(thumb->IsPurgeable());
    EXPECT_FALSE(thumb->IsCached()) << "no disk copy";
    // A one-pixel line in row 38 of the thumbnail, drawn twice the size: rows 76 and 77.
    EXPECT_EQ(canvas.At(100, 75), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(100, 76), 0xFF0000u);
    EXPECT_EQ(canvas.At(100, 77), 0xFF0000u);
    EXPECT_EQ(canvas.At(100, 78), 0xFFFFFFu);

    EXPECT_TRUE(PageImages::DrawThumbImage(*page, Rect{0, 0, 150, 200}));
    EXPECT_EQ(page->GetThumbnail().GetPicHandle(), thumb) << "cached while the page stays";
    page->AddPenPosition(Pen(100, 100, true, msg_BlackPen));
    EXPECT_FALSE(page->GetThumbnail()->HasPicture()) << "a change drops it";

    // A purged thumbnail counts as absent and is made again.
    PageImages::MakeThumbImage(*page);
    ASSERT_TRUE(page->GetThumbnail()->Purge());
    EXPECT_TRUE(PageImages::DrawThumbImage(*page, Rect{0, 0, 150, 200}));
    EXPECT_TRUE(page->GetThumbnail()->IsInMemory());
}

// Made several at once on worker threads, thumbnails are the pictures made one by one, byte for byte;
// a page that has its thumbnail keeps it.
TEST(PageThumbnail, MadeSeveralAtOnceTheyAreThoseMadeOneByOne) {
    std::vector<std::unique_ptr<CPenList>> pages, alone;
    // Both lists get the same samples, so a page and its twin differ just in how their thumbnail
    // is made.
    for (int i = 0; i < 12; ++i) {
        for (auto* list : {&pages, &alone}) {
            list->push_back(PageOfAspect(4, 3));
            CPenList& page = *list->back();
            // Enough samples that several threads share the pages, in every kind that draws differently.
            for (int s = 0; s < 40; ++s) {
                const SInt32 kinds[] = {msg_BluePen, msg_RedPen, msg_HighlighterPen, msg_LargeEraser, msg_BlackPen};
                for (int k = 0; k < 100; ++k)
                    page.AddPenPosition(Pen(150 * k + 37 * i, 700 + 160 * s + 9 * ((k * s) % 7), k < 99,
                                            kinds[(s + i) % 5], s % 3, RGBColor{0xFFFF, 0xE000, 0x4000}));
            }
        }
    }
    pages.push_back(PageOfAspect(16, 9));  // empty, of another shape
    alone.push_back(PageOfAspect(16, 9));
    PageImages::MakeThumbImage(*pages[3]);
    CPicHandle* kept = pages[3]->GetThumbnail().GetPicHandle();

    std::vector<PageImages::ThumbRequest> all;
    for (auto& page : pages) all.push_back({page.get()});
    PageImages::MakeThumbImages(all);
    EXPECT_EQ(pages[3]->GetThumbnail().GetPicHandle(), kept);
    for (size_t i = 0; i < pages.size(); ++i) {
        PageImages::MakeThumbImage(*alone[i]);
        ASSERT_TRUE(pages[i]->GetThumbnail()->IsInMemory()) << i;
        EXPECT_TRUE(pages[i]->GetThumbnail()->IsPurgeable()) << i;
        EXPECT_EQ(PageTest::BytesOf(pages[i]->GetThumbnail()->GetPicture()),
                  PageTest::BytesOf(alone[i]->GetThumbnail()->GetPicture()))
            << i;
    }
}

// A page of strokes in every pen kind, different for every seed.
std::unique_ptr<CPenList> PageOfStrokes(int seed) {
    auto page = PageOfAspect(4, 3);
    const SInt32 kinds[] = {msg_BluePen, msg_RedPen, msg_HighlighterPen, msg_LargeEraser, msg_BlackPen};
    // Twelve strokes step through the five kinds, so each kind occurs at least twice; the seed
    // shifts which one comes first.
    for (int s = 0; s < 12; ++s) {
        for (int k = 0; k < 40; ++k)
            page->AddPenPosition(Pen(240 * k + 53 * seed, 500 + 560 * s + 7 * ((k * (s + seed)) % 9), k < 39,
                                     kinds[(s + seed) % 5], s % 3, RGBColor{0x2000, 0xA000, 0x4000}));
    }
    return page;
}

// The thumbnail drawn over bounds of a white canvas, with its pixels kept in keep or not.
QImage ThumbDrawn(CPenList& page, const Rect& bounds, PageImages::ThumbPixels* keep) {
    Canvas canvas(160, 120);
    EXPECT_TRUE(PageImages::DrawThumbImage(page, bounds, keep));
    return canvas.Image().copy();
}

// Kept pixels, whether the workers drew them or the picture was unpacked for them, draw what the
// picture draws, at its size and scaled; once the page changes they are never drawn again.
TEST(PageThumbnail, KeptPixelsDrawAsThePictureAndNotAfterTheirPageChanged) {
    // As top, left, bottom, right: the thumbnail's own 100 x 75, the same size moved to (13, 7),
    // enlarged to 160 x 120, and shrunk to 55 x 40, which is slightly out of proportion.
    const Rect bounds[] = {Rect{0, 0, 75, 100}, Rect{7, 13, 82, 113}, Rect{0, 0, 120, 160}, Rect{10, 5, 50, 60}};
    auto unpacked = PageOfStrokes(1);
    auto drawnAhead = PageOfStrokes(2);
    // One page has its thumbnail before the batch, so its pixels are unpacked from the picture;
    // the other has none and is drawn by the batch itself.
    PageImages::MakeThumbImage(*unpacked);
    PageImages::ThumbPixels keepUnpacked, keepDrawnAhead;
    PageImages::MakeThumbImages({{unpacked.get(), &keepUnpacked}, {drawnAhead.get(), &keepDrawnAhead}});
    for (auto [page, keep] : {std::pair{unpacked.get(), &keepUnpacked}, std::pair{drawnAhead.get(), &keepDrawnAhead}}) {
        ASSERT_TRUE(keep->AreOf(*page));
        EXPECT_EQ(keep->Bytes(), 100u * 75u * 4u);
        for (const Rect& r : bounds) {
            const QImage asPicture = ThumbDrawn(*page, r, nullptr);
            EXPECT_EQ(ThumbDrawn(*page, r, keep), asPicture) << r.left << "," << r.top << " " << r.right;
        }
    }

    const QImage before = ThumbDrawn(*unpacked, bounds[0], &keepUnpacked);
    unpacked->AddPenPosition(Pen(5000, 200, true, msg_BlackPen, 2));
    unpacked->AddPenPosition(Pen(9000, 7000, false, msg_BlackPen, 2));
    // Made without the keep, so the page has a new thumbnail while keepUnpacked still holds pixels
    // of the old one.
    PageImages::MakeThumbImage(*unpacked);  // as another view draws it
    EXPECT_FALSE(keepUnpacked.AreOf(*unpacked)) << "the page changed";
    // Stale pixels are passed in on purpose: the draw must fall back to the picture and match one
    // without a keep.
    const QImage after = ThumbDrawn(*unpacked, bounds[0], &keepUnpacked);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, ThumbDrawn(*unpacked, bounds[0], nullptr));
    EXPECT_FALSE(keepUnpacked.AreOf(*unpacked)) << "a draw leaves unpacking a thumbnail made before to idle time";
    PageImages::MakeThumbImages({{unpacked.get(), &keepUnpacked}});
    EXPECT_TRUE(keepUnpacked.AreOf(*unpacked)) << "kept again from the new thumbnail";
    EXPECT_EQ(ThumbDrawn(*unpacked, bounds[0], &keepUnpacked), after);

    keepUnpacked.Release();
    EXPECT_FALSE(keepUnpacked.IsKept());
    EXPECT_EQ(keepUnpacked.Bytes(), 0u);
}

TEST(PageThumbnail, FrozenThumbnailSurvivesChangesUntilUnfrozen) {
    auto page = PageOfAspect(4, 3);
    PageImages::FreezeThumb(*page, true);
    CPicHandle* thumb = page->GetThumbnail().GetPicHandle();
    ASSERT_TRUE(thumb->IsInMemory());
    // A frozen thumbnail may be older than its page, so it could not be made again alike and must
    // not be purged.
    EXPECT_FALSE(thumb->IsPurgeable());
    PageImages::FreezeThumb(*page, true);
    EXPECT_EQ(page->GetThumbnail().GetPicHandle(), thumb) << "made at most once";

    page->AddPenPosition(Pen(100, 100, true, msg_BlackPen));
    EXPECT_EQ(page->GetThumbnail().GetPicHandle(), thumb) << "kept through a change";

    PageImages::FreezeThumb(*page, false);
    EXPECT_FALSE(page->GetThumbnail()->HasPicture());
    Canvas canvas(100, 75);
    EXPECT_TRUE(PageImages::DrawThumbImage(*page, Rect{0, 0, 75, 100}));
    EXPECT_TRUE(page->GetThumbnail()->IsInMemory()) << "a fresh one on the next draw";
}

TEST(PageTitle, StoredTitleElseOneMadeFromTheTimeStamp) {
    // The made title follows the locale's date and time format; the C locale fixes it to the form
    // expected below.
    std::setlocale(LC_TIME, "C");
    auto page = PageOfAspect(4, 3);
    // A single space is a stored title like any other; the empty one below is what calls for a
    // made title.
    page->SetTitle(" ");
    EXPECT_EQ(PageImages::GetTitle(*page).GetString(), " ");

    page->SetTitle("");
    // 2026-12-18 20:39:07 local time, in seconds since 1904.
    page->SetTimeStamp(DateTimeFromUnixTime(0) + 1797626347u);
    EXPECT_EQ(PageImages::GetTitle(*page).GetString(), "12/18/26 20:39:07");
    EXPECT_EQ(page->GetStoredTitle().Length(), 0u) << "the made title is not stored";

    // The page has no time stamp, so its title comes from this clock, set 60 seconds after the
    // start of 1970.
    FakeClock clock(0, DateTimeFromUnixTime(0) + 60);
    CPenList unstamped(0, 0);
    EXPECT_EQ(PageImages::GetTitle(unstamped).GetString(), "01/01/70 00:01:00");
    clock.AdvanceSeconds(1);
    EXPECT_EQ(PageImages::GetTitle(unstamped).GetString(), "01/01/70 00:01:01") << "now, at each call";
}

TEST(PageTitle, SetTitleAnnouncesEvenAnUnchangedTitle) {
    CPenList page(0, 0);
    PageTest::MessageRecorder recorder(page);
    page.SetTitle("A");
    // Listeners cannot take the message as a sign that the text differs.
    page.SetTitle("A");
    EXPECT_EQ(recorder.Numbers(), (std::vector<MessageT>{msg_PenListTitleChanged, msg_PenListTitleChanged}));
}

TEST(PageVectorImage, IsAPictureAtTheExportSizeWithADiskCopy) {
    PageTest::FakeTempFiles temp;
    auto page = PageOfAspect(16, 9);
    AddLine(*page, 0, 10000, 3750, msg_BlackPen);
    CPicRef picture = PageImages::MakeVectorImage(*page);
    const Rect frame = picture->GetPicFrame();
    // The width is 1024 and the height follows the page: 1024 * 9 / 16 = 576. Unlike a thumbnail,
    // the picture gets a disk copy, for which the test sets up temp.
    EXPECT_EQ(frame.right, 1024);
    EXPECT_EQ(frame.bottom, 576);
    EXPECT_TRUE(picture->IsCached());
    EXPECT_TRUE(picture->IsPurgeable());
}

}  // namespace
