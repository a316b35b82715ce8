/*
 * Pins down the binary archive format byte by byte and then checks that the writer and reader
 * agree on it. Two flag strings, the dimension and a version make an ArchiveLayout, which decides
 * what a record holds and how long it is; ArchiveWriter encodes particles and then cracks by that
 * layout after a header. ArchiveReader gets nothing but the bytes, so the header must carry enough
 * to rebuild the layout. The fixed offsets matter beside the round trip, because a mistake shared
 * by writer and reader would cancel out there.
 */
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveReader.h"
#include "standins/writer/ArchiveWriter.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace standin;

namespace {

// Reads little-endian data only, so it suits archives whose flag strings start with 'i', and the
// old "nO" layout. The caller must leave eight bytes after `offset`, since nothing is checked
// here.
double doubleAt(const QByteArray &bytes, qsizetype offset)
{
    quint64 stored;
    // Doubles follow 4-byte integers without padding, for instance at byte 68 of the file, so the
    // bytes are copied out instead of being read through a double pointer.
    std::memcpy(&stored, bytes.constData() + offset, 8);
    return std::bit_cast<double>(qFromLittleEndian(stored));
}

qint32 int32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

qint16 int16At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

/// Every field of a record a different value, so that a block read from the wrong place shows.
ParticleRecord distinctParticle(double base)
{
    // Counts up from `base`, so with base 100 the mass is 101, angleZ is 102 and the position is
    // 106 to 108. Whole numbers this small are exact in a double, which allows comparison without
    // a tolerance.
    ParticleRecord r;
    double v = base;
    auto fill = [&v](double *values, int count) {
        for (int i = 0; i < count; ++i)
            values[i] = (v += 1.0);
    };
    r.element = 7;
    r.material = 3;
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
    // Histories are numbered from 1, so the filling starts at the second array entry and covers 1
    // to 19.
    fill(r.history + 1, 19);
    fill(&r.concentration, 1);
    fill(r.concentrationGradient, 3);
    fill(&r.heatEnergy, 1);
    r.elementCrossings = 11;
    fill(r.rotStrain, 3);
    fill(r.damageNormal, 3);
    fill(r.spinMomentum, 3);
    fill(r.spinVelocity, 3);
    fill(r.size, 3);
    return r;
}

// Compares exactly, since a value that is stored and read back must not change by a single bit of
// rounding. Scalars are passed by address with a count of 1.
void expectSame(const double *a, const double *b, int count, const char *what)
{
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(a[i], b[i]) << what << "[" << i << "]";
}

} // namespace

