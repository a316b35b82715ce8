// Archive records decoded field by field: fixtures made by the stand-ins' archive writer for
// every version, both byte orders, 2D and 3D, with a distinct value in every block, read with
// non-unit display units.
#include "results/MPMArchive.h"

#include "language/RunServerInterface.h"
#include "mesh/MaterialPoint.h"
#include "mesh/MaterialPointList.h"
#include "mesh/PhysicalCoreCount.h"
#include "results/ArchiveFormat.h"
#include "results/CrackSegment.h"
#include "results/ZVUnits.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace {

/// Units whose every factor differs from 1 and from the others.
ZVUnits testUnits()
{
    // With these factors a field that is scaled by the wrong unit, or not scaled at all, cannot
    // match its expected value by chance.
    ZVUnits units;
    units.setOutputUnits(QStringLiteral("cm-g-s"));
    units.setLengthScaleIndex(2);   // mm
    units.setMassScaleIndex(1);     // mg
    units.setTimeScaleIndex(0);     // μs
    units.setVelocityScaleIndex(4); // in/s
    units.setStressScaleIndex(1);   // MPa
    units.setEnergyScaleIndex(2);   // mJ
    units.setStrainScaleIndex(1);   // %
    return units;
}

/// Particle k with a value of its own in every field.
standin::ParticleRecord particle(int k)
{
    standin::ParticleRecord r;
    // Particle k starts at 1 + 1000 k and uses 81 steps of 1.25, about 101 in total, so the values
    // of different particles never overlap.
    double next = 1.0 + 1000.0 * k;
    // The step is added before storing, so the mass of particle 0 is 2.25 and its angleZ 3.5.
    // Multiples of 1.25 of this size are exact in binary, which lets unscaled fields be compared
    // with EXPECT_EQ.
    const auto fill = [&next](double *values, int count) {
        for (int i = 0; i < count; ++i)
            values[i] = (next += 1.25);
    };
    // Elements and materials are counted from 1 in the record; expectParticle() expects both one
    // lower.
    r.element = 3 + k;
    r.material = qint16(2 + k);
    fill(&r.mass, 1);
    fill(&r.angleZ, 1);
    fill(&r.angleY, 1);
    fill(&r.angleX, 1);
    fill(&r.thickness, 1);
    fill(r.position, 3);
    fill(r.origPosition, 3);
    fill(r.velocity, 3);
    fill(r.stress, 6);
    fill(r.strain, 6);
    fill(r.plasticStrain, 6);
    fill(r.oldOrigPosition, 3);
    fill(&r.workEnergy, 1);
    fill(&r.deltaTemp, 1);
    fill(&r.plasticEnergy, 1);
    fill(&r.unusedValue, 1);
    fill(&r.dudy, 1);
    fill(&r.dvdx, 1);
    fill(&r.strainEnergy, 1);
    // History values are numbered from 1, so entry 0 of the array is passed over and 1 to 19 are
    // filled.
    fill(r.history + 1, 19);
    fill(&r.concentration, 1);
    fill(r.concentrationGradient, 3);
    fill(&r.heatEnergy, 1);
    r.elementCrossings = 40 + k;
    fill(r.rotStrain, 3);
    fill(r.damageNormal, 3);
    fill(r.spinMomentum, 3);
    fill(r.spinVelocity, 3);
    fill(r.size, 3);
    return r;
}

// Builds crack record k with values from 0.5 + 100 k in steps of 0.75. The caller chooses the
// start flag, which is negative throughout these tests: a negative number is what ends the
// particle records.
standin::CrackRecord crack(int k, qint16 startFlag)
{
    standin::CrackRecord r;
    double next = 0.5 + 100.0 * k;
    const auto fill = [&next](double *values, int count) {
        for (int i = 0; i < count; ++i)
            values[i] = (next += 0.75);
    };
    r.element = 7 + k;
    r.startFlag = startFlag;
    // Odd cracks name traction material 3 and even ones 0. The traction values are filled for
    // both, since decoding must keep them whether or not a traction law is named.
    r.tractionMaterial = qint16(k % 2 ? 3 : 0);
    fill(r.position, 3);
    fill(r.origPosition, 3);
    r.surfaceElement[0] = 11 + k;
    r.surfaceElement[1] = 21 + k;
    fill(r.surfacePosition[0], 3);
    fill(r.surfacePosition[1], 3);
    fill(r.jIntegral, 2);
    fill(r.stressIntensity, 2);
    // Crack 0 gets a count of 0, which makes its two energies count as absent; cracks 1 and 2 have
    // counts above 0, so theirs must be read.
    r.czmCount = k;
    fill(r.czmEnergy, 2);
    fill(r.traction + 1, 10);
    return r;
}

