// The command lines of the two exports of an MPM results set and the quantity lists and
// request editing of the extraction sheet.
#include "results/ArchiveFormat.h"
#include "results/ResultsExport.h"

#include <gtest/gtest.h>

namespace {

/// A particle flag string with 'N' everywhere but the given positions.
ArchiveFormat formatWith(std::initializer_list<std::pair<int, char>> flags, bool threeD = false)
{
    // Twenty-five positions, 0 to 24, so a flag must name a position in that range.
    QByteArray order(25, 'N');
    order[0] = 'm';
    order[1] = 'Y';
    // Applied after the two fixed characters, so a case could also replace those.
    for (const auto &[position, flag] : flags)
        order[position] = flag;
    ArchiveFormat format;
    format.setMpmOrder(order);
    // The dimension is not part of the flag string and has to be set beside it; it decides how
    // many tensor components and angles are listed.
    format.is3D = threeD;
    return format;
}

} // namespace

TEST(ResultsExport, TarPacksTheSetRelativeToTheResultsFolder)
{
    const QStringList arguments = ResultsExport::tarArguments(
        QStringLiteral("/out/set.tgz"), QStringLiteral("/r/run.mpm"),
        {QStringLiteral("/r/run.mpm_archive/run.mpm.1"), QStringLiteral("/r/run.mpm_archive/run.mpm.2")},
        {QStringLiteral("/r/run.mpm_archive_PtSizes.txt")});
    // The results file comes first and the extra files go ahead of the archives, although they are
    // passed after them. Members are named relative to the results folder, so the command has to
    // be run in that folder.
    const QStringList expected = {"/usr/bin/tar", "-c", "-f", "/out/set.tgz", "-z", "-v", "run.mpm",
                                  "run.mpm_archive_PtSizes.txt", "run.mpm_archive/run.mpm.1",
                                  "run.mpm_archive/run.mpm.2"};
    EXPECT_EQ(arguments, expected);
    EXPECT_EQ(ResultsExport::archiveFolder(QStringLiteral("/r/run.mpm")), "/r");

    struct Case
    {
        const char *path;
        const char *member;
    };
    // Only paths below the folder are shortened. "/rx/b.1" begins with the same letters as "/r"
    // but lies outside it, so the match has to include the slash. A member starting with a dash
    // gets "./" in front, because tar would otherwise take it for an option.
    const Case cases[] = {
        {"/r/a/b.1", "a/b.1"},
        {"/elsewhere/b.1", "/elsewhere/b.1"},
        {"/rx/b.1", "/rx/b.1"},
        {"/r/-rf", "./-rf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsExport::memberName(QLatin1String(c.path), QStringLiteral("/r")), QLatin1String(c.member))
            << c.path;
}

TEST(ResultsExport, ExtractionCommandLine)
{
    const QStringList archives = {QStringLiteral("/r/run.mpm_archive/run.mpm.1"),
                                  QStringLiteral("/r/run.mpm_archive/run.mpm.2")};
    struct Case
    {
        const char *name;
        const char *request;
        QStringList expected; ///< after the tool, "-VPs", "-o" and the root
        bool fails;
    };
    // Each line is handled by its first character. "mat" becomes the pair -q and mat, while "-x 2"
    // is split at blanks and passed on without -q. An option may have one value at most, so "-x 2
    // 3" fails the whole request.
    const Case cases[] = {
        {"quantities and a dash option with a value", "mat\n-x 2\nsxx", {"-q", "mat", "-x", "2", "-q", "sxx"}, false},
        {"every kind of line end, empty lines and a lone option", "mat\r\n\r-U\rsxx\n\n", {"-q", "mat", "-U", "-q", "sxx"},
         false},
        {"tabs split an option, a quantity line stays whole", "-x\t2\nmy quantity", {"-x", "2", "-q", "my quantity"},
         false},
        {"a dash option of three words", "mat\n-x 2 3", {}, true},
    };
    for (const Case &c : cases) {
        QStringList arguments;
        const QString message = ResultsExport::extractArguments(QStringLiteral("/bin/Pelliscan"), QStringLiteral("Data"),
                                                                QLatin1String(c.request), archives, arguments);
        if (c.fails) {
            EXPECT_EQ(message, "A dash (-) option has too many words") << c.name;
            // The line "mat" before the bad option is valid, yet nothing of it may remain: on
            // failure the caller gets a message and no half-built command.
            EXPECT_TRUE(arguments.isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(message.isNull()) << c.name;
        // The archives are given by bare file name, without the folder that the tar members keep,
        // so the tool has to be started inside the archive folder.
        const QStringList expected =
            QStringList{"/bin/Pelliscan", "-VPs", "-o", "Data"} + c.expected + QStringList{"run.mpm.1", "run.mpm.2"};
        EXPECT_EQ(arguments, expected) << c.name;
    }
    // The extraction tool is looked for beside the solver: the last part of the solver's path is
    // replaced and the folder kept.
    EXPECT_EQ(ResultsExport::extractToolPath(QStringLiteral("/opt/solvers/TarvekMPM")), "/opt/solvers/Pelliscan");
}

TEST(ResultsExport, QuantityNamesOfTheArchiveFormat)
{
    struct Case
    {
        const char *name;
        ArchiveFormat format;
        QStringList expected;
    };
    // What every format offers. Sizes and velocity are listed between mass and displacement, so
    // the case that has them spells out its whole list instead of adding to this one.
    const QStringList base = {"mat", "mass", "displacement", "dispx", "dispy", "dispz"};
    // The order of the names is fixed and does not follow the order in which the flags are given.
    // A history flag is either 'Y', meaning the first of its group, or a set of bits: at position
    // 22 the bits 0x04 and 0x10 select hist12 and hist14, and '3' at position 13 has its two
    // lowest bits set, giving hist1 and hist2.
    const Case cases[] = {
        {"nothing optional", formatWith({}), base + QStringList{"angz"}},
        {"2D stress, strain, sizes and velocity", formatWith({{3, 'Y'}, {4, 'Y'}, {24, 'Y'}, {2, 'Y'}}),
         QStringList{"mat", "mass", "meansize", "velocity", "velx", "vely", "velz", "displacement", "dispx", "dispy",
                     "dispz", "stress", "sxx", "syy", "szz", "sxy", "strain", "exx", "eyy", "ezz", "exy", "equivstrain",
                     "angz"}},
        {"3D plastic strain and angles", formatWith({{5, 'Y'}}, true),
         base + QStringList{"plasticstrain", "pxx", "pyy", "pzz", "pxy", "pxz", "pyz", "angx", "angy", "angz"}},
        {"energies in their order", formatWith({{14, 'Y'}, {8, 'Y'}, {9, 'Y'}, {12, 'Y'}, {15, 'Y'}, {7, 'Y'}}),
         base + QStringList{"work", "heat", "strerg", "plerg", "temp", "conc", "angz"}},
        {"history bits", formatWith({{13, '3'}, {21, 'Y'}, {22, char(0x10 | 0x04)}}),
         base + QStringList{"angz", "hist1", "hist2", "hist5", "hist12", "hist14"}},
        {"first history alone", formatWith({{13, 'Y'}, {23, '!'}}), base + QStringList{"angz", "hist", "hist15"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsExport::quantityNames(c.format), c.expected) << c.name;
}

TEST(ResultsExport, DefaultSet)
{
    struct Case
    {
        const char *name;
        ArchiveFormat format;
        const char *expected;
    };
    // The default set takes whole quantities such as stress, not their components, and ends every
    // line with a line end. A 'Y' for the first history is written as hist1 here, while the list
    // of names calls it hist.
    const Case cases[] = {
        {"nothing optional", formatWith({}), "mat\nmass\ndisplacement\n"},
        {"sizes with strain ask for -U first",
         formatWith({{24, 'Y'}, {4, 'Y'}, {2, 'Y'}, {3, 'Y'}, {5, 'Y'}, {8, 'Y'}, {14, 'Y'}}),
         "-U\nmat\nmass\ndisplacement\nmeansize\nvelocity\nstress\nstrain\nplasticstrain\ntemp\nconc\n"},
        {"history bits 1 and 2", formatWith({{13, '3'}}), "mat\nmass\ndisplacement\nhist1\nhist2\n"},
        {"first history", formatWith({{13, 'Y'}}), "mat\nmass\ndisplacement\nhist1\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsExport::defaultQuantitySet(c.format), QLatin1String(c.expected)) << c.name;
}

TEST(ResultsExport, PickingAQuantityAddsALineOnce)
{
    struct Case
    {
        const char *request;
        const char *title;
        const char *expected;
    };
    // A title counts as present only if it fills a whole line, so "sxxx" does not hide "sxx". A
    // line end is put in only where the request lacks one, which keeps "mat" and "mat\n" from
    // giving different results. A request that already has the line comes back unchanged, with its
    // own line ends.
    const Case cases[] = {
        {"", "sxx", "sxx"},
        {"mat", "sxx", "mat\nsxx"},
        {"mat\n", "sxx", "mat\nsxx"},
        {"mat\nsxx", "sxx", "mat\nsxx"},
        {"sxx\nmat", "sxx", "sxx\nmat"},
        {"sxxx", "sxx", "sxxx\nsxx"},
        {"mat\r\nsxx\r\n", "sxx", "mat\r\nsxx\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResultsExport::addQuantity(QLatin1String(c.request), QLatin1String(c.title)),
                  QLatin1String(c.expected))
            << c.request << " + " << c.title;
}
