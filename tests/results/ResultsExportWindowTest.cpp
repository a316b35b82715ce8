// The results window's crack-closure sheet and the two exports of an MPM results set: the
// packing sheet around a real tar run and the extraction sheet around a tool that reports the
// command line it was given.
#include "MPMResultsFolder.h"
#include "ResultsFixtures.h"
#include "ResultsWindowFixture.h"

#include "support/TestEnvironment.h"

#include "platform/TestAlertResponder.h"
#include "app/TaskWrapper.h"
#include "results/window/ArchiveController.h"
#include "results/window/CrackClosureSheet.h"
#include "results/window/ExtractController.h"
#include "results/window/ResultsArchiveSheet.h"
#include "results/window/ResultsExtractSheet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iterator>

namespace {

// The list grows across alerts until alerts().clear() is called, so a comparison must name each
// alert since the last clear, in order.
QStringList lastMessages()
{
    return TestEnvironment::alerts().messages();
}

/// A shell script in place of the extraction tool in `folder`.
void writeTool(const QString &folder, const char *script)
{
    // writeFile creates a plain file without the execute bit. The owner's bit is added afterwards,
    // because a script without it could not be started as a program.
    const QString tool = ResultsFixtures::writeFile(folder, QStringLiteral("Pelliscan"),
                                                    QByteArray("#!/bin/sh\n") + script);
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
}

} // namespace

TEST_F(ResultsWindowTest, ResultsMenuOffersTheExportsAndCrackClosure)
{
    // FEA results carry no MPM archives, so the menu can list all three titles while
    // validateMenuItem enables Crack Closure and disables the archive export.
    ResultsDocument *document = makeDocument(ResultsDocument::FEAResultsType);
    ASSERT_TRUE(document);
    document->setResults(ResultsFixture::feaMesh(1).text());
    ASSERT_TRUE(document->decodeResults(false).isNull());
    ResultsController *window = windowOf(document);
    QMenuBar bar;
    window->addDocumentMenus(&bar);
    QMenu *menu = bar.findChild<QMenu *>(QStringLiteral("Results"));
    ASSERT_TRUE(menu);
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << action->text();
    for (const char *title : {"Crack Closure...", "MPM Files Archived...", "Particle VTKs..."})
        EXPECT_TRUE(titles.contains(QLatin1String(title))) << title;
    EXPECT_TRUE(window->validateMenuItem(QStringLiteral("Crack Closure...")));
    EXPECT_FALSE(window->validateMenuItem(QStringLiteral("MPM Files Archived...")));
}

// The sheet is opened, used and closed, then opened a second time. The tip node typed in the first
// sheet must survive in a place that outlives the sheet, since the second sheet is a new one.
TEST_F(ResultsWindowTest, CrackClosureSheetRemembersTheTipNode)
{
    ResultsDocument *document = makeDocument(ResultsDocument::FEAResultsType);
    ASSERT_TRUE(document);
    document->setResults(ResultsFixture::feaMesh(1).text());
    ASSERT_TRUE(document->decodeResults(false).isNull());
    ResultsController *window = windowOf(document);

    document->crackClosureCommand();
    CrackClosureSheet *sheet = window->ccPanel();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->normalTraction()->text(), "0.00");
    EXPECT_EQ(sheet->shearTraction()->text(), "0.00");
    EXPECT_TRUE(sheet->results()->toPlainText().isEmpty());
    // A tip field without a number is node 0, the corner of no element.
    sheet->tipNode()->setText(QStringLiteral("tip"));
    window->crackClosureNow();
    EXPECT_EQ(sheet->results()->toPlainText(), "Node 0 is not at a crack tip. It is not at the corner of any element.");
    // Node 5 is a corner of the quadrilateral 1-2-5-4 and of the triangle 2-6-5, so the message
    // can go on to adjacent elements, where node 0 had none.
    sheet->tipNode()->setText(QStringLiteral("5"));
    window->crackClosureNow();
    EXPECT_TRUE(sheet->results()->toPlainText().startsWith("Node 5 is not at a crack tip. The following adjacent"));
    window->crackClosureDone();
    // The panel pointer clears some time after the Done call. Without this wait the next command
    // could meet the old sheet, whose field still holds 5, and the check would prove nothing.
    ASSERT_TRUE(waitFor([&] { return !window->ccPanel(); }));

    window->crackClosureCommand();
    ASSERT_TRUE(window->ccPanel());
    EXPECT_EQ(window->ccPanel()->tipNode()->text(), "5");
    window->crackClosureDone();
}