// One combination of version, dimension and byte order, from which the flag strings for both the
// writer and the reader are made, so the two sides agree on the record layout.
struct Fixture
{
    int version;
    bool threeD;
    char byteOrder;

    QString name() const
    {
        return QStringLiteral("version %1 %2 %3").arg(version).arg(threeD ? "3D" : "2D").arg(byteOrder);
    }
    bool oldLayout() const { return version <= 2; }
    /// Every particle and crack block, every history and traction selected.
    QByteArray mpmOrder() const
    {
        // The first character is the byte order and the second tells the layout of versions 1 and
        // 2, O, from the later one, Y. The remaining flags are the same for every fixture.
        return QByteArray(1, byteOrder) + (oldLayout() ? "O" : "Y") + "YYYYYYYYYYY?YYYYYYY???Y";
    }
    QByteArray crackOrder() const { return QByteArray(1, byteOrder) + (oldLayout() ? "O" : "Y") + "YYY??"; }
};

// Compares a decoded point with the record's values times scale. With two axes z must be 0 even
// though the record given to the writer has a z of its own, so a stray third value would be
// noticed.
void expectPoint(const Point3 &actual, const double *expected, int axes, double scale, const QString &what)
{
    EXPECT_DOUBLE_EQ(actual.x, expected[0] * scale) << qPrintable(what);
    EXPECT_DOUBLE_EQ(actual.y, expected[1] * scale) << qPrintable(what);
    EXPECT_DOUBLE_EQ(actual.z, axes == 3 ? expected[2] * scale : 0.0) << qPrintable(what);
}

