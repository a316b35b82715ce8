// The results window without a run: the section index, the display-unit sheet, opening results
// files and the copy of the current output.
#include "ResultsWindowFixture.h"

#include "standins/SolverFixtures.h"
#include "standins/StandinProcess.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarProbe.h"

#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "results/window/ResOutlineSource.h"
#include "results/window/ResultsUnitsSheet.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QAction>

// Checks what the output pane shows for a selection in the index: the whole text, chosen sections,
// nothing, or no more than the first hundred sections.
TEST_F(ResultsWindowTest, IndexShowsTheSelectedSections)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    // The header, then 150 sections: rows 2 to 151 of the index.
    QString text = "Units: Legacy\n";
    // Each section gets a numbered "*****" title line, a blank line and one line of its own, so a
    // wrong or misplaced section shows up in the compared text.
    for (int s = 1; s <= 150; ++s)
        text += QString("***** %1. PART %1\n\nline of %1\n").arg(s);
    // The text is set first, so that the parts handed to the index below are already split.
    document->setResults(text);
    window->resultSource()->setTheParts(&document->resultParts());
    // 152 rows are "ALL RESULTS", "HEADER" and the 150 sections.
    ASSERT_EQ(window->resultSource()->rowCount(), 152);
    EXPECT_EQ(window->resultSource()->index(0).data().toString(), "ALL RESULTS");
    EXPECT_EQ(window->resultSource()->index(1).data().toString(), "HEADER");
    EXPECT_FALSE(window->resultSource()->flags(window->resultSource()->index(3)) & Qt::ItemIsEditable);

    // Row 0 stands for all results and has no part of its own, so row r shows part r - 1: row 2 is
    // part 1, the section titled PART 1. The pane puts a blank line after each section, which the
    // content itself does not hold.
    auto section = [&](int row) { return document->resultParts()[size_t(row - 1)].content() + "\n\n"; };
    QString firstHundred;
    // Rows 2 to 101 are 100 sections, as many as the pane shows when more are selected.
    for (int row = 2; row < 102; ++row)
        firstHundred += section(row);
    struct Case
    {
        const char *name;
        std::vector<int> rows;
        QString shown;
    };
    // The rows are given out of order on purpose: {4, 2} must show row 2 before row 4, and the 150
    // sections are selected from row 151 down yet must show the ones from row 2 up. Row 0 wins
    // over other selected rows.
    const Case cases[] = {
        {"ALL RESULTS with other sections", {3, 0, 5}, document->results()},
        {"two sections in row order", {4, 2}, section(2) + section(4)},
        {"nothing", {}, QString()},
        {"150 sections", [] {
             std::vector<int> rows;
             for (int row = 151; row >= 2; --row)
                 rows.push_back(row);
             return rows;
         }(), firstHundred},
    };
    QItemSelectionModel *selection = window->resultOutline()->selectionModel();
    for (const Case &c : cases) {
        // The cases share one selection model, so the rows of the case before must go first; for
        // the empty case this is the whole test.
        selection->clearSelection();
        // Select adds a row to those already selected, so the comparison is made only after the
        // last one.
        for (int row : c.rows)
            selection->select(window->resultSource()->index(row), QItemSelectionModel::Select);
        EXPECT_EQ(window->outputText()->toPlainText(), c.shown) << c.name;
    }
}

// Runs the unit sheet three times on one open document. The order counts: the first two cases must
// leave the units alone, or the third would not start from the time read at the beginning.
TEST_F(ResultsWindowTest, UnitSheetReparsesOnlyWhenAUnitChanged)
{
    const QString path = writeStandinResults("TarvekMPM", mpm2DInput(), folder, "run.mpm");
    ResultsDocument *document = ResultsDocument::openResultsFile(path);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    ASSERT_FALSE(document->archives().empty());
    const double time = document->archives().back()->time();
    // With a time of zero the factors below would prove nothing, as 0 times 0.001 is still 0.
    ASSERT_GT(time, 0.0);

    struct Case
    {
        const char *name;
        int timeIndex; ///< -1: as it is
        // 0 presses OK, 1 presses Cancel.
        int button;
        int closes;
        double timeFactor;
    };
    // Both changing cases pick entry 2, so only the button tells them apart. After OK an archive
    // time of 5 reads 0.005, and the plot windows are closed once; after Cancel neither happens.
    const Case cases[] = {
        {"OK without a change", -1, 0, 0, 1.0},
        {"Cancel after a change", 2, 1, 0, 1.0},
        {"OK with ms to s", 2, 0, 1, 0.001},
    };
    for (const Case &c : cases) {
        // The count is per case, so closes from opening the file or from an earlier case must not
        // be in it.
        plotWindowCloses = 0;
        document->scalePlots();
        ResultsUnitsSheet *sheet = window->scalingPanel();
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(sheet->lengthPopup()->currentIndex(), document->units().lengthScaleIndex()) << c.name;
        EXPECT_TRUE(sheet->timePopup()->isEnabled()) << c.name;
        if (c.timeIndex >= 0)
            sheet->timePopup()->setCurrentIndex(c.timeIndex);
        (c.button == 0 ? sheet->okButton() : sheet->cancelButton())->click();
        // The click ends the sheet at once as far as the window is concerned, so the sheet pointer
        // must not be used from here on.
        EXPECT_EQ(window->scalingPanel(), nullptr) << c.name;
        EXPECT_EQ(plotWindowCloses, c.closes) << c.name;
        // The archives are fetched from the document again, since a reparse may have replaced the
        // ones read before.
        EXPECT_DOUBLE_EQ(document->archives().back()->time(), time * c.timeFactor) << c.name;
    }
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());
}

