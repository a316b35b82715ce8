// The archive format: flag-string normalisation, record sizes, file versions and record counts.
#include "results/ArchiveFormat.h"

#include "results/MPMArchive.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Stores the flag strings, dimension and version but computes nothing: the sizes and layouts are
// filled in once the caller passes the result to getArchiveSize. The checks are EXPECT because a
// fatal gtest assertion cannot be used in a function that returns a value.
ArchiveFormat formatOf(QByteArrayView mpm, QByteArrayView crack, bool threeD = false, int version = 0)
{
    ArchiveFormat format;
    EXPECT_TRUE(format.setMpmOrder(mpm));
    EXPECT_TRUE(format.setCrackOrder(crack));
    format.is3D = threeD;
    format.version = version;
    return format;
}

} // namespace

TEST(ArchiveFormat, recordSizesFollowTheFlagStrings)
{
    struct Case
    {
        const char *name;
        const char *mpm;
        const char *crack;
        bool threeD;
        int version;
        // A record of 0 stands for the larger of the two sizes beside it. Particles and cracks
        // share one record length, so the smaller kind is padded up to it.
        qint64 particle, crackBytes, record;
    };
    // With "iYYY" a 2D particle takes 64 + 16 for velocity + 32 for stress = 112 bytes, and a
    // crack with two traction histories takes 88 + 16 = 104, so records are 112 bytes long.
    const Case cases[] = {
        {"defaults", "nOYYYYYYYYY", "nO", false, 0, 208, 176, 208},
        {"base 2D", "iY", "iY", false, 0, 64, 88, 88},
        {"base 3D version 6", "iY", "iY", true, 6, 88, 120, 120},
        {"base 3D version 5", "iY", "iY", true, 5, 80, 120, 120},
        {"velocity, stress, traction histories 1 and 2", "iYYY", "iYNNNc", false, 0, 112, 104, 112},
        {"histories 1 and 2 of position 13", "iYNNNNNNNNNNN3", "iY", false, 0, 80, 88, 88},
        {"history 1 alone", "iYNNNNNNNNNNNY", "iY", false, 0, 72, 88, 88},
        {"histories 6 and 7", "iYNNNNNNNNNNNNNNNNNNNf", "iY", false, 0, 80, 88, 88},
        {"every 2D block", "iYYYYYYYYYYYY?YYYYYYY???Y", "iYYYY??", false, 0,
         64 + 16 + 3 * 32 + 16 + 4 * 8 + 16 + 8 + 32 + 24 + 8 + 4 + 8 + 16 + 8 + 8 + 120 + 16, 88 + 52 + 80, 0},
        {"every 3D block", "iYYYYYYYYYYYY?YYYYYYY???Y", "iYYYY??", true, 6,
         88 + 24 + 3 * 48 + 24 + 4 * 8 + 16 + 8 + 32 + 32 + 8 + 4 + 24 + 24 + 24 + 24 + 120 + 24, 120 + 52 + 80, 0},
    };
    for (const Case &c : cases) {
        // The version has to be in place before the sizes are computed: a 3D particle base is 88
        // bytes in version 6 but 80 in version 5.
        ArchiveFormat format = formatOf(c.mpm, c.crack, c.threeD, c.version);
        MPMArchive::getArchiveSize(format);
        EXPECT_EQ(format.mpmRecSize, c.particle) << c.name;
        EXPECT_EQ(format.crackRecSize, c.crackBytes) << c.name;
        EXPECT_EQ(format.recSize, c.record ? c.record : std::max(c.particle, c.crackBytes)) << c.name;
    }
}