// Checks every decoded field of one particle against the record it was written from. It serves
// both the bulk decoder and the decoder of a single record, so the two must agree. The ASSERT
// lines leave only this helper, not the calling test.
void expectParticle(const MaterialPoint &p, const standin::ParticleRecord &r, const Fixture &f, const ZVUnits &u,
                    const QString &name)
{
    const int axes = f.threeD ? 3 : 2;
    EXPECT_EQ(p.inElem(), r.element - 1) << qPrintable(name);
    EXPECT_DOUBLE_EQ(p.mass(), r.mass * u.massScale()) << qPrintable(name);
    EXPECT_EQ(p.material(), r.material - 1) << qPrintable(name);
    EXPECT_EQ(p.matAngleVec()[0], r.angleZ) << qPrintable(name);
    // Only 3D records from version 6 on carry three angles, and their thickness reads as 0. The
    // others, a 3D record of version 5 among them, have the z angle alone and keep a thickness.
    if (f.threeD && f.version >= 6) {
        EXPECT_EQ(p.matAngleVec()[1], r.angleY) << qPrintable(name);
        EXPECT_EQ(p.matAngleVec()[2], r.angleX) << qPrintable(name);
        EXPECT_EQ(p.thickness(), 0.0) << qPrintable(name);
    } else {
        EXPECT_DOUBLE_EQ(p.thickness(), r.thickness * u.lengthScale()) << qPrintable(name);
        EXPECT_EQ(p.matAngleVec()[1], 0.0) << qPrintable(name);
    }
    expectPoint(p.pt(), r.position, axes, u.lengthScale(), name + " position");
    // The old-layout original position block comes after the current one and wins; version 1
    // files hold no usable one there and take the position.
    if (f.version == 1)
        expectPoint(p.origpos(), r.position, axes, u.lengthScale(), name + " original position");
    else
        expectPoint(p.origpos(), r.oldOrigPosition, axes, u.lengthScale(), name + " original position");

    const double *vel = p.values(MaterialPoint::Vel);
    ASSERT_NE(vel, nullptr);
    expectPoint(Point3FromXYZ(vel[0], vel[1], vel[2]), r.velocity, axes, u.velocityScale(), name + " velocity");
    // A 2D record holds four tensor components, and entries 4 and 5 must then read as 0 although
    // the source record has values there.
    const int tensor = f.threeD ? 6 : 4;
    const struct
    {
        MaterialPoint::OptionalArray array;
        const double *record;
        double scale;
        const char *what;
    } tensors[] = {{MaterialPoint::Sigma, r.stress, u.mpmStressScale(), "stress"},
                   {MaterialPoint::Eps, r.strain, u.strainScale(), "strain"},
                   {MaterialPoint::Eplast, r.plasticStrain, u.strainScale(), "plastic strain"}};
    for (const auto &t : tensors) {
        // The pointer is null when the block was not archived, so it is checked before it is read.
        const double *values = p.values(t.array);
        ASSERT_NE(values, nullptr);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(values[i], i < tensor ? t.record[i] * t.scale : 0.0) << qPrintable(name) << t.what << i;
    }
    EXPECT_DOUBLE_EQ(p.workEnergy(), r.workEnergy * u.energyScale()) << qPrintable(name);
    EXPECT_EQ(p.deltaTemp(), r.deltaTemp) << qPrintable(name);
    EXPECT_DOUBLE_EQ(p.plastEnergy(), r.plasticEnergy * u.energyScale()) << qPrintable(name);
    // Read after the value of position 10, which is stepped over.
    EXPECT_DOUBLE_EQ(p.strainEnergy(), r.strainEnergy * u.energyScale()) << qPrintable(name);
    EXPECT_DOUBLE_EQ(p.heatEnergy(), r.heatEnergy * u.energyScale()) << qPrintable(name);
    EXPECT_EQ(p.elementCrossings(), r.elementCrossings) << qPrintable(name);
    // Sc holds dudy and then dvdx, both scaled like strains.
    const double *sc = p.values(MaterialPoint::Sc);
    EXPECT_DOUBLE_EQ(sc[0], r.dudy * u.strainScale()) << qPrintable(name);
    EXPECT_DOUBLE_EQ(sc[1], r.dvdx * u.strainScale()) << qPrintable(name);
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(p.history(n), r.history[n]) << qPrintable(name) << " history " << n;
    // The concentration comes first and is unscaled. Its gradient is a value per length, so it is
    // divided by the length scale where a position is multiplied by it.
    const double *pc = p.values(MaterialPoint::Pc);
    EXPECT_EQ(pc[0], r.concentration) << qPrintable(name);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(pc[1 + i], i < axes ? r.concentrationGradient[i] / u.lengthScale() : 0.0)
            << qPrintable(name) << " gradient " << i;

    // Rotations, angular momentum and angular velocity hold z alone in 2D records.
    const double *erot = p.values(MaterialPoint::Erot);
    const double *dnorm = p.values(MaterialPoint::Dnorm);
    const double *lp = p.values(MaterialPoint::Lp);
    const double *wp = p.values(MaterialPoint::Wp);
    // Angular momentum has the dimension of energy times time, so it takes the product of both
    // scales, while angular velocity is divided by the time scale.
    const double spin = u.energyScale() * u.timeScale();
    if (f.threeD) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(erot[i], r.rotStrain[i]) << qPrintable(name);
            EXPECT_EQ(dnorm[i], r.damageNormal[i]) << qPrintable(name);
            EXPECT_DOUBLE_EQ(lp[i], r.spinMomentum[i] * spin) << qPrintable(name);
            EXPECT_DOUBLE_EQ(wp[i], r.spinVelocity[i] / u.timeScale()) << qPrintable(name);
        }
    } else {
        // In 2D the single rotation moves to entry 0, unlike the angular momentum and velocity
        // below, whose z value stays at entry 2 with zeros before it.
        EXPECT_EQ(erot[0], r.rotStrain[2]) << qPrintable(name);
        EXPECT_EQ(erot[1], 0.0) << qPrintable(name);
        // The damage normal is the exception among these vectors: a 2D record keeps its x and y
        // and drops z.
        EXPECT_EQ(dnorm[0], r.damageNormal[0]) << qPrintable(name);
        EXPECT_EQ(dnorm[1], r.damageNormal[1]) << qPrintable(name);
        EXPECT_EQ(dnorm[2], 0.0) << qPrintable(name);
        EXPECT_EQ(lp[0], 0.0) << qPrintable(name);
        EXPECT_DOUBLE_EQ(lp[2], r.spinMomentum[2] * spin) << qPrintable(name);
        EXPECT_EQ(wp[1], 0.0) << qPrintable(name);
        EXPECT_DOUBLE_EQ(wp[2], r.spinVelocity[2] / u.timeScale()) << qPrintable(name);
    }
}

