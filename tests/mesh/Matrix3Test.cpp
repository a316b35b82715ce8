// Matrix3's arithmetic, its 2D flag and the polar decomposition.
#include "mesh/Matrix3.h"

#include "EigenReference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Entries are read by rows, so expected[5] is entry (1, 2). A braced list shorter than nine still
// compiles, and its missing entries count as 0. A tolerance of 0.0 demands exact equality, which
// suits the cases with small whole numbers.
void expectEntries(const Matrix3 &m, const double (&expected)[9], double tolerance, const char *what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.row(i, j), expected[3 * i + j], tolerance)
                << what << ": entry (" << i << ", " << j << ")";
}

// Going through set3D gives a matrix flagged 3D, which the tests need for their full and mixed
// operands; setM00 is the way to a 2D one.
Matrix3 fromRows(const double (&e)[9])
{
    Matrix3 m;
    m.set3D(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
    return m;
}

} // namespace

TEST(Matrix3, setKeepsTheFlagAndTheZeroBlock)
{
    Matrix3 m;
    EXPECT_TRUE(m.is2D());
    m.set(0.0);
    EXPECT_TRUE(m.is2D());
    // A nonzero value also fills the out-of-plane entries, which a 2D matrix must keep at zero, so
    // the flag has to change. The zero fill above had no such conflict.
    m.set(1.0);
    EXPECT_FALSE(m.is2D());
    expectEntries(m, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.0, "set(1)");

    // setM00 clears the entries a 2D matrix must not use, whatever was there.
    m.setM00(1, 2, 3, 4, 5);
    EXPECT_TRUE(m.is2D());
    expectEntries(m, {1, 2, 0, 3, 4, 0, 0, 0, 5}, 0.0, "setM00");

    // setRow leaves the flag alone, and copying a 2D matrix does not carry such an entry.
    m.setRow(0, 2, 9.0);
    EXPECT_TRUE(m.is2D());
    Matrix3 copy;
    copy.initWithMatrix3(m);
    EXPECT_TRUE(copy.is2D());
    expectEntries(copy, {1, 2, 0, 3, 4, 0, 0, 0, 5}, 0.0, "initWithMatrix3 of 2D");

    Matrix3 full = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The target is still flagged 2D from the copy before, so this shows that copying raises the
    // flag as well as keeping it.
    copy.initWithMatrix3(full);
    EXPECT_FALSE(copy.is2D());
    expectEntries(copy, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.0, "initWithMatrix3 of 3D");
    expectEntries(full.Transpose(), {1, 4, 7, 2, 5, 8, 3, 6, 9}, 0.0, "Transpose");
    // The entry was 9 and the flag 3D just before, so both results must come from init.
    EXPECT_EQ(copy.init().row(2, 2), 0.0);
    EXPECT_TRUE(copy.is2D());
}

TEST(Matrix3, productsDifferencesAndDeterminantsIn2DAnd3D)
{
    Matrix3 a;
    a.setM00(1, 2, 3, 4, 2);
    Matrix3 b;
    b.setM00(5, 6, 7, 8, 3);

    // times and subtract change their own object, so each case starts from a copy and a stays
    // intact for the later ones. The object is the left factor: the first entry is 1*5 + 2*7 = 19.
    Matrix3 product(a);
    product.times(b);
    EXPECT_TRUE(product.is2D());
    expectEntries(product, {19, 22, 0, 43, 50, 0, 0, 0, 6}, 0.0, "2D times");

    Matrix3 difference(a);
    difference.subtract(b);
    EXPECT_TRUE(difference.is2D());
    expectEntries(difference, {-4, -4, 0, -4, -4, 0, 0, 0, -1}, 0.0, "2D subtract");
    EXPECT_EQ(a.determinant(), (1 * 4 - 2 * 3) * 2);

    // A 2D and a 3D operand give the full result, flagged 3D.
    const Matrix3 c = fromRows({1, 0, 2, 0, 1, 0, 1, 0, 1});
    Matrix3 mixed(a);
    mixed.times(c);
    EXPECT_FALSE(mixed.is2D());
    // The out-of-plane 2 of a scales the whole third row of c, (1, 0, 1), to (2, 0, 2), so even
    // entry (2, 0) is filled.
    expectEntries(mixed, {1, 2, 2, 3, 4, 6, 2, 0, 2}, 0.0, "2D times 3D");
    Matrix3 mixedDifference(a);
    mixedDifference.subtract(c);
    EXPECT_FALSE(mixedDifference.is2D());
    expectEntries(mixedDifference, {0, 2, -2, 3, 3, 0, -1, 0, 1}, 0.0, "2D minus 3D");

    const Matrix3 d = fromRows({2, -1, 0, 1, 3, 1, 0, 2, 4});
    EXPECT_DOUBLE_EQ(d.determinant(), 2 * (12 - 2) + 1 * (4 - 0));
}

