// Material points: their storage, the setters of the archive decoder, and the plotted values of
// loadForPlot.
#include "mesh/MaterialPoint.h"

#include "MaterialPointTestDocument.h"
#include "mesh/MaterialPointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Plots one quantity and returns it. The starting value of -12345 exposes a code that writes
// nothing, so an expected 0 means that 0 was really stored. The format passed here names all
// arrays even when the particle was built from a shorter string, so the particle has to notice its
// own missing arrays. The analysis type is 12 for 3D and 11 for 2D.
double valueOf(MaterialPoint &p, int code, const MaterialPointTestDocument &doc, double angle = 0.0,
               double time = 0.0)
{
    const ArchiveFormat format = particleFormat(kAllArrays, doc.threeD);
    double value = -12345.0;
    p.loadForPlot(code, angle, format, doc.threeD ? 12 : 11, time, &value, doc);
    return value;
}

} // namespace

// An optional array exists only when its flag is set in the archive order. An array that was not
// asked for must come back as a null pointer.
TEST(MaterialPoint, arraysFollowTheFlagString)
{
    struct Case
    {
        QByteArray order;
        MaterialPoint::OptionalArray present;
        MaterialPoint::OptionalArray absent;
    };
    // Each row switches on one flag and names an array that must stay absent. In the last row
    // OptionalArrays is no real array: it marks that there is nothing to look for, and the check
    // below skips it.
    const Case cases[] = {
        {orderWith({2}), MaterialPoint::Vel, MaterialPoint::Sigma},
        {orderWith({3}), MaterialPoint::Sigma, MaterialPoint::Vel},
        {orderWith({11}), MaterialPoint::Sc, MaterialPoint::Eps},
        {orderWith({14}), MaterialPoint::Pc, MaterialPoint::Eplast},
        {orderWith({20}), MaterialPoint::Wp, MaterialPoint::Lp},
        {orderWith({18}), MaterialPoint::Dnorm, MaterialPoint::Erot},
        {"iY", MaterialPoint::OptionalArrays, MaterialPoint::Erot},
    };
    for (const Case &c : cases) {
        const MaterialPoint p(7, particleFormat(c.order));
        if (c.present != MaterialPoint::OptionalArrays) {
            EXPECT_NE(p.values(c.present), nullptr) << c.order.constData();
        }
        EXPECT_EQ(p.values(c.absent), nullptr) << c.order.constData();
        EXPECT_EQ(p.index(), 7);
        EXPECT_EQ(p.ptLabel(), QStringLiteral("7"));
        // A new particle starts with mass 1 and black, whichever arrays it has.
        EXPECT_EQ(p.mass(), 1.0);
        EXPECT_EQ(p.color(), QColor(Qt::black));
    }
}

TEST(MaterialPoint, tensorSettersClearTheOutOfPlaneShear)
{
    MaterialPoint p(1, particleFormat(kAllArrays));
    const double stress[6] = {1, 2, 3, 4, 5, 6};
    // The second argument is the index of the last component and the third a scale, so 5 and 2.0
    // store six values doubled and the last one, 6, becomes 12.
    p.setStress(stress, 5, 2.0);
    EXPECT_EQ(p.values(MaterialPoint::Sigma)[5], 12.0);
    // A 2D record holds four components: the xz and yz of an earlier 3D fill must not survive.
    p.setStress(stress, 3, 1.0);
    const double *sigma = p.values(MaterialPoint::Sigma);
    EXPECT_EQ(sigma[3], 4.0);
    EXPECT_EQ(sigma[4], 0.0);
    EXPECT_EQ(sigma[5], 0.0);

    MaterialPointTestDocument doc;
    // Codes 5 and 6 plot the two shear slots just cleared. Code 4 plots slot 2, which the shorter
    // record filled with 3.
    EXPECT_EQ(valueOf(p, 5, doc), 0.0);
    EXPECT_EQ(valueOf(p, 6, doc), 0.0);
    EXPECT_EQ(valueOf(p, 4, doc), 3.0);
}

