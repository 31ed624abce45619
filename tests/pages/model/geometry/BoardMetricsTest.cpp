/*
 * Checks how a CBoardMetrics turns its size in units, its size in inches and its pen size into
 * scales, an aspect and pen and eraser widths in units, and how it is written to and read from a
 * stream. The expected numbers are worked out by hand from the constructor's arguments. For the
 * stream, MetricsFrame builds the bytes independently, to compare with what the class writes or to
 * feed to its reader. Values read from a stream are repaired where they are unusable, while the
 * constructor takes a zero size as it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CBoardMetrics.h"
#include "PageTestSupport.h"

namespace {

using PageTest::ByteBuilder;
using PageTest::Bytes;

// Sets only the kind and the nib width in inches, the two fields these tests vary.
CPenPosition Sample(SInt32 kind, float width = 0.0f) {
    CPenPosition p;
    p.mPenKind = kind;
    p.mPenWidth = width;
    return p;
}

// A metrics frame body as boards and older documents wrote it.
Bytes MetricsFrame(SInt32 version, SInt32 w, SInt32 h, double pw, double ph, double pen, int laser = -1) {
    ByteBuilder b;
    // Version, width and height take 4 bytes each, the physical sizes 8 each, then come 2 and 1
    // bytes of constants and 8 of pen size: 39 in all. A negative laser leaves out the 40th byte,
    // as version 1 does.
    b.U32(UInt32(version)).U32(UInt32(w)).U32(UInt32(h)).F64(pw).F64(ph).U16(14).U8(1).F64(pen);
    if (laser >= 0) b.U8(UInt8(laser));
    return b.mBytes;
}

// 8000 units over 50 inches give 160 per inch, and a pen of 0.16 inch is 25.6 units, rounded to
// 26.
TEST(BoardMetrics, DefaultsGive160UnitsPerInchAndA26UnitPen) {
    CBoardMetrics m;
    EXPECT_EQ(m.mWidth, 8000);
    EXPECT_EQ(m.mHeight, 8000);
    EXPECT_EQ(m.mPhysicalWidth, 50.0);
    EXPECT_EQ(m.mUnitsPerInchH, 160.0);
    EXPECT_EQ(m.mUnitsPerInchV, 160.0);
    EXPECT_EQ(m.mAspect, 1.0);
    EXPECT_EQ(m.mPenUnitsH, 26);
    EXPECT_EQ(m.mPenUnitsV, 26);
    EXPECT_FALSE(m.mLaserBoard);
}

TEST(BoardMetrics, EraserExtentsFollowKindLaserFlagAndNibWidth) {
    // At 160 units per inch the large eraser is 3 inches (480), or 3.5 on a laser board (560); the
    // small one is 0.4 (64) or 0.75 (120). The last two kinds take the nib width instead, 0.25 *
    // 160 = 40, whatever the laser flag.
    struct Case {
        SInt32 kind;
        bool laser;
        float width;
        int across, down;
    } cases[] = {
        {msg_LargeEraser, false, 0, 480, 480},
        {msg_SmallEraser, false, 0, 64, 64},
        {msg_LargeEraser, true, 0, 560, 560},
        {msg_SmallEraser, true, 0, 120, 120},
        {kPenKind_LargeViewEraser, false, 0.25f, 40, 40},
        {msg_HighlighterPen, true, 0.25f, 40, 40},
    };
    for (const Case& c : cases) {
        CBoardMetrics m(8000, 8000, 50.0, 50.0, 0.16, c.laser);
        int across = -1, down = -1;
        m.GetEraserWidth(Sample(c.kind, c.width), &across, &down);
        EXPECT_EQ(across, c.across) << c.kind << " laser " << c.laser;
        EXPECT_EQ(down, c.down) << c.kind << " laser " << c.laser;
    }
}

TEST(BoardMetrics, NibHeightComesFromTheTruncatedWidthOnUnevenScales) {
    // 100 units/inch across, 150 down: 0.255 in -> 25 across; 25 * 1.5 + 0.5 = 38 down.
    CBoardMetrics m(1000, 1500, 10.0, 10.0, 0.0, false);
    int across = 0, down = 0;
    m.GetHiliterWidth(Sample(msg_HighlighterPen, 0.255f), &across, &down);
    EXPECT_EQ(across, 25);
    EXPECT_EQ(down, 38);
}

TEST(BoardMetrics, EraserWidthsAndPenSizeComeFromThePenSettings) {
    // The settings must be in place before the board is made, which takes its pen size from them:
    // 0.25 * 160 = 40. The large eraser becomes 2.0 * 160 = 320.
    PageTest::FakePenSettings settings;
    settings.mSettings.mLargeEraserWidth = 2.0;
    settings.mSettings.mPenSize = 0.25;
    CBoardMetrics m;
    EXPECT_EQ(m.mPenSize, 0.25);
    EXPECT_EQ(m.mPenUnitsH, 40);
    int across = 0, down = 0;
    m.GetEraserWidth(Sample(msg_LargeEraser), &across, &down);
    EXPECT_EQ(across, 320);
}

TEST(BoardMetrics, EqualityIgnoresPenSizeAndLaserFlag) {
    CBoardMetrics a(8000, 6000, 40.0, 30.0, 0.16, false);
    CBoardMetrics b(8000, 6000, 40.0, 30.0, 0.5, true);
    EXPECT_TRUE(a == b);
    // Sizes are compared without a tolerance: a millionth of an inch makes two boards different.
    CBoardMetrics c(8000, 6000, 40.0, 30.000001, 0.16, false);
    EXPECT_TRUE(a != c);
}

TEST(BoardMetrics, AssignmentCopiesStoredValuesAndRecomputes) {
    // Expected from these values: 3000 / 10 = 300 units per inch down, an aspect of 20 / 10 = 2,
    // and a pen of 0.1 * 300 = 30 units.
    CBoardMetrics source(4000, 3000, 20.0, 10.0, 0.1, true);
    CBoardMetrics target;
    target.SetModified(true);
    target = source;
    EXPECT_EQ(target.mUnitsPerInchV, 300.0);
    EXPECT_EQ(target.mAspect, 2.0);
    EXPECT_EQ(target.mPenUnitsV, 30);
    EXPECT_TRUE(target.mLaserBoard);
    EXPECT_TRUE(target.IsModified()) << "the modified flag is the target's own";
}

TEST(BoardMetrics, WritesVersion2BodyWithItsConstants) {
    CBoardMetrics m(8000, 6000, 40.0, 30.0, 0.16, true);
    EXPECT_EQ(PageTest::StreamBytes(m), MetricsFrame(2, 8000, 6000, 40.0, 30.0, 0.16, 1));
}

TEST(BoardMetrics, ReadsVersion1WithoutTheLaserByte) {
    Bytes bytes = MetricsFrame(1, 8000, 6000, 40.0, 30.0, 0.2);
    // A reader that took a laser byte from version 1 would swallow this one, return 40 and set the
    // flag. The board starts with the flag on, so reading must also clear it.
    bytes.push_back(0xFF);  // belongs to whatever follows
    CBoardMetrics m(1, 1, 1.0, 1.0, 0.0, true);
    EXPECT_EQ(PageTest::ReadBytes(m, bytes), 39);
    EXPECT_FALSE(m.mLaserBoard);
    EXPECT_EQ(m.mPenSize, 0.2);
    EXPECT_EQ(m.mUnitsPerInchH, 200.0);
}

TEST(BoardMetrics, ReadingAcceptsAnyConstantsAndAnyNonZeroLaserByte) {
    Bytes bytes = MetricsFrame(2, 8000, 6000, 40.0, 30.0, 0.2, 7);
    // The 4 skips the version; 24 is the width, height and both physical sizes together.
    bytes[4 + 24] = 0x55;  // the constant 14
    bytes[4 + 26] = 0x00;  // the constant 1
    CBoardMetrics m;
    PageTest::ReadBytes(m, bytes);
    EXPECT_TRUE(m.mLaserBoard);
    EXPECT_EQ(m.mWidth, 8000);
}

// The width of 1200 is over the limit and the height of 900 is not, yet both are replaced: 6000 /
// 200 = 30. The division drops the remainder, so 8199 / 200 gives 40 and not 40.995.
TEST(BoardMetrics, PhysicalSizesAbove1000InchesBecome200UnitsPerInch) {
    const struct {
        SInt32 width;
        double expectedWidth;
    } cases[] = {{8000, 40.0}, {8199, 40.0}};
    for (auto c : cases) {
        CBoardMetrics m;
        PageTest::ReadBytes(m, MetricsFrame(2, c.width, 6000, 1200.0, 900.0, 0.16, 0));
        EXPECT_EQ(m.mPhysicalWidth, c.expectedWidth);
        EXPECT_EQ(m.mPhysicalHeight, 30.0);
    }
}

TEST(BoardMetrics, UnusableValuesReadFromAStreamBecomeUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        SInt32 w, h;
        double pw, ph, pen;
        const char* why;
    } cases[] = {
        {8000, 6000, 0.0, 0.0, 0.16, "zero physical size"},
        {8000, 6000, nan, nan, nan, "NaN everywhere"},
        {8000, 6000, -40.0, 30.0, -1.0, "negative size and pen"},
        {0, -5, 40.0, 30.0, 0.16, "no units"},
        {8000, 6000, 40.0, inf, inf, "infinite"},
    };
    for (const auto& c : cases) {
        CBoardMetrics m;
        PageTest::ReadBytes(m, MetricsFrame(2, c.w, c.h, c.pw, c.ph, c.pen, 0));
        EXPECT_GT(m.mWidth, 0) << c.why;
        EXPECT_GT(m.mHeight, 0) << c.why;
        EXPECT_TRUE(std::isfinite(m.mUnitsPerInchH) && m.mUnitsPerInchH > 0) << c.why;
        EXPECT_TRUE(std::isfinite(m.mUnitsPerInchV) && m.mUnitsPerInchV > 0) << c.why;
        EXPECT_TRUE(std::isfinite(m.mAspect) && m.mAspect > 0) << c.why;
        EXPECT_TRUE(std::isfinite(m.mPenSize) && m.mPenSize >= 0) << c.why;
        // What was repaired streams out and back unchanged.
        CBoardMetrics again;
        // A second read must find nothing left to repair, or a document would change each time it
        // is saved and opened.
        PageTest::ReadBytes(again, PageTest::StreamBytes(m));
        EXPECT_TRUE(again == m) << c.why;
    }
}

TEST(BoardMetrics, ZeroPhysicalSizeGivesNoScaleInsteadOfInfinity) {
    // A scale of 0 stands for "unknown" and makes every width derived from it 0, where a division
    // by the zero size would give infinity or NaN.
    CBoardMetrics m(0, 0, 0.0, 0.0, 0.16, false);
    EXPECT_EQ(m.mUnitsPerInchH, 0.0);
    EXPECT_EQ(m.mAspect, 1.0);
    EXPECT_EQ(m.mPenUnitsH, 0);
    int across = -1, down = -1;
    m.GetEraserWidth(Sample(kPenKind_SmallViewEraser, 0.5f), &across, &down);
    EXPECT_EQ(across, 0);
    EXPECT_EQ(down, 0);
}

TEST(BoardMetrics, ShortStreamKeepsWhatWasRead) {
    Bytes bytes = MetricsFrame(2, 4000, 3000, 20.0, 15.0, 0.16, 0);
    // The 4 is the version again, so the stream ends where the physical width should begin.
    // Reading throws there, with the two sizes already stored and the physical width still at its
    // default of 50.
    bytes.resize(4 + 8);  // width and height only
    CBoardMetrics m;
    EXPECT_THROW(PageTest::ReadBytes(m, bytes), LException);
    EXPECT_EQ(m.mWidth, 4000);
    EXPECT_EQ(m.mHeight, 3000);
    EXPECT_EQ(m.mPhysicalWidth, 50.0);
}

}  // namespace
