// Time plot documents with their sheet: the request options reach the sheet, the sheet's
// controls follow the quantity, a density over many particles becomes its total, curves come
// from every archive, and global results are imported as a table.
#include "MPMResultsFolder.h"

#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "results/ResultsDocument.h"
#include "support/TestEnvironment.h"
#include "xyplot/DefaultPlotColors.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/window/AddPlotController.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"
#include "xyplot/window/InspectorController.h"
#include "xyplot/window/PlotWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Runs the event loop until `done` holds, for at most 20 s.
bool waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 20000);
}

QString title(const PlotHeader &plot, int kind)
{
    return static_cast<PlotLabels *>(plot.findPlotElement(kind))->label();
}

class TimePlotDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TimePlotChoices::resetLastValues();
        TestEnvironment::alerts().clear();
        TestEnvironment::alerts().setAnswerSheetsAtOnce(true);
        for (int s = 0; s < 4; ++s)
            folder.steps.append(MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1)));
        ASSERT_TRUE(folder.parse(results).isNull());
    }
    void TearDown() override
    {
        if (doc)
            DocumentController::shared().closeDocument(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnvironment::alerts().setAnswerSheetsAtOnce(false);
        TimePlotChoices::resetLastValues();
    }
    /// Opened as every opener does: made and shown, then linked and given the request.
    TimePlotDocument *open(const QVariantMap &request)
    {
        auto *made = new TimePlotDocument;
        DocumentController::shared().addDocument(made);
        PlotDocument::showWindowFor(made);
        made->setResDoc(&results);
        for (auto it = request.begin(); it != request.end(); ++it)
            made->setProperty(it.key(), it.value());
        doc = made;
        return made;
    }
    bool plotted(TimePlotDocument *d, int curves)
    {
        return waitUntil([&] { return !d->inPlotThread() && d->plotObjects()->numDataObjects() == curves; });
    }

    MPMResultsFolder folder;
    ResultsDocument results;
    QPointer<TimePlotDocument> doc;
};

} // namespace

TEST_F(TimePlotDocumentTest, aScriptsRequestGivesOneCurvePerOpeningAndLaterCurvesTakeTheDefaultColours)
{
    TimePlotDocument *d = open({{"menutext", "Velocity"}, {"initialpoint", 2}, {"proceed", "true"}});
    EXPECT_TRUE(d->validateMenuString("Add Time Plot"));
    ASSERT_TRUE(plotted(d, 1));
    EXPECT_TRUE(d->window()->toolBar()->findChild<QAction *>("AddPlot")->isEnabled());
    const PlotArray *first = d->plotObjects()->dataObjectAtIndex(0);
    EXPECT_EQ(first->plotName(), "Velocity x (pt 2)");
    ASSERT_EQ(first->count(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(first->xData()[i], 0.5 * double(i + 1)) << i;
    EXPECT_EQ(first->color(), QColor(Qt::black));
    const QString yTitle = title(*d->plotObjects(), PlotObject::YAxisTitleKind);
    EXPECT_TRUE(yTitle.startsWith("Velocity")) << qPrintable(yTitle);

    // The sheet is reused: the next request sums over all particles.
    d->setProperty("materialoption", 3);
    d->setProperty("proceed", true);
    d->addTwoDPlot();
    ASSERT_TRUE(plotted(d, 2));
    const PlotArray *second = d->plotObjects()->dataObjectAtIndex(1);
    EXPECT_EQ(second->plotName(), "Velocity x (total all pts)");
    EXPECT_EQ(second->color(), DefaultPlotColors[0]);
    EXPECT_EQ(title(*d->plotObjects(), PlotObject::YAxisTitleKind), yTitle);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
}

TEST_F(TimePlotDocumentTest, aParticleNoArchiveHoldsGivesTheNoDataAlertAndNoCurve)
{
    TimePlotDocument *d = open({{"menutext", "Velocity"}, {"initialpoint", 99}, {"proceed", true}});
    ASSERT_TRUE(waitUntil([&] { return d->sheet() && !d->inPlotThread() && !TestEnvironment::alerts().messages().isEmpty(); }));
    EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"No data was found for the selected time plot quantity."});
    EXPECT_EQ(d->plotObjects()->numDataObjects(), 0);
}

