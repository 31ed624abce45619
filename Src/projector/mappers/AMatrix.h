// The small matrix toolkit of the least-squares fit: a point of doubles, a
// vector, a dense matrix and Gauss-Jordan inversion.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

// A point of doubles; the fit treats mH as x and mV as y.
class AFloatPoint {
public:
    AFloatPoint() = default;
    AFloatPoint(double h, double v) : mV(v), mH(h) {}
    explicit AFloatPoint(const SPoint32& p) : mV(p.v), mH(p.h) {}
    AFloatPoint(const AFloatPoint&) = default;
    AFloatPoint& operator=(const AFloatPoint&) = default;
    virtual ~AFloatPoint() = default;

    // The dot product.
    double operator*(const AFloatPoint& other) const { return mH * other.mH + mV * other.mV; }

    double mV = 0.0;
    double mH = 0.0;
};

class AVector {
public:
    AVector() : AVector(3) {}
    explicit AVector(int n) : mData(std::size_t(n > 0 ? n : 0), 0.0) {}

    int size() const { return int(mData.size()); }
    // Keeps the values that fit; new elements are zero.
    void size(int n) { mData.resize(std::size_t(n > 0 ? n : 0)); }
    int type() const { return 3; }

    double& operator[](int i) { return mData[std::size_t(i)]; }
    double operator[](int i) const { return mData[std::size_t(i)]; }

private:
    std::vector<double> mData;
};

class AMatrix {
public:
    AMatrix() = default;
    AMatrix(int rows, int cols) { size(rows, cols); }
    explicit AMatrix(int n) : AMatrix(n, n) {}

    // Frees and allocates anew, every element zero.
    void size(int rows, int cols);
    int rows() const { return mRows; }
    int cols() const { return mCols; }
    int type() const { return 4; }

    void set(double v);
    void set(int i, int j, double v) { (*this)(i, j) = v; }
    double val(int i, int j) const { return (*this)(i, j); }
    double& operator()(int i, int j) { return mData[std::size_t(i * mCols + j)]; }
    double operator()(int i, int j) const { return mData[std::size_t(i * mCols + j)]; }

    // The product; an empty matrix when the inner sizes differ.
    AMatrix operator*(const AMatrix& other) const;
    // Element i is the sum over the columns of element (i, j) times v[j].
    AVector operator*(const AVector& v) const;

private:
    std::vector<double> mData;
    int mCols = 0;
    int mRows = 0;
};

// Status of invert: the inverse was found, the matrix had no rows, or a zero
// pivot stayed zero through every row rotation.
enum { kInvertOK = 0, kInvertEmpty = 1, kInvertSingular = 2 };

// Gauss-Jordan elimination without pivot search: only an exactly zero pivot
// makes it rotate the remaining rows, so a tiny pivot is used as it is.
AMatrix invert(const AMatrix& a, int* status);

// The cross product of two 3-vectors.
AVector CrossProd(const AVector& a, const AVector& b);