// Checks one crack segment against its record. Unlike a particle's element, the element numbers of
// a segment and of its surfaces are kept as archived, without subtracting 1.
void expectSegment(const CrackSegment &s, const standin::CrackRecord &r, const Fixture &f, const ZVUnits &u,
                   const QString &name)
{
    const int axes = f.threeD ? 3 : 2;
    EXPECT_EQ(s.inElem(), r.element) << qPrintable(name);
    EXPECT_EQ(s.startFlag(), r.startFlag) << qPrintable(name);
    EXPECT_EQ(s.tractionMatnum(), r.tractionMaterial) << qPrintable(name);
    expectPoint(s.pt(), r.position, axes, u.lengthScale(), name + " crack position");
    expectPoint(s.origpt(), r.origPosition, axes, u.lengthScale(), name + " crack original position");
    // Surfaces are numbered 1 and 2 in the segment but 0 and 1 in the record's arrays.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(s.surfaceInElem(n), r.surfaceElement[n - 1]) << qPrintable(name) << " surface " << n;
        expectPoint(s.pt(n), r.surfacePosition[n - 1], axes, u.lengthScale(), name + " surface");
    }
    EXPECT_DOUBLE_EQ(s.Jintegral().x, r.jIntegral[0] * u.outputERRScale()) << qPrintable(name);
    EXPECT_DOUBLE_EQ(s.Jintegral().y, r.jIntegral[1] * u.outputERRScale()) << qPrintable(name);
    EXPECT_DOUBLE_EQ(s.KIandKII().x, r.stressIntensity[0] * u.outputSIScale()) << qPrintable(name);
    EXPECT_DOUBLE_EQ(s.KIandKII().y, r.stressIntensity[1] * u.outputSIScale()) << qPrintable(name);
    const Point3 g = s.CZMDeltaG();
    // z tells whether the energies were read: crack 0, with a count of 0, gives -1, and cracks 1
    // and 2 both give 1, so the count itself is not passed on. Without a count x and y are left
    // unchecked.
    if (r.czmCount > 0) {
        // An energy per area has the dimension of a force per length, hence this quotient.
        const double scale = u.outputForceScale() / u.outputLengthScale();
        EXPECT_DOUBLE_EQ(g.x, r.czmEnergy[0] * scale) << qPrintable(name);
        EXPECT_DOUBLE_EQ(g.y, r.czmEnergy[1] * scale) << qPrintable(name);
        EXPECT_EQ(g.z, 1.0) << qPrintable(name);
    } else {
        EXPECT_EQ(g.z, -1.0) << qPrintable(name);
    }
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s.getTractionHistory(n), r.traction[n]) << qPrintable(name) << " traction " << n;
}

/// The format a results text announcing the fixture's flag strings gives, after the file.
ArchiveFormat readerFormat(const Fixture &f, const ZVUnits &units)
{
    ArchiveFormat format;
    format.setMpmOrder(f.mpmOrder());
    format.setCrackOrder(f.crackOrder());
    format.is3D = f.threeD;
    // The format keeps only a pointer, so the units must outlive it; each test declares them
    // before the format.
    format.units = &units;
    // The sizes are worked out from the format alone, so the flag strings and the dimension have
    // to be set before this call.
    MPMArchive::getArchiveSize(format);
    return format;
}

} // namespace

