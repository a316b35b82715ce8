// The mesh x-y plot document with its sheet: a script's request plots without the user, a
// superposed request waits for the user's sheet or running curve, a bad request ends with its
// alert and never leaves the request flag set, a grid-line request from a mesh plot window fills
// the sheet, and the sheet shows only what the results allow.
#include "MPMResultsFolder.h"

#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "results/ResultsDocument.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/window/AddMeshPlotController.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/ResultsPlotWindows.h"
#include "xyplot/window/PlotWindow.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class Mesh2DPlotDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MeshPlotChoices::resetLastValues();
        TestEnvironment::alerts().clear();
        TestEnvironment::alerts().setAnswerSheetsAtOnce(true);
        // Ten moving particles per step at x = 0.5 .. 9.5, y = 0.5 (archives keep element 1 for
        // the reservoir), at two times.
        for (int s = 0; s < 2; ++s) {
            MPMResultsFolder::Step step = MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1));
            step.particles.clear();
            for (int i = 0; i < 10; ++i) {
                standin::ParticleRecord p;
                p.element = 2;
                p.position[0] = 0.5 + i;
                p.position[1] = 0.5;
                p.velocity[0] = i + s;
                step.particles.append(p);
            }
            folder.steps.append(step);
        }
        ASSERT_TRUE(folder.parse(results).isNull());
    }
    void TearDown() override
    {
        if (doc)
            DocumentController::shared().closeDocument(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnvironment::alerts().setAnswerSheetsAtOnce(false);
        MeshPlotChoices::resetLastValues();
    }
    Mesh2DPlotDocument *open(const QVariantMap &request)
    {
        auto *made = new Mesh2DPlotDocument;
        made->setFileType(Mesh2DPlotDocument::TypeName);
        DocumentController::shared().addDocument(made);
        made->setResDoc(&results);
        for (auto it = request.begin(); it != request.end(); ++it)
            made->setProperty(it.key(), it.value());
        PlotDocument::showWindowFor(made);
        doc = made;
        return made;
    }
    /// Opened as a mesh window's grid-line item opens it (y = 0.5), once its sheet shows; null
    /// when it does not.
    Mesh2DPlotDocument *openAlongGridLine()
    {
        auto *made = new Mesh2DPlotDocument;
        made->setFileType(Mesh2DPlotDocument::TypeName);
        DocumentController::shared().addDocument(made);
        made->setResDoc(&results);
        made->setContour(QStringLiteral("0.5"));
        made->setVariable(1);
        PlotDocument::showWindowFor(made);
        doc = made;
        return waitUntil([&] { return made->meshSheet() && made->meshSheet()->isVisible(); }) ? made : nullptr;
    }
    /// Hands a script's next request to the open document, as "superpose" does.
    void superpose(const QVariantMap &request)
    {
        ResultsPlotWindows plots;
        ASSERT_EQ(plots.openPlot(&results, Mesh2DPlotDocument::TypeName, request, true), doc.data());
    }
    /// Waits as a polling script does, but after every turn of the event loop; answers the
    /// number of data sets at the moment the request flag cleared.
    static size_t setsWhenTheRequestEnds(Mesh2DPlotDocument *d)
    {
        waitUntil([&] { return !d->inPlotThread(); });
        return d->plotObjects()->dataSets().size();
    }
    static void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    MPMResultsFolder folder;
    ResultsDocument results;
    QPointer<Mesh2DPlotDocument> doc;
};

} // namespace

TEST_F(Mesh2DPlotDocumentTest, aScriptsHistogramAndASuperposedParticleLinePlotWithoutTheUser)
{
    Mesh2DPlotDocument *d = open({{"MenuText", "Velocity"}, {"variable", 6}, {"contour", "-20"}, {"proceed", "true"},
                                  {"archive", 2}});
    EXPECT_TRUE(d->inPlotThread());
    ASSERT_TRUE(waitUntil([&] { return !d->plotObjects()->dataSets().empty() && !d->inPlotThread(); }));
    EXPECT_EQ(results.currentLoaded(), 1);
    const PlotArray *bars = d->plotObjects()->dataSets()[0];
    ASSERT_EQ(bars->count(), 20u);
    double area = 0.0;
    const double width = bars->xData()[1] - bars->xData()[0];
    for (double y : bars->yData())
        area += y * width;
    EXPECT_NEAR(area, 1.0, 1e-9);
    EXPECT_EQ(bars->symbolType(), PlotArray::SymbolVerticalBar);

    // The next request of the script adds its curve to the same plot.
    superpose({{"menutext", "Velocity"}, {"variable", 4}, {"contour", "0,0.5"}, {"proceed", "true"}});
    ASSERT_TRUE(waitUntil([&] { return d->plotObjects()->dataSets().size() == 2 && !d->inPlotThread(); }));
    const PlotArray *line = d->plotObjects()->dataSets()[1];
    EXPECT_EQ(line->count(), 10u);
    EXPECT_DOUBLE_EQ(line->yData()[9], 10.0); // archive 2: velocity i + 1
    EXPECT_EQ(line->symbolType(), PlotArray::SymbolSquare);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());
}

