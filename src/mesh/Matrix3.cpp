/*
 * Does the arithmetic of a 3x3 matrix that carries a 2D flag beside its nine entries. A set flag
 * lets the arithmetic skip the four off-plane entries; times, subtract and RMRT do so just when
 * both operands are 2D, and one 3D operand makes the result 3D. Products go back through setM00 or
 * set3D, which write entries and flag together. LeftDecompose builds on Transpose, times and
 * Eigenvalues, while Eigenvectors in 2D has to be given the values that Eigenvalues returns.
 */
#include "mesh/Matrix3.h"

#include "mesh/SymmetricEigen.h"

#include <QDebug>

#include <cmath>

namespace {

using Entries = double[3][3];

// `out` must be a different array from `a` and `b`, because its entries are written while later
// ones still read both inputs.
void multiply(const Entries &a, const Entries &b, Entries &out)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

} // namespace

Matrix3 &Matrix3::init()
{
    *this = Matrix3();
    return *this;
}

Matrix3 &Matrix3::initWithMatrix3(const Matrix3 &other)
{
    // A 2D source goes through setM00, so off-plane values left in it by setRow become 0 here
    // instead of being copied.
    if (other.m_is2D)
        setM00(other.m[0][0], other.m[0][1], other.m[1][0], other.m[1][1], other.m[2][2]);
    else
        *this = other;
    return *this;
}

void Matrix3::set(double x)
{
    for (auto &r : m)
        for (double &entry : r)
            entry = x;
    m_is2D = x == 0.0;
}

// The caller keeps the flag in step: an off-plane entry written while the matrix is 2D is skipped
// by the 2D branches of times, determinant and Eigenvalues.
void Matrix3::setRow(int row, int column, double value)
{
    m[row][column] = value;
}

void Matrix3::setM00(double m00, double m01, double m10, double m11, double m22)
{
    m[0][0] = m00;
    m[0][1] = m01;
    // The off-plane zeros are really stored, because the 3D branches read all nine entries of a 2D
    // operand when the other one is 3D.
    m[0][2] = 0.0;
    m[1][0] = m10;
    m[1][1] = m11;
    m[1][2] = 0.0;
    m[2][0] = 0.0;
    m[2][1] = 0.0;
    m[2][2] = m22;
    m_is2D = true;
}

void Matrix3::set3D(double m00, double m01, double m02, double m10, double m11, double m12,
                    double m20, double m21, double m22)
{
    m[0][0] = m00;
    m[0][1] = m01;
    m[0][2] = m02;
    m[1][0] = m10;
    m[1][1] = m11;
    m[1][2] = m12;
    m[2][0] = m20;
    m[2][1] = m21;
    m[2][2] = m22;
    m_is2D = false;
}

Matrix3 Matrix3::Transpose() const
{
    // The copy brings the diagonal and the flag along; the swaps read from m, not from t, so they
    // need no temporary.
    Matrix3 t(*this);
    t.m[0][1] = m[1][0];
    t.m[1][0] = m[0][1];
    if (!m_is2D) {
        t.m[0][2] = m[2][0];
        t.m[2][0] = m[0][2];
        t.m[1][2] = m[2][1];
        t.m[2][1] = m[1][2];
    }
    return t;
}

void Matrix3::times(const Matrix3 &other)
{
    const auto &b = other.m;
    if (m_is2D && other.m_is2D) {
        // The arguments are all computed before setM00 stores the first one, so `other` may be
        // this same matrix.
        setM00(m[0][0] * b[0][0] + m[0][1] * b[1][0], m[0][0] * b[0][1] + m[0][1] * b[1][1],
               m[1][0] * b[0][0] + m[1][1] * b[1][0], m[1][0] * b[0][1] + m[1][1] * b[1][1],
               m[2][2] * b[2][2]);
        return;
    }
    Entries product;
    multiply(m, b, product);
    set3D(product[0][0], product[0][1], product[0][2], product[1][0], product[1][1],
          product[1][2], product[2][0], product[2][1], product[2][2]);
}

void Matrix3::subtract(const Matrix3 &other)
{
    const auto &b = other.m;
    if (m_is2D && other.m_is2D) {
        m[0][0] -= b[0][0];
        m[0][1] -= b[0][1];
        m[1][0] -= b[1][0];
        m[1][1] -= b[1][1];
        m[2][2] -= b[2][2];
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] -= b[i][j];
    m_is2D = false;
}

