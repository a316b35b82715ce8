// Particle kinematics: deformation gradient, strain tensors, volume, half sizes and material axes.
#include "mesh/MaterialPoint.h"

#include "MaterialPointTestDocument.h"
#include "mesh/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Checks the whole matrix, off-diagonal zeros included. A tolerance of 0 demands exact values,
// which suits an identity or zero matrix that is set rather than computed.
void expectDiagonal(const Matrix3 &m, double xx, double yy, double zz, double tolerance, const char *what)
{
    EXPECT_NEAR(m.row(0, 0), xx, tolerance) << what;
    EXPECT_NEAR(m.row(1, 1), yy, tolerance) << what;
    EXPECT_NEAR(m.row(2, 2), zz, tolerance) << what;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i != j) {
                EXPECT_NEAR(m.row(i, j), 0.0, tolerance) << what << " (" << i << ", " << j << ")";
            }
        }
    }
}

} // namespace

TEST(ParticleKinematics, undeformedParticles)
{
    for (bool threeD : {false, true}) {
        MaterialPointTestDocument doc;
        doc.threeD = threeD;
        MaterialPoint p(1, particleFormat(kAllArrays, threeD));
        // Archived angles equal to the initial ones: no rotation.
        p.setMatAngleZ(30.0);
        p.setMatAngleY(5.0);
        p.setMatAngleX(-7.0);
        const double angles[3] = {30.0, 5.0, -7.0};
        p.setRotStrain(angles, threeD);
        p.setThickness(2.0);
        doc.dims = {{0.5, 1.5, 2.0}};

        Matrix3 f;
        p.deformationGradient(f, doc);
        expectDiagonal(f, 1, 1, 1, 1e-15, threeD ? "F 3D" : "F 2D");
        // The matrix takes its dimension from the document when strain is archived.
        EXPECT_EQ(f.is2D(), !threeD);
        Matrix3 b;
        p.biotStrain(b, doc);
        expectDiagonal(b, 0, 0, 0, 1e-12, "Biot");
        // In 3D the volume is eight times the product of the half sizes, here 12. In 2D the
        // thickness replaces the full depth: 4 * 0.5 * 1.5 * 2 = 6.
        EXPECT_DOUBLE_EQ(p.deformedVolume(doc), threeD ? 8.0 * 0.5 * 1.5 * 2.0 : 4.0 * 0.5 * 1.5 * 2.0);
    }

    // Without archived strain F is the 2D identity even for 3D results.
    MaterialPointTestDocument doc3;
    doc3.threeD = true;
    // This format carries no strain, unlike kAllArrays, so the document being 3D is not enough to
    // give a 3D gradient.
    MaterialPoint bare(1, particleFormat("iY", true));
    Matrix3 f;
    bare.deformationGradient(f, doc3);
    EXPECT_TRUE(f.is2D());
    expectDiagonal(f, 1, 1, 1, 0.0, "no strain");
}

