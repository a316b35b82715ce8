// The base of results plot documents with a small subclass: the sheet consumes the request, a
// request's worker reaches the plot on the main thread, the request flag ends false however the
// request ends, and the document closes with its results window.
#include "MPMResultsFolder.h"

#include "platform/Alerts.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/TestAlertResponder.h"
#include "results/ResultsDocument.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotText.h"
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"
#include "xyplot/resultsplots/window/TwoDPlotDocument.h"
#include "xyplot/window/PlotWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QProgressBar>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// A results window that exists only as the object of its closing notification.
class StubResultsWindow : public ResultsDocument::Controller
{
public:
    void launchAnalysis(const QString &, const QString &, InterpretController *, int, int) override {}
    void displayWindow() override {}
    void setWindowTitleText(const QString &) override {}
    // Its address identifies this results window: the tests post the closing notification with it
    // and expect mainController() to return it.
    QObject *windowObject() override { return &window; }
    QObject window;
};

/// Plots `points` points of y = 2x on a worker, or throws there when asked.
class TestPlotDocument : public TwoDPlotDocument
{
public:
    // The sheet is built on the first call and reused afterwards, so a second call only hands over
    // the properties still pending and shows the same sheet again.
    void addTwoDPlot() override
    {
        if (!addPlot()) {
            auto sheet = std::make_unique<AddWzPlotPanel>(QStringLiteral("TestPanel"));
            // Entries count from zero, and the one with the empty title has a place too, which
            // matters to requests that choose by index.
            sheet->setQuantityMenu({{QStringLiteral("Stress"), 1},
                                    {QString(), 0},
                                    {QStringLiteral("Velocity"), 19},
                                    {QStringLiteral("Rotational Strain"), 66},
                                    {QStringLiteral("Position x"), 32},
                                    {QStringLiteral("Deformation Gradient"), 96}});
            setAddPlot(std::move(sheet));
        }
        addPlot()->setInitialProperties(takeProperties());
        addPlot()->beginSheet(window(), this);
    }
    // The code is recorded and the request begun on the calling thread before the worker starts,
    // so a test can read `codes` without waiting for the worker's first point.
    void plotNow(int code) override
    {
        codes.append(code);
        beginRequest(points);
        startWorker([this] {
            std::vector<QPointF> curve;
            for (int i = 0; i < points; ++i) {
                // Thrown before point i is added, and the final block that adds the curve is then
                // never reached. With throwAt = 1, one point is made and reported, then the
                // request ends by exception; -1 matches no index.
                if (throwAt == i)
                    throw std::runtime_error("archive 2 cannot be read");
                curve.emplace_back(i, 2 * i);
                onMainThread([this] {
                    // Once false it stays false, so a single call on the wrong thread is still
                    // visible when the test checks at the end.
                    onMain = onMain && QThread::currentThread() == thread();
                    incrementProgress();
                    progressSeen = plotProgress()->value();
                });
            }
            // The curve is captured by copy, so the block on the main thread does not depend on
            // the worker's local vector.
            onMainThread([this, curve] {
                if (!curve.empty())
                    addCurve(curve, QStringLiteral("curve %1").arg(codes.size()), QStringLiteral("Time (s)"),
                             QStringLiteral("Value"));
                // An empty curve still has to end the request. With points = 0 the loop makes no
                // calls, and this block is the only one that reaches the main thread.
                resumePlotting(curve.empty() ? QStringLiteral("nothing") : QString());
            });
        });
    }

    // One code per request, in order. The curve title uses the size at the time the block runs, so
    // requests made back to back may share a number.
    QList<int> codes;
    int points = 3;
    int throwAt = -1;
    int progressSeen = 0;
    bool onMain = true;
};

/// Runs the event loop until `done` holds, for at most 20 s.
bool waitUntil(const std::function<bool()> &done)
{
    // Waiting has to process events, because the worker's calls are carried out by the main
    // thread's event loop; a plain sleep would hold them up. A timeout returns false.
    return QTest::qWaitFor(done, 20000);
}

class TwoDPlotDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The alert responder outlives each test, so messages left by an earlier one would upset
        // the checks on its list.
        TestEnvironment::alerts().clear();
        TestEnvironment::alerts().setAnswerSheetsAtOnce(true);
        // Three archives, made with (10, 0.5), (20, 1.0) and (30, 1.5).
        for (int s = 0; s < 3; ++s)
            folder.steps.append(MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1)));
        ASSERT_TRUE(folder.parse(results).isNull());
        results.setResControl(&resultsWindow);
    }
    void TearDown() override
    {
        // Null when the test has already seen its document close and be deleted.
        if (doc)
            DocumentController::shared().closeDocument(doc);
        // Deletes the closed document now, while the results and the window it was linked to still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Members are destroyed in reverse order, so resultsWindow goes before results; without
        // this, results would be left with a dangling pointer to it.
        results.setResControl(nullptr);
        TestEnvironment::alerts().setAnswerSheetsAtOnce(false);
    }
    /// Opens a document as a script does: linked, given the request, then shown.
    TestPlotDocument *open(const QVariantMap &request)
    {
        auto *made = new TestPlotDocument;
        DocumentController::shared().addDocument(made);
        made->setResDoc(&results);
        // A QVariantMap iterates in key order, not in the order a test writes its entries, so no
        // request may rely on one key being set before another.
        for (auto it = request.begin(); it != request.end(); ++it)
            made->setProperty(it.key(), it.value());
        PlotDocument::showWindowFor(made);
        doc = made;
        return made;
    }

    MPMResultsFolder folder;
    ResultsDocument results;
    StubResultsWindow resultsWindow;
    // Turns null when the document is deleted, which is how the tests detect closing. The raw
    // pointer from open() must not be used after that.
    QPointer<TestPlotDocument> doc;
};

} // namespace