// Forms R·M first and then multiplies by Rᵀ. In 2D, a quarter turn with r01 = -1 and r10 = 1
// applied to diag(2, 3) gives a01 = -3 and a10 = 2, and so diag(3, 2).
void Matrix3::RMRT(const Matrix3 &rotation)
{
    const auto &r = rotation.m;
    if (m_is2D && rotation.m_is2D) {
        // (R·M)·Rᵀ of the in-plane block; the zz entry only scales by r22².
        const double a00 = r[0][0] * m[0][0] + r[0][1] * m[1][0];
        const double a01 = r[0][0] * m[0][1] + r[0][1] * m[1][1];
        const double a10 = r[1][0] * m[0][0] + r[1][1] * m[1][0];
        const double a11 = r[1][0] * m[0][1] + r[1][1] * m[1][1];
        setM00(a00 * r[0][0] + a01 * r[0][1], a00 * r[1][0] + a01 * r[1][1],
               a10 * r[0][0] + a11 * r[0][1], a10 * r[1][0] + a11 * r[1][1],
               r[2][2] * r[2][2] * m[2][2]);
        return;
    }
    Entries rm;
    multiply(r, m, rm);
    Entries result;
    // Reading r as r[j][k] multiplies by the transpose without building it.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result[i][j] = rm[i][0] * r[j][0] + rm[i][1] * r[j][1] + rm[i][2] * r[j][2];
    set3D(result[0][0], result[0][1], result[0][2], result[1][0], result[1][1], result[1][2],
          result[2][0], result[2][1], result[2][2]);
}

// In 3D, `v` must not be this matrix when `r` is wanted: m is read again for the rotation after
// `v` has been written.
void Matrix3::LeftDecompose(Matrix3 &v, Matrix3 *r) const
{
    if (m_is2D) {
        // The rotation angle follows from the antisymmetric part of F in closed form.
        const double sum = m[0][0] + m[1][1];
        const double difference = m[0][1] - m[1][0];
        const double n = std::sqrt(sum * sum + difference * difference);
        double c = 1.0;
        double s = 0.0;
        // A zero F (or one like a reflection) has no angle: R stays the identity and V = F, rather
        // than both becoming 0/0.
        if (n > 0.0) {
            c = sum / n;
            s = difference / n;
        }
        // V = F·Rᵀ, which this angle makes symmetric. For F with m01 = 2, m10 = -3 and a zero
        // diagonal, n = 5, c = 0 and s = 1, so the in-plane V is diag(2, 3).
        v.setM00(m[0][0] * c + m[0][1] * s, m[0][1] * c - m[0][0] * s,
                 m[1][0] * c + m[1][1] * s, m[1][1] * c - m[1][0] * s, m[2][2]);
        if (r)
            r->setM00(c, s, -s, c, 1.0);
        return;
    }

    // V is the square root of B = F·Fᵀ, written through B, B² and the invariants of the
    // stretches (the Cayley-Hamilton form), so no eigenvectors are needed.
    Matrix3 b(*this);
    b.times(Transpose());
    Matrix3 b2(b);
    b2.times(b);
    // The order of the eigenvalues does not matter here, since i1, i2 and i3 are symmetric in the
    // three stretches.
    const Point3 lambda = b.Eigenvalues();
    const double s1 = std::sqrt(lambda.x);
    const double s2 = std::sqrt(lambda.y);
    const double s3 = std::sqrt(lambda.z);
    const double i1 = s1 + s2 + s3;
    const double i2 = s1 * s2 + s2 * s3 + s1 * s3;
    const double i3 = s1 * s2 * s3;
    // Equals (s1+s2)(s2+s3)(s1+s3), so it is positive while at most one stretch is 0. Stretches 1,
    // 2, 3 give i1 = 6, i2 = 11, i3 = 6 and d = 60; along the stretch 2, B is 4 and the formula
    // below gives (-16 + 25·4 + 36) / 60 = 2.
    const double d = i1 * i2 - i3;

    Entries stretch;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            stretch[i][j] = (-b2.m[i][j] + (i1 * i1 - i2) * b.m[i][j] + (i == j ? i1 * i3 : 0.0)) / d;
    v.set3D(stretch[0][0], stretch[0][1], stretch[0][2], stretch[1][0], stretch[1][1],
            stretch[1][2], stretch[2][0], stretch[2][1], stretch[2][2]);
    if (!r)
        return;

    // V⁻¹ from the same invariants, then R = V⁻¹·F. With the stretches 1, 2, 3 the middle
    // direction gives (4 - 6·2 + 11) / 6 = 0.5. The division by i3 requires an invertible F.
    Entries inverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[i][j] = (b.m[i][j] - i1 * stretch[i][j] + (i == j ? i2 : 0.0)) / i3;
    Entries rotation;
    multiply(inverse, m, rotation);
    r->set3D(rotation[0][0], rotation[0][1], rotation[0][2], rotation[1][0], rotation[1][1],
             rotation[1][2], rotation[2][0], rotation[2][1], rotation[2][2]);
}