// Opening a file that is already open gives a new document and lets the old one go; a file that
// cannot be opened gives null and one alert.
TEST_F(ResultsWindowTest, OpeningAnOpenFileReadsItAfresh)
{
    const QString path = writeStandinResults("TarvekFEA", feaInput(1, 2), folder, "plate.fea");
    // The QPointer turns null when the document is deleted, which is how the test sees below that
    // the first one has gone.
    QPointer<ResultsDocument> first = ResultsDocument::openResultsFile(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(DocumentController::shared().recentlyOpened(), first.data());
    EXPECT_FALSE(first->nodes().empty());
    EXPECT_TRUE(windowOf(first));

    QPointer<ResultsDocument> second = ResultsDocument::openResultsFile(path);
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    EXPECT_EQ(DocumentController::shared().recentlyOpened(), second.data());
    // The first document may be deleted only on a later pass of the event loop, hence the wait.
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }));
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());

    struct Case
    {
        const char *name;
        QString path;
    };
    ASSERT_TRUE(writeTextFile(folder + "/commands.kvcmd", "Title x\n"));
    // The second file exists and can be read, but its extension is not one that SetUp registered
    // for results. Both failures must give the same message.
    const Case failures[] = {{"missing file", folder + "/none.mpm"}, {"not a results file", folder + "/commands.kvcmd"}};
    for (const Case &c : failures) {
        TestEnvironment::alerts().clear();
        EXPECT_EQ(ResultsDocument::openResultsFile(c.path), nullptr) << c.name;
        EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"The results file could not be opened."}) << c.name;
    }
}

// Unlike a file that cannot be opened, one with the right extension and unreadable content still
// gives a document. The failure is reported by an alert, and the document is left marked
// incomplete.
TEST_F(ResultsWindowTest, AFileThatIsNoResultsGivesTheReadersError)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *detail;
    };
    // Bytes that are not UTF-8 end like an empty file, even though a section title comes before
    // them. Plain text gets further and fails on the node and element counts.
    const Case cases[] = {
        {"not UTF-8", "***** 1. NODES\n\xff\xfe\n", "These results have no sections to read."},
        {"empty", "", "These results have no sections to read."},
        {"other text", "hello\nthis is no results text\n", "Cannot read number of nodes and element"},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        const QString path = folder + "/bad.mpm";
        QFile file(path);
        // The cases share one path, and the test does not close the document of the case before,
        // so Truncate and a fresh read are both needed for the new bytes to count.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.name;
        file.write(c.bytes);
        file.close();
        ResultsDocument *document = ResultsDocument::openResultsFile(path);
        ASSERT_TRUE(document) << c.name;
        // The alert may come after openResultsFile has returned, so the event loop has to run
        // before the messages are compared.
        ASSERT_TRUE(waitFor([] { return !TestEnvironment::alerts().messages().isEmpty(); })) << c.name;
        EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"The Results file is incomplete."}) << c.name;
        EXPECT_EQ(TestEnvironment::alerts().records().back().alert.informativeText, c.detail) << c.name;
        EXPECT_EQ(document->analysisStatus(), ResultsDocument::StatusIncomplete) << c.name;
        // Nothing was read that a plot could show.
        ResultsController *window = windowOf(document);
        for (const char *item : {"ParticlePlotsItem", "TimePlotsItem", "MeshPlotsItem", "Mesh2DPlotsItem"})
            EXPECT_FALSE(window->toolbarItem(item)->isEnabled()) << c.name << " " << item;
    }
}

