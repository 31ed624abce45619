/*
 * Checks the arithmetic that corrects touch coordinates: the cubic bend of a sheet, its corner
 * correction, the matrix inversion and the packed icon offsets. Adjust works on coordinates scaled
 * to run from -1 to 1 across the extent, corrects y first and then uses the corrected y to correct
 * x. Coefficients are either written directly or fitted from four samples. Icon offsets pass
 * through a packed form that keeps multiples of 40 and is recognised by a marker byte.
 */
#include <gtest/gtest.h>

#include "CIconCal.h"
#include "CSheetLinAdj.h"
#include "MyMatrix.h"
#include "STouchBoardInfo.h"

TEST(SheetLinearity, ZeroCoefficientsLeaveEveryPointWhereItIs) {
    CSheetLinAdj adj;
    adj.SetWidthExtent(15000.0);
    adj.SetHeightExtent(12000.0);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {7500.0, 6000.0}, {123.0, 11999.0}, {15000.0, 12000.0}}) {
        double ox = -1, oy = -1;
        adj.Adjust(x, y, ox, oy);
        EXPECT_EQ(ox, x);  // exactly: the caller truncates
        EXPECT_EQ(oy, y);
    }
}

TEST(SheetLinearity, BendsTheMiddleAndLeavesTheEdges) {
    CSheetLinAdj adj;
    const double y[4] = {0.1, 0, 0, 0};
    adj.WriteYCoeffs(y);
    double ox, oy;
    adj.Adjust(8192, 8192, ox, oy);
    // With the default extent of 16384 the centre scales to 0, where the constant 0.1 acts in
    // full: 16384 * (1 - 0.1) / 2 = 7372.8. At 0 and 16384 the bend fades to nothing.
    EXPECT_NEAR(oy, 7372.8, 1e-9);
    EXPECT_NEAR(ox, 8192, 1e-9);
    adj.Adjust(8192, 0, ox, oy);
    EXPECT_NEAR(oy, 0, 1e-9);
    adj.Adjust(8192, 16384, ox, oy);
    EXPECT_NEAR(oy, 16384, 1e-9);

    // x bends with the corrected y: at the centre only the constant term acts.
    const double x[4] = {-0.05, 0.3, 0, 0};
    adj.WriteXCoeffs(x);
    adj.Adjust(8192, 8192, ox, oy);
    // The corrected y gives v = -0.1, so the x correction is -0.05 - 0.03 = -0.08 and x becomes
    // 8847.36. Using the uncorrected y would give 8601.6.
    double v = 2 * 7372.8 / 16384 - 1;
    EXPECT_NEAR(ox, 16384 * (1 - (-0.05 + 0.3 * v)) * 0.5, 1e-9);
    double back[4];
    adj.ReadXCoeffs(back);
    EXPECT_EQ(back[1], 0.3);
}

TEST(SheetLinearity, CornerCorrectionStartsOffAndPullsTheLowerLeftCorner) {
    CSheetLinAdj adj;
    double ox, oy;
    adj.Adjust(0, 0, ox, oy);
    EXPECT_EQ(ox, 0.0);
    // The setter returns the previous state, which is how the test sees that the correction was
    // off.
    EXPECT_FALSE(adj.SetCornerCorrectionOn(true));
    adj.Adjust(0, 0, ox, oy);
    // About -229, so a corrected coordinate can fall below zero.
    EXPECT_NEAR(ox, -0.014 * 16384, 0.01);
    EXPECT_EQ(oy, 0.0);
    // Far from the left and right edges the corners do not reach.
    adj.Adjust(8192, 0, ox, oy);
    EXPECT_NEAR(ox, 8192, 0.01);
    EXPECT_TRUE(adj.SetCornerCorrectionOn(false));
}

