/*
 * Solves dense linear systems by factoring a matrix in place into two triangular factors and then
 * substituting, and builds inversion and polynomial fitting on those two steps. Ludcmp must
 * succeed first: it overwrites the matrix and fills indx, and Lubksb needs both unchanged to solve
 * for a right-hand side, as often as wanted. LUSolve runs the pair once, InvertMatrix substitutes
 * once per unit vector after a single factoring, and PolynomialFit applies the pair to normal
 * equations it sums itself. Element indices start at 1.
 */
#include "xyplot/fitlib/LinearSolve.h"

#include "xyplot/fitlib/NumericArrays.h"
#include "xyplot/fitlib/NumericError.h"

#include <algorithm>
#include <cmath>

namespace {

bool fail(const char *message)
{
    SetNumericError(QString::fromLatin1(message));
    return false;
}

bool isSquare(const double *const *a, int &n)
{
    int columns = 0;
    MatrixSize(a, n, columns);
    return n == columns;
}

} // namespace

bool Ludcmp(double **a, int *indx, double &d)
{
    int n = 0;
    if (!isSquare(a, n))
        return fail("Ludcmp cannot decompose a non-square matrix");
    if (IntVectorLength(indx) < n)
        return fail("'indx' vector is too small in Ludcmp");
    d = 1.0;
    if (n < 1)
        return true;

    double *scale = NewVector(n);
    if (!scale)
        return false;
    // Each row's scale is one over its largest element, so pivots are compared relative to their
    // own row: with rows (1, 1000) and (1, 1) the first column scales to 0.001 and 1, and the
    // second row becomes the pivot.
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0) {
            FreeVector(scale);
            return fail("Singular matrix (zero row) in Ludcmp");
        }
        scale[i] = 1.0 / big;
    }

    // Column j is finished before column j + 1 starts, because the sums use factors already stored
    // to the left of and above the element.
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int pivot = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            // On equal scaled sizes the later row wins.
            const double size = scale[i] * std::fabs(sum);
            if (size >= big) {
                big = size;
                pivot = i;
            }
        }
        if (pivot != j) {
            // Whole rows are swapped, with the factors already stored on the left, so that earlier
            // columns match the new row order.
            std::swap_ranges(a[pivot] + 1, a[pivot] + 1 + n, a[j] + 1);
            d = -d;
            // Row j takes no further part in the pivot search, so only the row moved down needs
            // its scale kept.
            scale[pivot] = scale[j];
        }
        indx[j] = pivot;
        // An exact zero pivot is reported rather than replaced by a tiny value, which would
        // answer a meaningless fit as if it had succeeded.
        if (a[j][j] == 0.0) {
            FreeVector(scale);
            return fail("Matrix is singular in Ludcmp");
        }
        for (int i = j + 1; i <= n; ++i)
            a[i][j] /= a[j][j];
    }
    FreeVector(scale);
    return true;
}

bool Lubksb(const double *const *a, const int *indx, double *b)
{
    int n = 0;
    if (!isSquare(a, n))
        return fail("Lubksb cannot use a non-square matrix");
    if (IntVectorLength(indx) < n)
        return fail("'indx' vector is too small in Lubksb");
    if (VectorLength(b) < n)
        return fail("'b' vector is too small in Lubksb");

    // Forward substitution, undoing the interchanges as it goes; the sums start at the first
    // non-zero element of b, which saves the work on unit vectors when inverting.
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        // indx holds successive swaps, not a finished permutation, so they must be replayed in
        // ascending order of i.
        const int p = indx[i];
        double sum = b[p];
        b[p] = b[i];
        if (first) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
    return true;
}

bool LUSolve(double **a, double *b)
{
    int *indx = NewIntVector(MatrixRows(a));
    if (!indx)
        return false;
    double d = 1.0;
    // A failed decomposition leaves b as it was, but A may already be partly overwritten.
    const bool solved = Ludcmp(a, indx, d) && Lubksb(a, indx, b);
    FreeIntVector(indx);
    return solved;
}

double **InvertMatrix(double **a)
{
    ClearNumericError();
    int n = 0;
    if (!isSquare(a, n)) {
        fail("InvertMatrix(0 requires a square matrix");
        return nullptr;
    }

    int *indx = NewIntVector(n);
    double *column = NewVector(n);
    double **inverse = NewMatrix(n, n);
    double d = 1.0;
    const bool ready = indx && column && inverse && Ludcmp(a, indx, d);
    if (ready) {
        for (int i = 1; i <= n; ++i) {
            std::fill(column + 1, column + 1 + n, 0.0);
            column[i] = 1.0;
            // The solution for unit vector i is column i of the inverse.
            Lubksb(a, indx, column);
            for (int j = 1; j <= n; ++j)
                inverse[j][i] = column[j];
        }
    }
    FreeIntVector(indx);
    FreeVector(column);
    if (!ready) {
        FreeMatrix(inverse);
        return nullptr;
    }
    FreeMatrix(a);
    return inverse;
}

double *PolynomialFit(const double *x, const double *y, int m)
{
    const int points = std::min(VectorLength(x), VectorLength(y));
    const int terms = m + 1;
    double *powerSums = NewVector(2 * m + 1);
    double *rhs = NewVector(terms);
    double **normal = NewMatrix(terms, terms);
    int *indx = NewIntVector(terms);
    bool solved = powerSums && rhs && normal && indx;
    if (solved) {
        for (int p = 1; p <= points; ++p) {
            double power = 1.0;
            for (int j = 1; j <= 2 * m + 1; ++j) {
                // powerSums[j] collects x to the power j - 1. For m = 1 and the points (1, 3) and
                // (2, 5) the sums are 2, 3, 5 and rhs is 8, 13, so the equations 2 c0 + 3 c1 = 8
                // and 3 c0 + 5 c1 = 13 give c0 = 1 and c1 = 2.
                powerSums[j] += power;
                if (j <= terms)
                    rhs[j] += y[p] * power;
                power *= x[p];
            }
        }
        for (int i = 1; i <= terms; ++i)
            for (int j = 1; j <= terms; ++j)
                normal[i][j] = powerSums[i + j - 1];
        double d = 1.0;
        solved = Ludcmp(normal, indx, d) && Lubksb(normal, indx, rhs);
    }
    FreeVector(powerSums);
    FreeMatrix(normal);
    FreeIntVector(indx);
    if (!solved) {
        FreeVector(rhs);
        return nullptr;
    }
    return rhs;
}
