/*
 * Keeps the 3D view's matrix and its three shown angles in step, and derives the eye and clip
 * planes from a distance and a look-at point. fit sets the starting state; later drags go through
 * the angle setters, which turn the rows, or through freeTurn, which turns the columns and splits
 * the change back into angles. The stored distance and clip may hold unusable values, which
 * drawDist and nearPlane correct on reading.
 */
#include "meshplots/ViewCamera.h"

#include "inputmodel/geometry/Tolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

/// The smallest part of the far plane the near plane may come to: keeps the depth range finite.
constexpr double NearFraction = 1.0e-4;

} // namespace

double ViewCamera::wrapAngle(double a)
{
    // Takes off or adds a single turn, enough for small steps from a wrapped angle: -pi/2 becomes
    // 3 pi/2, while exactly 2 pi stays.
    if (a > 2.0 * Pi)
        return a - 2.0 * Pi;
    if (a < 0.0)
        return a + 2.0 * Pi;
    return a;
}

void ViewCamera::fit(const Rect3 &box)
{
    const Point3 &o = box.origin;
    const Point3 &s = box.size;
    m_meshDiag = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    m_dist = 0.9 * m_meshDiag;
    m_distMax = 2.0 * m_meshDiag;
    m_clip = 1.0;
    m_lookAt = {o.x + s.x / 2.0, o.y + s.y / 2.0, o.z + s.z / 2.0};
    m_lookMin = {o.x, o.y, o.z};
    m_lookMax = {o.x + s.x, o.y + s.y, o.z + s.z};
    m_rView = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
    m_theta = m_phi = m_omega = 0.0;
    // Tips the z axis upright on the screen. The angle is then reset, so that this starting pose
    // reads as theta 0; the omega turn after it brings column 2, the direction to the eye, to
    // about (0.707, 0.707, 0).
    setTheta(-Pi / 2.0);
    m_theta = 0.0;
    setOmega(-3.0 * Pi / 4.0);
}

void ViewCamera::turnRows(int a, int b, double d, double sign)
{
    const double c = std::cos(d);
    const double s = sign * std::sin(d);
    for (int j = 0; j < 3; ++j) {
        // Both old values are read before either is written, so that the pair turns as a rotation
        // and the rows stay orthonormal.
        const double ra = m_rView[a][j];
        const double rb = m_rView[b][j];
        m_rView[a][j] = c * ra + s * rb;
        m_rView[b][j] = c * rb - s * ra;
    }
}

void ViewCamera::setTheta(double angle)
{
    // The change is taken before wrapping: a step across 2 pi then turns the matrix by the small
    // step, not by nearly a full turn back.
    const double d = angle - m_theta;
    m_theta = wrapAngle(angle);
    if (!NearlyEqual(d, 0.0))
        turnRows(1, 2, d, 1.0);
}

void ViewCamera::setPhi(double angle)
{
    const double d = angle - m_phi;
    m_phi = wrapAngle(angle);
    if (!NearlyEqual(d, 0.0))
        turnRows(0, 2, d, -1.0);
}

void ViewCamera::setOmega(double angle)
{
    const double d = angle - m_omega;
    m_omega = wrapAngle(angle);
    if (!NearlyEqual(d, 0.0))
        turnRows(0, 1, d, 1.0);
}

double ViewCamera::drawDist() const
{
    const double least = std::max(1.0e-6 * m_meshDiag, 1.0e-12);
    return std::isfinite(m_dist) && m_dist > least ? m_dist : least;
}

double ViewCamera::farPlane() const
{
    // A look-at point within the box has every point of the box within one diagonal, so this depth
    // takes in the whole box: a diagonal of 100 at distance 90 gives 190.
    return drawDist() + std::max(m_meshDiag, 0.0);
}

double ViewCamera::nearPlane() const
{
    // A clip at or beyond the far plane, or not above zero, leaves no depth range to project.
    const double far = farPlane();
    const double least = NearFraction * far;
    const double most = (1.0 - NearFraction) * far;
    // Tested first because clamp would hand a NaN straight through. For a far plane at 190 the
    // result lies between 0.019 and 189.981.
    if (!std::isfinite(m_clip))
        return least;
    return std::clamp(m_clip, least, most);
}

ViewCamera::Vector ViewCamera::eye() const
{
    const Vector back = column(2);
    const double d = drawDist();
    return {m_lookAt[0] + d * back[0], m_lookAt[1] + d * back[1], m_lookAt[2] + d * back[2]};
}

void ViewCamera::dragOmega(double dx, double h)
{
    if (dx != 0.0)
        incrementOmega(dx / h * Pi);
}

void ViewCamera::dragLookAtZ(double dy, double h)
{
    m_lookAt[2] += float(dy / h * (m_lookMax[2] - m_lookMin[2]));
}

void ViewCamera::dragThetaPhi(double dx, double dy, double w, double h)
{
    if (dy != 0.0)
        incrementTheta(dy / h * Pi);
    if (dx != 0.0)
        incrementPhi(dx / w * Pi);
}

void ViewCamera::dragDistance(double dy, double h)
{
    // A drag over the full height changes the distance by 100. The inner max keeps the upper bound
    // from falling below 1 for tiny boxes, as clamp needs ordered bounds.
    m_dist = std::clamp(m_dist + dy / h * 100.0, 1.0, std::max(1.0, m_distMax));
    if (m_clip > m_dist + m_meshDiag)
        m_clip = m_dist + m_meshDiag;
}

void ViewCamera::dragLookAtXY(double dx, double dy, double w, double h)
{
    m_lookAt[0] += float((m_lookMax[0] - m_lookMin[0]) * dx / w);
    m_lookAt[1] += float((m_lookMax[1] - m_lookMin[1]) * dy / h);
}

void ViewCamera::freeTurn(double dx, double dy, double h)
{
    const Matrix old = m_rView;
    auto turnColumns = [this](int a, int b, double angle) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        for (int i = 0; i < 3; ++i) {
            const double ca = m_rView[i][a];
            const double cb = m_rView[i][b];
            m_rView[i][a] = c * ca - s * cb;
            m_rView[i][b] = c * cb + s * ca;
        }
    };
    if (dy != 0.0)
        turnColumns(1, 2, dy / h * Pi);
    if (dx != 0.0)
        turnColumns(2, 0, dx / h * Pi);

    // M = R_new * R_old^T, taken as the theta, phi and omega row turns one after the other.
    Matrix m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += m_rView[i][k] * old[j][k];
            m[i][j] = sum;
        }
    }
    // M is the theta turn times the phi turn times the omega turn, which makes m[0][2] equal to
    // -sin(phi). Rounding can push that entry just past 1, where asin would give NaN, hence the
    // clamp.
    const double dPhi = -std::asin(std::clamp(m[0][2], -1.0, 1.0));
    const double dTheta = std::atan2(m[1][2], m[2][2]);
    const double dOmega = std::atan2(m[0][1], m[0][0]);
    // The matrix already holds the turn, so only the shown angles change; the setters would turn
    // it a second time.
    addToTheta(dTheta);
    addToPhi(dPhi);
    addToOmega(dOmega);
}