TEST(Matrix3, RMRTRotatesATensor)
{
    const double t = 0.4;
    Matrix3 r;
    r.setM00(std::cos(t), -std::sin(t), std::sin(t), std::cos(t), 1.0);
    Matrix3 m;
    m.setM00(3, 0, 0, 1, 7);
    m.RMRT(r);
    EXPECT_TRUE(m.is2D());
    const double c = std::cos(t), s = std::sin(t);
    expectEntries(m, {3 * c * c + s * s, 2 * c * s, 0, 2 * c * s, 3 * s * s + c * c, 0, 0, 0, 7},
                  1e-15, "2D RMRT");

    // The full sum equals R·M·Rᵀ written out.
    Matrix3 r3 = fromRows({0, 0, 1, 1, 0, 0, 0, 1, 0});
    // r3 is a permutation taking rows 2, 0, 1 of m3, and the same columns, so entry (0, 1) is the
    // old (2, 0), which is 7. No rounding occurs, hence the zero tolerance.
    Matrix3 m3 = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    m3.RMRT(r3);
    EXPECT_FALSE(m3.is2D());
    expectEntries(m3, {9, 7, 8, 3, 1, 2, 6, 4, 5}, 0.0, "3D RMRT");
}

TEST(Matrix3, leftDecomposeIn2D)
{
    // A pure rotation is all R; a stretch after it shows up in V only.
    const double t = 0.3;
    const double c = std::cos(t), s = std::sin(t);
    Matrix3 f;
    // The out-of-plane 1.2 is a stretch, so it belongs in V while R keeps 1 there.
    f.setM00(c, -s, s, c, 1.2);
    Matrix3 v;
    Matrix3 r;
    f.LeftDecompose(v, &r);
    expectEntries(v, {1, 0, 0, 0, 1, 0, 0, 0, 1.2}, 1e-15, "V of a rotation");
    expectEntries(r, {c, -s, 0, s, c, 0, 0, 0, 1}, 1e-15, "R of a rotation");

    Matrix3 stretched;
    stretched.setM00(2, 0, 0, 1, 1);
    // The stretch is the left factor, giving diag(2, 1, 1)·F. V therefore stays diagonal, with 1 *
    // 1.2 out of plane.
    stretched.times(f);
    stretched.LeftDecompose(v, &r);
    expectEntries(v, {2, 0, 0, 0, 1, 0, 0, 0, 1.2}, 1e-14, "V of a stretched rotation");
    Matrix3 back(v);
    back.times(r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back.row(i, j), stretched.row(i, j), 1e-14) << "V·R at " << i << j;

    // A zero F has no rotation angle: R stays the identity and V = F, without 0/0.
    Matrix3 zero;
    // v and r still hold the previous results, so the call itself must write the zeros and the
    // identity.
    zero.LeftDecompose(v, &r);
    expectEntries(v, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0, "V of zero");
    expectEntries(r, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0, "R of zero");
}

TEST(Matrix3, leftDecomposeIn3DMatchesScipyPolar)
{
    int index = 0;
    for (const PolarCase &c : kPolarCases) {
        const Matrix3 f = fromRows(c.f);
        Matrix3 v;
        Matrix3 r;
        f.LeftDecompose(v, &r);
        const std::string name = "polar case " + std::to_string(index++);
        // v starts out 2D, so the decomposition has to set the flag.
        EXPECT_FALSE(v.is2D()) << name;
        expectEntries(v, c.v, 1e-12, (name + " V").c_str());
        expectEntries(r, c.r, 1e-12, (name + " R").c_str());

        // The rotation argument may be left out; a fresh matrix keeps the earlier V from hiding a
        // missing result.
        Matrix3 onlyV;
        f.LeftDecompose(onlyV);
        expectEntries(onlyV, c.v, 1e-12, (name + " V alone").c_str());
    }
}