TEST_F(Mesh2DPlotDocumentTest, aSuperposedRequestWaitsForTheUsersSheetOrRunningCurveThenAddsItsOwn)
{
    const QVariantMap request{{"menutext", "Velocity"}, {"variable", 4}, {"contour", "0,0.5"}, {"proceed", "true"}};
    for (const bool whileComputing : {false, true}) {
        SCOPED_TRACE(whileComputing ? "while the user's curve computes" : "while the user's sheet is open");
        Mesh2DPlotDocument *made = openAlongGridLine();
        ASSERT_TRUE(made);
        AddMeshPlotController *sheet = made->meshSheet();
        sheet->component()->setCurrentIndex(sheet->component()->findData(19));
        sheet->selectComponent();
        if (whileComputing) {
            // The worker waits for this thread at its first sample.
            sheet->plotButton()->click();
            superpose(request);
        } else {
            superpose(request);
            // The user is still choosing: the script waits, and the sheet is the user's.
            settle(300);
            EXPECT_TRUE(made->inPlotThread());
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_TRUE(made->plotObjects()->dataSets().empty());
            sheet->plotButton()->click();
        }
        // The script reads its own curve: the flag clears only once it is in, after the user's.
        EXPECT_EQ(setsWhenTheRequestEnds(made), 2u);
        ASSERT_EQ(made->plotObjects()->dataSets().size(), 2u);
        EXPECT_EQ(made->plotObjects()->dataSets()[1]->count(), 10u);
        EXPECT_EQ(made->plotObjects()->dataSets()[1]->symbolType(), PlotArray::SymbolSquare);

        // Nothing is left over: the user's next Add 2D Mesh Plot opens the sheet and waits.
        made->addMesh2DPlot();
        ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
        settle(300);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(made->inPlotThread());
        EXPECT_EQ(made->plotObjects()->dataSets().size(), 2u);
        EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
            << qPrintable(TestEnvironment::alerts().messages().join('\n'));
        DocumentController::shared().closeDocument(made);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Mesh2DPlotDocumentTest, aBadRequestShowsItsMessageClearsTheFlagAndClosesTheEmptyPlot)
{
    struct Case
    {
        QVariantMap request;
        QString message;
    };
    const Case cases[] = {
        {{{"variable", 6}, {"contour", "1 2"}}, "Histograms must specify only a number."},
        {{{"variable", 4}, {"contour", "1,2,3"}}, "Point and direction numbers must all be valid numbers."},
        {{{"variable", 0}, {"contour", "#y +"}}, "Invalid plot contour expression."},
    };
    for (const Case &c : cases) {
        TestEnvironment::alerts().clear();
        QVariantMap request = c.request;
        request.insert("menutext", "Velocity");
        request.insert("proceed", "true");
        Mesh2DPlotDocument *d = open(request);
        // A polling script goes on: the flag clears before the plot closes.
        ASSERT_TRUE(waitUntil([&] { return doc.isNull() || !d->inPlotThread(); }));
        ASSERT_TRUE(waitUntil([&] { return doc.isNull(); })) << qPrintable(c.message);
        EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{c.message});
    }
}