// Writes one archive for each fixture and follows the reader's own path: header, record counts,
// bulk decoding, then single records. Versions 1 and 2 give 4 fixtures and the five later ones 20,
// so 24 archives are decoded.
TEST(MPMArchive, decodesEveryVersionByteOrderAndDimension)
{
    const ZVUnits units = testUnits();
    std::vector<Fixture> fixtures;
    for (int version : {1, 2, 3, 4, 5, 6, 12}) {
        for (bool threeD : {false, true}) {
            // Only 2D archives had the old layout of versions 1 and 2.
            if (threeD && version <= 2)
                continue;
            for (char order : {'m', 'i'})
                fixtures.push_back({version, threeD, order});
        }
    }
    const QList<standin::ParticleRecord> particles = {particle(0), particle(1), particle(2)};
    // The flags -1 and -2 both occur, so the particle count below must stop at any negative number
    // and not at one particular value.
    const QList<standin::CrackRecord> cracks = {crack(0, -1), crack(1, -2), crack(2, -1)};

    for (const Fixture &f : fixtures) {
        const QString name = f.name();
        const standin::ArchiveLayout layout(f.mpmOrder(), f.crackOrder(), f.threeD, f.version);
        ASSERT_TRUE(layout.error().isNull()) << qPrintable(name) << qPrintable(layout.error());
        const QByteArray file = standin::ArchiveWriter::encode(layout, particles, cracks);

        // fileVersion() writes the version it finds into the format, so each fixture starts from a
        // new one.
        ArchiveFormat format = readerFormat(f, units);
        qint64 records = 0;
        // The result is the offset of the first record, and records receives the number of
        // particle and crack records together, here 3 + 3 = 6. The writer's layout supplies the
        // expected header and record sizes independently of the reader.
        const qint64 start = MPMArchive::fileVersion(file, records, format);
        ASSERT_EQ(format.version, f.version) << qPrintable(name);
        ASSERT_EQ(format.recSize, layout.recordSize()) << qPrintable(name);
        ASSERT_EQ(start, layout.headerSize()) << qPrintable(name);
        ASSERT_EQ(records, 6) << qPrintable(name);

        const char *first = file.constData() + start;
        ASSERT_EQ(MPMArchive::particleRecordCount(first, records, format), 3) << qPrintable(name);
        const MaterialPointList points = MPMArchive::decodeParticles(first, 3, format);
        ASSERT_EQ(points.size(), 3);
        for (int k = 0; k < 3; ++k) {
            // Particles are numbered from 1 in file order, so the one at list position 0 has index
            // 1.
            EXPECT_EQ(points[k].index(), k + 1);
            expectParticle(points[k], particles[k], f, units, name + QStringLiteral(" particle %1").arg(k));

            // One record on its own, in a buffer of exactly one record: nothing is read past it.
            std::vector<char> record(first + k * format.recSize, first + (k + 1) * format.recSize);
            MaterialPoint single(k + 1, format);
            MPMArchive::record_toPoint_format(record.data(), single, format);
            expectParticle(single, particles[k], f, units, name + QStringLiteral(" single particle %1").arg(k));
        }
        for (int k = 0; k < 3; ++k) {
            // Crack records follow the particles directly and have the same size, so crack 0 takes
            // the fourth record, from 3 to 4 times recSize. The copy again ends exactly where the
            // record does.
            std::vector<char> record(first + (3 + k) * format.recSize, first + (4 + k) * format.recSize);
            CrackSegment segment;
            MPMArchive::record_toSegment_format(record.data(), segment, format);
            expectSegment(segment, cracks[k], f, units, name + QStringLiteral(" crack %1").arg(k));
        }
    }
}