TEST(ArchiveFormat, normalisingTheFlagStrings)
{
    ArchiveFormat empty = formatOf("", "");
    MPMArchive::getArchiveSize(empty);
    // The first character is skipped because it depends on the host's byte order. An empty string
    // is filled out to the base layout: Y, then N for each remaining position.
    EXPECT_EQ(empty.mpmOrderText().mid(1), "Y" + QByteArray(23, 'N'));
    EXPECT_EQ(empty.crackOrderText().mid(1), "Y" + QByteArray(5, 'N'));
    EXPECT_EQ(empty.recSize, 88);

    // Thirty characters, five past the 25 that normalising fills, but the extra ones are all N and
    // ask for nothing, so the size stays 64 + 16 + 32 = 112.
    ArchiveFormat longAccepted = formatOf("iYYY" + QByteArray(21, 'N') + "NNNNN", "iY");
    MPMArchive::getArchiveSize(longAccepted);
    EXPECT_EQ(longAccepted.recSize, 112);

    // A quantity beyond the known positions: refused, and nothing else changes.
    const QByteArray unknown = "nYYY" + QByteArray(22, 'N') + "YNNN";
    ArchiveFormat refused = formatOf(unknown, "nY");
    // Marker values that show a refusal leaves the earlier sizes alone. A caller recognises the
    // refusal by recSize being 0, not by these fields.
    refused.mpmRecSize = 7;
    refused.crackRecSize = 9;
    MPMArchive::getArchiveSize(refused);
    EXPECT_EQ(refused.recSize, 0);
    EXPECT_EQ(refused.mpmOrderText(), unknown);
    EXPECT_EQ(refused.crackOrderText(), "nY");
    EXPECT_EQ(refused.mpmRecSize, 7);
    EXPECT_EQ(refused.crackRecSize, 9);
    // A flag too far along in the crack string is enough to refuse the whole format, even with a
    // good particle string.
    ArchiveFormat refusedCrack = formatOf("iY", "iYNNNNNNY");
    MPMArchive::getArchiveSize(refusedCrack);
    EXPECT_EQ(refusedCrack.recSize, 0);

    // Flag strings longer than the fields are refused where they are stored.
    ArchiveFormat format;
    EXPECT_FALSE(format.setMpmOrder(QByteArray(50, 'N')));
    EXPECT_TRUE(format.setMpmOrder(QByteArray(49, 'N')));
    EXPECT_FALSE(format.setCrackOrder(QByteArray(20, 'N')));
}

TEST(ArchiveFormat, byteOrderMarksWhetherNumbersAreReversed)
{
    struct Case
    {
        char file;
        char little, big;
    };
    // 'i' afterwards means the file's order differs from the host's.
    const Case cases[] = {{'m', 'i', 'm'}, {'i', 'm', 'i'}, {'n', 'm', 'n'}};
    for (const Case &c : cases) {
        // The crack string starts with 'n' in each case, yet its mark is expected to follow the
        // particle string's. The marks are rewritten in place: on a little-endian host a file's
        // 'i' becomes 'm', meaning no reversal.
        ArchiveFormat format = formatOf(QByteArray(1, c.file) + "Y", "nY");
        MPMArchive::getArchiveSize(format);
        const char expected = MPMArchive::isBigEndian() ? c.big : c.little;
        EXPECT_EQ(format.mpmOrder[0], expected) << c.file;
        EXPECT_EQ(format.crackOrder[0], expected) << c.file;
        EXPECT_EQ(format.particleLayout.reversed, expected == 'i') << c.file;
        EXPECT_EQ(format.crackLayout.reversed, expected == 'i') << c.file;
    }
}

TEST(ArchiveFormat, bitSetCharacters)
{
    struct Case
    {
        char flag;
        int count;
    };
    // Y and N are plain yes and no, whatever their bits. Other characters count their low five
    // bits: 'c' is 0x63, low bits 00011, so 2; '?' is 0x3f, low bits 11111, so 5.
    const Case counts[] = {{'Y', 1}, {'N', 0}, {'?', 5}, {'c', 2}, {'!', 1}, {'f', 2}, {' ', 0}};
    for (const Case &c : counts)
        EXPECT_EQ(MPMArchive::CountHistoryBits(c.flag), c.count) << c.flag;

    struct Selection
    {
        const char *mpm;
        std::vector<int> histories;
    };
    // Each position numbers its bits from its own first history. 'f' has bits 1 and 2 set and its
    // position starts at 5, giving 6 and 7; 'v' has bits 1, 2 and 4 set and starts at 15, giving
    // 16, 17 and 19.
    const Selection selections[] = {
        {"iYNNNNNNNNNNN3", {1, 2}},
        {"iYNNNNNNNNNNNY", {1}},
        // '0', the character the command builds on, selects nothing by its low four bits.
        {"iYNNNNNNNNNNN0", {}},
        {"iYNNNNNNNNNNNNNNNNNNN!", {5}},
        {"iYNNNNNNNNNNNNNNNNNNNf", {6, 7}},
        {"iYNNNNNNNNNNNNNNNNNNNNNv", {16, 17, 19}},
    };
    for (const Selection &s : selections) {
        ArchiveFormat format = formatOf(s.mpm, "iY");
        MPMArchive::getArchiveSize(format);
        // Only the first historyCount entries of the array belong to the layout.
        std::vector<int> numbers(format.particleLayout.historyNumber,
                                 format.particleLayout.historyNumber + format.particleLayout.historyCount);
        EXPECT_EQ(numbers, s.histories) << s.mpm;
    }
}