// Records of both kinds share one length, the larger of the two sizes, so that a record can be
// found by its index. With "iY" in 2D the crack decides it (88 over 64), while with many particle
// flags set the particle does (372 over 156).
TEST(ArchiveLayout, RecordSizesFollowTheFlagStrings)
{
    struct Case {
        const char *mpmOrder;
        const char *crackOrder;
        bool threeD;
        int version;
        int particle, crack, record;
    };
    // A 2D "iY" particle is 16 bytes of integers and mass, then angle, thickness and two points of
    // two doubles: 16 + 16 + 32 = 64. A crack in 3D gains one double in each of its four points,
    // so 88 becomes 120. In the last row '3' and 'f' each select two histories of 8 bytes, and the
    // crack's 'f' selects two tractions. Surplus 'N' flags at the end of a string add nothing and
    // are accepted.
    const Case cases[] = {
        {"nOYYYYYYYYY", "nO", false, 2, 208, 176, 208},
        {"iY", "iY", false, 6, 64, 88, 88},
        {"iY", "iY", true, 6, 88, 120, 120},
        {"iY", "iY", true, 5, 80, 120, 120},
        {"iYYY", "iYNNNc", false, 6, 112, 104, 112},
        {"", "", false, 6, 64, 88, 88},
        {"iYNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "iY", false, 6, 64, 88, 88},
        {"iYYYYYYYYYYYYYYYYYYYYYYYY", "iYYYYYY", false, 6, 372, 156, 372},
        {"iYYYYYYYYYYYYYYYYYYYYYYYY", "iYYYYYY", true, 6, 532, 188, 532},
        {"iYNNNNNNNNNNN3NNNNNNNfNNN", "iYNNNNf", false, 6, 64 + 16 + 16, 88 + 16, 104},
    };
    for (const Case &c : cases) {
        const ArchiveLayout layout(c.mpmOrder, c.crackOrder, c.threeD, c.version);
        const QString name = QStringLiteral("%1/%2 %3D v%4").arg(c.mpmOrder, c.crackOrder).arg(c.threeD ? 3 : 2).arg(c.version);
        EXPECT_TRUE(layout.error().isNull()) << qPrintable(name);
        EXPECT_EQ(layout.particleSize(), c.particle) << qPrintable(name);
        EXPECT_EQ(layout.crackSize(), c.crack) << qPrintable(name);
        EXPECT_EQ(layout.recordSize(), c.record) << qPrintable(name);
    }
    // An empty string stands for the defaults, and a short one is filled with 'N' to 25 positions.
    EXPECT_EQ(ArchiveLayout("", "", false).mpmOrder(), QByteArray("iY") + QByteArray(23, 'N'));
}

TEST(ArchiveLayout, RefusesWhatReadersCannotRead)
{
    // Unlike a surplus 'N', a flag set past the last known position asks for data that no layout
    // describes, so it is an error. The crack string on the next line does the same at position 7,
    // one past its last.
    EXPECT_FALSE(ArchiveLayout("iYNNNNNNNNNNNNNNNNNNNNNNNNY", "iY", false).error().isNull());
    EXPECT_FALSE(ArchiveLayout("iY", "iYNNNNNY", false).error().isNull());
    // The "nO" layout passes in 2D at version 2 above, but is refused when asked for in 3D at the
    // default version.
    EXPECT_FALSE(ArchiveLayout("nO", "nO", true).error().isNull());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A writer may be built on a refused layout. The error then surfaces from finish(), and the
    // device must stay empty, without even a header, so that no half-made archive is left behind.
    ArchiveWriter writer(&buffer, ArchiveLayout("nO", "nO", true));
    writer.writeParticle(ParticleRecord());
    EXPECT_FALSE(writer.finish().isNull());
    EXPECT_TRUE(bytes.isEmpty());
}

// A flag at these positions is a set of bits in its character code, with bit 0 standing for the
// group's first member. '3' is 0x33, whose low bits 0 and 1 give histories 1 and 2; '1' at
// position 21 is 0x31, whose bits 0 and 4 give 5 and 9. 'Y' is the exception: it means the first
// member alone, although its code 0x59 also has bits 3 and 4 set.
TEST(ArchiveLayout, BitSetPositionsSelectHistoriesAndTractions)
{
    struct Case {
        int position;
        char flag;
        QList<int> histories;
    };
    const Case cases[] = {
        {13, '3', {1, 2}}, {13, 'Y', {1}},     {13, '0', {}}, {13, '|', {3, 4}},
        {21, '!', {5}},    {21, 'f', {6, 7}},  {21, '1', {5, 9}}, {22, 'Y', {10}},
        {23, 'v', {16, 17, 19}},
    };
    for (const Case &c : cases) {
        QByteArray order = QByteArray("iY") + QByteArray(23, 'N');
        order[c.position] = c.flag;
        EXPECT_EQ(ArchiveLayout(order, "iY", false).histories(), c.histories) << c.position << " " << c.flag;
    }
    // Position 5 starts at traction 1 and position 6 at traction 6. The code of 'c' is 0x63, so
    // bits 0 and 1 select the first two.
    EXPECT_EQ(ArchiveLayout("iY", "iYNNNc", false).tractions(), (QList<int>{1, 2}));
    EXPECT_EQ(ArchiveLayout("iY", "iYNNNNY", false).tractions(), (QList<int>{6}));
}

// The version takes two characters, with a space before a single digit, so the start of the file
// is four bytes long for version 5 as well as 12.
TEST(ArchiveWriter, HeaderCarriesTheVersionDigits)
{
    struct Case {
        int version;
        const char *start;
        int size;
    };
    const Case cases[] = {{12, "ve12", 64}, {5, "ve 5", 64}, {3, "ve 3", 4}, {1, "ve 1", 4}};
    for (const Case &c : cases) {
        const QByteArray header = ArchiveWriter::header(ArchiveLayout("iY", "iY", false, c.version));
        EXPECT_EQ(header.size(), c.size) << c.version;
        EXPECT_EQ(header.left(4), QByteArray(c.start)) << c.version;
    }
    const QByteArray header = ArchiveWriter::header(ArchiveLayout("iYY", "iY", true));
    EXPECT_EQ(header.mid(4, 2), "3D");
    // The particle flags are stored at byte 8, already padded to their full 25 positions, so a
    // reader sees "iYY" followed by 22 times 'N'.
    EXPECT_EQ(header.mid(8, 25), QByteArray("iYY") + QByteArray(22, 'N'));
}

TEST(ArchiveWriter, RecordsSitAtTheirOffsetsAfterTheHeader)
{
    // 2D "iY"/"iY": 88-byte records after the 64-byte header, each padded to the crack size.
    const ArchiveLayout layout("iY", "iY", false);
    // The fields set here have different values, and those left alone keep their defaults, so a
    // field written at a neighbour's offset fails its check.
    ParticleRecord p;
    p.element = 5;
    p.mass = 0.25;
    p.material = 2;
    p.angleZ = 30.0;
    p.thickness = 1.5;
    p.position[0] = 1.0;
    p.position[1] = 2.0;
    p.origPosition[0] = 3.0;
    p.origPosition[1] = 4.0;
    CrackRecord c;
    c.element = 9;
    c.startFlag = -1;
    c.tractionMaterial = 3;
    c.position[0] = 5.0;
    c.origPosition[1] = 6.0;
    c.surfaceElement[0] = 10;
    c.surfacePosition[0][0] = 7.0;
    c.surfaceElement[1] = 11;
    c.surfacePosition[1][1] = 8.0;
    const QByteArray bytes = ArchiveWriter::encode(layout, {p, p}, {c});

    ASSERT_EQ(bytes.size(), 64 + 3 * 88);
    // Cracks come after the particles, so the crack record starts at 64 + 176 = 240.
    const qsizetype first = 64, crack = 64 + 2 * 88;
    EXPECT_EQ(int32At(bytes, first), 5);
    EXPECT_EQ(doubleAt(bytes, first + 4), 0.25);
    EXPECT_EQ(int16At(bytes, first + 12), 2);
    // The material takes only two bytes at 12, and two more are skipped so that the angle starts
    // at 16.
    EXPECT_EQ(doubleAt(bytes, first + 16), 30.0);
    EXPECT_EQ(doubleAt(bytes, first + 24), 1.5);
    EXPECT_EQ(doubleAt(bytes, first + 32), 1.0);
    EXPECT_EQ(doubleAt(bytes, first + 40), 2.0);
    EXPECT_EQ(doubleAt(bytes, first + 48), 3.0);
    EXPECT_EQ(doubleAt(bytes, first + 56), 4.0);
    // The particle fills 64 of its 88 bytes, and the rest must be zeros rather than leftover
    // memory.
    EXPECT_EQ(bytes.mid(first + 64, 24), QByteArray(24, '\0'));
    EXPECT_EQ(int32At(bytes, crack), 9);
    EXPECT_EQ(int16At(bytes, crack + 12), -1);
    EXPECT_EQ(int16At(bytes, crack + 14), 3);
    EXPECT_EQ(doubleAt(bytes, crack + 16), 5.0);
    EXPECT_EQ(doubleAt(bytes, crack + 40), 6.0);
    EXPECT_EQ(int32At(bytes, crack + 48), 10);
    // Each surface element is a 4-byte integer directly followed by its position, so the first
    // position starts at 48 + 4 = 52 and the second at 68 + 4 = 72, with its y value at 80.
    EXPECT_EQ(doubleAt(bytes, crack + 52), 7.0);
    EXPECT_EQ(int32At(bytes, crack + 68), 11);
    EXPECT_EQ(doubleAt(bytes, crack + 80), 8.0);

    // 3D of version 6: the three angles, then the position at 40.
    ParticleRecord q;
    q.angleZ = 1.0;
    q.angleY = 2.0;
    q.angleX = 3.0;
    q.position[2] = 4.0;
    const QByteArray three = ArchiveWriter::encode(ArchiveLayout("iY", "iY", true), {q});
    EXPECT_EQ(doubleAt(three, 64 + 24), 2.0);
    EXPECT_EQ(doubleAt(three, 64 + 32), 3.0);
    // The z value is the third double of the position: 40 + 2 * 8 = 56.
    EXPECT_EQ(doubleAt(three, 64 + 56), 4.0);

    // The old crack layout keeps its surface elements as doubles.
    // Versions 1 to 3 have a 4-byte header.
    const QByteArray old = ArchiveWriter::encode(ArchiveLayout("nO", "nO", false, 2), {}, {c});
    // With no particles the crack record follows the header at once, so the offsets below start
    // from 4.
    ASSERT_EQ(old.size(), 4 + 176);
    // The field order differs from the newer crack record too: both surface elements come first,
    // and the original position is last, with its y value in the final eight bytes.
    EXPECT_EQ(doubleAt(old, 4 + 16), 10.0);
    EXPECT_EQ(doubleAt(old, 4 + 24), 11.0);
    EXPECT_EQ(doubleAt(old, 4 + 32), 5.0);
    EXPECT_EQ(doubleAt(old, 4 + 48), 7.0);
    EXPECT_EQ(doubleAt(old, 4 + 104), 8.0);
    EXPECT_EQ(doubleAt(old, 4 + 168), 6.0);
}

TEST(ArchiveWriter, FlagPositionZeroChoosesTheByteOrder)
{
    ParticleRecord p;
    // Four different bytes make a swapped order visible: 'm' stores the highest byte first and 'i'
    // the lowest.
    p.element = 0x01020304;
    p.mass = 1.0;
    const QByteArray big = ArchiveWriter::encode(ArchiveLayout("mY", "mY", false), {p});
    const QByteArray little = ArchiveWriter::encode(ArchiveLayout("iY", "iY", false), {p});
    EXPECT_EQ(big.mid(64, 4), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(little.mid(64, 4), QByteArray("\x04\x03\x02\x01", 4));
    // 1.0 is 0x3FF0000000000000. The length is given because the text would otherwise end at the
    // first zero byte.
    EXPECT_EQ(big.mid(68, 8), QByteArray("\x3f\xf0\0\0\0\0\0\0", 8));
}

TEST(ArchiveWriter, EveryBlockReadsBackThroughTheReader)
{
    for (const bool threeD : {false, true}) {
        for (const char order : {'i', 'm'}) {
            // Setting all positions to 'Y' and then replacing the first turns every block on while
            // still choosing the byte order.
            QByteArray mpmOrder(25, 'Y');
            mpmOrder[0] = order;
            QByteArray crackOrder(7, 'Y');
            crackOrder[0] = order;
            const ArchiveLayout layout(mpmOrder, crackOrder, threeD);
            const ParticleRecord p = distinctParticle(threeD ? 100.0 : 0.0);
            CrackRecord c;
            // The start flag lies at offset 12, where a particle record has its material number,
            // and is negative here while the material is 3.
            c.startFlag = -2;
            c.czmCount = 4;
            c.jIntegral[1] = 2.5;
            c.stressIntensity[0] = 3.5;
            c.czmEnergy[1] = 4.5;
            c.traction[6] = 6.5;
            c.surfacePosition[1][2] = 7.5;

            const ArchiveReader reader(ArchiveWriter::encode(layout, {p, p}, {c}));
            const QString name = QStringLiteral("%1D %2").arg(threeD ? 3 : 2).arg(QLatin1Char(order));
            ASSERT_TRUE(reader.error().isNull()) << qPrintable(name);
            ASSERT_EQ(reader.particleCount(), 2) << qPrintable(name);
            ASSERT_EQ(reader.crackCount(), 1) << qPrintable(name);
            // Reading the second of two equal particles also tests the record length, since a
            // wrong step would land inside another record.
            const ParticleRecord r = reader.particle(1);
            // Only stored components can be compared: two of three for vectors in 2D, and four of
            // six for stresses and strains.
            const int d = threeD ? 3 : 2, t = threeD ? 6 : 4;
            EXPECT_EQ(r.element, 7);
            EXPECT_EQ(r.material, 3);
            EXPECT_EQ(r.elementCrossings, 11);
            expectSame(&r.mass, &p.mass, 1, "mass");
            expectSame(&r.angleZ, &p.angleZ, 1, "angleZ");
            if (threeD) {
                expectSame(&r.angleY, &p.angleY, 1, "angleY");
                expectSame(&r.angleX, &p.angleX, 1, "angleX");
            } else {
                expectSame(&r.thickness, &p.thickness, 1, "thickness");
            }
            expectSame(r.position, p.position, d, "position");
            expectSame(r.origPosition, p.origPosition, d, "origPosition");
            expectSame(r.velocity, p.velocity, d, "velocity");
            expectSame(r.stress, p.stress, t, "stress");
            expectSame(r.strain, p.strain, t, "strain");
            expectSame(r.plasticStrain, p.plasticStrain, t, "plasticStrain");
            expectSame(r.oldOrigPosition, p.oldOrigPosition, d, "oldOrigPosition");
            expectSame(&r.workEnergy, &p.workEnergy, 1, "workEnergy");
            expectSame(&r.deltaTemp, &p.deltaTemp, 1, "deltaTemp");
            expectSame(&r.plasticEnergy, &p.plasticEnergy, 1, "plasticEnergy");
            expectSame(&r.dudy, &p.dudy, 1, "dudy");
            expectSame(&r.dvdx, &p.dvdx, 1, "dvdx");
            expectSame(&r.strainEnergy, &p.strainEnergy, 1, "strainEnergy");
            // 'Y' at a bit-set position is the group's first history only.
            for (int n : {1, 5, 10, 15})
                EXPECT_EQ(r.history[n], p.history[n]) << "history " << n;
            // The written particle has a nonzero second history, so a zero here shows that the
            // value was left out of the file and not merely misread.
            EXPECT_EQ(r.history[2], 0.0);
            expectSame(&r.concentration, &p.concentration, 1, "concentration");
            expectSame(r.concentrationGradient, p.concentrationGradient, d, "concentrationGradient");
            expectSame(&r.heatEnergy, &p.heatEnergy, 1, "heatEnergy");
            // In 2D a rotation has one component, kept in the last entry: the start is 3 - 1 = 2
            // with a count of 1. In 3D the start is 0 with a count of 3.
            expectSame(r.rotStrain + 3 - (threeD ? 3 : 1), p.rotStrain + 3 - (threeD ? 3 : 1), threeD ? 3 : 1, "rotStrain");
            expectSame(r.damageNormal, p.damageNormal, d, "damageNormal");
            expectSame(r.spinMomentum + 3 - (threeD ? 3 : 1), p.spinMomentum + 3 - (threeD ? 3 : 1), threeD ? 3 : 1,
                       "spinMomentum");
            expectSame(r.spinVelocity + 3 - (threeD ? 3 : 1), p.spinVelocity + 3 - (threeD ? 3 : 1), threeD ? 3 : 1,
                       "spinVelocity");
            expectSame(r.size, p.size, d, "size");

            const CrackRecord k = reader.crack(0);
            EXPECT_EQ(k.startFlag, -2);
            EXPECT_EQ(k.czmCount, 4);
            EXPECT_EQ(k.jIntegral[1], 2.5);
            EXPECT_EQ(k.stressIntensity[0], 3.5);
            EXPECT_EQ(k.czmEnergy[1], 4.5);
            EXPECT_EQ(k.traction[6], 6.5);
            // A 2D record has no room for the third coordinate, so the 7.5 is dropped and the
            // reader's record shows zero.
            EXPECT_EQ(k.surfacePosition[1][2], threeD ? 7.5 : 0.0);
        }
    }
}