// One document passes through both outcomes: a refusal before any archive is known, then a full
// run whose result is checked by reading the archive back with tar rather than by trusting the
// sheet's report.
TEST_F(ResultsWindowTest, PackingTheResultsSet)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    // Nothing has been parsed yet, so the command ends with an alert and asks for no save path.
    // This is why the path is queued only later.
    window->gzipMPMResults();
    EXPECT_EQ(lastMessages(), QStringList{"These results cannot be archived yet"});

    MPMResultsFolder results;
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0), MPMResultsFolder::simpleStep(10, 0.5)};
    ASSERT_TRUE(results.parse(*document).isNull());
    // The results text itself belongs to the packed set, so it has to exist on disk as run.mpm and
    // not only inside the document.
    ResultsFixtures::writeFile(results.folder(), QStringLiteral("run.mpm"), results.text().toUtf8());
    // An extra file is registered by its path. It is written only on the next line, which is early
    // enough because tar opens it after gzipMPMResults starts.
    document->addMoreArchives(results.rootPath(QStringLiteral("kvcmd")));
    ResultsFixtures::writeFile(results.folder() + QStringLiteral("/data"), QStringLiteral("runkvcmd"), "commands");

    const QString output = folder + QStringLiteral("/set.tgz");
    // The queued path answers the save dialog, so it must be set before the command that opens the
    // dialog.
    TestEnvironment::alerts().queueSavePath(output);
    window->gzipMPMResults();
    // The button turning to "Done" marks the end of the tar run. The panel is tested first because
    // the condition may be polled before there is a sheet.
    ASSERT_TRUE(waitFor([&] { return window->archivePanel() && window->archivePanel()->archiveDone()->text() == "Done"; }));
    ResultsArchiveSheet *sheet = window->archivePanel();
    EXPECT_TRUE(sheet->archiveOutput()->toPlainText().endsWith("Archiving Done"));
    EXPECT_EQ(sheet->archiveText()->text(), "Click 'Done' to exit\n");

    QProcess list;
    list.start(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-t"), QStringLiteral("-z"), QStringLiteral("-f"), output});
    ASSERT_TRUE(list.waitForFinished());
    const QStringList members = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Members are stored relative to the results folder, which lets the set be unpacked elsewhere.
    // The order is the results text, then the extra file, then the archives by step: run.0 before
    // run.10.
    EXPECT_EQ(members, (QStringList{"run.mpm", "data/runkvcmd", "data/run.0", "data/run.10"}));

    // With the task finished, stopArchive only has to close the sheet. The controller must be gone
    // together with it.
    window->stopArchive();
    ASSERT_TRUE(waitFor([&] { return !window->archivePanel(); }));
    EXPECT_FALSE(window->archiveCtrl());
}

TEST_F(ResultsWindowTest, EscapeOnARunningPackingStopsItAndRemovesThePartialArchive)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    MPMResultsFolder results;
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0)};
    ASSERT_TRUE(results.parse(*document).isNull());
    ResultsFixtures::writeFile(results.folder(), QStringLiteral("run.mpm"), results.text().toUtf8());
    // A large sparse side file keeps tar busy for seconds without taking room on disk.
    const QString big = results.folder() + QStringLiteral("/data/big");
    QFile sparse(big);
    // The size is 8 GiB. The shift is done in qint64 because the value does not fit a 32-bit int.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(8) << 30));
    sparse.close();
    document->addMoreArchives(big);

    const QString output = folder + QStringLiteral("/set.tgz");
    TestEnvironment::alerts().queueSavePath(output);
    window->gzipMPMResults();
    // Both conditions matter: the task must be running for Escape to mean stop, and the output
    // must already exist, or its absence afterwards would not show that it was removed.
    ASSERT_TRUE(waitFor([&] {
        return window->archiveCtrl() && window->archiveCtrl()->task() && window->archiveCtrl()->task()->findRunning()
               && QFile::exists(output);
    }));
    ResultsArchiveSheet *packing = window->archivePanel();
    QTest::keyClick(packing, Qt::Key_Escape);
    // ASSERT rather than EXPECT, since the lines below use the sheet and a closed one would leave
    // the pointer dangling.
    ASSERT_EQ(window->archivePanel(), packing) << "the sheet stays to show the report";
    EXPECT_EQ(packing->archiveDone()->text(), "Done");
    EXPECT_TRUE(packing->archiveOutput()->toPlainText().contains("Canceled")) << qPrintable(packing->archiveOutput()->toPlainText());
    EXPECT_FALSE(QFile::exists(output)) << "the partial archive is removed";
    // Once nothing runs, Escape closes the sheet.
    QTest::keyClick(packing, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !window->archivePanel(); }));

}