TEST_F(Mesh2DPlotDocumentTest, aGridLineRequestFillsTheSheetWhosePlotButtonAddsTheCurve)
{
    Mesh2DPlotDocument *made = openAlongGridLine();
    ASSERT_TRUE(made);
    AddMeshPlotController *sheet = made->meshSheet();
    EXPECT_FALSE(made->inPlotThread());
    EXPECT_EQ(made->variable(), -1);
    EXPECT_EQ(sheet->contourFld()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(sheet->xySelect()->currentIndex(), 1);
    EXPECT_EQ(sheet->xySelect()->count(), 7);
    EXPECT_EQ(sheet->xySelect()->toolTip(), QStringLiteral("Expression for y as a function #x"));
    EXPECT_EQ(sheet->timeSelector()->maximum(), 2);
    // The arrow past the last archive wraps to the first.
    sheet->timeSelector()->setValue(2);
    sheet->advanceTime(1);
    EXPECT_EQ(sheet->timeSelector()->value(), 1);

    // Particles along y = 0.5 at the first archive.
    sheet->xySelect()->setCurrentIndex(4);
    sheet->contourFld()->setText(QStringLiteral("0,0.5"));
    sheet->component()->setCurrentIndex(sheet->component()->findData(19));
    sheet->selectComponent();
    sheet->plotButton()->click();
    ASSERT_TRUE(waitUntil([&] { return made->plotObjects()->dataSets().size() == 1 && !made->inPlotThread(); }));
    EXPECT_EQ(made->plotObjects()->dataSets()[0]->count(), 10u);
    EXPECT_EQ(results.currentLoaded(), 0);
    // A new sheet starts from these choices.
    EXPECT_EQ(MeshPlotChoices().contour, QStringLiteral("0,0.5"));
    EXPECT_EQ(MeshPlotChoices().functionVariable, 4);
}

TEST_F(Mesh2DPlotDocumentTest, theSheetOfFEAResultsOffersTheirQuantitiesAndContoursOnly)
{
    ResultsDocument fea;
    fea.setResults(ResultsFixture::feaMesh(1).text());
    ASSERT_TRUE(fea.decodeResults(false).isNull());
    auto *made = new Mesh2DPlotDocument;
    DocumentController::shared().addDocument(made);
    made->setResDoc(&fea);
    PlotDocument::showWindowFor(made);
    doc = made;
    ASSERT_TRUE(waitUntil([&] { return made->meshSheet() && made->meshSheet()->isVisible(); }));
    AddMeshPlotController *sheet = made->meshSheet();
    EXPECT_EQ(sheet->xySelect()->count(), 4);
    EXPECT_FALSE(sheet->timeSelector()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->menuComponent(), 1002);
    EXPECT_EQ(sheet->component()->findData(19), -1);
    sheet->cancelButton();
    // Cancelling the sheet of an empty plot closes it.
    ASSERT_TRUE(waitUntil([&] { return doc.isNull(); }));
}

TEST_F(Mesh2DPlotDocumentTest, clearingTheResultsOrDeletingTheDocumentEndsARunningContourAtOnce)
{
    for (const bool deleteOutright : {false, true}) {
        Mesh2DPlotDocument *made = openAlongGridLine();
        ASSERT_TRUE(made);
        AddMeshPlotController *sheet = made->meshSheet();
        sheet->component()->setCurrentIndex(sheet->component()->findData(19));
        sheet->selectComponent();
        int furthest = 0;
        QObject::connect(made->plotProgress(), &QProgressBar::valueChanged,
                         [&](int value) { furthest = std::max(furthest, value); });
        // The worker waits for this thread at its first sample; nothing else runs meanwhile.
        sheet->plotButton()->click();
        ASSERT_TRUE(made->inPlotThread());
        if (deleteOutright) {
            // Deleted without closing: the worker is stopped and waited for while the
            // document is still whole.
            delete made;
        } else {
            results.clearResults();
            EXPECT_FALSE(made->inPlotThread());
            EXPECT_TRUE(made->plotObjects()->dataSets().empty());
        }
        // Stopped at its next sample, not after the 200 of the contour.
        EXPECT_LE(furthest, 2);
        EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
            << qPrintable(TestEnvironment::alerts().messages().join('\n'));
        if (!deleteOutright) {
            DocumentController::shared().closeDocument(made);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(folder.parse(results).isNull());
        }
    }
}

TEST_F(Mesh2DPlotDocumentTest, withoutResultsTheAddPlotItemIsDisabled)
{
    auto *made = new Mesh2DPlotDocument;
    DocumentController::shared().addDocument(made);
    doc = made;
    PlotDocument::showWindowFor(made);
    EXPECT_FALSE(made->validateMenuString("Add 2D Mesh Plot"));
    ASSERT_TRUE(waitUntil([&] { return !made->inPlotThread(); }));
    const QAction *addPlot = made->window()->toolBar()->findChild<QAction *>("AddPlot");
    ASSERT_TRUE(addPlot);
    EXPECT_FALSE(addPlot->isEnabled());
}