// The old layout stores a surface's element as a double. The fraction must be cut off: 12.9 gives
// 12, where rounding would give 13.
TEST(MPMArchive, oldLayoutSurfaceElementsAreTruncated)
{
    const ZVUnits units;
    const Fixture f{2, false, 'm'};
    const standin::ArchiveLayout layout(f.mpmOrder(), f.crackOrder(), false, 2);
    // crack(0, -1) writes 11 as the element of surface 1, so the 12 expected below can come only
    // from the bytes replaced here.
    QByteArray file = standin::ArchiveWriter::encode(layout, {particle(0)}, {crack(0, -1)});
    // Surface 1's element, a double at offset 16 of the crack record, in big-endian order.
    const quint64 stored = qToBigEndian(std::bit_cast<quint64>(12.9));
    // The offset passes the 4 header bytes and the one particle record to reach the crack record,
    // then goes 16 bytes into it.
    std::memcpy(file.data() + 4 + layout.recordSize() + 16, &stored, sizeof stored);

    ArchiveFormat format = readerFormat(f, units);
    qint64 records = 0;
    const qint64 start = MPMArchive::fileVersion(file, records, format);
    CrackSegment segment;
    MPMArchive::record_toSegment_format(file.constData() + start + format.recSize, segment, format);
    EXPECT_EQ(segment.surfaceInElem(1), 12);
}

TEST(MPMArchive, partialBlocksAndAbsentEnergies)
{
    // The default units are enough here, because this test is about which fields are touched and
    // not about scaling.
    const ZVUnits units;
    // Velocity and stress only: the energies and the temperature are set to 0, and nothing
    // else is read.
    const QByteArray mpm = "iYYY";
    const standin::ArchiveLayout layout(mpm, "iY", false, 6);
    const QByteArray file = standin::ArchiveWriter::encode(layout, {particle(0)});
    ArchiveFormat format;
    format.setMpmOrder(mpm);
    format.setCrackOrder("iY");
    format.units = &units;
    MPMArchive::getArchiveSize(format);
    qint64 records = 0;
    const qint64 start = MPMArchive::fileVersion(file, records, format);
    ASSERT_EQ(records, 1);
    MaterialPoint p(1, format);
    // Values other than 0 are set beforehand so that the zeros expected below must come from the
    // decoder. The history value must in turn survive, since its block is not in the file.
    p.setWorkEnergy(5.0);
    p.setDeltaTemp(5.0);
    p.setHistory(3.0, 1);
    MPMArchive::record_toPoint_format(file.constData() + start, p, format);
    EXPECT_EQ(p.workEnergy(), 0.0);
    EXPECT_EQ(p.deltaTemp(), 0.0);
    EXPECT_DOUBLE_EQ(p.values(MaterialPoint::Sigma)[0], particle(0).stress[0] * units.mpmStressScale());
    // A block that was not archived leaves no array at all, rather than one of zeros.
    EXPECT_EQ(p.values(MaterialPoint::Eps), nullptr);
    EXPECT_EQ(p.history(1), 3.0);
    // The original position of the current layout.
    EXPECT_EQ(p.origpos().y, particle(0).origPosition[1]);
}

TEST(MPMArchive, particleRecordsEndAtTheFirstNegativeMaterial)
{
    const ZVUnits units;
    for (char order : {'m', 'i'}) {
        const Fixture f{6, false, order};
        const standin::ArchiveLayout layout(f.mpmOrder(), f.crackOrder(), false, 6);
        ArchiveFormat format = readerFormat(f, units);
        struct Case
        {
            QList<standin::ParticleRecord> particles;
            QList<standin::CrackRecord> cracks;
            qint64 expected;
        };
        standin::ParticleRecord bigMaterial = particle(0);
        // 300 does not fit into one byte, so both bytes of the material take part, and the record
        // must still count as a particle in either byte order.
        bigMaterial.material = 300;
        const Case cases[] = {
            {{particle(0), particle(1)}, {}, 2},
            {{}, {crack(0, -1)}, 0},
            {{bigMaterial}, {crack(0, -1), crack(1, -2)}, 1},
        };
        for (const Case &c : cases) {
            const QByteArray file = standin::ArchiveWriter::encode(layout, c.particles, c.cracks);
            qint64 records = 0;
            // records covers both kinds, 3 in the last case. The count then stops at the first
            // crack, so only 1 of them is a particle, and a file that starts with a crack gives 0.
            const qint64 start = MPMArchive::fileVersion(file, records, format);
            EXPECT_EQ(MPMArchive::particleRecordCount(file.constData() + start, records, format), c.expected)
                << order << " " << c.particles.size();
        }
    }
}

