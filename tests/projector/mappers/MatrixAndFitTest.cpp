/*
 * Checks matrix inversion, products and the cross product, then the polynomial fit. An inverse is
 * proved by multiplying it back to the identity. The cubic test fills the fit's point arrays
 * itself and keeps a fixed order: points and term count first, then MakeMatrix, then FitData, and
 * Trans last.
 */
#include <gtest/gtest.h>

#include "AMatrix.h"
#include "CFit.h"

namespace {

// The first row sets the column count, so the list needs at least one row and rows of equal
// length.
AMatrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
    AMatrix m(int(rows.size()), int(rows.begin()->size()));
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (double v : row) m(i, j++) = v;
        ++i;
    }
    return m;
}

void ExpectIdentity(const AMatrix& m) {
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.cols(); ++j) EXPECT_NEAR(m(i, j), i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
    }
}

}  // namespace

TEST(Invert, FindsTheInverseWhenAZeroPivotNeedsRowRotations) {
    const AMatrix cases[] = {
        FromRows({{4, 7}, {2, 6}}),
        FromRows({{0, 1, 2}, {1, 0, 3}, {4, -3, 8}}),  // zero at column 0, fixed by one rotation
        FromRows({{0, 0, 1}, {0, 2, 0}, {3, 0, 0}}),   // needs two rotations
    };
    for (const AMatrix& a : cases) {
        int status = -1;
        const AMatrix inverse = invert(a, &status);
        // Stops here on failure, so a product with an unusable inverse is not compared.
        ASSERT_EQ(status, kInvertOK);
        ExpectIdentity(a * inverse);
    }
}

TEST(Invert, ReportsEmptyAndSingularMatrices) {
    int status = -1;
    invert(AMatrix(), &status);
    EXPECT_EQ(status, kInvertEmpty);
    // Column 0 holds only zeros, so no exchange of rows can bring up a pivot.
    invert(FromRows({{0, 1}, {0, 2}}), &status);
    EXPECT_EQ(status, kInvertSingular);
    invert(AMatrix(3), &status);
    EXPECT_EQ(status, kInvertSingular);
}

TEST(AMatrix, MultipliesMatricesAndVectorsAndRefusesMismatchedShapes) {
    const AMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
    const AMatrix b = FromRows({{1, 0}, {0, 1}, {1, 1}});
    // Row 0 by column 0 is 1*1 + 2*0 + 3*1 = 4; row 1 by column 1 is 4*0 + 5*1 + 6*1 = 11.
    const AMatrix p = a * b;
    ASSERT_EQ(p.rows(), 2);
    ASSERT_EQ(p.cols(), 2);
    EXPECT_EQ(p(0, 0), 4);
    EXPECT_EQ(p(1, 1), 11);
    // Three columns against two rows do not match, and the refusal shows as a result without rows.
    EXPECT_EQ((a * a).rows(), 0);

    AVector v(3);
    v[0] = 1;
    v[1] = -1;
    v[2] = 2;
    const AVector av = a * v;
    ASSERT_EQ(av.size(), 2);
    EXPECT_EQ(av[0], 5);
    EXPECT_EQ(av[1], 11);

    AVector x(3), y(3);
    // One element of each vector is set; the expected (0, 0, 1) relies on the others starting at
    // zero.
    x[0] = 1;
    y[1] = 1;
    const AVector z = CrossProd(x, y);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], 0);
    EXPECT_EQ(z[2], 1);
}

TEST(CFit, RecoversACubicDistortionWithFourteenTerms) {
    // Screen x and y as the fourteen-term polynomial can express them.
    auto screenOf = [](double x, double y) {
        return AFloatPoint(640 + 300 * x - 20 * y + 4 * x * y + 9 * x * x + 2 * x * x * x - 3 * x * y * y,
                           480 + 15 * x + 250 * y - 6 * x * y + 7 * y * y - 1.5 * y * y * y + 2.5 * x * x * y);
    };
    CFit fit;
    fit.mNumPoints = 0;
    // Five values of x by five of y give 25 points; the steps are exact in binary, so both end
    // values are reached.
    for (double x = -1.5; x <= 1.5; x += 0.75) {
        for (double y = -1.0; y <= 1.0; y += 0.5) {
            fit.mBoardPoints[fit.mNumPoints] = AFloatPoint(x, y);
            fit.mScreenPoints[fit.mNumPoints++] = screenOf(x, y);
        }
    }
    fit.mNumTerms = 14;
    ASSERT_EQ(fit.MakeMatrix(), kInvertOK);
    fit.FitData();
    // These positions lie between the grid points, so the fit is tested where it was given no
    // data.
    for (double x : {-1.2, 0.1, 1.3}) {
        for (double y : {-0.9, 0.4}) {
            double sx, sy;
            fit.Trans(x, y, sx, sy);
            EXPECT_NEAR(sx, screenOf(x, y).mH, 1e-6);
            EXPECT_NEAR(sy, screenOf(x, y).mV, 1e-6);
        }
    }
}

TEST(CFit, LoadsTheThirteenPointTestPattern) {
    CFit fit;
    fit.mNumPoints = 0;
    fit.SetRect(200, 100);
    EXPECT_EQ(fit.mNumPoints, 13);
    EXPECT_DOUBLE_EQ(fit.mBoardPoints[0].mH, 0.0);
    EXPECT_DOUBLE_EQ(fit.mBoardPoints[0].mV, 1.0);
    EXPECT_DOUBLE_EQ(fit.mBoardPoints[12].mH, 1.5);
    EXPECT_DOUBLE_EQ(fit.mBoardPoints[12].mV, 0.25);
}
