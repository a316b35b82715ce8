// The example analyses shipped in resources/examples: each interprets without a message to the
// exact solver input of its golden file, which both our own reader and xmllint accept.
#include "GoldenFiles.h"
#include "RecordingController.h"

#include "commands/AnalysisType.h"
#include "commands/BinaryPathResolver.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

/// What xmllint says about the document `xml`: empty when it finds it well-formed.
QString xmllintComplaint(const QString &xml)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // A missing tool counts as a complaint, so the test fails instead of passing with nothing
    // checked.
    if (program.isEmpty())
        return QStringLiteral("xmllint is not installed");
    const QString path = TestEnvironment::makeTempFolder() + QStringLiteral("/input.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        return QStringLiteral("cannot write ") + path;
    // Closing flushes QFile's buffer; xmllint, a separate process, could otherwise read an
    // incomplete file.
    file.close();
    QProcess lint;
    lint.start(program, {QStringLiteral("--noout"), path});
    // The limit is in milliseconds, so one minute; a program that could not start also ends up
    // here.
    if (!lint.waitForFinished(60000))
        return QStringLiteral("xmllint did not finish");
    const QString complaint = QString::fromUtf8(lint.readAllStandardError());
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return complaint.isEmpty() ? QStringLiteral("xmllint failed") : complaint;
    // Text on standard error is returned even after exit code 0, so a mere warning also fails the
    // caller's isEmpty() check.
    return complaint;
}

/// The DTD paths are resolved by the tests, as the application would from its preferences.
class ExampleAnalyses : public ::testing::Test
{
protected:
    void SetUp() override { BinaryPathResolver::install(&testDTD); }
    // The resolver is installed globally, so it is removed again to keep testDTD from reaching
    // tests outside this fixture.
    void TearDown() override { BinaryPathResolver::install(nullptr); }
};

} // namespace

TEST_F(ExampleAnalyses, InterpretToTheirGoldenSolverInput)
{
    struct Case
    {
        const char *name;
        int type;
    };
    const Case cases[] = {
        {"MPMExample", AnalysisType::PlaneStrainMPM},
        {"FEAExample", AnalysisType::PlaneStressFEA},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString commands = readFile(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/") + name
                                          + QStringLiteral(".kvcmd"));
        const QString expected = readFile(QStringLiteral(CORVANTA_SOURCE_DIR "/tests/commands/golden/") + name
                                          + QStringLiteral(".xml"));
        // Two empty texts could compare equal and prove nothing, so an empty file ends the test
        // here.
        ASSERT_FALSE(commands.isEmpty()) << c.name;
        ASSERT_FALSE(expected.isEmpty()) << c.name;

        Interpretation run;
        run.run(commands);
        EXPECT_TRUE(run.window.errors.isEmpty()) << c.name << ": " << run.firstError().toStdString();
        // The list must hold exactly one entry: the run finished once, with the analysis type of
        // this example.
        EXPECT_EQ(run.window.done, QList<int>{c.type}) << c.name;
        // Compared inside EXPECT_TRUE so that a failure prints the first difference instead of two
        // whole documents.
        EXPECT_TRUE(run.window.output == expected) << c.name << ", " << firstDifference(expected, run.window.output);

        // A null string means well-formed here, whereas xmllintComplaint reports success with an
        // empty one.
        const QString problem = xmlWellFormednessError(run.window.output);
        EXPECT_TRUE(problem.isNull()) << c.name << ": " << problem.toStdString();
        const QString lint = xmllintComplaint(run.window.output);
        EXPECT_TRUE(lint.isEmpty()) << c.name << ": " << lint.toStdString();
    }
}
