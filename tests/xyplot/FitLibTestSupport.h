// Small helpers for the fitting-library tests: library records made from plain arrays, and
// owners that release them when a test ends (also when an expectation fails).
#pragma once

#include "xyplot/fitlib/NumericArrays.h"

#include <cstddef>
#include <initializer_list>

namespace fitlibtest {

/// Releases a library vector on scope exit; release() gives it up.
struct Vector
{
    double *v = nullptr;
    explicit Vector(double *p = nullptr) : v(p) {}
    Vector(const Vector &) = delete;
    Vector &operator=(const Vector &) = delete;
    ~Vector() { FreeVector(v); }
    double *release()
    {
        double *p = v;
        v = nullptr;
        return p;
    }
    double &operator[](int i) const { return v[i]; }
    operator double *() const { return v; }
};

/// Releases a library matrix on scope exit; release() gives it up.
struct Matrix
{
    double **a = nullptr;
    explicit Matrix(double **p = nullptr) : a(p) {}
    Matrix(const Matrix &) = delete;
    Matrix &operator=(const Matrix &) = delete;
    ~Matrix() { FreeMatrix(a); }
    double **release()
    {
        double **p = a;
        a = nullptr;
        return p;
    }
    double *operator[](int i) const { return a[i]; }
    operator double **() const { return a; }
};

inline double *vectorOf(const double *values, int n)
{
    double *v = NewVector(n);
    for (int i = 1; i <= n; ++i)
        v[i] = values[i - 1];
    return v;
}

inline double *vectorOf(std::initializer_list<double> values)
{
    return vectorOf(values.begin(), int(values.size()));
}

/// A rows × columns library matrix of row-major values.
inline double **matrixOf(const double *values, int rows, int columns)
{
    double **a = NewMatrix(rows, columns);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j)
            a[i][j] = values[size_t(i - 1) * columns + (j - 1)];
    return a;
}

inline double **matrixOf(std::initializer_list<double> values, int rows, int columns)
{
    return matrixOf(values.begin(), rows, columns);
}

} // namespace fitlibtest
