// The camera of the 3D view: a look-at point inside the mesh box, a distance from it, a near clip
// distance and an orthonormal view matrix. The three angles the user sees turn the matrix about
// the fixed x, y and z axes; a free drag turns it about the screen's axes and is split back into
// the three angles. It knows nothing of OpenGL, so the camera can be checked without a display.
#pragma once

#include "inputmodel/geometry/Rect3.h"

#include <array>

class ViewCamera
{
public:
    using Matrix = std::array<std::array<double, 3>, 3>;
    using Vector = std::array<double, 3>;

    /// Fits the camera to the displaced mesh box: looking horizontally at its centre from the
    /// (+x, +y) diagonal with z up, at 0.9 of its diagonal, clip 1.
    void fit(const Rect3 &box);

    double theta() const { return m_theta; }
    double phi() const { return m_phi; }
    double omega() const { return m_omega; }
    /// Each turns the matrix by the change from the stored angle; the stored angle wraps once
    /// into 0 to 2 pi.
    void setTheta(double angle);
    void setPhi(double angle);
    void setOmega(double angle);
    void incrementTheta(double d) { setTheta(m_theta + d); }
    void incrementPhi(double d) { setPhi(m_phi + d); }
    void incrementOmega(double d) { setOmega(m_omega + d); }
    /// Change only the shown angle (wrapped), not the matrix.
    void addToTheta(double d) { m_theta = wrapAngle(m_theta + d); }
    void addToPhi(double d) { m_phi = wrapAngle(m_phi + d); }
    void addToOmega(double d) { m_omega = wrapAngle(m_omega + d); }
    static double wrapAngle(double a);

    double dist() const { return m_dist; }
    double clip() const { return m_clip; }
    double distMax() const { return m_distMax; }
    double meshDiag() const { return m_meshDiag; }
    void setDist(double d) { m_dist = d; }
    void setClip(double c) { m_clip = c; }

    /// The near and far planes the projection uses: the distance at least 1e-6 of the box (and
    /// never zero), the near plane positive and in front of the far plane, so the projection is
    /// never singular whatever the fields hold.
    double nearPlane() const;
    double farPlane() const;
    /// The distance the eye is drawn at (a zero distance would put the eye on the look-at point).
    double drawDist() const;

    const Matrix &rView() const { return m_rView; }
    void setRView(const Matrix &m) { m_rView = m; }
    const Vector &lookAt() const { return m_lookAt; }
    const Vector &lookMin() const { return m_lookMin; }
    const Vector &lookMax() const { return m_lookMax; }
    /// Column `c` of the view matrix (1 is up, 2 points from the look-at point to the eye).
    Vector column(int c) const { return {m_rView[0][c], m_rView[1][c], m_rView[2][c]}; }
    Vector eye() const;

    // ---- the drags of the 3D view; deltas in pixels over a view of w by h pixels
    void dragOmega(double dx, double h);
    void dragLookAtZ(double dy, double h);
    void dragThetaPhi(double dx, double dy, double w, double h);
    /// The distance follows the drag within 1 and the largest distance; the clip comes down
    /// with it so that it stays in front of the far plane.
    void dragDistance(double dy, double h);
    void dragLookAtXY(double dx, double dy, double w, double h);
    /// Turns about the screen's horizontal then vertical axis and adds the turn to the shown
    /// angles.
    void freeTurn(double dx, double dy, double h);

private:
    void turnRows(int a, int b, double d, double sign);

    double m_theta = 0.0, m_phi = 0.0, m_omega = 0.0;
    double m_meshDiag = 1.0, m_dist = 1.0, m_distMax = 2.0, m_clip = 1.0;
    Vector m_lookAt{0.0, 0.0, 0.0}, m_lookMin{0.0, 0.0, 0.0}, m_lookMax{0.0, 0.0, 0.0};
    Matrix m_rView{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
};
