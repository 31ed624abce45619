// The small dense matrix and vector the sheet-linearity fit works in, with a
// Gauss-Jordan inverse that rotates rows past zero pivots.
#pragma once

#include <vector>

class MyVector {
public:
    static constexpr int kMaxElements = 45;

    MyVector() : mValues(3, 0.0) {}
    // n zeros; n is clamped to 0..45.
    explicit MyVector(int n);

    // n elements; the ones kept from before keep their values.
    void size(int n);
    int size() const { return int(mValues.size()); }
    double val(int i) const { return mValues[std::size_t(i)]; }
    double& operator()(int i) { return mValues[std::size_t(i)]; }
    void set(int i, double v) { mValues[std::size_t(i)] = v; }
    static int type() { return 3; }

private:
    std::vector<double> mValues;
};

class MyMatrix {
public:
    MyMatrix() = default;
    MyMatrix(int rows, int cols);
    explicit MyMatrix(int n) : MyMatrix(n, n) {}

    // A zero matrix of the new size.
    void size(int rows, int cols);
    void set(double v);
    int rows() const { return mRows; }
    int cols() const { return mCols; }
    double val(int r, int c) const { return mValues[Index(r, c)]; }
    double& operator()(int r, int c) { return mValues[Index(r, c)]; }
    void set(int r, int c, double v) { mValues[Index(r, c)] = v; }
    static int type() { return 4; }

    // Empty when the shapes do not fit.
    MyMatrix operator*(const MyMatrix& b) const;
    MyVector operator*(const MyVector& v) const;

private:
    std::size_t Index(int r, int c) const { return std::size_t(r) * std::size_t(mCols) + std::size_t(c); }

    int mCols = 0;
    int mRows = 0;
    std::vector<double> mValues;
};

// The inverse of a square matrix. status: 0 done, 1 empty matrix (the result is
// empty), 2 singular (the result is the partly reduced one).
MyMatrix invert(const MyMatrix& a, int* status);

// a x b of two three-element vectors.
MyVector CrossProd(const MyVector& a, const MyVector& b);