TEST_F(TimePlotDocumentTest, theSheetFollowsTheQuantityAndTheRequest)
{
    TimePlotDocument *d = open({{"materialoption", 4}, {"materialnumber", 7}, {"cracknumber", 2}, {"tipnumber", 1}});
    ASSERT_TRUE(waitUntil([&] { return d->sheet() && d->sheet()->isVisible(); }));
    AddPlotController *sheet = d->sheet();
    // Option 4 is one material, summed; a material beyond the menu becomes the first.
    EXPECT_EQ(sheet->optionGroup()->checkedId(), 2);
    EXPECT_FALSE(sheet->getAveraged()->isChecked());
    EXPECT_EQ(sheet->matNumMenu()->currentIndex(), 0);
    EXPECT_EQ(sheet->crackNumber()->text(), "2");
    EXPECT_EQ(sheet->tipGroup()->checkedId(), 1);

    // A crack quantity enables the crack controls only.
    sheet->component()->setCurrentIndex(sheet->component()->findText("KI"));
    sheet->selectComponent();
    EXPECT_TRUE(sheet->crackNumber()->isEnabled());
    EXPECT_FALSE(sheet->ptNumField()->isEnabled());
    sheet->component()->setCurrentIndex(sheet->component()->findText("Kinetic Energy Density"));
    sheet->selectComponent();
    EXPECT_FALSE(sheet->crackNumber()->isEnabled());
    EXPECT_TRUE(sheet->ptNumField()->isEnabled());

    // Editing the particle field means one particle; the density stays a density then.
    sheet->ptNumField()->setText("1");
    emit sheet->ptNumField()->textEdited("1");
    EXPECT_EQ(sheet->optionGroup()->checkedId(), 0);
    sheet->saveCurrentValues();
    EXPECT_EQ(sheet->theComponent(), 23);
    sheet->optionGroup()->button(2)->setChecked(true);
    sheet->saveCurrentValues();
    EXPECT_EQ(sheet->theComponent(), 26);
    EXPECT_TRUE(sheet->getSumOnly());

    // The values carry over to the next time plot sheet of the process.
    AddPlotController next;
    EXPECT_EQ(next.menuComponent(), 23);
    EXPECT_EQ(next.choice().theComponent(), 23);
}

