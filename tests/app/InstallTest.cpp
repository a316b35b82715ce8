// cmake --install into a temporary prefix: the program runs from the installed layout with its
// resources and stand-ins, and the desktop entry, icons and MIME types are what desktops read.
#include "language/CommandDocument.h"
#include "xyplot/window/PlotDocument.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Finished
{
    // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0 covers
    // those cases too.
    int status = -1;
    QString out;
    QString err;
};

// Runs a program and waits for its end. An empty environment or folder means that the child
// inherits the test's own.
Finished run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {},
        const QString &folder = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // The arguments go as a list and not through a shell, so blanks in paths need no quoting.
    process.start(program, arguments);
    Finished result;
    // The limit is four minutes. On this early return the output stays empty, and a child still
    // running is killed by the QProcess destructor.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// An unreadable file gives the same empty text as an empty one; callers notice it because what
// they look for is not there.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class InstallTest : public ::testing::Test
{
protected:
    // One install serves every test: the program alone is large in a sanitizer build.
    static void SetUpTestSuite()
    {
        // Made here and not as a static object, because the temporary folder is wanted only once
        // the suite runs.
        prefix = new QString(TestEnvironment::makeTempFolder() + "/prefix");
        install = new Finished(run(CORVANTA_CMAKE_COMMAND, {"--install", CORVANTA_BUILD_DIR, "--prefix", *prefix}));
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        delete install;
    }
    // A fatal failure in SetUp keeps the test body from running, so a failed install is reported
    // with its output instead of as missing files.
    void SetUp() override
    {
        ASSERT_EQ(install->status, 0) << install->out.toStdString() << install->err.toStdString();
    }

    static QString *prefix;
    static Finished *install;
};

QString *InstallTest::prefix = nullptr;
Finished *InstallTest::install = nullptr;

} // namespace

TEST_F(InstallTest, TheInstalledProgramRunsAnExampleWithItsStandIns)
{
    const QFileInfo command(*prefix + "/bin/corvanta");
    ASSERT_TRUE(command.isSymLink());
    // Resolves the link to the folder where the program really lies; resources and binaries are
    // looked for beside it.
    const QString folder = QFileInfo(command.canonicalFilePath()).absolutePath();
    EXPECT_NE(folder, QFileInfo(*prefix + "/bin").canonicalFilePath()) << "the program has a folder of its own";
    for (const char *file : {"resources/Corvanta_Help/index.html", "resources/Corvanta_Help/Commands/region.html",
                             "resources/MPMTemplate.txt", "resources/examples.txt", "resources/MyExpressions.plist",
                             "binaries/TarvekMPM", "binaries/TarvekFEA", "binaries/Pelliscan"})
        EXPECT_TRUE(QFileInfo(folder + "/" + file).isFile()) << file;
    EXPECT_TRUE(QFileInfo(folder + "/binaries/TarvekFEA").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(folder + "/resources/desktop")) << "the desktop files go to the desktop's folders";

    // A control script run by the installed command: the solver comes from the installed
    // stand-ins, found from the program's own folder on a first launch.
    const QString work = TestEnvironment::makeTempFolder();
    // QFile::copy refuses to overwrite, which is no matter in a fresh folder.
    ASSERT_TRUE(QFile::copy(folder + "/resources/examples/FEAExample.kvcmd", work + "/FEAExample.kvcmd"));
    QFile script(work + "/script.kvcmd");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("Script\nOpen cmds, \"FEAExample.kvcmd\"\ncmds.run res, \"FEAExample.fea\"\nWriteLine @res.name\n");
    // Closing writes out the buffer; the child process must find the whole script.
    script.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Fresh folders hide the user's settings, so the run finds no saved solver path.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(var, TestEnvironment::makeTempFolder());
    // Started through the link in bin. The script's relative name, and those inside it, resolve
    // against the work folder.
    const Finished batch = run(command.filePath(), {"--batch", "script.kvcmd"}, environment, work);
    EXPECT_EQ(batch.status, 0) << batch.err.toStdString();
    // An exact match: the batch run may print nothing but the script's WriteLine.
    EXPECT_EQ(batch.out, "FEAExample.fea\n");
    EXPECT_TRUE(readText(work + "/FEAExample.fea").contains("***** TarvekFEA RUN COMPLETED"));
}

