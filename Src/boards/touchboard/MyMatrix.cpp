/*
 * Provides the products and the inverse for small dense matrices stored row by row in one vector.
 * Sizes are checked or clamped when objects are built and multiplied, but element access is not,
 * so callers must keep their indices in range. The inverse applies each row operation to a working
 * copy and to an identity matrix, which thereby turns into the result.
 */
#include "MyMatrix.h"

#include <algorithm>

MyVector::MyVector(int n) : mValues(std::size_t(std::clamp(n, 0, kMaxElements)), 0.0) {}

void MyVector::size(int n) { mValues.resize(std::size_t(std::clamp(n, 0, kMaxElements)), 0.0); }

MyMatrix::MyMatrix(int rows, int cols) { size(rows, cols); }

void MyMatrix::size(int rows, int cols) {
    mRows = std::max(rows, 0);
    mCols = std::max(cols, 0);
    mValues.assign(std::size_t(mRows) * std::size_t(mCols), 0.0);
}

void MyMatrix::set(double v) { std::fill(mValues.begin(), mValues.end(), v); }

MyMatrix MyMatrix::operator*(const MyMatrix& b) const {
    // A mismatch yields a 0 x 0 matrix, so callers can detect it by its row count.
    if (mCols != b.mRows) return MyMatrix();
    MyMatrix product(mRows, b.mCols);
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < b.mCols; ++c) {
            double sum = 0.0;
            for (int k = 0; k < mCols; ++k) sum += val(r, k) * b.val(k, c);
            product.set(r, c, sum);
        }
    return product;
}

MyVector MyMatrix::operator*(const MyVector& v) const {
    // The result is as long as v, not as the matrix is high. A 2 x 3 matrix times three elements
    // gives three, the last one 0.
    MyVector result(v.size());
    int n = std::min({mRows, v.size()});
    int columns = std::min(mCols, v.size());
    for (int r = 0; r < n; ++r) {
        double sum = 0.0;
        for (int c = 0; c < columns; ++c) sum += val(r, c) * v.val(c);
        result.set(r, sum);
    }
    return result;
}

namespace {

// Moves rows k..n-1 up by one; row k goes to the bottom.
void RotateRowsUp(MyMatrix& m, int k) {
    int n = m.rows();
    for (int c = 0; c < m.cols(); ++c) {
        double first = m.val(k, c);
        for (int r = k; r < n - 1; ++r) m.set(r, c, m.val(r + 1, c));
        m.set(n - 1, c, first);
    }
}

}  // namespace

// After step k, columns 0 to k of work match the identity. Rows from k down therefore hold zeros
// in the earlier columns, and rotating them disturbs nothing already done.
MyMatrix invert(const MyMatrix& a, int* status) {
    int n = a.rows();
    if (n < 1 || a.cols() != n) {
        if (status) *status = 1;
        return MyMatrix();
    }
    MyMatrix work = a;
    MyMatrix result(n);
    for (int i = 0; i < n; ++i) result.set(i, i, 1.0);

    for (int k = 0; k < n; ++k) {
        int rotations = 0;
        // Only an exact zero counts as a missing pivot. For rows (0,1) and (1,0) one rotation
        // brings up the 1; after n rotations without success the matrix is reported singular.
        while (work.val(k, k) == 0.0) {
            if (rotations++ == n) {
                if (status) *status = 2;
                return result;
            }
            RotateRowsUp(work, k);
            // Both matrices must rotate together, or the result would no longer match the
            // operations done on work.
            RotateRowsUp(result, k);
        }
        // Copied first, because the loop overwrites this element when c reaches k.
        double pivot = work.val(k, k);
        for (int c = 0; c < n; ++c) {
            work(k, c) /= pivot;
            result(k, c) /= pivot;
        }
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            double factor = work.val(i, k);
            for (int c = 0; c < n; ++c) {
                work(i, c) -= factor * work.val(k, c);
                result(i, c) -= factor * result.val(k, c);
            }
        }
    }
    if (status) *status = 0;
    return result;
}

MyVector CrossProd(const MyVector& a, const MyVector& b) {
    // Both vectors need at least three elements; val does not check.
    MyVector r(3);
    r.set(0, a.val(1) * b.val(2) - a.val(2) * b.val(1));
    r.set(1, a.val(2) * b.val(0) - a.val(0) * b.val(2));
    r.set(2, a.val(0) * b.val(1) - a.val(1) * b.val(0));
    return r;
}
