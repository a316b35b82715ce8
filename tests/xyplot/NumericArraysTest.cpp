// The fitting library's vectors and matrices and the last-error text.
#include "xyplot/fitlib/NumericArrays.h"
#include "xyplot/fitlib/NumericError.h"

#include "FitLibTestSupport.h"

#include <gtest/gtest.h>

using namespace fitlibtest;

// Element 0 holds the length plus 0.1, so 3 is stored as 3.1 and cutting off the fraction gives 3
// again. Values start at element 1.
TEST(FitLibArrays, vectorsCarryTheirLength)
{
    Vector v(NewVector(3));
    EXPECT_EQ(v[0], 3.1);
    EXPECT_EQ(VectorLength(v), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(v[i], 0.0) << i;
    v[1] = 1.0;
    v[2] = -2.0;
    v[3] = 4.0;
    ScaleVector(v, 0.5);
    EXPECT_EQ(v[1], 0.5);
    EXPECT_EQ(v[3], 2.0);

    // Resizing keeps the leading values, zeroes the rest and releases the old vector.
    v.v = ResizeVector(v.release(), 5);
    ASSERT_NE(v.v, nullptr);
    EXPECT_EQ(VectorLength(v), 5);
    EXPECT_EQ(v[2], -1.0);
    EXPECT_EQ(v[5], 0.0);
    // release() gives up the wrapper's hold first, because ResizeVector() frees the old vector.
    // Otherwise it would be freed twice.
    v.v = ResizeVector(v.release(), 1);
    EXPECT_EQ(VectorLength(v), 1);
    EXPECT_EQ(v[1], 0.5);
    // A null vector is accepted and gives a fresh one of the asked length.
    Vector fromNone(ResizeVector(nullptr, 2));
    EXPECT_EQ(VectorLength(fromNone), 2);

    int *indx = NewIntVector(3);
    // Int vectors count differently: element 0 holds the number of allocated elements, itself
    // included, so three usable values give 4.
    EXPECT_EQ(indx[0], 4);
    EXPECT_EQ(IntVectorLength(indx), 4);
    EXPECT_EQ(indx[3], 0);
    FreeIntVector(indx);
}

TEST(FitLibArrays, matricesTransposeAndMultiply)
{
    Matrix a(matrixOf({1, 2, 3, 4, 5, 6}, 2, 3));
    int rows = 0, columns = 0;
    MatrixSize(a, rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(MatrixRows(a), 2);
    EXPECT_EQ(MatrixColumns(a), 3);
    // The two sizes are kept in row 0, again with 0.1 added: 2 rows as 2.1 and 3 columns as 3.1.
    // Each row is itself a vector that carries its length.
    EXPECT_EQ(a[0][0], 2.1);
    EXPECT_EQ(a[0][1], 3.1);
    EXPECT_EQ(VectorLength(a[2]), 3);

    Matrix t(TransposeMatrix(a));
    EXPECT_EQ(MatrixRows(t), 3);
    EXPECT_EQ(MatrixColumns(t), 2);
    EXPECT_EQ(t[3][1], 3.0);
    EXPECT_EQ(t[1][2], 4.0);

    // Row 1 with itself gives 1 + 4 + 9 = 14, row 1 with row 2 gives 4 + 10 + 18 = 32, and row 2
    // with itself gives 16 + 25 + 36 = 77.
    Matrix product(MultiplyMatrices(a, t));
    ASSERT_NE(product.a, nullptr);
    EXPECT_EQ(MatrixRows(product), 2);
    EXPECT_EQ(MatrixColumns(product), 2);
    EXPECT_EQ(product[1][1], 14.0);
    EXPECT_EQ(product[1][2], 32.0);
    EXPECT_EQ(product[2][2], 77.0);

    Vector x(vectorOf({1, 0, -1}));
    // Each row gives its first value minus its third: 1 - 3 and 4 - 6, both -2.
    Vector ax(MultiplyMatrixVector(a, x));
    ASSERT_NE(ax.v, nullptr);
    EXPECT_EQ(VectorLength(ax), 2);
    EXPECT_EQ(ax[1], -2.0);
    EXPECT_EQ(ax[2], -2.0);

    // Size mismatches answer none and leave the last error alone.
    SetNumericError(QStringLiteral("earlier"));
    // A 2x3 matrix cannot multiply another 2x3 one, as 3 columns meet 2 rows.
    EXPECT_EQ(MultiplyMatrices(a, a), nullptr);
    Vector shortVector(vectorOf({1, 2}));
    EXPECT_EQ(MultiplyMatrixVector(a, shortVector), nullptr);
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("earlier"));
}

TEST(FitLibArrays, lastErrorText)
{
    ClearNumericError();
    // A cleared message is an empty string and not a null one, so isNull() cannot be used to ask
    // whether there is an error.
    EXPECT_FALSE(NumericErrorMessage().isNull());
    EXPECT_TRUE(NumericErrorMessage().isEmpty());
    SetNumericError(QStringLiteral("Matrix is singular in Ludcmp"));
    EXPECT_EQ(NumericErrorMessage(), QStringLiteral("Matrix is singular in Ludcmp"));
    ClearNumericErrorCopy();
    EXPECT_TRUE(NumericErrorMessage().isEmpty());
}
