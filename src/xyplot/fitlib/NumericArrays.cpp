#include "xyplot/fitlib/NumericArrays.h"

#include "xyplot/fitlib/NumericError.h"

#include <algorithm>
#include <new>

namespace {

// A zeroed block of n + 1 elements whose element 0 is the length word; null, with the last
// error set, when memory runs out.
template <typename T>
T *newSizedBlock(int n, T lengthWord, const char *routine)
{
    T *v = new (std::nothrow) T[size_t(n) + 1]();
    if (!v) {
        SetNumericError(QStringLiteral("Out of memory in ") + QLatin1String(routine));
        return nullptr;
    }
    v[0] = lengthWord;
    return v;
}

} // namespace

double *NewVector(int n)
{
    n = std::max(n, 0);
    return newSizedBlock<double>(n, n + 0.1, "NewVector");
}

void FreeVector(double *v)
{
    delete[] v;
}

int VectorLength(const double *v)
{
    return int(v[0]);
}

void ScaleVector(double *v, double factor)
{
    const int n = VectorLength(v);
    for (int i = 1; i <= n; ++i)
        v[i] *= factor;
}

double *ResizeVector(double *v, int m)
{
    double *resized = NewVector(m);
    // The old vector is the routine's to release either way, so a caller's `v = ResizeVector(v,
    // m)` never leaks it.
    if (!resized) {
        FreeVector(v);
        return nullptr;
    }
    if (v) {
        const int keep = std::min(VectorLength(resized), VectorLength(v));
        std::copy(v + 1, v + 1 + keep, resized + 1);
        FreeVector(v);
    }
    return resized;
}

int *NewIntVector(int n)
{
    n = std::max(n, 0);
    return newSizedBlock<int>(n, n + 1, "NewIntVector");
}

void FreeIntVector(int *v)
{
    delete[] v;
}

int IntVectorLength(const int *v)
{
    return v[0];
}

double **NewMatrix(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // The header and all rows share one block, so a matrix is two allocations and its rows lie
    // one after the other in memory; every row still has its own length word.
    const size_t stride = size_t(columns) + 1;
    double **a = new (std::nothrow) double *[size_t(rows) + 1];
    double *block = a ? new (std::nothrow) double[2 + size_t(rows) * stride]() : nullptr;
    if (!block) {
        delete[] a;
        SetNumericError(QStringLiteral("Out of memory in NewMatrix"));
        return nullptr;
    }
    block[0] = rows + 0.1;
    block[1] = columns + 0.1;
    a[0] = block;
    for (int i = 1; i <= rows; ++i) {
        a[i] = block + 2 + size_t(i - 1) * stride;
        a[i][0] = columns + 0.1;
    }
    return a;
}

void FreeMatrix(double **a)
{
    if (!a)
        return;
    delete[] a[0];
    delete[] a;
}

int MatrixRows(const double *const *a)
{
    return int(a[0][0]);
}

int MatrixColumns(const double *const *a)
{
    return int(a[0][1]);
}

void MatrixSize(const double *const *a, int &rows, int &columns)
{
    rows = MatrixRows(a);
    columns = MatrixColumns(a);
}

double **TransposeMatrix(const double *const *a)
{
    int rows = 0;
    int columns = 0;
    MatrixSize(a, rows, columns);
    double **t = NewMatrix(columns, rows);
    if (!t)
        return nullptr;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j)
            t[j][i] = a[i][j];
    return t;
}

double **MultiplyMatrices(const double *const *a, const double *const *b)
{
    int rows = 0;
    int inner = 0;
    MatrixSize(a, rows, inner);
    if (inner != MatrixRows(b))
        return nullptr;
    const int columns = MatrixColumns(b);
    double **product = NewMatrix(rows, columns);
    if (!product)
        return nullptr;
    // Row by row of B, so the inner loop runs along contiguous rows; each element still sums
    // its terms in the order k = 1 to inner.
    for (int i = 1; i <= rows; ++i) {
        double *out = product[i];
        for (int k = 1; k <= inner; ++k) {
            const double aik = a[i][k];
            const double *bk = b[k];
            for (int j = 1; j <= columns; ++j)
                out[j] += aik * bk[j];
        }
    }
    return product;
}

double *MultiplyMatrixVector(const double *const *a, const double *v)
{
    int rows = 0;
    int columns = 0;
    MatrixSize(a, rows, columns);
    if (columns != VectorLength(v))
        return nullptr;
    double *product = NewVector(rows);
    if (!product)
        return nullptr;
    for (int i = 1; i <= rows; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= columns; ++j)
            sum += a[i][j] * v[j];
        product[i] = sum;
    }
    return product;
}
