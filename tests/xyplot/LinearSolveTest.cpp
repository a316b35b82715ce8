// LU decomposition, solving, inversion and polynomial least squares, against numpy.
#include "xyplot/fitlib/LinearSolve.h"
#include "xyplot/fitlib/NumericError.h"

#include "FitLibReference.h"
#include "FitLibTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fitlibtest;

// LUSolve() overwrites `b` with the solution, so `b` is what gets compared. The second case has a
// zero as its first pivot and can be solved only if rows are exchanged.
TEST(FitLibLinear, LUSolveMatchesNumpy)
{
    struct Case
    {
        const char *name;
        int n;
        const double *a;
        const double *b;
        const double *x;
    };
    const Case cases[] = {
        {"random 6x6", kSolveSize, kSolveA, kSolveB, kSolveX},
        {"zero first pivot", kPivotSize, kPivotA, kPivotB, kPivotX},
    };
    for (const Case &c : cases) {
        Matrix a(matrixOf(c.a, c.n, c.n));
        Vector b(vectorOf(c.b, c.n));
        ASSERT_TRUE(LUSolve(a, b)) << c.name << ": " << NumericErrorMessage().toStdString();
        // Library vectors count from 1 and the reference arrays from 0, hence c.x[i - 1]. The
        // tolerance grows with the value: 1e-12 for x = 0 and 1e-10 for x = 99.
        for (int i = 1; i <= c.n; ++i)
            EXPECT_NEAR(b[i], c.x[i - 1], 1e-12 * (1.0 + std::fabs(c.x[i - 1]))) << c.name << " x" << i;
    }
}

// Covers a row exchange first and then each refusal with its own message.
TEST(FitLibLinear, LudcmpPivotsAndFailures)
{
    {
        // The first pivot is 0, so rows 1 and 2 change places. That single exchange turns the sign
        // `d` to -1 and records row 2 in indx[1].
        Matrix a(matrixOf({0, 1, 1, 0}, 2, 2));
        int *indx = NewIntVector(2);
        double d = 0.0;
        EXPECT_TRUE(Ludcmp(a, indx, d));
        EXPECT_EQ(d, -1.0);
        EXPECT_EQ(indx[1], 2);
        FreeIntVector(indx);
    }

    // The matrices are raw pointers made with the table, and each is handed to a Matrix inside the
    // loop.
    struct Case
    {
        const char *name;
        double **a;
        int indxLength;
        const char *message;
    };
    // In "singular" the second row is twice the first, so elimination leaves a pivot of 0. A row
    // of zeros is reported with a message of its own.
    const Case cases[] = {
        {"singular", matrixOf({1, 2, 2, 4}, 2, 2), 2, "Matrix is singular in Ludcmp"},
        {"zero row", matrixOf({1, 2, 0, 0}, 2, 2), 2, "Singular matrix (zero row) in Ludcmp"},
        {"not square", matrixOf({1, 2, 3, 4, 5, 6}, 2, 3), 3, "Ludcmp cannot decompose a non-square matrix"},
        // An int vector of length 1 holds 2 in element 0: too small for 3 rows.
        {"short indx", matrixOf({1, 0, 0, 0, 1, 0, 0, 0, 1}, 3, 3), 1, "'indx' vector is too small in Ludcmp"},
    };
    for (const Case &c : cases) {
        Matrix a(c.a);
        int *indx = NewIntVector(c.indxLength);
        double d = 0.0;
        // Clears the text of the previous case, so a failure that sets no message cannot pass on
        // an old one.
        ClearNumericError();
        EXPECT_FALSE(Ludcmp(a, indx, d)) << c.name;
        EXPECT_EQ(NumericErrorMessage(), QString::fromLatin1(c.message)) << c.name;
        FreeIntVector(indx);
    }
}