TEST(MPMArchive, elementNumbersBelowOneAreTheReservoir)
{
    // The lowest number came from fuzzing a damaged archive; decoding it must not overflow.
    const ZVUnits units;
    for (char order : {'m', 'i'}) {
        const Fixture f{6, false, order};
        const standin::ArchiveLayout layout(f.mpmOrder(), f.crackOrder(), false, 6);
        ArchiveFormat format = readerFormat(f, units);
        QList<standin::ParticleRecord> particles;
        // These are the lowest 32-bit number, two more below 1, the first valid element and an
        // ordinary one.
        for (const qint32 element : {std::numeric_limits<qint32>::min(), -1, 0, 1, 9}) {
            standin::ParticleRecord r = particle(0);
            r.element = element;
            particles.append(r);
        }
        const QByteArray file = standin::ArchiveWriter::encode(layout, particles, {});
        qint64 records = 0;
        const qint64 start = MPMArchive::fileVersion(file, records, format);
        const MaterialPointList points = MPMArchive::decodeParticles(file.constData() + start, records, format);
        ASSERT_EQ(points.size(), 5) << order;
        // Element 9 becomes 8 and element 1 becomes 0, and everything below 1 is held at 0 too.
        // Taking 1 from -2147483648 does not fit into 32 bits, so the subtraction cannot come
        // first in that type.
        const int expected[] = {0, 0, 0, 0, 8};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(points[i].inElem(), expected[i]) << order << " record " << i;
    }
}

// Shortened or meaningless input must give a smaller record count or no version, and whatever is
// still counted must decode. A record that is not complete is not counted.
TEST(MPMArchive, damagedFilesAreNeverReadPastTheirEnd)
{
    const ZVUnits units;
    const Fixture f{6, true, 'i'};
    const standin::ArchiveLayout layout(f.mpmOrder(), f.crackOrder(), true, 6);
    const QByteArray whole = standin::ArchiveWriter::encode(layout, {particle(0), particle(1)}, {crack(0, -1)});

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int version;
        qint64 records;
    };
    QByteArray random(400, '\0');
    // A fixed formula keeps the bytes the same on every run: 13, 110, 207, then 304, which wraps
    // to 48.
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char((i * 97 + 13) & 0xff);
    // The whole file has two particles and one crack. Losing 10 bytes spoils only the crack
    // record, which leaves 2 records. A file cut in its header still shows its version but has 0
    // records, while an unrecognised one has version 0 and a count of -1.
    const Case cases[] = {
        {"cut in the last record", whole.left(whole.size() - 10), 6, 2},
        {"cut in the header", whole.left(30), 6, 0},
        {"three bytes", whole.left(3), 0, -1},
        {"random bytes", random, 0, -1},
    };
    for (const Case &c : cases) {
        // A private copy of the bytes, so that the sanitizer sees any read past them.
        std::vector<char> bytes(c.bytes.begin(), c.bytes.end());
        // A new format for each case keeps the version found in one case from being mistaken for a
        // result of the next.
        ArchiveFormat format = readerFormat(f, units);
        qint64 records = -1;
        const qint64 start = MPMArchive::fileVersion(QByteArrayView(bytes.data(), qsizetype(bytes.size())), records,
                                                     format);
        EXPECT_EQ(format.version, c.version) << c.name;
        EXPECT_EQ(records, c.records) << c.name;
        // Without a version or a complete record there is nothing to decode, and start must not be
        // used to reach into the bytes.
        if (format.version == 0 || records <= 0)
            continue;
        const qint64 count = MPMArchive::particleRecordCount(bytes.data() + start, records, format);
        const MaterialPointList points = MPMArchive::decodeParticles(bytes.data() + start, count, format);
        EXPECT_EQ(points.size(), 2) << c.name;
    }
}

