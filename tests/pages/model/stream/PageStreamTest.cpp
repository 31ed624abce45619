/*
 * Pins the byte format of a single page: what is written, which versions are read and how damaged
 * input is refused. Small builders append the parts of a frame in stream order, so a test can
 * compare a written page with bytes made by hand, or feed the reader older versions and values out
 * of range. ReadPage turns such bytes into a page, and Fill makes the page whose stream is kept as
 * a golden file. Numbers are stored high byte first, which the tests that patch single bytes rely
 * on. A change of layout has to be carried through the builders, the byte offsets and the golden
 * file together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CPenList.h"
#include "LException.h"
#include "PageTestSupport.h"

namespace {

using PageTest::ByteBuilder;
using PageTest::Bytes;
using PageTest::Sample;

// The frame of a CString, a metrics body and the empty picture reference.
ByteBuilder& Title(ByteBuilder& b, const std::string& text) {
    // The text follows its length with no terminator, so an empty title takes 8 bytes.
    b.U32(1).U32(UInt32(text.size()));
    for (char c : text) b.U8(UInt8(c));
    return b;
}

// Version 2 ends with one more byte than version 1, so the body is 40 bytes long instead of 39.
ByteBuilder& Metrics(ByteBuilder& b, SInt32 w, SInt32 h, SInt32 version = 2) {
    b.U32(UInt32(version)).U32(UInt32(w)).U32(UInt32(h)).F64(50.0).F64(50.0).U16(14).U8(1).F64(0.16);
    if (version >= 2) b.U8(0);
    return b;
}

// A version-5 record (20 bytes); version 6 adds the colour.
ByteBuilder& Record5(ByteBuilder& b, SInt32 x, SInt32 y, UInt32 ticks, UInt16 kind, UInt8 down, UInt8 level,
                     float width) {
    return b.U32(UInt32(x)).U32(UInt32(y)).U32(ticks).U16(kind).U8(down).U8(level).F32(width);
}

// A page of version 5 or 6 with one display record and no replay.
Bytes PageWithRecord(SInt32 version, SInt32 x, SInt32 y, UInt16 kind = 2002, UInt8 down = 1, UInt8 level = 0) {
    // With the empty title the record count sits at offset 56 and the record at 60. A version 6
    // page is 60 + 26 + 16 = 102 bytes long, a version 5 page 6 bytes shorter.
    ByteBuilder b;
    b.U32(UInt32(version)).U32(0);
    Title(b, "");
    Metrics(b, 8000, 6000);
    b.U32(1);
    Record5(b, x, y, 5, kind, down, level, 0.25f);
    if (version == 6) b.U16(0x1111).U16(0x2222).U16(0x3333);
    b.U32(1).U32(1).U32(0).U32(0);
    return b.mBytes;
}

// The page starts at 0 by 0 and takes its metrics from the stream. An exception from the read
// passes through to the test.
CPenList ReadPage(const Bytes& bytes) {
    CPenList page(0, 0);
    PageTest::ReadBytes(page, bytes);
    return page;
}

// A page with a bit of everything that the stream carries.
void Fill(CPenList& page) {
    // These values feed the golden file, so changing one changes the expected bytes.
    page.SetMetrics(CBoardMetrics(8000, 6000, 40.0, 30.0, 0.16, true));
    page.SetTitle(CString("Board \xA5 1"));
    // Above 2147483647, so a time stamp read as a signed number would show up.
    page.SetTimeStamp(3'700'000'000u);
    CPenPosition p = Sample(100, 200, true, msg_HighlighterPen, 12345);
    p.mWidthLevel = -1;
    p.mPenWidth = 0.375f;
    p.mColor = {0xFFFF, 0xFFFF, 0x4040};
    page.AddPenPosition(p);
    // 7999 and 5999 are the largest coordinates of an 8000 by 6000 page, so clamping on the way in
    // must leave them alone.
    page.AddPenPosition(Sample(7999, 5999, true, msg_HighlighterPen, 12346));
    page.AddPenPosition(Sample(7999, 5999, false, msg_HighlighterPen, 12347));
    page.AddPenPosition(Sample(0, 0, true, msg_RedPen, 12400));
    page.SetBackdrop(CPicRef(new CPicHandle(PageTest::MakePicture({0, 0, 480, 640}, 64), false, false, false)));
}

// The sum is 4 for the version, 4 for the time stamp, 8 for the title, 40 for the metrics, 4 for
// the sample count and 16 for the four numbers at the end. It also ties the defaults of
// CBoardMetrics to the values that Metrics writes.
TEST(PageStream, EmptyPageIsA76ByteFrame) {
    CPenList page(0, 0);
    page.SetMetrics(CBoardMetrics());
    ByteBuilder expected;
    expected.U32(6).U32(0);
    Title(expected, "");
    Metrics(expected, 8000, 8000);
    expected.U32(0).U32(1).U32(1).U32(0).U32(0);
    const Bytes bytes = PageTest::StreamBytes(page);
    EXPECT_EQ(bytes.size(), 76u);
    EXPECT_EQ(bytes, expected.mBytes);
}

// The golden stream pins the format: the page written here must give exactly
// these bytes, and reading them gives a page that writes them again.
TEST(PageStream, WritesTheGoldenVersion6PageAndReadsItBack) {
    PageTest::FakeTempFiles temp;
    CPenList page(0, 0);
    Fill(page);
    const Bytes written = PageTest::StreamBytes(page);
    const std::string path = std::string(CORVANE_TEST_DATA) + "/pages/page-v6.tvox";
    // With the variable set, the bytes just written replace the golden file before it is read, so
    // the comparison below then passes whatever the format has become. Set it only for an intended
    // change of format.
    if (std::getenv("CORVANE_WRITE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const Bytes golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, golden);

    CPenList back = ReadPage(golden);
    // IsEqual tells the two pages apart by their backdrop handles, so equal stream bytes are what
    // proves the round trip.
    EXPECT_EQ(PageTest::StreamBytes(back), golden);
    EXPECT_TRUE(back.IsEqual(page) == false) << "the backdrop is a handle of its own";
    ASSERT_EQ(back.GetPens().size(), page.GetPens().size());
    const CPenPosition& first = back.GetPens()[0];
    EXPECT_EQ(first.mPenKind, msg_HighlighterPen);
    EXPECT_EQ(first.mWidthLevel, -1);
    EXPECT_EQ(first.mPenWidth, 0.375f);
    EXPECT_EQ(first.mTicks, 12345u);
    EXPECT_EQ(first.mColor, (RGBColor{0xFFFF, 0xFFFF, 0x4040}));
    EXPECT_EQ(back.GetReplay().size(), page.GetReplay().size());
    EXPECT_EQ(back.GetStoredTitle(), page.GetStoredTitle());
    EXPECT_EQ(back.GetTimeStamp(), 3'700'000'000u);
    EXPECT_TRUE(back.GetMetrics().mLaserBoard);
    EXPECT_EQ(back.GetBackdrop()->GetPicFrame(), (Rect{0, 0, 480, 640}));
}

// A coordinate is held between 0 and the page's size less one: with a width of 8000, -5 becomes 0
// and both 8000 and INT32_MAX become 7999. Both record layouts must do the same.
TEST(PageStream, CoordinatesAreClampedIntoThePage) {
    const struct {
        SInt32 x, y, expectedX, expectedY;
    } cases[] = {{-5, 10, 0, 10}, {8000, 6000, 7999, 5999}, {7999, -1, 7999, 0}, {INT32_MAX, INT32_MIN, 7999, 0}};
    for (SInt32 version : {5, 6}) {
        for (const auto& c : cases) {
            CPenList page = ReadPage(PageWithRecord(version, c.x, c.y));
            ASSERT_EQ(page.GetPens().size(), 1u);
            EXPECT_EQ(page.GetPens()[0].mX, c.expectedX) << c.x << " v" << version;
            EXPECT_EQ(page.GetPens()[0].mY, c.expectedY) << c.y << " v" << version;
        }
    }
}

// The kind is read as a signed 16-bit number, so 0xFFFF gives -1, and the level as a signed byte,
// so 200 gives 200 - 256 = -56. Any pen-down byte other than zero counts as down, as the 2 shows.
TEST(PageStream, RecordFieldsKeepTheirStoredWidths) {
    const struct {
        UInt16 kind;
        UInt8 down, level;
        SInt32 expectedKind;
        bool expectedDown;
        SInt32 expectedLevel;
    } cases[] = {
        {2010, 1, 0xFF, 2010, true, -1},
        {2002, 2, 200, 2002, true, -56},
        {0xFFFF, 0, 3, -1, false, 3},
    };
    for (const auto& c : cases) {
        CPenList page = ReadPage(PageWithRecord(6, 1, 1, c.kind, c.down, c.level));
        const CPenPosition& p = page.GetPens()[0];
        EXPECT_EQ(p.mPenKind, c.expectedKind);
        EXPECT_EQ(p.mPenDown, c.expectedDown);
        EXPECT_EQ(p.mWidthLevel, c.expectedLevel);
        EXPECT_EQ(p.mColor, (RGBColor{0x1111, 0x2222, 0x3333}));
    }
    // The same level the other way: written by a page rather than by the builder, it must come
    // back with its sign.
    CPenList page(0, 0);
    CPenPosition p = Sample(1, 1);
    p.mWidthLevel = -56;  // held as the byte it is stored in: 200
    page.AddPenPosition(p);
    EXPECT_EQ(ReadPage(PageTest::StreamBytes(page)).GetPens()[0].mWidthLevel, -56);
}

TEST(PageStream, ReadsVersion5WithBlackSamples) {
    CPenList page = ReadPage(PageWithRecord(5, 10, 20));
    ASSERT_EQ(page.GetPens().size(), 1u);
    EXPECT_EQ(page.GetPens()[0].mColor, RGBColor{});
    EXPECT_EQ(page.GetPens()[0].mTicks, 5u);
    EXPECT_EQ(page.GetPens()[0].mPenWidth, 0.25f);
}

// A version 3 sample is 13 bytes: pen down, a 32-bit kind, x and y. Ticks, level, width and colour
// are not stored, so they must come back as zero.
TEST(PageStream, ReadsVersion3WithoutReplayAndKeepsItsBackdropOnDisk) {
    PageTest::FakeTempFiles temp;
    ByteBuilder b;
    b.U32(3).U32(99);
    Title(b, "old");
    Metrics(b, 8000, 6000, 1);
    b.U32(2);
    b.U8(1).U32(2003).U32(100).U32(9000);  // pen down, red, y beyond the page
    b.U8(0).U32(2003).U32(100).U32(200);
    StHandleBlock made(PageTest::MakePicture({0, 0, 30, 40}, 10));
    const Bytes picture = PageTest::BytesOf(made.Get());
    // Here the backdrop is a bare length followed by the picture's bytes.
    b.U32(UInt32(picture.size())).Append(picture);
    b.U8(0xEE);  // not part of the page

    CPenList page(0, 0);
    // The reader must stop right after the picture, leaving the extra byte for whatever follows
    // the page in the stream.
    EXPECT_EQ(PageTest::ReadBytes(page, b.mBytes), SInt32(b.mBytes.size() - 1));
    ASSERT_EQ(page.GetPens().size(), 2u);
    const CPenPosition& p = page.GetPens()[0];
    EXPECT_TRUE(p.mPenDown);
    EXPECT_EQ(p.mPenKind, msg_RedPen);
    EXPECT_EQ(p.mY, 5999);
    EXPECT_EQ(p.mTicks, 0u);
    EXPECT_EQ(p.mWidthLevel, 0);
    EXPECT_EQ(p.mPenWidth, 0.0f);
    EXPECT_EQ(p.mColor, RGBColor{});
    EXPECT_TRUE(page.GetReplay().empty());
    EXPECT_EQ(page.GetStoredTitle(), CString("old"));
    EXPECT_EQ(page.GetTimeStamp(), 99u);

    const CPicHandle& backdrop = *page.GetBackdrop().GetPicHandle();
    EXPECT_TRUE(backdrop.IsPurgeable());
    EXPECT_TRUE(backdrop.IsCached());
    EXPECT_EQ(temp.CountFiles(), 1u);
    EXPECT_EQ(page.GetBackdrop()->GetPicFrame(), (Rect{0, 0, 30, 40}));
}

TEST(PageStream, ReadingKeepsTheCustomColourAndCountsEachNonEmptyList) {
    CPenList source(0, 0);
    Fill(source);
    source.SetCustomPenColor({1, 2, 3});
    const Bytes bytes = PageTest::StreamBytes(source);

    CPenList page(0, 0);
    page.SetCustomPenColor({7, 7, 7});
    const SInt32 count = page.GetChangeCount();
    PageTest::ReadBytes(page, bytes);
    // The custom colour is not part of the stream, so the page keeps its own 7, 7, 7 rather than
    // the source's 1, 2, 3.
    EXPECT_EQ(page.GetCustomPenColor(), (RGBColor{7, 7, 7}));
    // The display list and the replay list each add one when they arrive with samples, hence 2.
    EXPECT_EQ(page.GetChangeCount(), count + 2);

    CPenList blank(0, 0);
    const Bytes blankBytes = PageTest::StreamBytes(blank);
    const SInt32 before = page.GetChangeCount();
    // This page already holds samples, so even reading empty lists over full ones leaves the count
    // alone.
    PageTest::ReadBytes(page, blankBytes);
    EXPECT_EQ(page.GetChangeCount(), before) << "empty lists do not count";
}

// Only 3, 5 and 6 are read. Gaps and older versions share one error, while a version above 6 and a
// version of zero each have their own, so a caller can tell them apart.
TEST(PageStream, RefusesVersionsItCannotRead) {
    const struct {
        SInt32 version;
        ExceptionCode expected;
    } cases[] = {{4, err_StreamVersionUnsupported},
                 {2, err_StreamVersionUnsupported},
                 {7, err_StreamVersionTooNew},
                 {0, err_StreamVersionZero}};
    for (const auto& c : cases) {
        Bytes bytes = PageWithRecord(6, 1, 1);
        // The version comes first with its high byte leading, so index 3 is its low byte and the
        // other three are already zero.
        bytes[3] = UInt8(c.version);
        CPenList page(0, 0);
        try {
            PageTest::ReadBytes(page, bytes);
            ADD_FAILURE() << c.version;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), c.expected) << c.version;
        }
    }
}

TEST(PageStream, CountsBeyondTheDataAreRefusedBeforeAllocating) {
    Bytes bytes = PageWithRecord(6, 1, 1);
    // Version, time stamp, empty title and metrics come before the count, which puts it at offset
    // 56.
    const size_t countAt = 4 + 4 + 8 + 40;
    // The last count is the narrow case: 42 bytes follow the count, but two records of 26 need 52.
    // For 0x10000000 the size in bytes no longer fits in 32 bits, so a product that wraps must not
    // let it through.
    for (UInt32 count : {0xFFFFFFFFu, 0x10000000u, 2u}) {
        bytes[countAt] = UInt8(count >> 24);
        bytes[countAt + 1] = UInt8(count >> 16);
        bytes[countAt + 2] = UInt8(count >> 8);
        bytes[countAt + 3] = UInt8(count);
        CPenList page(0, 0);
        try {
            PageTest::ReadBytes(page, bytes);
            ADD_FAILURE() << count;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), ExceptionCode(eofErr)) << count;
        }
        EXPECT_TRUE(page.GetPens().empty()) << count;
    }
}

TEST(PageStream, ShortStreamFailsAndKeepsWhatWasRead) {
    Bytes bytes = PageWithRecord(6, 1, 1);
    bytes.resize(bytes.size() - 6);  // inside the backdrop frame
    CPenList page(0, 0);
    EXPECT_THROW(PageTest::ReadBytes(page, bytes), LException);
    // The samples were stored before the backdrop failed, and nothing is rolled back. A caller
    // that wants whole pages only has to drop the page itself.
    EXPECT_EQ(page.GetPens().size(), 1u);
}

}  // namespace
