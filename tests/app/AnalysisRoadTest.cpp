// The whole road of an analysis in the windows of the application: a commands file opened in
// its window, interpreted and run by the solver stand-in, and its results read back in the
// results window; and a background run handed to the shell.
#include "app/AppController.h"
#include "app/window/WindowedAppController.h"
#include "language/CommandDocument.h"
#include "language/window/TextController.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"
#include "results/window/ResultsController.h"

#include "WindowedAppFixture.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class AnalysisRoadTest : public WindowedAppTest
{
protected:
    /// A copy of one of the application's example analyses, opened in its window.
    TextController *openExample(const QString &name)
    {
        CommandDocument *document = CommandDocument::openCommandsFile(copyExample(name));
        return document ? TextController::windowOf(document) : nullptr;
    }
    QStringList inputFiles() const
    {
        return QDir(folder).entryList({"*-XML*"}, QDir::Files);
    }

    static QString alertTexts()
    {
        QStringList texts;
        for (const TestAlertResponder::Record &record : TestEnvironment::alerts().records())
            texts << record.alert.message + " / " + record.alert.informativeText;
        return texts.join('\n');
    }
};

TEST_F(AnalysisRoadTest, AnMPMExampleRunsAndItsResultsAreListedInTheResultsWindow)
{
    TextController *commands = openExample("MPMExample.kvcmd");
    ASSERT_TRUE(commands);
    TestEnvironment::alerts().queueSavePath(folder + "/MPMExample.mpm");
    commands->runAnalysisCmd(commands->toolbarItem("InterpretAndRun"));

    ASSERT_TRUE(waitFor([&] {
        return !TestEnvironment::alerts().messages().isEmpty()
               || (commands->resultsDoc() && commands->resultsDoc()->analysisStatus() == "done");
    }));
    ASSERT_TRUE(TestEnvironment::alerts().messages().isEmpty()) << qPrintable(alertTexts());
    ResultsDocument *results = commands->resultsDoc();
    // The save panel proposed the commands file's folder and name.
    const TestAlertResponder::Record &panel = TestEnvironment::alerts().records().front();
    EXPECT_EQ(panel.kind, TestAlertResponder::Record::SavePanel);
    EXPECT_EQ(panel.panel.directory, folder);
    EXPECT_EQ(panel.panel.fileName, "MPMExample.mpm");

    EXPECT_EQ(results->filePath(), folder + "/MPMExample.mpm");
    EXPECT_EQ(commands->commandDocument()->runStatus(), "done");
    EXPECT_TRUE(inputFiles().isEmpty()) << qPrintable(inputFiles().join(' '));
    EXPECT_EQ(results->resultParts().size(), 12u);
    EXPECT_EQ(results->archives().size(), 7u);
    ResultsController *window = qobject_cast<ResultsController *>(DocumentWindow::mainWindowOf(results));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lastline(), "***** tarvekmpm run completed");

    // Closing the results window drops the link; the next run makes a new results document.
    window->close();
    EXPECT_EQ(commands->resultsDoc(), nullptr);
}

TEST_F(AnalysisRoadTest, ABackgroundRunKeepsItsInputAndTheShellWritesTheResults)
{
    TextController *commands = openExample("FEAExample.kvcmd");
    ASSERT_TRUE(commands);
    commands->interpretCmd();
    ASSERT_TRUE(waitFor([&] { return commands->isProcessed() != -1; }));
    ASSERT_LT(commands->isProcessed(), 10);
    const QString solverInput = commands->commandDocument()->runStatus();
    EXPECT_EQ(solverInput, "done");

    const QString resultsPath = folder + "/background.fea";
    TestEnvironment::alerts().queueSavePath(resultsPath);
    commands->runBgAnalysisCmd();
    ASSERT_TRUE(waitFor([&] { return TestEnvironment::alerts().messages().contains("MPM or FEA job submitted."); }));
    // The shell's job report names the process.
    bool reported = false;
    for (const TestAlertResponder::Record &record : TestEnvironment::alerts().records()) {
        if (record.alert.message == "MPM or FEA job submitted.")
            reported = record.alert.informativeText.startsWith("Submitted process ID: ");
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(inputFiles(), QStringList{"background-XML.kvcmd"});
    ASSERT_TRUE(waitFor([&] {
        QFile file(resultsPath);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("***** TarvekFEA RUN COMPLETED");
    }));
}

} // namespace