Point3 Matrix3::Eigenvalues() const
{
    if (m_is2D) {
        const double tr = m[0][0] + m[1][1];
        const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        const double disc = tr * tr - 4.0 * det;
        // A symmetric block has disc >= 0 in exact arithmetic, so a negative one is taken as a
        // double root at tr/2. Otherwise the root takes the sign of tr, so that the two terms add
        // up and do not cancel: a diagonal of 2, 2 with m01 = 1 has tr = 4, det = 3 and disc = 4,
        // giving 3 and then 3/3 = 1.
        double lambda1 = 0.5 * tr;
        if (disc >= 0.0)
            lambda1 = tr >= 0.0 ? 0.5 * (tr + std::sqrt(disc)) : 0.5 * (tr - std::sqrt(disc));
        // The second value from det/λ1 (the root of larger magnitude is the accurate one).
        // λ1 is 0 only for zero trace and determinant, where both values are 0.
        const double lambda2 = lambda1 != 0.0 ? det / lambda1 : 0.0;
        return {lambda1, lambda2, m[2][2]};
    }

    // The trigonometric form of Cardano's solution for a symmetric matrix.
    const double m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const double m11 = m[1][1], m12 = m[1][2], m22 = m[2][2];
    // Only the upper triangle is read, and c0 is minus the determinant. For diag(1, 2, 3), i1 = 6,
    // i2 = 11 and c0 = -6, so p = 3, q = 0 and phi ends at 30 degrees; then c = 1.5, s = 0.5 and w
    // = 1.5, which returns 3, 1, 2.
    const double i1 = m00 + m11 + m22;
    const double i2 = m00 * m11 + m00 * m22 + m11 * m22 - (m01 * m01 + m02 * m02 + m12 * m12);
    const double c0 = m11 * m02 * m02 + m00 * m12 * m12 + m22 * m01 * m01 - m00 * m11 * m22
                      - 2.0 * m01 * m02 * m12;
    const double p = i1 * i1 - 3.0 * i2;
    const double q = i1 * (p - 1.5 * i2) - 13.5 * c0;
    double phi = 27.0 * (0.25 * i2 * i2 * (p - i2) + c0 * (q + 6.75 * c0));
    // Rounding can push phi or p just below 0 when eigenvalues coincide; fabs keeps the square
    // roots real. The angle ends between 0 and 60 degrees, which fixes the order of the returned
    // values.
    phi = std::atan2(std::sqrt(std::fabs(phi)), q) / 3.0;
    const double sqrtP = std::sqrt(std::fabs(p));
    const double c = sqrtP * std::cos(phi);
    const double s = sqrtP * std::sin(phi) / std::sqrt(3.0);
    const double w = (i1 - c) / 3.0;
    return {w + c, w - s, w + s};
}

void Matrix3::Eigenvectors(Matrix3 &vectors, Point3 &values) const
{
    if (m_is2D) {
        double cs = 0.0;
        double sn = 0.0;
        // Here values.x and values.y are input as well as output, so Eigenvalues has to run first;
        // values.z is left as it was.
        SymmetricEigenvectors2x2Entry(values.x, values.y, cs, sn, m[0][0], m[0][1], m[1][1]);
        vectors.setM00(cs, -sn, sn, cs, 1.0);
        return;
    }

    // The upper triangle is mirrored, so the solver gets an exactly symmetric matrix even if
    // rounding made the lower one differ.
    const double a[3][3] = {{m[0][0], m[0][1], m[0][2]},
                            {m[0][1], m[1][1], m[1][2]},
                            {m[0][2], m[1][2], m[2][2]}};
    double q[3][3];
    double w[3];
    // A sweep that does not converge leaves its partial frame, which is still the best
    // available; the callers pass stretch tensors, for which it converges.
    SymmetricEigen3x3Entry(a, q, w);
    vectors.set3D(q[0][0], q[0][1], q[0][2], q[1][0], q[1][1], q[1][2], q[2][0], q[2][1], q[2][2]);
    values = {w[0], w[1], w[2]};
}

double Matrix3::determinant() const
{
    if (m_is2D)
        return (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * m[2][2];
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
           - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
           + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void Matrix3::display(const QString &title) const
{
    QString text = QStringLiteral("\n") + title;
    for (const auto &r : m)
        text += QStringLiteral("\n") + QString::asprintf("{ %lf %lf %lf }", r[0], r[1], r[2]);
    // noquote prints the line breaks as such; a quoted QString would show them escaped.
    qInfo().noquote() << text;
}
