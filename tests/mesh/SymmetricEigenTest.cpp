// Eigenvalues and eigenvectors of symmetric tensors, against numpy.linalg.eigh.
#include "mesh/Matrix3.h"
#include "mesh/SymmetricEigen.h"

#include "EigenReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Ascending order matches the reference values, which lets tests compare eigenvalues whatever
// order the solver returned them in.
std::array<double, 3> sorted(const Point3 &p)
{
    std::array<double, 3> v = {p.x, p.y, p.z};
    std::sort(v.begin(), v.end());
    return v;
}

// The six numbers are the upper triangle row by row: 00, 01, 02, 11, 12, 22. Each off-diagonal one
// is written twice.
Matrix3 symmetric(const double (&u)[6])
{
    Matrix3 m;
    m.set3D(u[0], u[1], u[2], u[1], u[3], u[4], u[2], u[4], u[5]);
    return m;
}

// Column `column` of `vectors` is a unit eigenvector of `m` for `value`; with separated
// eigenvalues it then equals the reference column up to its sign.
void expectColumnMatches(const Matrix3 &vectors, int column, const double *reference, int stride,
                         int size, const std::string &name)
{
    double dot = 0.0;
    // The reference matrix is stored by rows, so going down one of its columns means stepping by
    // the row length, which is the stride.
    for (int k = 0; k < size; ++k)
        dot += vectors.row(k, column) * reference[k * stride];
    // An eigenvector times -1 is equally valid. For matching unit vectors the product is close to
    // 1 or -1, so its sign safely tells whether the reference must be flipped.
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int k = 0; k < size; ++k)
        EXPECT_NEAR(vectors.row(k, column), sign * reference[k * stride], 1e-10)
            << name << ": column " << column << " row " << k;
}

} // namespace

TEST(SymmetricEigen, closedFormEigenvaluesOfRandomTensors)
{
    int index = 0;
    for (const SymmetricTensorCase &c : kSymmetricTensors) {
        const std::string name = "tensor " + std::to_string(index++);
        // The reference values ascend, so index 2 is the largest, 0 the smallest and 1 the middle
        // one.
        const Point3 lambda = symmetric(c.upper).Eigenvalues();
        // Largest first, then the smallest, then the middle one.
        EXPECT_NEAR(lambda.x, c.values[2], 1e-10) << name;
        EXPECT_NEAR(lambda.y, c.values[0], 1e-10) << name;
        EXPECT_NEAR(lambda.z, c.values[1], 1e-10) << name;
    }
}

TEST(SymmetricEigen, QLEigenvectorsOfRandomTensors)
{
    int index = 0;
    for (const SymmetricTensorCase &c : kSymmetricTensors) {
        const std::string name = "tensor " + std::to_string(index++);
        const Matrix3 m = symmetric(c.upper);
        Matrix3 vectors;
        Point3 values = m.Eigenvalues();
        // The values are both input and output: the closed-form ones passed in are replaced by
        // those of the iteration, which is why the check below can be a hundred times tighter than
        // the one for Eigenvalues alone.
        m.Eigenvectors(vectors, values);
        EXPECT_FALSE(vectors.is2D()) << name;

        const std::array<double, 3> got = sorted(values);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], c.values[k], 1e-12) << name << ": value " << k;
        // The values come back in the order of the columns: pair each with eigh's column.
        const double w[3] = {values.x, values.y, values.z};
        for (int column = 0; column < 3; ++column) {
            // Finds the reference eigenvalue closest to this column's value. Its index is also the
            // number of the matching reference column, so c.vectors + ref points at that column's
            // top entry.
            const int ref = int(std::min_element(c.values, c.values + 3,
                                                 [&](double a, double b) {
                                                     return std::fabs(a - w[column]) < std::fabs(b - w[column]);
                                                 })
                                - c.values);
            expectColumnMatches(vectors, column, c.vectors + ref, 3, 3, name);
        }
    }
}