// Copies the output three times: with nothing to copy, with text and a usable folder, and with a
// folder that does not exist.
TEST_F(ResultsWindowTest, CopyOfResultsWritesTheOutputAsUTF8)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(document);
    ResultsController *window = windowOf(document);
    // No output and no temporary file have been set yet, so this copy must fail with the alert.
    window->copyCurrentResults();
    EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"The current results could not be copied."});

    TestEnvironment::alerts().clear();
    // The Greek letters take two bytes each in UTF-8, so another encoding would not read back as
    // the same text.
    const QString text = "Units: Legacy\n***** 1. ANALYSIS DESCRIPTION\n\nμ = 0.3, σ in MPa\n";
    window->appendOutput(text);
    window->setTempFile(folder + "/run-XML.kvcmd");
    window->copyCurrentResults();
    // The copy is named after the temporary file: "run-XML.kvcmd" loses its extension and gains
    // "_tmp.mpm".
    QFile copy(folder + "/run-XML_tmp.mpm");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), text);
    // The copy is also opened as a document, and is looked up here by its path.
    auto *opened = qobject_cast<ResultsDocument *>(DocumentController::shared().documentForFile(copy.fileName()));
    ASSERT_TRUE(opened);
    // The two parts are the header with the units line and the one numbered section.
    EXPECT_EQ(opened->resultParts().size(), 2u);

    // A folder that cannot be written is said so.
    TestEnvironment::alerts().clear();
    window->setTempFile(folder + "/missing/run-XML.kvcmd");
    window->copyCurrentResults();
    EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"The current results could not be copied."});
}

// Closes and reopens the index, once by the toolbar item and once by the method, and then checks
// that a window of the other document type takes over the width.
TEST_F(ResultsWindowTest, IndexToggleRemembersTheWidthForEveryWindow)
{
    ResultsDocument *first = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(first);
    ResultsController *window = windowOf(first);
    auto *panels = qobject_cast<QSplitter *>(window->centralWidget());
    ASSERT_TRUE(panels);
    const int open = panels->sizes()[0];
    // The width must be well above 0, or the open and closed states could not be told apart below.
    ASSERT_GE(open, 5);
    window->toolbarItem("ResultsIndex")->trigger();
    EXPECT_EQ(panels->sizes()[0], 0);
    window->toggleDrawer();
    // The index comes back one pixel narrower: a width of 200 goes to 0 and then to 199.
    EXPECT_EQ(panels->sizes()[0], open - 1);

    // A window opened later starts at the width the toggle kept.
    ResultsDocument *second = makeDocument(ResultsDocument::FEAResultsType);
    ASSERT_TRUE(second);
    auto *secondPanels = qobject_cast<QSplitter *>(windowOf(second)->centralWidget());
    EXPECT_EQ(secondPanels->sizes()[0], open - 1);
}

TEST_F(ResultsWindowTest, TheToolbarShowsTheSavedChoiceAndOffersTheCustomiseDialog)
{
    const QString name = "resultsToolBar";
    // A choice saved earlier under this name would replace the default items that the first window
    // is checked for.
    ToolbarProbe::forget(name);
    ResultsDocument *first = makeDocument(ResultsDocument::MPMResultsType);
    ASSERT_TRUE(first);
    EXPECT_EQ(ToolbarProbe::shownIds(windowOf(first)->toolBar()),
              (QStringList{"ResultsIndex", "StopAnalysis", "ParticlePlotsItem", "TimePlotsItem", "MeshPlotsItem",
                           "Mesh2DPlotsItem", "ToolBarHelpItem"}));

    // The flexible space is in the saved list but not among the ids read from the toolbar below;
    // the dialog lists it again, so its items equal the saved ones.
    const QStringList saved{"NSToolbarPrintItem", "TimePlotsItem", "NSToolbarFlexibleSpaceItem", "StopAnalysis",
                            "ShowProcessInfo", "NSToolbarCustomizeToolbarItem"};
    // The choice is saved before the second window is made, as that window has to start with it.
    ToolbarProbe::save(name, saved);
    ResultsDocument *second = makeDocument(ResultsDocument::FEAResultsType);
    ASSERT_TRUE(second);
    ResultsController *window = windowOf(second);
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()),
              (QStringList{"NSToolbarPrintItem", "TimePlotsItem", "StopAnalysis", "ShowProcessInfo",
                           "NSToolbarCustomizeToolbarItem"}));
    // The items keep their enabling: no run, so no Stop; nothing read, so no time plot.
    EXPECT_FALSE(window->toolbarItem("StopAnalysis")->isEnabled());
    EXPECT_FALSE(window->toolbarItem("TimePlotsItem")->isEnabled());
    EXPECT_EQ(window->toolbarItem("NSToolbarPrintItem")->toolTip(), "Print results");

    ToolbarCustomizeDialog *dialog = ToolbarProbe::openFromContextMenu(window->toolBar());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->shownItems(), saved);
    dialog->reject();
    // The rejected dialog is deleted by a deferred event. Until that is sent, findChild could
    // still find it, and the check of the customise item would pass on the old dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window->toolBar()->findChild<ToolbarCustomizeDialog *>());
    // The customise item opens the same dialog.
    window->toolbarItem("NSToolbarCustomizeToolbarItem")->trigger();
    EXPECT_TRUE(window->toolBar()->findChild<ToolbarCustomizeDialog *>());
    // The saved choice outlives the windows, so it is removed for later tests.
    ToolbarProbe::forget(name);
}