TEST(MPMArchive, bulkDecodingOnSeveralThreadsKeepsEveryRecordInPlace)
{
    const ZVUnits units;
    // Few blocks keep the 200,003 records small, since this test is about the place of each record
    // and not about its fields.
    const QByteArray mpm = "mYY";
    const standin::ArchiveLayout layout(mpm, "mY", false, 6);
    // Enough particles for several threads, and a count that is no multiple of any slice.
    constexpr int count = 200'003;
    QList<standin::ParticleRecord> particles(count);
    for (int i = 0; i < count; ++i) {
        // Each record carries its own position in three fields. Record 5, for example, has element
        // 6, x 5 and y velocity -5, so a record decoded into another's place disagrees with its
        // index.
        particles[i].element = 1 + i;
        particles[i].position[0] = i;
        particles[i].velocity[1] = -i;
    }
    const QByteArray file = standin::ArchiveWriter::encode(layout, particles);
    ArchiveFormat format;
    format.setMpmOrder(mpm);
    format.setCrackOrder("mY");
    format.units = &units;
    MPMArchive::getArchiveSize(format);
    qint64 records = 0;
    const qint64 start = MPMArchive::fileVersion(file, records, format);
    ASSERT_EQ(records, count);

    // The core count is set to 4 so that several threads are asked for even on a machine with
    // fewer cores. It is restored before the next ASSERT, which could otherwise leave the test
    // with the changed value in place for later ones.
    const int cores = PhysicalCoreCount.exchange(4);
    const MaterialPointList points = MPMArchive::decodeParticles(file.constData() + start, records, format);
    PhysicalCoreCount = cores;
    ASSERT_EQ(points.size(), count);
    // Mismatches are counted and compared once, so a failure gives one message instead of up to
    // 200,003. A particle can add 2, one for its fields and one for its plot slots.
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        const MaterialPoint &p = points[i];
        if (p.index() != i + 1 || p.inElem() != i || p.pt().x != i || p.values(MaterialPoint::Vel)[1] != -i * units.velocityScale())
            ++wrong;
        // Each particle's plot slots are its own entries of the list's arrays, made empty.
        if (p.plotValue() != 0.0 || points.plotValues()[i] != 0.0 || &p.color() != points.colors() + i
            || p.color() != QColor(Qt::black) || &p.baseParticlePath() != points.outlines() + i
            || p.baseParticlePath().shape != ParticleOutline::None)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(MPMArchive, entriesAndTheirScriptAttributes)
{
    // The smallest script sender that the attribute calls can work with: errors are dropped, and
    // an atom past the end of the list is a null string.
    class Sender : public RunServerInterface
    {
    public:
        void outputError(const QString &, const QStringList *) override {}
        bool isThreeD() const override { return false; }
        bool isAxisymmetric() const override { return false; }
        QString grabAtom(const QStringList &atoms, qsizetype index) const override
        {
            return index < atoms.size() ? atoms.at(index) : QString();
        }
    } sender;

    // 0.125 is exact in binary, so its text form below is exactly the same digits.
    const std::shared_ptr<MPMArchive> entry = MPMArchive::objectForStep(250, 0.125, QStringLiteral("/r/data.250"));
    EXPECT_EQ(entry->step(), 250);
    const QStringList atoms = {QStringLiteral("a"), QStringLiteral("filename"), QStringLiteral("time"),
                               QStringLiteral("step"), QStringLiteral("class"), QStringLiteral("size")};
    // The index picks the atom that names the attribute. The last atom, size, is not an attribute
    // of an entry and must give a null string.
    EXPECT_EQ(entry->wqis_getAttribute(atoms, 1, sender), QStringLiteral("/r/data.250"));
    EXPECT_EQ(entry->wqis_getAttribute(atoms, 2, sender), QStringLiteral("0.125"));
    EXPECT_EQ(entry->wqis_getAttribute(atoms, 3, sender), QStringLiteral("250"));
    EXPECT_EQ(entry->wqis_getAttribute(atoms, 4, sender), QStringLiteral("MPMArchive"));
    EXPECT_TRUE(entry->wqis_getAttribute(atoms, 5, sender).isNull());

    // The byte already present shows that reverse() appends to the data instead of replacing it;
    // its result is the number of bytes added.
    QByteArray data("x");
    const quint32 value = 0x01020304;
    EXPECT_EQ(MPMArchive::reverse(&value, 4, data), 4);
    // The expected bytes are taken from memory and turned round, so the check holds on machines of
    // either byte order. The four bytes of value differ, so a wrong order cannot pass.
    QByteArray reversed(reinterpret_cast<const char *>(&value), 4);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(data, "x" + reversed);
}
