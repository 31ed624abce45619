/*
 * Checks the conversions between the board's wire format and plain values: sound and LED data
 * going out, touch pad bytes coming in, and the hex record that holds the board's extents and
 * linearity. The helpers are called directly with fixed inputs, so no port or parser takes part.
 * The linearity test builds its own packed record with PackAxis and expects the decoder to undo
 * it.
 */
#include <gtest/gtest.h>

#include "STouchBoardInfo.h"
#include "TouchBoardWire.h"

TEST(TouchBoardWire, SoundNumbersGiveTheirDataAndOutOfRangeNumbersDoNothing) {
    // 0 and 16 lie just outside the range on either side; they and the numbers further out give
    // "810000".
    const std::pair<int, const char*> cases[] = {
        {1, "012010"}, {2, "03209020504010"}, {6, "032030207040B0"}, {14, "0120F0"}, {15, "C10100"},
        {0, "810000"}, {-1, "810000"},        {16, "810000"},        {99, "810000"},
    };
    for (auto [n, data] : cases) EXPECT_EQ(GetSoundString(n), data) << n;
}

// The bit is set, not toggled: 0 becomes 4 and 8 becomes C, while C already has it and stays.
TEST(TouchBoardWire, EraserVariantSetsBitTwoOfTheFirstDigit) {
    EXPECT_EQ(EraserSoundVariant("012010"), "412010");
    EXPECT_EQ(EraserSoundVariant("810000"), "C10000");
    EXPECT_EQ(EraserSoundVariant("C10100"), "C10100");
    EXPECT_EQ(EraserSoundVariant("03209020504010"), "43209020504010");
}

// The short form keeps only the low byte behind "00", so 0x12AB loses its 0x12.
TEST(TouchBoardWire, LEDWordsGoLowByteFirstOrAsTheShortForm) {
    EXPECT_EQ(StripLEDData(0x0040), "4000");
    EXPECT_EQ(StripLEDData(0x12AB), "AB12");
    EXPECT_EQ(ShortStripLEDData(0x0040), "0040");
    EXPECT_EQ(ShortStripLEDData(0x12AB), "00AB");
}

// Once reversed, the low seven bits are a signed step and bit 7 is a button: 0x02 becomes 0x40,
// which is -64, and 0xFE becomes 0x7F, which is -1. Reversing twice restores a byte, so the later
// inputs can be written in their decoded form.
TEST(TouchBoardWire, TouchPadBytesAreReversedAndSignExtended) {
    EXPECT_EQ(TouchWire::ByteWithReversedBits(0x02), 0x40);
    EXPECT_EQ(TouchWire::ByteWithReversedBits(0xFE), 0x7F);
    auto m = TouchWire::DecodeTouchPad(0x02, 0xFE);
    EXPECT_EQ(m.dx, -64);
    EXPECT_EQ(m.dy, -1);
    EXPECT_FALSE(m.firstButton);
    EXPECT_FALSE(m.secondButton);
    // dx 5 with the second button (bit 7 of the first byte once reversed), dy 63
    // with the first.
    m = TouchWire::DecodeTouchPad(TouchWire::ByteWithReversedBits(0x85), TouchWire::ByteWithReversedBits(0xBF));
    EXPECT_EQ(m.dx, 5);
    EXPECT_EQ(m.dy, 63);
    EXPECT_TRUE(m.firstButton);
    EXPECT_TRUE(m.secondButton);
}

TEST(TouchBoardInfo, ReadsExtentsInAnyCaseKeepingFourteenBits) {
    STouchBoardInfo info;
    info.StuffHex(
        "03e8ff4f3e8000c8"
        "3f2d"
        "1234"
        "aa03"
        "0009"
        "0000000000000000");
    EXPECT_EQ(info.mXMin, 1000);
    EXPECT_EQ(info.mYMax, 0x3F4F);  // 0xFF4F with the top two bits dropped
    EXPECT_EQ(info.mXMax, 0x3E80);
    EXPECT_EQ(info.mYMin, 200);
    EXPECT_EQ(info.mWidthInches, 63);
    EXPECT_EQ(info.mHeightInches, 45);
    EXPECT_EQ(info.mReserved, 0x1234);
    EXPECT_EQ(info.mCalibrationMarker, 0xAA03);
    EXPECT_FALSE(info.HasLinearity());
    // The tail goes back out as it came.
    EXPECT_EQ(info.ToHex(), "03E83F4F3E8000C83F2D1234AA0300090000000000000000");
}

TEST(TouchBoardInfo, AShortTextLeavesTheRestOfTheRecordAlone) {
    STouchBoardInfo info;
    info.mWidthInches = 63;
    info.mTail[9] = 0x77;
    // Sixteen digits fill just the four extents; the nonzero values set beforehand would show an
    // overwrite of the rest.
    info.StuffHex("0001000200030004");
    EXPECT_EQ(info.mXMin, 1);
    EXPECT_EQ(info.mYMin, 4);
    EXPECT_EQ(info.mWidthInches, 63);
    EXPECT_EQ(info.mTail[9], 0x77);
}

namespace {

// Packs four 10-bit coefficients (units of 1/2500) as the board stores them:
// a 40-bit little-endian number, written as big-endian words of swapped bytes.
void PackAxis(const int fields[4], UInt8 swapped[5]) {
    UInt64 bits = 0;
    for (int k = 3; k >= 0; --k) bits = (bits << 10) | UInt64(fields[k] & 0x3FF);
    for (int i = 0; i < 5; ++i) swapped[i] = UInt8(bits >> (8 * i));
}

}  // namespace

TEST(TouchBoardInfo, DecodesLinearityCoefficientsBehindTheMarker) {
    const int x[4] = {250, -100, 0, 511};
    const int y[4] = {-512, 1, -1, 20};
    UInt8 b[10];
    PackAxis(x, b);
    PackAxis(y, b + 5);
    STouchBoardInfo info;
    info.mCalibrationMarker = STouchBoardInfo::kLinearityMarker;
    // Both axes are packed first because the third word straddles them: it holds the last byte of
    // x and the first of y.
    for (int w = 0; w < 5; ++w) {
        info.mTail[2 * w] = b[2 * w + 1];
        info.mTail[2 * w + 1] = b[2 * w];
    }
    double cx[4], cy[4];
    info.DecodeLinearity(cx, cy);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(cx[k], x[k] / 2500.0) << k;
        EXPECT_DOUBLE_EQ(cy[k], y[k] / 2500.0) << k;
    }
    // The arrays still hold the first result, 0.1 in cx[0] and 0.008 in cy[3], so the zeros prove
    // that they are written even without the marker.
    info.mCalibrationMarker = 0xAA00;
    info.DecodeLinearity(cx, cy);
    EXPECT_EQ(cx[0], 0.0);
    EXPECT_EQ(cy[3], 0.0);
}