// The test goes from the refusal without archives through three refused saves to one successful
// run. Each refusal is reached by repairing the cause of the one before, so the order of the steps
// is part of the test.
TEST_F(ResultsWindowTest, ExtractingParticleData)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    window->runPelliscanPanel();
    EXPECT_EQ(lastMessages(), QStringList{"The particle data cannot be extracted yet"});
    EXPECT_FALSE(window->pelliscanPanel());
    // Dropping the first alert lets the later comparison list just the three refusals of
    // extractSave.
    TestEnvironment::alerts().clear();

    MPMResultsFolder results;
    results.mpmOrder = "iYYNNNNNNNNNNYNNNNNNNNNNN"; // velocity and the first history
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0), MPMResultsFolder::simpleStep(10, 0.5)};
    ASSERT_TRUE(results.parse(*document).isNull());
    window->runPelliscanPanel();
    ResultsExtractSheet *sheet = window->pelliscanPanel();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->fileRoot()->text(), "ParticleData");
    EXPECT_EQ(sheet->quantityPopup()->itemText(2), "velocity");
    // The default set ends with a newline, so the picked name starts a line of its own. The second
    // pick of velx changes nothing, as a quantity already listed is not added twice.
    window->useDefaultSet();
    EXPECT_EQ(sheet->extractInput()->toPlainText(), "mat\nmass\ndisplacement\nvelocity\nhist1\n");
    window->pickQuantity(QStringLiteral("velx"));
    window->pickQuantity(QStringLiteral("velx"));
    EXPECT_EQ(sheet->extractInput()->toPlainText(), "mat\nmass\ndisplacement\nvelocity\nhist1\nvelx");

    // Refusals: an empty root; a tool that is not beside the solver; a long dash option.
    sheet->fileRoot()->clear();
    // The quantities are filled in here, so the empty root alone causes this refusal.
    window->extractSave();
    sheet->fileRoot()->setText(QStringLiteral("Out"));
    const QString solverFolder = folder + QStringLiteral("/solvers");
    QDir().mkpath(solverFolder);
    // The setting names the solver program, and the tool is looked for in the same folder. The
    // folder exists but is still empty, which gives the second refusal.
    setDefault("MPM Code Path", solverFolder + QStringLiteral("/TarvekMPM"));
    window->extractSave();
    // The tool stand-in prints its working folder and its arguments after its own path, one a
    // line.
    writeTool(solverFolder, "pwd\nfor a in \"$@\"; do echo \"$a\"; done\n");
    // The tool is in place now, so only the option can be at fault: "-x 1 2" has three words,
    // while the "-x 2" used below has two and is accepted.
    sheet->extractInput()->setPlainText(QStringLiteral("mat\n-x 1 2"));
    window->extractSave();
    EXPECT_EQ(lastMessages(), (QStringList{"The exporting root name or quantity options is empty",
                                           "The Pelliscan code engine could not be found",
                                           "A dash (-) option has too many words"}));
    // A refused save must leave no trace: no controller is created and the commands are not
    // remembered.
    EXPECT_FALSE(window->extractCtrl());
    EXPECT_EQ(window->lastCommands(), "");

    sheet->extractInput()->setPlainText(QStringLiteral("mat\n-x 2"));
    window->extractSave();
    ASSERT_TRUE(window->extractCtrl());
    // The controller exists only while the tool runs, so its disappearance is the sign that the
    // output is complete.
    ASSERT_TRUE(waitFor([&] { return !window->extractCtrl(); }));
    EXPECT_EQ(window->lastCommands(), "mat\n-x 2");
    // The first line is the working folder printed by pwd. Because the tool runs inside the data
    // folder, the archives are passed by bare name. The line "mat" becomes "-q mat", and "-x 2" is
    // split into two arguments.
    const QString expected = QStringList{results.folder() + "/data", "-VPs", "-o", "Out", "-q", "mat", "-x", "2",
                                         "run.0", "run.10"}
                                 .join(u'\n')
        + u'\n';
    EXPECT_EQ(sheet->extractInput()->toPlainText(), expected);
    EXPECT_EQ(sheet->okButton()->text(), "Save");
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    EXPECT_EQ(sheet->cancelButton()->text(), "Cancel");

    // The box now shows the tool's output. Resetting puts back the remembered commands, so the
    // user can adjust them and run again.
    window->resetQuantities();
    ASSERT_TRUE(waitFor([&] { return sheet->extractInput()->toPlainText() == "mat\n-x 2"; }));
    // With no tool running, cancel closes the sheet. During a run the same call would stop the
    // tool and keep the sheet.
    window->extractCancel();
    ASSERT_TRUE(waitFor([&] { return !window->pelliscanPanel(); }));
}