TEST(SymmetricEigen, diagonalAndRepeatedEigenvalues)
{
    Matrix3 m;
    // The diagonal 3, 1, 2 already has the largest, smallest, middle order of Eigenvalues, so both
    // calls must give the same sequence.
    m.set3D(3, 0, 0, 0, 1, 0, 0, 0, 2);
    const Point3 lambda = m.Eigenvalues();
    EXPECT_DOUBLE_EQ(lambda.x, 3.0);
    EXPECT_DOUBLE_EQ(lambda.y, 1.0);
    EXPECT_DOUBLE_EQ(lambda.z, 2.0);
    Matrix3 vectors;
    Point3 values = lambda;
    m.Eigenvectors(vectors, values);
    // Already diagonal: the frame is the identity and the values keep the diagonal's order.
    EXPECT_EQ(values.x, 3.0);
    EXPECT_EQ(values.y, 1.0);
    EXPECT_EQ(values.z, 2.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(std::fabs(vectors.row(i, j)), i == j ? 1.0 : 0.0) << i << j;

    // A double eigenvalue has no unique frame, but every column must still be an eigenvector.
    Matrix3 repeated;
    // The upper block has eigenvalues 2 - 1 = 1 and 2 + 1 = 3, and the last diagonal entry adds a
    // second 3.
    repeated.set3D(2, 1, 0, 1, 2, 0, 0, 0, 3);
    values = repeated.Eigenvalues();
    EXPECT_NEAR(sorted(values)[0], 1.0, 1e-12);
    // The closed form loses about half its digits at a double root, hence the loose tolerance.
    // After Eigenvectors has replaced the values, the products below hold to 1e-12 again.
    EXPECT_NEAR(sorted(values)[2], 3.0, 1e-7);
    repeated.Eigenvectors(vectors, values);
    const double w[3] = {values.x, values.y, values.z};
    for (int column = 0; column < 3; ++column)
        for (int i = 0; i < 3; ++i) {
            // Entry i of the tensor times the column, to be compared with the eigenvalue times the
            // same entry.
            double av = 0.0;
            for (int k = 0; k < 3; ++k)
                av += repeated.row(i, k) * vectors.row(k, column);
            EXPECT_NEAR(av, w[column] * vectors.row(i, column), 1e-12) << "column " << column;
        }
}

TEST(SymmetricEigen, planeTensorsAgainstEigh)
{
    int index = 0;
    for (const PlaneTensorCase &c : kPlaneTensors) {
        const std::string name = "plane tensor " + std::to_string(index++);
        Matrix3 m;
        // The off-diagonal entry is passed twice to keep the block symmetric; m22 stands apart
        // from the plane.
        m.setM00(c.abc[0], c.abc[1], c.abc[1], c.abc[2], c.m22);
        Point3 values = m.Eigenvalues();
        // The in-plane value of larger magnitude comes first; the third is m22.
        EXPECT_GE(std::fabs(values.x), std::fabs(values.y)) << name;
        EXPECT_EQ(values.z, c.m22) << name;
        const double lo = std::min(values.x, values.y), hi = std::max(values.x, values.y);
        EXPECT_NEAR(lo, c.values[0], 1e-12) << name;
        EXPECT_NEAR(hi, c.values[1], 1e-12) << name;

        Matrix3 vectors;
        m.Eigenvectors(vectors, values);
        EXPECT_TRUE(vectors.is2D()) << name;
        EXPECT_EQ(values.x, hi) << name;
        EXPECT_EQ(values.y, lo) << name;
        EXPECT_EQ(vectors.row(2, 2), 1.0) << name;
        // The reference columns ascend, so the larger value belongs to column 1, and a 2 by 2
        // matrix has a stride of 2.
        expectColumnMatches(vectors, 0, c.vectors + 1, 2, 2, name + " larger");
        expectColumnMatches(vectors, 1, c.vectors, 2, 2, name + " smaller");
    }
}

TEST(SymmetricEigen, planeRotationEdgeCases)
{
    struct Case
    {
        const char *name;
        double a, b, c;
        double cs, sn;
        double first, second;
    };
    // The pair (cs, sn) is the unit eigenvector of the first value returned. For a = 1, c = 2 that
    // is the y axis, so the values swap. For pure shear it is the diagonal direction, with value
    // 1. In the second case it is (-1, 0), the x axis with its sign reversed.
    const Case cases[] = {
        {"a < c swaps the values", 1.0, 0.0, 2.0, 0.0, 1.0, 2.0, 1.0},
        {"a > c keeps them", 2.0, 0.0, 1.0, -1.0, 0.0, 2.0, 1.0},
        {"equal diagonal, no shear", 1.5, 0.0, 1.5, 1.0, 0.0, 1.5, 1.5},
        {"pure shear", 0.0, 1.0, 0.0, std::sqrt(0.5), std::sqrt(0.5), 1.0, -1.0},
    };
    for (const Case &c : cases) {
        // The values go in as eigenvalues and may come out swapped. Without shear they are the
        // diagonal entries; the one sheared case has eigenvalues -1 and 1, given smallest first so
        // that a swap is needed.
        double first = c.a;
        double second = c.c;
        if (c.b != 0.0) {
            first = -1.0;
            second = 1.0;
        }
        double cs = 0.0, sn = 0.0;
        SymmetricEigenvectors2x2Entry(first, second, cs, sn, c.a, c.b, c.c);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_NEAR(cs, c.cs, 1e-15) << c.name;
        EXPECT_NEAR(sn, c.sn, 1e-15) << c.name;
    }

    // The zero block: both in-plane eigenvalues 0, not 0/0.
    Matrix3 zero;
    zero.setM00(0, 0, 0, 0, 4);
    const Point3 values = zero.Eigenvalues();
    EXPECT_EQ(values.x, 0.0);
    EXPECT_EQ(values.y, 0.0);
    EXPECT_EQ(values.z, 4.0);
}

TEST(SymmetricEigen, tridiagonalisationReproducesTheTensor)
{
    const SymmetricTensorCase &c = kSymmetricTensors[0];
    const double a[3][3] = {{c.upper[0], c.upper[1], c.upper[2]},
                            {c.upper[1], c.upper[3], c.upper[4]},
                            {c.upper[2], c.upper[4], c.upper[5]}};
    double q[3][3], d[3], e[2];
    Tridiagonalize3x3(a, q, d, e);
    // The three diagonal and two off-diagonal numbers describe the whole tridiagonal matrix, since
    // it is symmetric.
    const double t[3][3] = {{d[0], e[0], 0.0}, {e[0], d[1], e[1]}, {0.0, e[1], d[2]}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Multiplying back tests q, d and e together, without depending on the signs chosen
            // for the columns of q.
            double qtq = 0.0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    qtq += q[i][k] * t[k][l] * q[j][l];
            EXPECT_NEAR(qtq, a[i][j], 1e-14) << "Q·T·Qᵀ at " << i << j;
        }

    double w[3];
    // The same tensor must also pass through the full solver, which reports success as 0.
    EXPECT_EQ(SymmetricEigen3x3Entry(a, q, w), 0);
}