TEST_F(TwoDPlotDocumentTest, aProceedRequestPlotsOnceAndItsFlagClearsWhenTheCurveIsIn)
{
    TestPlotDocument *d = open({{"MenuText", "Velocity"}, {"PROCEED", "true"}, {"VectorIndex", 1}, {"nokey", 3}});
    EXPECT_EQ(d->mainController(), &resultsWindow.window);
    EXPECT_TRUE(d->inPlotThread()); // from window load on
    ASSERT_TRUE(waitUntil([&] { return !d->codes.isEmpty() && !d->inPlotThread(); }));
    // Velocity has menu code 19, and VectorIndex 1 moves it on by one to 20.
    EXPECT_EQ(d->codes, QList<int>{20}); // velocity y
    EXPECT_TRUE(d->onMain);
    EXPECT_EQ(d->progressSeen, 3);
    EXPECT_FALSE(d->progressShown());
    ASSERT_EQ(d->plotObjects()->dataSets().size(), 1u);
    EXPECT_EQ(d->plotObjects()->dataSets()[0]->plotName(), "curve 1");
    EXPECT_TRUE(d->properties().isEmpty());

    // The toolbar has the document's own items in its order.
    QStringList ids;
    for (QAction *action : d->window()->toolBar()->actions())
        if (!action->objectName().isEmpty())
            ids << action->objectName();
    EXPECT_TRUE(ids.contains("PlottingProgress"));
    EXPECT_FALSE(ids.contains("AddPlotTool"));
}

TEST_F(TwoDPlotDocumentTest, withoutProceedTheSheetWaitsAndTheFlagIsFalse)
{
    TestPlotDocument *d = open({{"plotindex", 4}});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    EXPECT_FALSE(d->inPlotThread());
    // Index 4 counts Stress 0, the empty entry 1, Velocity 2, Rotational Strain 3, Position x 4,
    // whose code is 32.
    EXPECT_EQ(d->addPlot()->menuComponent(), 32);
    EXPECT_TRUE(d->codes.isEmpty());
    // The first item is never found by its title.
    d->addPlot()->cancelButton();
    d->addPlot()->set_menutext("Stress");
    d->addPlot()->set_component(19);
    d->addPlot()->beginSheet(d->window(), d);
    // A match on the title would have given 1, so the 19 shows that the component made the choice.
    EXPECT_EQ(d->addPlot()->menuComponent(), 19);
}

TEST_F(TwoDPlotDocumentTest, aRequestedQuantityTheArchivesLackIsReportedAndNothingIsPlotted)
{
    TestPlotDocument *d = open({{"menutext", "Deformation Gradient"}, {"proceed", true}});
    ASSERT_TRUE(waitUntil([&] { return !d->inPlotThread() && d->addPlot(); }));
    // Gives a plot call still waiting in the event queue the chance to run, so that the empty
    // `codes` below means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->codes.isEmpty());
    EXPECT_TRUE(TestEnvironment::alerts().messages().join('\n').contains("Deformation Gradient"));
    EXPECT_NE(d->addPlot()->menuComponent(), 96);
}

TEST_F(TwoDPlotDocumentTest, theFlagClearsWhenTheWorkerThrowsOrFindsNothing)
{
    TestPlotDocument *d = open({{"menutext", "Velocity"}, {"proceed", true}});
    // Can be set after open() because the request is plotted later, from the event loop.
    d->throwAt = 1;
    ASSERT_TRUE(waitUntil([&] { return !d->codes.isEmpty() && !d->inPlotThread(); }));
    EXPECT_TRUE(TestEnvironment::alerts().messages().contains("No data was found for the selected plot."));
    EXPECT_FALSE(d->plotObjects()->beyondBasic());

    // The document takes the next request.
    d->throwAt = -1;
    d->points = 0;
    d->plotNow(19);
    // The flag and the running worker are separate states, so both are waited for before the test
    // ends.
    ASSERT_TRUE(waitUntil([&] { return !d->inPlotThread() && !d->workerRunning(); }));
    EXPECT_EQ(d->codes.size(), 2);
}