TEST_F(ResultsWindowTest, ClosingTheWindowEndsARunningExtraction)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    MPMResultsFolder results;
    results.steps = {MPMResultsFolder::simpleStep(0, 0.0)};
    ASSERT_TRUE(results.parse(*document).isNull());
    setDefault("MPM Code Path", folder + QStringLiteral("/TarvekMPM"));
    // The exec replaces the shell by sleep, so the process that was started is the one that
    // sleeps, and stopping it leaves no child behind. The echo comes first to show that the script
    // is really under way.
    writeTool(folder, "echo started\nexec sleep 60\n");

    window->runPelliscanPanel();
    ASSERT_TRUE(window->pelliscanPanel());
    window->pelliscanPanel()->extractInput()->setPlainText(QStringLiteral("mat"));
    window->extractSave();
    // During a run the two buttons change roles: cancel becomes "Stop" and the save button is
    // disabled under the text "Running", which rules out a second start.
    ASSERT_TRUE(waitFor([&] { return window->pelliscanPanel()->cancelButton()->text() == "Stop"; }));
    EXPECT_FALSE(window->pelliscanPanel()->okButton()->isEnabled());
    EXPECT_EQ(window->pelliscanPanel()->okButton()->text(), "Running");
    ASSERT_TRUE(waitFor([&] { return window->pelliscanPanel()->extractInput()->toPlainText() == "started\n"; }));

    // Stop, the sheet's close button and Escape each stop the tool and keep the sheet; then
    // start again and close the window with the tool running.
    ResultsExtractSheet *sheet = window->pelliscanPanel();
    const std::function<void()> stops[] = {[&] { window->extractCancel(); }, [&] { sheet->close(); },
                                           [&] { QTest::keyClick(sheet, Qt::Key_Escape); }};
    for (size_t i = 0; i < std::size(stops); ++i) {
        // The first stop uses the run started above; the later ones each need a new run.
        if (i > 0) {
            // After a stop the box holds output ending in "Canceled". It must be replaced, or
            // extractSave would read that output as quantities.
            sheet->extractInput()->setPlainText(QStringLiteral("mat"));
            window->extractSave();
            ASSERT_TRUE(waitFor([&] { return sheet->extractInput()->toPlainText() == "started\n"; })) << i;
        }
        stops[i]();
        ASSERT_TRUE(waitFor([&] { return sheet->extractInput()->toPlainText().endsWith("Canceled"); })) << i;
        // The pointer must be the same sheet, since closing it and opening another would lose what
        // the user sees.
        ASSERT_EQ(window->pelliscanPanel(), sheet) << i;
        EXPECT_EQ(sheet->cancelButton()->text(), "Cancel") << i;
    }
    sheet->extractInput()->setPlainText(QStringLiteral("mat"));
    window->extractSave();
    ASSERT_TRUE(window->extractCtrl());
    // A QPointer turns null when its object is destroyed, so the deletion can be observed without
    // touching a dead window.
    QPointer<ResultsController> guarded(window);
    document->close();
    EXPECT_TRUE(waitFor([&] { return !guarded; }));
}
