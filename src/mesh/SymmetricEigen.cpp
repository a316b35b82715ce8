/*
 * Diagonalises small symmetric matrices by rotations. The 2x2 routine only orders the eigenvalues
 * it is given and derives the direction from the matrix entries. The 3x3 solver first reduces the
 * matrix to tridiagonal form, then QL sweeps shrink the off-diagonal entries while the same
 * rotations are accumulated in q.
 */
#include "mesh/SymmetricEigen.h"

#include <cmath>
#include <utility>

void SymmetricEigenvectors2x2(double &lambda1, double &lambda2, double &cs, double &sn,
                              double a, double b, double c)
{
    if (lambda2 > lambda1)
        std::swap(lambda1, lambda2);

    const double df = a - c;
    const double rt = std::sqrt(df * df + 4.0 * b * b);
    // Adding magnitudes of equal sign avoids cancellation. For a = c = 2, b = 1, cs is -2, the
    // second branch gets t = 1, and the result is (0.707, 0.707), the vector for eigenvalue 3.
    cs = df > 0.0 ? df + rt : df - rt;
    // Divide by the larger of the two candidates so the tangent never exceeds 1 in magnitude.
    if (std::fabs(cs) > 2.0 * std::fabs(b)) {
        const double t = -2.0 * b / cs;
        sn = 1.0 / std::sqrt(1.0 + t * t);
        cs = t * sn;
    } else if (b != 0.0) {
        const double t = -0.5 * cs / b;
        cs = 1.0 / std::sqrt(1.0 + t * t);
        sn = t * cs;
    } else {
        // Here b = 0 and a = c, so every direction is an eigenvector and the x axis serves.
        cs = 1.0;
        sn = 0.0;
    }
    // So far (cs, sn) belongs to the smaller value when a > c; turn it a quarter.
    if (df > 0.0) {
        const double t = cs;
        cs = -sn;
        sn = t;
    }
}

void SymmetricEigenvectors2x2Entry(double &lambda1, double &lambda2, double &cs, double &sn,
                                   double a, double b, double c)
{
    SymmetricEigenvectors2x2(lambda1, lambda2, cs, sn, a, b, c);
}

void Tridiagonalize3x3(const double (&a)[3][3], double (&q)[3][3], double (&d)[3], double (&e)[2])
{
    // q is overwritten before a is read, so the two must be different arrays.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            q[i][j] = i == j ? 1.0 : 0.0;

    // One Householder reflection, u = (0, u1, u2), clears the (0, 2) entry.
    const double h = a[0][1] * a[0][1] + a[0][2] * a[0][2];
    // The sign opposite to a[0][1] makes a[0][1] - g a sum of magnitudes, so no digits cancel.
    const double g = a[0][1] > 0.0 ? -std::sqrt(h) : std::sqrt(h);
    e[0] = g;
    double f = g * a[0][1];
    const double u[3] = {0.0, a[0][1] - g, a[0][2]};
    // This is half the squared length of u; it is zero when the first row is already tridiagonal,
    // and q then stays the identity.
    double omega = h - f;
    if (omega > 0.0) {
        omega = 1.0 / omega;
        double k = 0.0;
        double p[3] = {0.0, 0.0, 0.0};
        for (int i = 1; i < 3; ++i) {
            f = a[1][i] * u[1] + a[i][2] * u[2];
            p[i] = omega * f;
            k += u[i] * f;
        }
        // With this correction, subtracting p·uᵀ + u·pᵀ from A applies the reflection from both
        // sides at once.
        k *= 0.5 * omega * omega;
        for (int i = 1; i < 3; ++i)
            p[i] -= k * u[i];

        d[0] = a[0][0];
        d[1] = a[1][1] - 2.0 * p[1] * u[1];
        d[2] = a[2][2] - 2.0 * p[2] * u[2];
        for (int j = 1; j < 3; ++j)
            for (int i = 1; i < 3; ++i)
                q[i][j] -= omega * u[i] * u[j];
        e[1] = a[1][2] - p[1] * u[2] - u[1] * p[2];
    } else {
        d[0] = a[0][0];
        d[1] = a[1][1];
        d[2] = a[2][2];
        e[1] = a[1][2];
    }
}

int SymmetricEigen3x3QL(const double (&a)[3][3], double (&q)[3][3], double (&w)[3])
{
    constexpr int kMaxSweeps = 30;
    // e[2] is written by a sweep that reaches the last row; it is never read back.
    double e[3] = {0.0, 0.0, 0.0};
    double offDiagonal[2];
    Tridiagonalize3x3(a, q, w, offDiagonal);
    e[0] = offDiagonal[0];
    e[1] = offDiagonal[1];

    // Two passes suffice: once both off-diagonal entries are negligible, w[2] is an eigenvalue
    // too. The values are not sorted.
    for (int l = 0; l < 2; ++l) {
        int sweeps = 0;
        for (;;) {
            // Find the first negligible off-diagonal entry at or after l.
            int m = l;
            for (; m <= 1; ++m) {
                const double g = std::fabs(w[m]) + std::fabs(w[m + 1]);
                // Negligible means that adding the entry to its diagonal neighbours' magnitudes
                // does not change the rounded sum. Without a break m ends at 2, the last row.
                if (std::fabs(e[m]) + g == g)
                    break;
            }
            if (m == l)
                break;
            if (sweeps++ >= kMaxSweeps)
                return -1;

            // The implicit shift from the 2x2 block at l.
            double g = (w[l + 1] - w[l]) / (e[l] + e[l]);
            double r = std::sqrt(g * g + 1.0);
            // The root takes the sign of g, which keeps the denominator at least 1 in magnitude.
            g = w[m] - w[l] + e[l] / (g > 0.0 ? g + r : g - r);

            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            // Rotations run upwards from the split at m to l, each passing its leftover to the
            // next through s, c and p.
            for (int i = m - 1; i >= l; --i) {
                const double f = s * e[i];
                const double b = c * e[i];
                // Dividing by the larger of f and g keeps the ratio within 1.
                if (std::fabs(f) > std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    e[i + 1] = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    e[i + 1] = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = w[i + 1] - p;
                r = (w[i] - g) * s + 2.0 * c * b;
                p = s * r;
                w[i + 1] = g + p;
                g = c * r - b;
                // Columns i and i + 1 turn with the matrix, so the columns of q end as
                // eigenvectors of A rather than of the tridiagonal form.
                for (int k = 0; k < 3; ++k) {
                    const double t = q[k][i + 1];
                    q[k][i + 1] = s * q[k][i] + c * t;
                    q[k][i] = c * q[k][i] - s * t;
                }
            }
            w[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        }
    }
    return 0;
}

int SymmetricEigen3x3Entry(const double (&a)[3][3], double (&q)[3][3], double (&w)[3])
{
    return SymmetricEigen3x3QL(a, q, w);
}
