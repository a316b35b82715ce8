// The 3D view's camera without a display: the fit to the mesh box, the three angles and their
// wrap, the free turn split back into the angles, the drags' limits, and the projection planes
// that stay valid whatever the fields hold.
#include "meshplots/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

double degrees(double radians)
{
    return radians * 180.0 / Pi;
}

void expectSameMatrix(const ViewCamera::Matrix &a, const ViewCamera::Matrix &b)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], 1e-9) << "entry " << i << j;
    }
}

ViewCamera fitted()
{
    ViewCamera camera;
    camera.fit(Rect3Make(0, 0, 0, 3, 4, 12));
    return camera;
}

TEST(ViewCameraTest, TheFitLooksHorizontallyAtTheCentreFromThePlusXPlusYDiagonal)
{
    const ViewCamera camera = fitted();
    EXPECT_EQ(QString::asprintf("%.0lf", degrees(camera.theta())), "0");
    EXPECT_EQ(QString::asprintf("%.0lf", degrees(camera.phi())), "0");
    EXPECT_EQ(QString::asprintf("%.0lf", degrees(camera.omega())), "225");
    EXPECT_EQ(QString::asprintf("%.2lf", camera.dist()), "11.70");
    EXPECT_EQ(QString::asprintf("%.2lf", camera.clip()), "1.00");
    EXPECT_DOUBLE_EQ(camera.meshDiag(), 13.0);
    EXPECT_DOUBLE_EQ(camera.distMax(), 26.0);
    EXPECT_EQ(camera.lookAt(), (ViewCamera::Vector{1.5, 2.0, 6.0}));

    // z is up and the eye sits level with the centre, out along (+x, +y).
    const ViewCamera::Vector up = camera.column(1);
    EXPECT_NEAR(up[2], 1.0, 1e-12);
    const ViewCamera::Vector eye = camera.eye();
    EXPECT_NEAR(eye[2], 6.0, 1e-9);
    EXPECT_NEAR(eye[0] - 1.5, 11.7 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(eye[1] - 2.0, 11.7 / std::sqrt(2.0), 1e-9);
}

TEST(ViewCameraTest, AnglesWrapOnceAndTurnTheMatrixByTheChange)
{
    struct Case
    {
        const char *name;
        void (ViewCamera::*set)(double);
        double (ViewCamera::*get)() const;
    };
    const Case cases[] = {{"theta", &ViewCamera::setTheta, &ViewCamera::theta},
                          {"phi", &ViewCamera::setPhi, &ViewCamera::phi},
                          {"omega", &ViewCamera::setOmega, &ViewCamera::omega}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera a = fitted();
        ViewCamera b = fitted();
        (a.*c.set)(380.0 * Pi / 180.0);
        (b.*c.set)(20.0 * Pi / 180.0);
        // One wrap, and the matrix turned by the difference from the old angle: 380 and 20
        // degrees are the same turn.
        EXPECT_NEAR(degrees((a.*c.get)()), 20.0, 1e-9);
        expectSameMatrix(a.rView(), b.rView());
        EXPECT_NE(a.rView(), fitted().rView());
        // Only the shown angle moves with addTo.
        const ViewCamera::Matrix m = a.rView();
        a.addToTheta(-1.0);
        expectSameMatrix(a.rView(), m);
    }
}

TEST(ViewCameraTest, AFreeTurnSplitsIntoTheThreeAngleTurns)
{
    const struct
    {
        double dx, dy;
    } drags[] = {{12, 0}, {0, -9}, {7, 5}, {-30, 22}};
    for (const auto &d : drags) {
        SCOPED_TRACE(::testing::Message() << d.dx << "," << d.dy);
        ViewCamera turned = fitted();
        turned.freeTurn(d.dx, d.dy, 400.0);
        ViewCamera replayed = fitted();
        auto delta = [](double after, double before) { return std::remainder(after - before, 2.0 * Pi); };
        // M = Rx(dtheta) Ry(dphi) Rz(domega): omega's turn acts first.
        replayed.incrementOmega(delta(turned.omega(), replayed.omega()));
        replayed.incrementPhi(delta(turned.phi(), replayed.phi()));
        replayed.incrementTheta(delta(turned.theta(), replayed.theta()));
        expectSameMatrix(replayed.rView(), turned.rView());
    }
}

TEST(ViewCameraTest, TheDistanceDragStaysWithinOneAndTheLargestDistance)
{
    ViewCamera camera = fitted();
    camera.dragDistance(-10000.0, 100.0);
    EXPECT_DOUBLE_EQ(camera.dist(), 1.0);
    camera.setClip(40.0);
    camera.dragDistance(10000.0, 100.0);
    EXPECT_DOUBLE_EQ(camera.dist(), camera.distMax());
    // The clip came down to the far plane.
    EXPECT_DOUBLE_EQ(camera.clip(), camera.distMax() + camera.meshDiag());
}

TEST(ViewCameraTest, TheProjectionStaysValidForAnyDistanceAndClip)
{
    const struct
    {
        const char *name;
        double dist, clip;
    } cases[] = {
        {"clip at the far plane", 11.7, 11.7 + 13.0},
        {"clip beyond the far plane", 11.7, 100.0},
        {"clip zero", 11.7, 0.0},
        {"clip negative", 11.7, -3.0},
        {"distance zero", 0.0, 1.0},
        {"distance negative", -5.0, 1.0},
        {"distance and clip zero", 0.0, 0.0},
        {"not a number", std::nan(""), std::nan("")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ViewCamera camera = fitted();
        camera.setDist(c.dist);
        camera.setClip(c.clip);
        EXPECT_GT(camera.nearPlane(), 0.0);
        EXPECT_LT(camera.nearPlane(), camera.farPlane());
        EXPECT_TRUE(std::isfinite(camera.farPlane()));
        const ViewCamera::Vector eye = camera.eye();
        const ViewCamera::Vector at = camera.lookAt();
        EXPECT_GT(std::hypot(eye[0] - at[0], eye[1] - at[1], eye[2] - at[2]), 0.0);
    }
    // A clip within the range is used as it is.
    ViewCamera camera = fitted();
    camera.setClip(5.0);
    EXPECT_DOUBLE_EQ(camera.nearPlane(), 5.0);
    EXPECT_DOUBLE_EQ(camera.farPlane(), 11.7 + 13.0);
}

} // namespace
