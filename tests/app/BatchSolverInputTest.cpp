// corvanta --batch on an analysis: standard output receives the complete solver input, with the
// DTD path the preferences give, ending with a line end.
#include "app/AppController.h"
#include "app/BatchMode.h"

#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Puts the commands in a fresh temporary folder and returns the full path. The file closes as the
// function returns, so its contents are flushed before the path is used.
QString writeCommands(const QByteArray &contents)
{
    const QString path = TestEnvironment::makeTempFolder() + QStringLiteral("/beam.kvcmd");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

} // namespace

TEST(BatchSolverInput, PrintsTheSolverInputOfAnAnalysis)
{
    // The start-up of the application installs the DTD path resolution of its preferences.
    AppController::initializeClass();
    UserDefaults &defaults = UserDefaults::standard();
    // The preference is set before the run because its value goes into the DOCTYPE line of the
    // output.
    defaults.setValue(QStringLiteral("DTD File Path or URL"), QStringLiteral("/opt/tarvek/TarvekMPM.dtd"));

    // Several of these commands come out changed. ArchiveTime 0.5 is written as 0.0005, a factor
    // of 1000; the analysis name becomes the number 10; the archive root gains a final dot; and
    // GridVert 5, 0 gives ny='5' with symmin='0'. The WriteLine text is printed as an XML comment
    // ahead of the root element, not among the elements.
    const QString path = writeCommands("Title \"Beam\"\n"
                                       "Entity tmax, 10\n"
                                       "Analysis \"plane strain mpm\"\n"
                                       "Archive \"beam/data\"\n"
                                       "ArchiveTime 0.5\n"
                                       "ToArchive velocity, history1, history2\n"
                                       "GridRect 0, 10, 0, 5\n"
                                       "GridHoriz 10\n"
                                       "GridVert 5, 0\n"
                                       "WriteLine \"grid set\"\n");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = BatchMode::run({QStringLiteral("--batch"), path}, outStream, errStream);
    // Both streams must be flushed before the strings are compared, or the end of the output could
    // still sit in a buffer.
    outStream.flush();
    errStream.flush();
    // The defaults object is shared by the process, so the path is taken out again before the
    // checks and does not reach later tests.
    defaults.removeValue(QStringLiteral("DTD File Path or URL"));

    EXPECT_EQ(status, BatchMode::Success);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The whole text is compared, so spacing, element order and the closing line end all count. A
    // change to any default the script leaves unset, such as the time step, shows up here too.
    EXPECT_EQ(out,
              "<?xml version='1.0' encoding='UTF-8' ?>\n"
              "<!DOCTYPE ZVQFEAInput SYSTEM '/opt/tarvek/TarvekMPM.dtd'\n"
              "[\n"
              "  <!ENTITY tmax \"10\">\n"
              "]>\n"
              "<!--\n"
              "grid set\n"
              "-->\n"
              "<ZVQFEAInput version='3'>\n"
              "\n"
              "  <Header>\n"
              "    <Description>\n"
              "Title: Beam\n"
              "User Name: \n"
              "\n"
              "    </Description>\n"
              "    <Analysis>10</Analysis>\n"
              "  </Header>\n"
              "\n"
              "  <MPMHeader>\n"
              "    <MPMMethod>2</MPMMethod>\n"
              "    <SkipPostExtrapolation/>\n"
              "    <GIMP type='Dirac'/>\n"
              "    <TimeStep>1e+12</TimeStep>\n"
              "    <ArchiveRoot>beam/data.</ArchiveRoot>\n"
              "    <ArchiveTime>0.0005</ArchiveTime>\n"
              "    <MPMArchiveOrder>iYYNNNNNNNNNN3NNNNNNNNNNN</MPMArchiveOrder>\n"
              "    <CrackArchiveOrder>iYNNNNN</CrackArchiveOrder>\n"
              "  </MPMHeader>\n"
              "\n"
              "  <Mesh output='file'>\n"
              "    <Grid xmin='0' xmax='10' ymin='0' ymax='5'>\n"
              "      <Horiz nx='10'/>\n"
              "      <Vert ny='5' symmin='0'/>\n"
              "    </Grid>\n"
              "  </Mesh>\n"
              "\n"
              "</ZVQFEAInput>\n");

    // A second, independent check that the output is well-formed XML. The reader does not validate
    // or load the external DTD, so the path in the DOCTYPE need not exist. An error also makes
    // atEnd() true, so the loop ends on bad input and hasError() tells the two endings apart.
    QXmlStreamReader reader(out);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}
