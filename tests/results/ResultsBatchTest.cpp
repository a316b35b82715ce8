// Reading results files from disk and the batch listing of their sections.
#include "ResultsFixtures.h"

#include "results/ResultsBatch.h"
#include "platform/UndoManager.h"
#include "results/ResultsDocument.h"

#include "support/TestEnvironment.h"

#include <QTextStream>

#include <gtest/gtest.h>

TEST(ResultsReading, TypesAndUndecodableText)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString good = ResultsFixtures::writeFile(folder, "plate.fea", ResultsFixture::feaMesh(0).text().toUtf8());
    // The byte 0xE9 opens a three-byte sequence in UTF-8, and the "t" after it cannot continue
    // one, so the text does not decode.
    const QString latin = ResultsFixtures::writeFile(folder, "latin.mpm", QByteArray("Units: mm-g-ms\n\xe9t\xe9\n"));

    struct Case
    {
        const char *name;
        QString path;
        QString type;
        QString error; // null: reads
        size_t sections;
    };
    // The package and other-type cases point at a file that reads well, so their errors can come
    // only from the type. The undecodable file is no error at all: it reads, but leaves the
    // document without sections.
    const Case cases[] = {
        {"FEA results", good, ResultsDocument::FEAResultsType, QString(), 7},
        {"not UTF-8: read, no sections", latin, ResultsDocument::MPMResultsType, QString(), 0},
        {"package", good, ResultsDocument::MPMPackageType, "Corvanta does not yet support MPM packages.", 0},
        {"other type", good, "VKSCommandsDocument", "The selected file has unrecognized file type.", 0},
        {"missing file", folder + "/none.fea", ResultsDocument::FEAResultsType,
         "The selected file's output results text could not be read.", 0},
    };
    for (const Case &c : cases) {
        ResultsDocument document;
        EXPECT_EQ(document.readFromFile(c.path, c.type), c.error) << c.name;
        EXPECT_EQ(document.resultParts().size(), c.sections) << c.name;
        // Undo registration has to be on after each outcome, failed reads included, or later edits
        // of the document could not be undone.
        EXPECT_TRUE(document.undoManager()->isUndoRegistrationEnabled()) << c.name;
    }
}

TEST(ResultsBatch, ListsSectionsOrPrintsTheMessage)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ResultsFixture tiny = ResultsFixture::mpmMesh(11);
    // Only x shrinks, to a tenth; the rest of the mesh stays as the fixture made it.
    for (ResultsFixture::Node &node : tiny.nodes)
        node.x *= 0.1;
    ResultsFixture bad = ResultsFixture::feaMesh(0);
    // Announcing fewer nodes than the mesh lists is what brings on the parse error expected below.
    bad.announcedNodes = 2;

    struct Case
    {
        const char *name;
        QString file;
        QByteArray bytes;
        int status;
        QString out;
        QString err;
    };
    const QString names = "HEADER\nANALYSIS DESCRIPTION\nNODES AND ELEMENTS\nNODAL POINT COORDINATES\n"
                          "ELEMENT DEFINITIONS\nDEFINED MATERIALS\nTarvekFEA RUN COMPLETED\n";
    // The upper-case ending of "tiny.MPM" also shows that the file type is recognised whatever the
    // case. A failure gives status 1, with nothing on the output stream and one line on the error
    // stream.
    const Case cases[] = {
        {"FEA results", "plate.fea", ResultsFixture::feaMesh(0).text().toUtf8(), 0, names, ""},
        {"a tiny MPM mesh parses after its unit switch", "tiny.MPM", tiny.text().toUtf8(), 0,
         QString(names).replace("TarvekFEA", "TarvekMPM"), ""},
        {"a parse error", "bad.fea", bad.text().toUtf8(), 1, "", "/bad.fea: Found more nodes than expected.\n"},
        {"an empty file", "empty.fea", QByteArray(), 1, "", "/empty.fea: These results have no sections to read.\n"},
    };
    for (const Case &c : cases) {
        const QString path = ResultsFixtures::writeFile(folder, c.file, c.bytes);
        EXPECT_TRUE(ResultsBatch::isResultsFile(path)) << c.name;
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(ResultsBatch::listSections(path, o, e), c.status) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        // The message starts with the full path, which is known only at run time. The table
        // therefore holds the part from the last slash on, and the folder is put before it:
        // "/bad.fea: ..." becomes the folder followed by that text.
        if (c.err.isEmpty())
            EXPECT_EQ(err, "") << c.name;
        else
            EXPECT_EQ(err, path.left(path.lastIndexOf('/')) + c.err) << c.name;
    }
    EXPECT_FALSE(ResultsBatch::isResultsFile("run.kvcmd"));
    // The bare word is refused because it has no dot: the ending counts, not the letters alone.
    EXPECT_FALSE(ResultsBatch::isResultsFile("mpm"));
}