// Negative input is clamped to 0, for the element and the material alike. Element 0 in turn means
// that the particle is in the reservoir, and element 4 takes it out again.
TEST(MaterialPoint, archivedZeroNumbersNeverBecomeNegativePositions)
{
    MaterialPoint p(1, particleFormat("iY"));
    p.setInElem(-1);
    p.setMaterial(-1);
    EXPECT_EQ(p.inElem(), 0);
    EXPECT_TRUE(p.inReservoir());
    EXPECT_EQ(p.material(), 0);
    p.setInElem(4);
    EXPECT_FALSE(p.inReservoir());
}

// Histories are numbered from 1. Codes 79 and 81 plot histories 1 and 3, and code 116 plots
// history 5.
TEST(MaterialPoint, historiesGrowWithZerosAndReadZeroBeyondTheList)
{
    MaterialPoint p(1, particleFormat("iY"));
    MaterialPointTestDocument doc;
    EXPECT_EQ(valueOf(p, 79, doc), 0.0);
    // Storing number 3 first makes the list grow past 1 and 2, which must read as 0 rather than as
    // leftovers.
    p.setHistory(2.5, 3);
    EXPECT_EQ(p.history(1), 0.0);
    EXPECT_EQ(p.history(3), 2.5);
    EXPECT_EQ(valueOf(p, 81, doc), 2.5);
    p.setHistory(7.0, 5);
    EXPECT_EQ(valueOf(p, 116, doc), 7.0);
    EXPECT_EQ(valueOf(p, 130, doc), 0.0);
    // Numbers outside 1 to 19 name no history.
    p.setHistory(1.0, 0);
    p.setHistory(1.0, 20);
    EXPECT_EQ(p.history(20), 0.0);
}

// Particles in a list take their arrays from one common block sized by the format, so unlike a
// single particle they cannot extend their histories later.
TEST(MaterialPoint, listParticlesShareOneBlockAndStartEmpty)
{
    ArchiveFormat format = particleFormat("iYYYNNNNNNNNN3NNNNNNN!NNN");
    MaterialPointList list(3, format);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[2].index(), 3);
    EXPECT_EQ(list[0].values(MaterialPoint::Vel)[2], 0.0);
    EXPECT_EQ(list[1].values(MaterialPoint::Eps), nullptr);
    // Histories 1, 2 and 5 are selected: room up to 5, and nothing beyond.
    list[1].setHistory(4.0, 5);
    // Number 6 is beyond the reserved room and has to be ignored. Written anyway, it could land in
    // the values of a neighbouring particle, which is why the histories of particles 0 and 2 are
    // read as well.
    list[1].setHistory(9.0, 6);
    EXPECT_EQ(list[1].history(5), 4.0);
    EXPECT_EQ(list[1].history(6), 0.0);
    EXPECT_EQ(list[0].history(5), 0.0);
    EXPECT_EQ(list[2].history(5), 0.0);

    list[2].setVelocity(Point3FromXYZ(1, 2, 3));
    // The arrays lie outside the particles, so moving the list must keep the block alive and the
    // particles attached to it. Truncating then drops particles from the end.
    MaterialPointList moved = std::move(list);
    EXPECT_EQ(moved[2].values(MaterialPoint::Vel)[1], 2.0);
    moved.truncate(1);
    EXPECT_EQ(moved.size(), 1);
}