TEST(SheetLinearity, FitsTheCubicThroughFourSamples) {
    CSheetLinAdj adj;
    adj.SetWidthExtent(10000);
    // Samples of 0.1 + 0.05 t - 0.2 t^3 (normalised), reference mean 0.
    const double t[4] = {-1.0, 0.66667 - 1.0, 2 * 0.66667 - 1.0, 3 * 0.66667 - 1.0};
    double pts[8] = {0, 0, 0, 0, 5000, 0, 5000, 0};
    // Scales back by half the width: at t = -1 the cubic gives 0.1 - 0.05 + 0.2 = 0.25, so the
    // sample is 1.25 * 5000 = 6250. The 5000s in the second half of the array scale to 0, the
    // reference.
    for (int k = 0; k < 4; ++k) pts[k] = (0.1 + 0.05 * t[k] - 0.2 * t[k] * t[k] * t[k] + 1.0) * 5000.0;
    EXPECT_EQ(adj.CalcX3rdOrder(pts), 0);
    double c[4];
    adj.ReadXCoeffs(c);
    EXPECT_NEAR(c[0], 0.1, 1e-9);
    EXPECT_NEAR(c[1], 0.05, 1e-9);
    EXPECT_NEAR(c[2], 0.0, 1e-9);
    EXPECT_NEAR(c[3], -0.2, 1e-9);
}

TEST(SheetLinearity, InvertRotatesPastAZeroPivotAndReportsASingularMatrix) {
    MyMatrix a(2);
    // Both diagonal elements stay 0, so elimination cannot start without exchanging rows or
    // columns.
    a.set(0, 1, 2.0);
    a.set(1, 0, 4.0);
    int status = -1;
    MyMatrix inverse = invert(a, &status);
    EXPECT_EQ(status, 0);
    MyMatrix product = a * inverse;
    EXPECT_NEAR(product.val(0, 0), 1.0, 1e-12);
    EXPECT_NEAR(product.val(0, 1), 0.0, 1e-12);
    EXPECT_NEAR(product.val(1, 1), 1.0, 1e-12);

    MyMatrix singular(2);
    singular.set(0, 1, 1.0);
    singular.set(1, 1, 3.0);
    invert(singular, &status);
    EXPECT_EQ(status, 2);
    invert(MyMatrix(), &status);
    EXPECT_EQ(status, 1);
}

TEST(IconCalibration, DecodesSixBitValuesFromTheRecordsSwappedBytes) {
    // Record bytes 12-15: marker 0xAA, then the stream's first byte (13) and
    // second (15, since 14 and 15 swap places).
    STouchBoardInfo info;
    // The two literals join into 32 digits, 16 bytes; the leading 0 of the second one completes
    // byte 11.
    info.StuffHex(
        "00000000000000000000000"
        "0AA030009");
    UInt16 words[6];
    info.IconCalibrationWords(words);
    CIconCal cal(words);
    ASSERT_EQ(cal.GetMarker(), 0xAA);
    EXPECT_EQ(cal.GetOffset(0), 14);
    EXPECT_EQ(cal.GetOffset(1), 3 * 40);   // bits 0-4 of byte 13
    // Byte 15 is 9, binary 1001. Its low three bits hold 1, which counts as 4 above the two zero
    // bits from byte 13, and bit 3 is the sign: -4 steps of 40.
    EXPECT_EQ(cal.GetOffset(2), -4 * 40);  // bits 6-7 of 13, then bits 0-3 of 15
    for (int k = 3; k <= 14; ++k) EXPECT_EQ(cal.GetOffset(k), 0) << k;
}

TEST(IconCalibration, EncodesTruncatedMultiplesOfFortyAndRejectsAMissingMarker) {
    FULL_ICONCAL full;
    // Division by 40 drops the remainder towards zero: -85 becomes -80, 39 becomes 0 and -41
    // becomes -40. The extreme 1240 is 31 * 40, the most that five bits can hold beside the sign.
    const SInt32 offsets[12] = {-85, 1240, -1240, 0, 40, 39, -41, 200, 0, 0, 80, -400};
    for (int i = 0; i < 12; ++i) full.offsets[i] = offsets[i];
    CIconCal encoder;
    encoder.SetFullCal(full);
    const UInt8* p = encoder.GetPacked();
    UInt16 words[6];
    for (int i = 0; i < 6; ++i) words[i] = UInt16(p[2 * i] << 8 | p[2 * i + 1]);
    CIconCal decoded(words);
    const SInt32 expected[12] = {-80, 1240, -1240, 0, 40, 0, -40, 200, 0, 0, 80, -400};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(decoded.GetOffset(i + 1), expected[i]) << i;

    // Replaces the marker in the high byte and keeps the low byte, so the marker alone decides the
    // rejection.
    words[0] = 0x5500 | (words[0] & 0xFF);
    CIconCal none(words);
    EXPECT_EQ(none.GetMarker(), 0);
}