TEST_F(TimePlotDocumentTest, theSheetShowsTheComponentItPlots)
{
    struct Case
    {
        QVariantMap request;
        int code;
        const char *suffix;
        int shownVector;
        bool refused;
    };
    const Case cases[] = {
        {{{"menutext", "Velocity"}, {"initialpoint", 2}, {"vectorindex", 1}}, 20, " (pt 2)", 1, false},
        // The next sheet starts where the last plot was: y, shown as y.
        {{{"menutext", "Velocity"}}, 20, " (pt 1)", 1, false},
        {{{"MenuText", "Velocity"}, {"materialoption", 3}, {"vectorindex", 0}}, 19, " (total all pts)", 0, false},
        // z of a velocity is no component of 2D results: x is plotted, and shown.
        {{{"menutext", "Velocity"}, {"vectorindex", 2}, {"materialoption", 0}}, 19, " (pt 1)", 0, false},
        // A density with a material becomes its total.
        {{{"menutext", "Kinetic Energy Density"}, {"materialoption", 4}, {"materialnumber", 1}}, 26,
         " (total material 1)", -1, false},
        // A position beyond the menu is refused, never read as another component.
        {{{"menutext", "Velocity"}, {"vectorindex", 7}}, 0, "", -1, true},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        QVariantMap request = c.request;
        request.insert("initialpoint", request.value("initialpoint", 1));
        TimePlotDocument *d = open(request);
        ASSERT_TRUE(waitUntil([&] { return d->sheet() && d->sheet()->isVisible(); })) << c.code;
        AddPlotController *sheet = d->sheet();
        EXPECT_EQ(!TestEnvironment::alerts().messages().isEmpty(), c.refused)
            << c.code << qPrintable(TestEnvironment::alerts().messages().join('\n'));
        if (!c.refused) {
            const TimePlotSettings settings = sheet->settings(QString(), QString());
            EXPECT_EQ(settings.code, c.code);
            EXPECT_EQ(TimePlotCurve::nameSuffix(settings), QString::fromLatin1(c.suffix)) << c.code;
            if (c.shownVector >= 0) {
                EXPECT_EQ(sheet->vectorComponent()->currentData().toInt(), c.shownVector) << c.code;
            }
            sheet->saveCurrentValues();
        }
        DocumentController::shared().closeDocument(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TimePlotDocumentTest, globalResultsAreImportedAsATableWithoutAWorker)
{
    const QString globalPath = folder.folder() + "/global.txt";
    QFile global(globalPath);
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    global.write("#setName\t\"Energy\"\t\"Work\"\n0\t1.5\t3\n0.5\t2.5\t4\n");
    global.close();
    results.setGlobalPath(globalPath);
    TimePlotDocument *d = open({{"menutext", "Global Results"}, {"proceed", true}});
    ASSERT_TRUE(plotted(d, 2));
    EXPECT_EQ(title(*d->plotObjects(), PlotObject::YAxisTitleKind), "Global Quantity");
    EXPECT_TRUE(title(*d->plotObjects(), PlotObject::XAxisTitleKind).startsWith("Time ("));

    // A file that is no table gives the bad-import alert; the flag still clears.
    global.open(QIODevice::WriteOnly);
    global.write("no table here");
    global.close();
    d->setProperty("proceed", true);
    d->addTwoDPlot();
    ASSERT_TRUE(waitUntil([&] { return !d->inPlotThread() && !TestEnvironment::alerts().messages().isEmpty(); }));
    EXPECT_EQ(d->plotObjects()->numDataObjects(), 2);
}

TEST_F(TimePlotDocumentTest, withoutResultsNothingCanBeAddedAndNoScriptWaits)
{
    auto *made = new TimePlotDocument;
    DocumentController::shared().addDocument(made);
    doc = made;
    PlotDocument::showWindowFor(made);
    EXPECT_FALSE(made->validateMenuString("Add Time Plot"));
    EXPECT_TRUE(made->validateMenuString("Add Text"));
    ASSERT_TRUE(waitUntil([&] { return !made->inPlotThread(); }));
    EXPECT_EQ(made->sheet(), nullptr);
    const QAction *addPlot = made->window()->toolBar()->findChild<QAction *>("AddPlot");
    ASSERT_TRUE(addPlot);
    EXPECT_FALSE(addPlot->isEnabled());
}

TEST_F(TimePlotDocumentTest, clearingTheResultsFirstEndsARunningRequestWithoutACurve)
{
    TimePlotDocument *d = open({{"menutext", "Velocity"}});
    ASSERT_TRUE(waitUntil([&] { return d->sheet() != nullptr; }));
    // The worker waits for this thread at its first archive; nothing else runs meanwhile.
    d->plotNow(19);
    ASSERT_TRUE(d->inPlotThread());
    // As a change of the display units or a new run does.
    results.clearResults();
    EXPECT_FALSE(d->inPlotThread());
    QCoreApplication::processEvents();
    EXPECT_EQ(d->plotObjects()->numDataObjects(), 0);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    // The document takes the next request.
    ASSERT_TRUE(folder.parse(results).isNull());
    d->plotNow(19);
    ASSERT_TRUE(plotted(d, 1));
}

TEST_F(TimePlotDocumentTest, theInspectorHoldsTheNewCurveOnceTheWorkerIsDoneAndThePlotThenIdles)
{
    // The inspector opens on the plot while its worker fills the curve.
    TimePlotDocument *made = open({{"menutext", "Velocity"}, {"initialpoint", 2}, {"proceed", "true"}});
    made->openInspector();
    ASSERT_TRUE(plotted(made, 1));
    InspectorController *inspector = InspectorController::shared();
    ASSERT_TRUE(inspector);
    // Refilled once drawing resumed: its data set menus hold the new curve.
    ASSERT_TRUE(waitUntil([&] { return inspector->dataControls().transformArray->findText("Velocity x (pt 2)") >= 0; }));
    EXPECT_EQ(inspector->currentHeader(), made->plotObjects());
    EXPECT_LT(TestEnvironment::cpuShareOfEventLoop(1000), 0.2);
}