TEST(FitLibLinear, LubksbChecksItsArguments)
{
    Matrix a(matrixOf({4, 1, 2, 3}, 2, 2));
    int *indx = NewIntVector(2);
    double d = 0.0;
    // Ludcmp() leaves the factors in `a` and the row order in `indx`. Lubksb() needs both, and
    // they are reused for the solve at the end, so the refused calls in between must not alter
    // them.
    ASSERT_TRUE(Ludcmp(a, indx, d));
    Vector shortB(vectorOf({1}));
    EXPECT_FALSE(Lubksb(a, indx, shortB));
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("'b' vector is too small in Lubksb"));
    // Has no element beyond the length slot, so it is too short for two rows.
    int *shortIndx = NewIntVector(0);
    Vector b(vectorOf({1, 2}));
    EXPECT_FALSE(Lubksb(a, shortIndx, b));
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("'indx' vector is too small in Lubksb"));
    Matrix wide(matrixOf({1, 2, 3, 4, 5, 6}, 2, 3));
    EXPECT_FALSE(Lubksb(wide, indx, b));
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("Lubksb cannot use a non-square matrix"));

    // A right side with leading zeros still solves correctly.
    Vector unit(vectorOf({0, 1}));
    // Solves 4x + y = 0 and 2x + 3y = 1. The determinant is 10, which gives x = -1/10 and y =
    // 4/10.
    ASSERT_TRUE(Lubksb(a, indx, unit));
    EXPECT_NEAR(unit[1], -0.1, 1e-15);
    EXPECT_NEAR(unit[2], 0.4, 1e-15);
    FreeIntVector(indx);
    FreeIntVector(shortIndx);
}

TEST(FitLibLinear, InvertMatrixOwnership)
{
    // On success the argument is released by the routine (the sanitizer sees a leak or a
    // double release otherwise).
    double **a = matrixOf({2, 0, 0, 4}, 2, 2);
    // After this call `a` must be neither used nor freed. The result is a new matrix that the
    // wrapper looks after.
    Matrix inverse(InvertMatrix(a));
    ASSERT_NE(inverse.a, nullptr);
    EXPECT_EQ(inverse[1][1], 0.5);
    EXPECT_EQ(inverse[1][2], 0.0);
    EXPECT_EQ(inverse[2][1], 0.0);
    EXPECT_EQ(inverse[2][2], 0.25);

    Matrix random(InvertMatrix(matrixOf(kInverseA, kInverseSize, kInverseSize)));
    ASSERT_NE(random.a, nullptr);
    // The reference is stored row by row from 0, so element (i, j) is at (i - 1) * size + j - 1.
    for (int i = 1; i <= kInverseSize; ++i)
        for (int j = 1; j <= kInverseSize; ++j)
            EXPECT_NEAR(random[i][j], kInverseResult[(i - 1) * kInverseSize + j - 1], 1e-13) << i << j;

    // On failure it stays with the caller, and the error of the failing step is kept.
    SetNumericError(QStringLiteral("earlier"));
    // Wrapped, unlike the matrices above, because a failed inversion leaves the caller to free its
    // argument.
    Matrix singular(matrixOf({1, 2, 2, 4}, 2, 2));
    EXPECT_EQ(InvertMatrix(singular), nullptr);
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("Matrix is singular in Ludcmp"));
    Matrix wide(matrixOf({1, 2, 3, 4, 5, 6}, 2, 3));
    EXPECT_EQ(InvertMatrix(wide), nullptr);
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("InvertMatrix(0 requires a square matrix"));
}

TEST(FitLibLinear, PolynomialFitMatchesTheNormalEquations)
{
    Vector x(vectorOf(kPolyX, kPolyPoints));
    Vector y(vectorOf(kPolyY, kPolyPoints));
    const double *expected[] = {kPolyOrder1, kPolyOrder2, kPolyOrder3};
    for (int order = 1; order <= 3; ++order) {
        // The answer has order + 1 coefficients, lowest power first and counted from 1, so c[j +
        // 1] belongs to x to the power j.
        Vector c(PolynomialFit(x, y, order));
        ASSERT_NE(c.v, nullptr) << order;
        EXPECT_EQ(VectorLength(c), order + 1);
        for (int j = 0; j <= order; ++j)
            EXPECT_NEAR(c[j + 1], expected[order - 1][j], 1e-11) << "order " << order << " c" << j;
    }

    // A line through three collinear points, fitted over the shorter of x and y.
    Vector lx(vectorOf({0, 1, 2, 3}));
    Vector ly(vectorOf({1, 3, 5}));
    // The fourth x has no y and is ignored. The points (0,1), (1,3) and (2,5) lie on y = 1 + 2x.
    Vector line(PolynomialFit(lx, ly, 1));
    ASSERT_NE(line.v, nullptr);
    EXPECT_NEAR(line[1], 1.0, 1e-14);
    EXPECT_NEAR(line[2], 2.0, 1e-14);

    // Too few points for the order: the normal matrix is singular.
    Vector twoX(vectorOf({0, 1}));
    Vector twoY(vectorOf({1, 3}));
    // For x = 0 and 1 the normal matrix has the rows (2,1,1), (1,1,1) and (1,1,1). Two are equal,
    // so the decomposition fails, its message is kept and the result is null.
    EXPECT_EQ(PolynomialFit(twoX, twoY, 2), nullptr);
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("Matrix is singular in Ludcmp"));
}
