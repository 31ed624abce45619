/*
 * Dense matrix arithmetic on doubles stored row by row, with the inversion that CFit solves its
 * normal equations with. Results are returned by value and operands stay unchanged. Element access
 * checks no bounds, so callers must pass matching sizes wherever a function does not test them.
 */
#include "AMatrix.h"

#include <algorithm>

void AMatrix::size(int rows, int cols) {
    mRows = std::max(rows, 0);
    mCols = std::max(cols, 0);
    mData.assign(std::size_t(mRows) * std::size_t(mCols), 0.0);
}

void AMatrix::set(double v) { std::fill(mData.begin(), mData.end(), v); }

AMatrix AMatrix::operator*(const AMatrix& other) const {
    if (mCols != other.mRows) return AMatrix();
    AMatrix product(mRows, other.mCols);
    for (int i = 0; i < mRows; ++i) {
        for (int j = 0; j < other.mCols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < mCols; ++k) sum += (*this)(i, k) * other(k, j);
            product(i, j) = sum;
        }
    }
    return product;
}

// Needs at least as many elements in v as the matrix has columns.
AVector AMatrix::operator*(const AVector& v) const {
    AVector result(mRows);
    for (int i = 0; i < mRows; ++i) {
        double sum = 0.0;
        for (int j = 0; j < mCols; ++j) sum += (*this)(i, j) * v[j];
        result[i] = sum;
    }
    return result;
}

namespace {

// Moves rows first..last of m up by one, the first to the last place.
void RotateRowsUp(AMatrix& m, int first) {
    // Works column by column, so one saved value is enough to carry the first row to the end.
    for (int j = 0; j < m.cols(); ++j) {
        const double moved = m(first, j);
        for (int i = first; i + 1 < m.rows(); ++i) m(i, j) = m(i + 1, j);
        m(m.rows() - 1, j) = moved;
    }
}

}  // namespace

// Reduces a copy of a to the identity while applying the same row steps to an identity matrix,
// which thereby becomes the inverse. The matrix must be square, as the row count also serves as
// the column count.
AMatrix invert(const AMatrix& a, int* status) {
    const int n = a.rows();
    if (n < 1) {
        *status = kInvertEmpty;
        return AMatrix();
    }
    AMatrix w = a;
    AMatrix r(n);
    for (int i = 0; i < n; ++i) r(i, i) = 1.0;

    for (int k = 0; k < n; ++k) {
        int attempts = 0;
        while (w(k, k) == 0.0) {
            // With n rows at most n - 1 rotations are tried. On giving up, r is half reduced and
            // not an inverse, so the status must be checked.
            if (++attempts >= n) {
                *status = kInvertSingular;
                return r;
            }
            RotateRowsUp(w, k);
            RotateRowsUp(r, k);
        }
        // Copied first, because the loop overwrites w(k, k) with 1 on the way; the factor below is
        // copied for the same reason.
        const double pivot = w(k, k);
        for (int j = 0; j < n; ++j) {
            w(k, j) /= pivot;
            r(k, j) /= pivot;
        }
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            const double factor = w(i, k);
            for (int j = 0; j < n; ++j) {
                w(i, j) -= factor * w(k, j);
                r(i, j) -= factor * r(k, j);
            }
        }
    }
    *status = kInvertOK;
    return r;
}

AVector CrossProd(const AVector& a, const AVector& b) {
    AVector c(3);
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
    return c;
}