// Stress is given as xx 10, yy 4, zz 0 and xy 3. Vectors turn counterclockwise with the angle, so
// 90 degrees takes velocity (2, 5) to (-5, 2) and position (3, 1) to an x of -1.
TEST(MaterialPoint, rotationOfVectorsAndTensors)
{
    MaterialPointTestDocument doc;
    MaterialPoint p(1, particleFormat(kAllArrays));
    const double stress[4] = {10.0, 4.0, 0.0, 3.0};
    p.setStress(stress, 3, 1.0);
    p.setVelocity(Point3FromXYZ(2.0, 5.0, 1.0));
    p.setPt(Point3FromXY(3.0, 1.0));

    // Exactly 0 gives the stored components.
    EXPECT_EQ(valueOf(p, 1, doc, 0.0), 10.0);
    // Angle 0 is compared exactly, whereas the turned values need a tolerance because the cosine
    // of 90 degrees does not come out as exactly zero.
    EXPECT_EQ(valueOf(p, 3, doc, 0.0), 3.0);
    EXPECT_EQ(valueOf(p, 19, doc, 0.0), 2.0);
    // 90 degrees: xx becomes the former yy, velocity x minus the former y.
    EXPECT_NEAR(valueOf(p, 1, doc, 90.0), 4.0, 1e-12);
    EXPECT_NEAR(valueOf(p, 2, doc, 90.0), 10.0, 1e-12);
    EXPECT_NEAR(valueOf(p, 3, doc, 90.0), -3.0, 1e-12);
    EXPECT_NEAR(valueOf(p, 19, doc, 90.0), -5.0, 1e-12);
    EXPECT_NEAR(valueOf(p, 20, doc, 90.0), 2.0, 1e-12);
    EXPECT_NEAR(valueOf(p, 32, doc, 90.0), -1.0, 1e-12);
    // z components are never turned.
    EXPECT_EQ(valueOf(p, 21, doc, 90.0), 1.0);
    // Any angle keeps the trace.
    EXPECT_NEAR(valueOf(p, 1, doc, 33.0) + valueOf(p, 2, doc, 33.0), 14.0, 1e-12);

    // Pure engineering shear strain gamma turned by 45 degrees is -gamma/2 along x.
    MaterialPoint q(1, particleFormat(kAllArrays));
    q.setThickness(1.0);
    const double shear[4] = {0.0, 0.0, 0.0, 0.2};
    q.setStrain(shear, 3, 1.0);
    // Strains are plotted in percent at this scale, so the stored 0.2 reads as 0.2 unturned and as
    // -0.1 at 45 degrees. The shear slot holds the engineering value, twice the tensor component,
    // hence the half.
    doc.strain = 100.0;
    EXPECT_NEAR(valueOf(q, 87, doc, 45.0), -0.1, 1e-9);
    EXPECT_NEAR(valueOf(q, 89, doc, 0.0), 0.2, 1e-9);
}

// The same particle is plotted first with an ordinary material and then with a rigid one, type 11,
// so the differences come from the material alone.
TEST(MaterialPoint, energiesDensitiesAndRigidMaterials)
{
    MaterialPointTestDocument doc;
    doc.velocityEnergy = 0.001;
    const int elastic = doc.addMaterial(1);
    const int rigid = doc.addMaterial(11);

    MaterialPoint p(1, particleFormat(kAllArrays));
    p.setMass(2.0);
    p.setThickness(0.5);
    p.setVelocity(Point3FromXYZ(3.0, 4.0, 0.0));
    p.setStrainEnergy(8.0);
    p.setWorkEnergy(6.0);
    p.setHeatEnergy(1.0);
    p.setMaterial(elastic);
    // Undeformed, without a size list: the volume is 4 * 1 * 1 * thickness.
    const double volume = 2.0;
    // The squared speed is 9 + 16 = 25, which gives 0.025 after the energy factor of 0.001.
    // Divided by the volume of 2 it gives 0.0125 for code 23.
    const double kinetic = 0.5 * 2.0 * 25.0 * 0.001;
    EXPECT_DOUBLE_EQ(valueOf(p, 22, doc), 8.0 / volume);
    EXPECT_DOUBLE_EQ(valueOf(p, 23, doc), kinetic / volume);
    EXPECT_DOUBLE_EQ(valueOf(p, 26, doc), kinetic);
    EXPECT_DOUBLE_EQ(valueOf(p, 27, doc), 8.0 + kinetic);
    EXPECT_DOUBLE_EQ(valueOf(p, 36, doc), 3.0);
    // Mass 2 over volume 2 gives a density of 1. The work energy of 6 and the heat energy of 1
    // become 3 and 0.5 in the same way.
    EXPECT_DOUBLE_EQ(valueOf(p, 50, doc), 1.0);
    EXPECT_DOUBLE_EQ(valueOf(p, 61, doc), 0.5);
    EXPECT_DOUBLE_EQ(valueOf(p, 83, doc), 5.0);
    EXPECT_EQ(valueOf(p, 144, doc), 2.0);
    EXPECT_EQ(valueOf(p, 28, doc), 1.0);

    p.setMaterial(rigid);
    EXPECT_TRUE(p.isRigid(doc));
    // Mass and velocity are still stored, yet density, mass and kinetic energy plot as 0 for a
    // rigid material. The totals in codes 24, 25 and 27 therefore shrink to the strain energy of
    // 8, per volume or whole.
    EXPECT_EQ(valueOf(p, 50, doc), 0.0);
    EXPECT_EQ(valueOf(p, 144, doc), 0.0);
    EXPECT_EQ(valueOf(p, 26, doc), 0.0);
    EXPECT_DOUBLE_EQ(valueOf(p, 24, doc), 8.0 / volume);
    EXPECT_EQ(valueOf(p, 25, doc), 8.0);
    EXPECT_EQ(valueOf(p, 27, doc), 8.0);
}