TEST_F(TwoDPlotDocumentTest, curvesAreStyledByTheirPlace)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() != nullptr; }));
    d->addPlot()->cancelButton();
    // A label the user added first makes the first curve the second object.
    d->plotObjects()->addPlotElement(std::make_shared<PlotText>(QStringLiteral("note")));
    auto first = d->addCurve({{0, 1}}, "a", "Time (s)", "Velocity");
    auto second = d->addCurve({{0, 2}}, "b", "Time (s)", "Other");
    EXPECT_NE(first->color(), QColor(Qt::black));
    EXPECT_NE(second->color(), first->color());
    auto *y = dynamic_cast<PlotLabels *>(d->plotObjects()->findPlotElement(PlotObject::YAxisTitleKind));
    ASSERT_TRUE(y);
    // The curves carry different y titles, so the first one's title can no longer stand for the
    // whole axis.
    EXPECT_NE(y->label(), "Velocity");
}

TEST_F(TwoDPlotDocumentTest, optionErrorsEndTheRequestAndCloseAnEmptyPlot)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    d->addPlot()->hide();
    // Raised by hand with no worker behind it, so optionError is what has to clear it.
    d->setInPlotThread(true);
    d->optionError("Bad option", "details");
    EXPECT_FALSE(d->inPlotThread());
    ASSERT_TRUE(waitUntil([&] { return doc.isNull(); }));
}

TEST_F(TwoDPlotDocumentTest, cancellingTheSheetClosesOnlyAnEmptyPlot)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    d->addCurve({{0, 1}}, "kept", "x", "y");
    d->addPlot()->cancelButton();
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletes here. Without this line a document that had
    // wrongly closed would still exist, and the next check would pass regardless.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(doc.isNull());

    // Removing the only curve makes the plot empty again, so the same cancel now closes it.
    d->removeCurve(std::dynamic_pointer_cast<PlotArray>(d->plotObjects()->sharedObject(d->plotObjects()->dataSets()[0])));
    d->addTwoDPlot();
    d->addPlot()->cancelButton();
    ASSERT_TRUE(waitUntil([&] { return doc.isNull(); }));
}

TEST_F(TwoDPlotDocumentTest, closingTheResultsWindowCancelsTheSheetAndClosesThePlot)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    // A notification from a different window must leave both the document and its open sheet
    // alone.
    QObject otherWindow;
    NotificationCenter::defaultCenter().post(ResultsDocument::ResultsClosingNotification, &otherWindow);
    QCoreApplication::processEvents();
    EXPECT_FALSE(doc.isNull());
    EXPECT_TRUE(d->addPlot()->isVisible());

    NotificationCenter::defaultCenter().post(ResultsDocument::ResultsClosingNotification, &resultsWindow.window);
    ASSERT_TRUE(waitUntil([&] { return doc.isNull(); }));
}

TEST_F(TwoDPlotDocumentTest, aPlotWithUnsavedCurvesOutlivesItsResultsUnlinked)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    d->addCurve({{0, 1}, {1, 2}}, "kept", "x", "y");
    // A precondition: the unsaved change is what separates this case from the empty plot that
    // closes with its results.
    ASSERT_TRUE(d->isDocumentEdited());
    // A new run (or the user) closes the results window.
    NotificationCenter::defaultCenter().post(ResultsDocument::ResultsClosingNotification, &resultsWindow.window);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(d->resDoc(), nullptr);
    EXPECT_EQ(d->plotObjects()->numDataObjects(), 1);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());
}

TEST_F(TwoDPlotDocumentTest, expressionsTheArchivesCannotGiveAreRefused)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    d->addPlot()->cancelButton();
    EXPECT_FALSE(d->isPlottingExpression());
    d->replotExpression("#sxx*2", "twice sxx");
    EXPECT_TRUE(TestEnvironment::alerts().messages().contains("MPM expression is not valid"));
    // A refused expression must not be kept, or the document would look like one that plots an
    // expression.
    EXPECT_TRUE(d->expression().isEmpty());
    EXPECT_TRUE(d->codes.isEmpty());
}

TEST_F(TwoDPlotDocumentTest, aRequestRightAfterAnotherRunsAfterIt)
{
    TestPlotDocument *d = open({});
    ASSERT_TRUE(waitUntil([&] { return d->addPlot() && d->addPlot()->isVisible(); }));
    // With a curve in place, cancelling the sheet does not close the document.
    d->addCurve({{0, 1}}, "kept", "x", "y");
    d->addPlot()->cancelButton();
    // No events run between these calls, so the later requests arrive before the first one's curve
    // can be added.
    for (int i = 0; i < 3; ++i)
        d->plotNow(19);
    ASSERT_TRUE(waitUntil([&] { return !d->inPlotThread() && !d->workerRunning(); }));
    // The kept curve plus one for each of the three requests; a dropped or replaced request would
    // give fewer.
    EXPECT_EQ(d->plotObjects()->numDataObjects(), 4);
}