TEST(ParticleKinematics, gradientHoldsHalvedShearAndRotations)
{
    MaterialPointTestDocument doc;
    doc.threeD = true;
    // Divides the stored strains, which are therefore in percent here: a shear of 0.4 becomes
    // 0.004, and half of it, 0.002, goes to each side of the diagonal.
    doc.strain = 100.0;
    MaterialPoint p(1, particleFormat(kAllArrays, true));
    const double eps[6] = {1.0, 2.0, 3.0, 0.4, 0.6, 0.8};
    p.setStrain(eps, 5, 1.0);
    // The order is rotation about z, y, then x, in degrees. The initial angles are left unset, so
    // these count in full.
    const double angles[3] = {1.0, 2.0, 3.0};
    p.setRotStrain(angles, true);
    const double d = std::numbers::pi / 180.0;

    Matrix3 f;
    p.deformationGradient(f, doc);
    EXPECT_FALSE(f.is2D());
    // The rotations enter as small angles in radians, added on one side of the diagonal and
    // subtracted on the other, not as sines and cosines. With 1 degree about z, entry (1, 0) gains
    // d and entry (0, 1) loses it.
    const double expected[3][3] = {{1.01, 0.002 - d, 0.003 + 2 * d},
                                   {0.002 + d, 1.02, 0.004 - 3 * d},
                                   {0.003 - 2 * d, 0.004 + 3 * d, 1.03}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(f.row(i, j), expected[i][j], 1e-15) << i << "," << j;

    // The plotted gradient entries follow their own code order.
    const int codes[9][3] = {{96, 0, 0}, {97, 1, 1}, {98, 0, 1}, {99, 2, 2}, {100, 0, 2},
                             {101, 1, 2}, {102, 1, 0}, {103, 2, 0}, {104, 2, 1}};
    const ArchiveFormat format = particleFormat(kAllArrays, true);
    // The rotation makes the gradient unsymmetric, so 98 for (0, 1) and 102 for (1, 0) have
    // different values and swapped indices cannot pass.
    for (const auto &c : codes) {
        double value = 0.0;
        p.loadForPlot(c[0], 0.0, format, 12, 0.0, &value, doc);
        EXPECT_DOUBLE_EQ(value, expected[c[1]][c[2]]) << c[0];
    }
}

TEST(ParticleKinematics, plasticStrainCountsTowardTheGradientOnlyForLegacyPlasticity)
{
    MaterialPointTestDocument doc;
    doc.namedUnits = false;
    // A divisor of 1 means the strains below are plain fractions, not percent.
    doc.strain = 1.0;
    const int legacy = doc.addMaterial(15);
    const int other = doc.addMaterial(1);
    MaterialPoint p(1, particleFormat(kAllArrays));
    const double eps[4] = {0.01, 0, 0, 0};
    const double eplast[4] = {0.02, 0, 0, 0};
    p.setStrain(eps, 3, 1.0);
    p.setPlasticStrain(eplast, 3, 1.0);

    struct Case
    {
        int material;
        bool namedUnits;
        double f00;
    };
    // Type 15 without named units adds both strains: 1 + 0.01 + 0.02 = 1.03. Named units or
    // another material type leaves the plastic part out, giving 1.01.
    const Case cases[] = {{legacy, false, 1.03}, {legacy, true, 1.01}, {other, false, 1.01}};
    for (const Case &c : cases) {
        p.setMaterial(c.material);
        doc.namedUnits = c.namedUnits;
        Matrix3 f;
        p.deformationGradient(f, doc);
        EXPECT_NEAR(f.row(0, 0), c.f00, 1e-15) << c.material << " named " << c.namedUnits;
        // True for the first case alone, so the plastic array must be offered exactly when it was
        // added to the gradient.
        EXPECT_EQ(p.eplastForGradient(doc) != nullptr, c.f00 > 1.02);
    }
}

TEST(ParticleKinematics, elasticStrainFromTheLeftCauchyGreenTensor)
{
    for (bool threeD : {false, true}) {
        MaterialPointTestDocument doc;
        doc.threeD = threeD;
        doc.strain = 100.0;
        // Type 24's slots hold the elastic left Cauchy-Green tensor.
        const int hyperelastic = doc.addMaterial(24);
        MaterialPoint p(1, particleFormat(kAllArrays, threeD));
        p.setMaterial(hyperelastic);
        // In percent, these are the squared stretches: sqrt(1.21) - 1 = 0.1 along x and sqrt(0.81)
        // - 1 = -0.1 along z. The shears are zero, so the principal axes are the coordinate axes.
        const double b[6] = {121.0, 100.0, 81.0, 0.0, 0.0, 0.0};
        p.setPlasticStrain(b, 5, 1.0);
        Matrix3 e;
        p.elasticStrain(e, doc);
        expectDiagonal(e, 0.1, 0.0, -0.1, 1e-12, threeD ? "3D" : "2D");

        // A stretch of 10 % along x, all of it elastic, leaves no plastic strain.
        const double eps[6] = {10.0, 0.0, -10.0, 0.0, 0.0, 0.0};
        // The stretches 1.1, 1 and 0.9 match the square roots of the elastic tensor on all three
        // axes, so total minus elastic strain is zero, in z as well.
        p.setStrain(eps, 5, 1.0);
        Matrix3 plastic;
        p.plasticStrain(plastic, doc);
        expectDiagonal(plastic, 0.0, 0.0, 0.0, 1e-12, threeD ? "plastic 3D" : "plastic 2D");
    }
}

TEST(ParticleKinematics, elasticAndPlasticStrainByTheAlternateStrain)
{
    MaterialPointTestDocument doc;
    doc.threeD = true;
    doc.strain = 100.0;
    // For this type the slots hold plastic strain, which is subtracted from the Biot strain to get
    // the elastic part.
    const int plastic = doc.addMaterial(4);
    const int other = doc.addMaterial(8);
    MaterialPoint p(1, particleFormat(kAllArrays, true));
    const double eps[6] = {2.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double eplast[6] = {0.5, 0.0, 0.0, 0.2, 0.4, 0.6};
    p.setStrain(eps, 5, 1.0);
    p.setPlasticStrain(eplast, 5, 1.0);

    p.setMaterial(plastic);
    Matrix3 e;
    p.elasticStrain(e, doc);
    // The 3D stretch comes from closed-form eigenvalues, good to about 1e-12 here.
    EXPECT_NEAR(e.row(0, 0), 0.015, 1e-10);
    // The total strain has no shear, so what is left is minus half the plastic shear: -0.002 / 2
    // for xy and -0.006 / 2 for yz. In xx it is 0.02 - 0.005 = 0.015.
    EXPECT_NEAR(e.row(0, 1), -0.001, 1e-10);
    EXPECT_NEAR(e.row(2, 1), -0.003, 1e-10);
    // Both sides must be exactly equal, so the result is a strictly symmetric tensor.
    EXPECT_EQ(e.row(1, 0), e.row(0, 1));
    Matrix3 pl;
    p.plasticStrain(pl, doc);
    EXPECT_NEAR(pl.row(0, 0), 0.005, 1e-15);
    EXPECT_NEAR(pl.row(2, 0), 0.002, 1e-15);
    EXPECT_NEAR(pl.row(1, 2), 0.003, 1e-15);

    // Slots of other contents: the elastic strain is the Biot strain, the plastic strain zero.
    p.setMaterial(other);
    Matrix3 biot;
    p.biotStrain(biot, doc);
    Matrix3 e2;
    p.elasticStrain(e2, doc);
    // A tolerance of 0: the elastic strain must be the same number as the Biot strain, not merely
    // close to it.
    EXPECT_NEAR(e2.row(0, 0), biot.row(0, 0), 0.0);
    Matrix3 zero;
    p.plasticStrain(zero, doc);
    expectDiagonal(zero, 0, 0, 0, 0.0, "other contents");
}

TEST(ParticleKinematics, halfSizesFromTheSizeLists)
{
    // Converting NaN to an integer is undefined in C++, so a NaN limit is tested as a case of its
    // own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        QList<double> sizes;
        int step;
        Point3 expected;
    };
    // A list starts with three half sizes, followed by groups of four: a step limit and the sizes
    // valid from that step on. The last complete group whose limit has been reached wins, so with
    // limits 5 and 8, step 8 gives 3. Limits lose their fraction, 5.9 acting as 5; an incomplete
    // group is ignored, and fewer than three numbers give 1 for each size.
    const Case cases[] = {
        {"no list", {}, 3, {1, 1, 1}},
        {"three numbers", {0.5, 0.6, 0.7}, 3, {0.5, 0.6, 0.7}},
        {"too short", {0.5, 0.6}, 3, {1, 1, 1}},
        {"before the limit", {1, 1, 1, 5, 2, 2, 2}, 4, {1, 1, 1}},
        {"at the limit", {1, 1, 1, 5, 2, 2, 2}, 5, {2, 2, 2}},
        {"after the limit", {1, 1, 1, 5, 2, 2, 2}, 9, {2, 2, 2}},
        {"two limits", {1, 1, 1, 5, 2, 2, 2, 8, 3, 3, 3}, 8, {3, 3, 3}},
        {"fractional limit", {1, 1, 1, 5.9, 2, 2, 2}, 5, {2, 2, 2}},
        {"truncated group", {1, 1, 1, 5, 2}, 9, {1, 1, 1}},
        {"truncated second group", {1, 1, 1, 5, 2, 2, 2, 8, 3, 3}, 9, {2, 2, 2}},
        {"limit not a number", {1, 1, 1, nan, 2, 2, 2}, 9, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        MaterialPointTestDocument doc;
        doc.step = c.step;
        doc.dims = {c.sizes};
        const MaterialPoint p(1, particleFormat("iY"));
        const Point3 r = p.particleRadius(doc);
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.z, c.expected.z) << c.name;
    }

    // Particle 2 has no list of its own.
    MaterialPointTestDocument doc;
    doc.dims = {{3, 3, 3}};
    // Particle numbers start at 1 while the lists are indexed from 0, so number 2 looks for a
    // second list and falls back to 1.
    const MaterialPoint second(2, particleFormat("iY"));
    EXPECT_EQ(second.particleRadius(doc).x, 1.0);
}

TEST(ParticleKinematics, initialVolumes)
{
    MaterialPointTestDocument doc;
    MaterialPoint p(1, particleFormat("iY"));
    doc.threeD = true;
    doc.dims = {{1, 2, 3}};
    // Eight times the half sizes: 8 * 1 * 2 * 3 = 48.
    EXPECT_EQ(p.deformedVolume(doc), 48.0);

    doc.threeD = false;
    doc.axisymmetric = true;
    doc.dims = {{0.5, 0.5, 1}};
    p.setPt(Point3FromXY(2.0, 7.0));
    // A deliberately large value: for axisymmetric results the particle's x takes the place of the
    // thickness, so the volume is 4 * 0.5 * 0.5 * 2 = 2.
    p.setThickness(100.0);
    EXPECT_EQ(p.deformedVolume(doc), 2.0);
}

TEST(ParticleKinematics, materialAxes)
{
    MaterialPointTestDocument doc;
    MaterialPoint p(1, particleFormat(kAllArrays));
    // In 2D one angle is enough, the rotation about z.
    const double angle[1] = {90.0};
    p.setRotStrain(angle, false);
    const Point3 x = p.initialAxis(84, doc);
    EXPECT_NEAR(x.x, 0.0, 1e-15);
    // Codes 84 and 85 give the x and y axes. An archived angle of 90 degrees turns them clockwise,
    // to (0, -1) and (1, 0); the tolerance covers the cosine of 90 degrees, which is not exactly 0
    // in floating point.
    EXPECT_NEAR(x.y, -1.0, 1e-15);
    const Point3 y = p.initialAxis(85, doc);
    EXPECT_NEAR(y.x, 1.0, 1e-15);

    // In 3D the three axes form a right-handed orthonormal frame.
    doc.threeD = true;
    MaterialPoint q(1, particleFormat(kAllArrays, true));
    // Three unequal angles with mixed signs, so a swapped order or sign in the rotation is not
    // hidden by symmetry.
    const double angles[3] = {25.0, -40.0, 70.0};
    q.setRotStrain(angles, true);
    const Point3 a = q.initialAxis(84, doc);
    const Point3 b = q.initialAxis(85, doc);
    const Point3 c = q.initialAxis(86, doc);
    const auto dot = [](const Point3 &u, const Point3 &v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    EXPECT_NEAR(dot(a, a), 1.0, 1e-12);
    EXPECT_NEAR(dot(b, b), 1.0, 1e-12);
    EXPECT_NEAR(dot(a, b), 0.0, 1e-12);
    EXPECT_NEAR(dot(b, c), 0.0, 1e-12);
    // As a and b are perpendicular unit vectors, their cross product is a unit vector too. Its
    // product with c is 1 for a right-handed frame and would be -1 for a mirrored one, which the
    // length and angle checks above cannot tell apart.
    const Point3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    EXPECT_NEAR(dot(cross, c), 1.0, 1e-12);
}