TEST(MaterialPoint, stressMeasuresRotationsAndPositions)
{
    MaterialPointTestDocument doc;
    doc.threeD = true;
    MaterialPoint p(1, particleFormat(kAllArrays, true));
    const double uniaxial[6] = {100.0, 0, 0, 0, 0, 0};
    p.setStress(uniaxial, 5, 1.0);
    // For a single stress of 100 the equivalent stress is 100 and the pressure is minus a third of
    // the trace. For pure shear of 5 the equivalent stress is the square root of 3 times 5.
    EXPECT_DOUBLE_EQ(valueOf(p, 105, doc), 100.0);
    EXPECT_NEAR(valueOf(p, 107, doc), -100.0 / 3.0, 1e-12);
    const double shear[6] = {0, 0, 0, 0, 0, 5.0};
    p.setStress(shear, 5, 1.0);
    EXPECT_NEAR(valueOf(p, 105, doc), 5.0 * std::sqrt(3.0), 1e-12);

    // Rotational strain: twice the rotation since the start, in percent.
    const double angles[3] = {40.0, 12.0, -3.0};
    p.setRotStrain(angles, true);
    p.setMatAngleZ(10.0);
    p.setMatAngleX(-1.0);
    // The angles arrive in the order z, y, x. Here 40 less the starting 10 leaves 30 degrees, and
    // doubling, converting to radians and taking percent multiplies by 200 pi / 180, which is pi /
    // 0.9. The y angle has no start set and counts in full, and x gives -3 + 1 = -2.
    EXPECT_NEAR(valueOf(p, 68, doc), 30.0 * kPi / 0.9, 1e-12);
    EXPECT_NEAR(valueOf(p, 94, doc), 12.0 * kPi / 0.9, 1e-12);
    EXPECT_NEAR(valueOf(p, 66, doc), -2.0 * kPi / 0.9, 1e-12);

    struct Case
    {
        double x, y, radius, polar;
    };
    // The points sit where a plain arctangent of y / x breaks down: the origin must give 0, the
    // negative x axis pi rather than 0, and the negative y axis -pi / 2 without a division by
    // zero.
    const Case polar[] = {{0, 0, 0, 0}, {-1, 0, 1, kPi}, {0, -1, 1, -kPi / 2}, {1, 1, std::sqrt(2.0), kPi / 4}};
    for (const Case &c : polar) {
        p.setPt(Point3FromXY(c.x, c.y));
        EXPECT_NEAR(valueOf(p, 71, doc), c.radius, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(valueOf(p, 72, doc), c.polar, 1e-12) << c.x << "," << c.y;
    }

    p.setPt(Point3FromXYZ(5, 6, 7));
    p.setOrigpos(Point3FromXYZ(1, 2, 4));
    // Displacements are the current position less the original one: 5 - 1 = 4 along x and 7 - 4 =
    // 3 along z.
    EXPECT_EQ(valueOf(p, 29, doc), 4.0);
    EXPECT_EQ(valueOf(p, 31, doc), 3.0);
    EXPECT_EQ(valueOf(p, 75, doc), 4.0);
    EXPECT_EQ(valueOf(p, 51, doc, 0.0, 2.5), 2.5);
}

// The material type decides how the second strain array is read. The first half checks which slot
// each code shows, the second that the plastic part is taken off the total.
TEST(MaterialPoint, strainsOfPlasticMaterials)
{
    MaterialPointTestDocument doc;
    doc.strain = 100.0;
    // Type 4's alternate strain holds plastic strain.
    const int plastic = doc.addMaterial(4);
    MaterialPoint p(1, particleFormat(kAllArrays));
    p.setMaterial(plastic);
    p.setThickness(1.0);
    const double total[4] = {2.0, -1.0, 0.5, 0.8};
    const double eplast[6] = {0.5, -0.25, 0.1, 0.4, 0.3, 0.2};
    p.setStrain(total, 3, 1.0);
    p.setPlasticStrain(eplast, 5, 1.0);
    // The archived slots are shown as they are for the out-of-plane and shear components...
    EXPECT_EQ(valueOf(p, 17, doc), 0.3);
    EXPECT_EQ(valueOf(p, 16, doc), 0.1);
    EXPECT_NEAR(valueOf(p, 15, doc), 0.4, 1e-12);
    EXPECT_NEAR(valueOf(p, 13, doc), 0.5, 1e-12);
    // ...and the elastic strain is the Biot strain less the plastic strain.
    doc.strain = 1.0e6;
    // At a scale of one million, 1000 stands for a strain of 0.001. Code 7 plots the elastic part,
    // 1000 - 400 = 600, and code 87 the whole 1000.
    MaterialPoint small(1, particleFormat(kAllArrays));
    small.setMaterial(plastic);
    const double e[4] = {1000.0, 0.0, 0.0, 0.0};
    const double ep[6] = {400.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    small.setStrain(e, 3, 1.0);
    small.setPlasticStrain(ep, 5, 1.0);
    EXPECT_NEAR(valueOf(small, 7, doc), 600.0, 1e-6);
    EXPECT_NEAR(valueOf(small, 87, doc), 1000.0, 1e-6);
}

TEST(MaterialPoint, totalStrainZzAndEquivalentStrain)
{
    MaterialPointTestDocument doc;
    doc.strain = 100.0;
    // Turning named units off makes the results count as legacy ones, where 0.25 + 0.5 = 0.75 is
    // plotted. Turning them on leaves the plastic part out and gives 0.25 from the same stored
    // data.
    doc.namedUnits = false;
    // Type 9 lets legacy results count the plastic strain toward the total.
    const int legacyPlastic = doc.addMaterial(9);
    MaterialPoint p(1, particleFormat(kAllArrays));
    p.setMaterial(legacyPlastic);
    const double eps[4] = {1.0, 0.0, 0.25, 0.0};
    const double eplast[4] = {0.0, 0.0, 0.5, 0.0};
    p.setStrain(eps, 3, 1.0);
    p.setPlasticStrain(eplast, 3, 1.0);
    EXPECT_EQ(valueOf(p, 90, doc), 0.75);
    doc.namedUnits = true;
    EXPECT_EQ(valueOf(p, 90, doc), 0.25);

    // Uniaxial 1 % strain: the equivalent strain is two thirds of it.
    const double uniaxial[4] = {1.0, 0.0, 0.0, 0.0};
    p.setStrain(uniaxial, 3, 1.0);
    // Removing the mean of 1/3 leaves 2/3, -1/3 and -1/3, whose squares add up to 2/3. The square
    // root of 2/3 times that sum is 2/3. Named units are on by now, so the plastic zz strain still
    // stored does not enter.
    EXPECT_NEAR(valueOf(p, 106, doc), 2.0 / 3.0, 1e-9);
}

TEST(MaterialPoint, codesWithoutValues)
{
    MaterialPointTestDocument doc;
    MaterialPoint p(1, particleFormat("iY"));
    p.setMass(3.0);
    // Unknown, negative and unassigned codes must write 0 instead of leaving the value alone. The
    // mass of 3 is set so that 143 and 145, the neighbours of the mass code 144, would show a slip
    // by one.
    for (int code : {0, 200, -4, 39, 45, 52, 63, 131, 143, 145, 1002}) {
        EXPECT_EQ(valueOf(p, code, doc), 0.0) << code;
    }
    // Quantities whose arrays were not archived.
    for (int code : {1, 19, 53, 66, 110, 113, 105, 107}) {
        EXPECT_EQ(valueOf(p, code, doc), 0.0) << code;
    }
    // For these codes a particle without deformation data reads 1 and not 0.
    for (int code : {84, 85, 86, 108, 109}) {
        EXPECT_EQ(valueOf(p, code, doc), 1.0) << code;
    }

    // Without a value pointer the value lands in plotValue.
    const ArchiveFormat format = particleFormat("iY");
    p.loadForPlot(144, 0.0, format, 11, 0.0, nullptr, doc);
    EXPECT_EQ(p.plotValue(), 3.0);
}