TEST_F(InstallTest, TheDesktopEntryIconsAndMimeTypesAreWhatDesktopsRead)
{
    const QString share = *prefix + "/share";
    const QString entryPath = share + "/applications/org.corvanta.Corvanta.desktop";
    const QString mimePath = share + "/mime/packages/org.corvanta.Corvanta.xml";
    ASSERT_TRUE(QFileInfo(entryPath).isFile());
    ASSERT_TRUE(QFileInfo(mimePath).isFile());

    // The validator is optional; without it the entry is still checked field by field below.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (!validator.isEmpty()) {
        const Finished validated = run(validator, {entryPath});
        EXPECT_EQ(validated.status, 0);
        // Warnings can come with exit status 0, so the output has to be empty as well.
        EXPECT_EQ(validated.out + validated.err, QString());
    }
    QMap<QString, QString> entry;
    for (const QString &line : readText(entryPath).split('\n')) {
        // Splits at the first equals sign, so a value may contain more of them. Group headers and
        // blank lines have none and are skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            entry.insert(line.left(equals), line.mid(equals + 1));
    }
    const QString command = *prefix + "/bin/corvanta";
    // %F is the desktop entry code for a list of files.
    EXPECT_EQ(entry.value("Exec"), command + " %F");
    EXPECT_EQ(entry.value("TryExec"), command);
    const QString icon = entry.value("Icon");
    EXPECT_TRUE(QFileInfo(share + "/icons/hicolor/scalable/apps/" + icon + ".svg").isFile());
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // An icon that is missing or cannot be read loads as a null image of size 0 x 0, so it
        // fails the size check too.
        const QImage image(share + QString("/icons/hicolor/%1x%1/apps/").arg(size) + icon + ".png");
        EXPECT_EQ(image.size(), QSize(size, size)) << size;
    }

    const Finished lint = run("xmllint", {"--noout", mimePath});
    EXPECT_EQ(lint.status, 0) << lint.err.toStdString();
    // Each document the program opens by its extension has a type, and the entry opens them all.
    QMap<QString, QString> globs;
    QFile mime(mimePath);
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&mime);
    // Holds the last mime-type seen. A glob is nested in its mime-type, so it is filed under the
    // right one.
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"mime-type")
            type = xml.attributes().value("type").toString();
        else if (xml.name() == u"glob")
            globs.insert(xml.attributes().value("pattern").toString(), type);
    }
    // A parse error also ends the loop, so without this check a broken file could pass for a short
    // one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const QMap<QString, QString> expected = {
        {"*." + CommandDocument::FileExtension, "application/x-corvanta-commands"},
        {"*.mpm", "application/x-corvanta-mpm-results"},
        {"*.fea", "application/x-corvanta-fea-results"},
        {"*." + PlotDocument::FileExtension, "application/x-corvanta-plot"},
        {"*.wzplt", "application/x-corvanta-archived-plot"},
    };
    // Compares whole maps, so an additional pattern fails as well as a missing one.
    EXPECT_EQ(globs, expected);
    // Such lists end with a semicolon, which would otherwise give an empty last type.
    QStringList types = entry.value("MimeType").split(';', Qt::SkipEmptyParts);
    types.sort();
    QStringList declared = expected.values();
    // values() comes in the order of the patterns, so both lists are sorted to compare the types
    // alone.
    declared.sort();
    EXPECT_EQ(types, declared);

    // The desktop's own tool takes the package: the database it wrote knows the extensions.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        // A line of globs2 is weight:type:pattern, so the text looked for is, for example,
        // "application/x-corvanta-mpm-results:*.mpm".
        const QString known = readText(share + "/mime/globs2");
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_TRUE(known.contains(it.value() + ":" + it.key())) << it.key().toStdString();
    }
}