TEST(ArchiveFormat, versionsFromTheHeader)
{
    struct Case
    {
        QByteArray bytes;
        int version;
    };
    // Four bytes are needed and the last must be a digit. A third byte that is no digit adds no
    // tens, so "veX7" is 7, while "ve1a" and the three-byte "ve9" give 0.
    const Case cases[] = {
        {"ve12", 12}, {"ve 5", 5}, {"ve05", 5}, {"veX7", 7}, {"ve1", 0}, {"vx12", 0}, {"ve1a", 0}, {"", 0},
        {"Ve12", 0},  {"ve9", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MPMArchive::versionIndex(c.bytes), c.version) << c.bytes.constData();
}

TEST(ArchiveFormat, examiningFiles)
{
    struct Case
    {
        const char *name;
        const char *mpm;
        QByteArray header;
        qsizetype recordBytes;
        int version;
        qint64 start;
        qint64 records;
    };
    const QByteArray header64 = "ve 4" + QByteArray(60, '\0');
    // Records begin at 64 from version 4 on and at 4 before that. Only whole records count: 3 * 88
    // + 40 bytes hold 3, and a header cut short holds 0, not a negative number. When version and
    // layout disagree the version becomes 0, but the start and count are still filled in, so a
    // count above zero does not prove the file usable.
    const Case cases[] = {
        {"version 4, three records", "iY", header64, 3 * 88, 4, 64, 3},
        {"version 4, a partial record after three", "iY", header64, 3 * 88 + 40, 4, 64, 3},
        {"version 4 without records", "iY", header64, 0, 4, 64, 0},
        {"version 3 starts at 4", "iY", "ve 3", 2 * 88, 3, 4, 2},
        {"version 2, old layout", "iO", "ve 2", 176, 2, 4, 1},
        {"version 2 with the current layout", "iY", "ve 2", 176, 0, 4, 2},
        {"version 4 with the old layout", "iO", header64, 176, 0, 64, 1},
        {"not an archive", "iY", "vf 4", 88, 0, 4, -1},
        {"too short", "iY", "ve", 0, 0, 4, -1},
        {"header cut short", "iY", "ve 4", 30, 4, 64, 0},
    };
    for (const Case &c : cases) {
        ArchiveFormat format = formatOf(c.mpm, c.mpm);
        MPMArchive::getArchiveSize(format);
        const QByteArray file = c.header + QByteArray(c.recordBytes, '\0');
        // Starts at the value expected for a file that is no archive, so those cases pass whether
        // the call writes -1 or leaves the count alone.
        qint64 records = -1;
        const qint64 start = MPMArchive::fileVersion(file, records, format);
        EXPECT_EQ(format.version, c.version) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(records, c.records) << c.name;
    }

}

TEST(ArchiveFormat, examiningRecomputesTheSizesOfTheFileVersion)
{
    ArchiveFormat shared = formatOf("iY", "iY", true, 6);
    MPMArchive::getArchiveSize(shared);
    ASSERT_EQ(shared.mpmRecSize, 88);

    // A reader on another thread examines a version 5 file through its own copy.
    ArchiveFormat copy = shared;
    qint64 records = 0;
    // The 240 bytes after the 64-byte header make two records of 120, the crack size, which
    // exceeds the particle's 80. Version 5 particles are 8 bytes shorter ahead of the position, so
    // its offset moves from 40 to 32.
    MPMArchive::fileVersion("ve 5" + QByteArray(60 + 2 * 120, '\0'), records, copy);
    EXPECT_EQ(copy.version, 5);
    EXPECT_EQ(copy.mpmRecSize, 80);
    EXPECT_EQ(copy.particleLayout.position, 32);
    EXPECT_EQ(records, 2);
    // Examining a file writes into the format it is given, so a format shared between readers must
    // be copied first, as here.
    EXPECT_EQ(shared.version, 6);
    EXPECT_EQ(shared.mpmRecSize, 88);
    EXPECT_EQ(shared.particleLayout.position, 40);
}
