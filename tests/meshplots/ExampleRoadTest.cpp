// The road a new user takes: the examples run with the solver stand-ins, their results open
// in the results window, and its plot buttons open the plot windows, which step, play and
// export frames and stills. With CORVANTA_SCREENSHOTS set to a folder, the windows are saved
// there as pictures.
#include "MeshPlotFixtures.h"

#include "app/AppController.h"
#include "app/window/MainMenu.h"
#include "app/window/WindowedAppController.h"
#include "meshplots/window/FEA2DMeshPlot.h"
#include "meshplots/window/MPM2DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/TrackingGraphView.h"
#include "meshplots/window/ZoomScrollView.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "results/window/ResultsController.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/window/AddMeshPlotController.h"
#include "xyplot/resultsplots/window/AddPlotController.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"
#include "xyplot/window/PlotWindow.h"

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts from freshly registered document types and window factories and ends with them
// gone, so windows and alerts do not leak from one test into the next. A test opens an example's
// results with openExample(), triggers a toolbar item of the results window, and then takes either
// the mesh plot window that MeshPlotWindows lists for the document or, through waitForSheet(), the
// plot document whose option sheet has come up. Helpers that find nothing return null, so the
// tests assert on the pointer before they use it. Documents are owned by the shared
// DocumentController, not by the test.
class ExampleRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerApplicationDefaults();
        AppController::registerDocumentTypes();
        WindowedAppController::registerWindowFactories();
        MovieController::Services services;
        services.installMenus = &MainMenu::install;
        MeshPlotWindows::install(services);
        TestEnvironment::alerts().clear();
        // This is static and outlives a test, so it is set back here; otherwise the component one
        // test leaves behind would decide what the next test's particle plot opens with.
        MovieController::LastMpmPlotComponent = 1;
    }
    void TearDown() override
    {
        DocumentController &documents = DocumentController::shared();
        // The order matters: closing may only schedule objects for deletion, and the events run
        // here stand in for an event loop that would delete them. The second pass catches
        // deletions that were scheduled while the other events were handled. The types are
        // unregistered only after the documents made from them are closed.
        documents.closeAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        documents.unregisterAllTypes();
        TestEnvironment::alerts().clear();
    }

    /// The results of an example, opened as the Open command opens them.
    ResultsController *openExample(const QString &example, const QString &program)
    {
        const QString input = exampleInput(example);
        // A fatal assertion needs a function returning void, so failures are only recorded here
        // and the caller stops on the null pointer. The alert texts below explain why a file did
        // not open.
        EXPECT_FALSE(input.isEmpty());
        const QString path = standinResults(program, input);
        ResultsDocument *doc = ResultsDocument::openResultsFile(path);
        EXPECT_TRUE(doc) << qPrintable(TestEnvironment::alerts().messages().join('\n'));
        return doc ? qobject_cast<ResultsController *>(DocumentWindow::mainWindowOf(doc)) : nullptr;
    }
    /// The last plot document of its kind, once its option sheet shows.
    template <class Plot, class Sheet>
    static Plot *waitForSheet(Sheet *(Plot::*sheetOf)() const)
    {
        Plot *plot = nullptr;
        // The documents are scanned again at each poll because the plot document may appear only
        // after the button was triggered. When several match, the one latest in the list wins. A
        // document that is found but whose sheet does not show in time still gives null.
        const bool shown = waitUntil([&] {
            for (Document *document : DocumentController::shared().documents()) {
                if (auto *found = qobject_cast<Plot *>(document))
                    plot = found;
            }
            return plot && (plot->*sheetOf)() && (plot->*sheetOf)()->isVisible();
        });
        return shown ? plot : nullptr;
    }
    /// The results window's Time Plots button, up to its option sheet.
    static TimePlotDocument *openTimePlotSheet(ResultsController *results)
    {
        results->toolbarItem("TimePlotsItem")->trigger();
        return waitForSheet<TimePlotDocument>(&TimePlotDocument::sheet);
    }
    static void screenshot(QWidget *window, const QString &name)
    {
        // Without the variable this returns before the wait, so ordinary runs are not slowed by
        // it.
        const QString folder = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Running the event loop briefly lets pending resizes and repaints happen before the
        // window is grabbed.
        QTest::qWait(50);
        window->grab().save(folder + "/" + name + ".png");
    }
};

TEST_F(ExampleRoadTest, TheMPMExampleStepsPlaysAndExportsItsLastFramesWhileTheFifthIsLoaded)
{
    ResultsController *results = openExample("MPMExample.kvcmd", "TarvekMPM");
    ASSERT_TRUE(results);
    ResultsDocument *doc = qobject_cast<ResultsDocument *>(results->document());
    // Seven archives have indexes 0 to 6; the loaded indexes, selector values and frame names
    // expected further down all follow from this count.
    ASSERT_EQ(doc->archives().size(), 7u);
    results->toolbarItem("ParticlePlotsItem")->trigger();
    // value(0) gives null for an empty list, and qobject_cast passes null on, so a missing window
    // and one of the wrong type both stop at the assertion below.
    auto *movie = qobject_cast<MPM2DParticleMovie *>(MeshPlotWindows::plotWindowsOf(*doc).value(0));
    ASSERT_TRUE(movie);
    // It opens at the largest zoom that shows the whole model; where even the smallest does
    // not, the window has grown to the width of the screen.
    ZoomScrollView *scroll = movie->scrollView();
    // This is the viewport's size as if no scroll bars were shown, so a bar that is visible now
    // does not shrink the room the zoom is judged by.
    const QSize room = scroll->maximumViewportSize();
    const QSize view = scroll->subView()->size();
    const QRect screen = movie->screen()->availableGeometry();
    const int zoom = scroll->zoomButton()->currentData().toInt();
    // Adding 0.5 rounds to the nearest percent: 0.29 * 100 can come out just below 29, which plain
    // truncation would turn into 28.
    EXPECT_EQ(int(scroll->scaleFactor() * 100 + 0.5), zoom);
    if (view.width() > room.width() || view.height() > room.height()) {
        EXPECT_EQ(scroll->zoomButton()->currentIndex(), 0);
        EXPECT_TRUE(movie->frameGeometry().width() >= screen.width() || movie->frameGeometry().height() >= screen.height())
            << movie->width() << "x" << movie->height();
    } else {
        // The entry after the current one must be too large in at least one direction. The view is
        // scaled in whole numbers, multiplying first: 500 pixels at 100 percent become 500 * 150 /
        // 100 = 750 at 150, whereas 150 / 100 on its own would be 1.
        const int next = scroll->zoomButton()->itemData(scroll->zoomButton()->currentIndex() + 1).toInt();
        EXPECT_TRUE(view.width() * next / zoom > room.width() || view.height() * next / zoom > room.height());
    }
    EXPECT_TRUE(screen.contains(movie->frameGeometry()));
    screenshot(movie, "particles-as-opened");
    // The size is forced only now, after the checks on the size the window chose for itself.
    movie->resize(1200, 800);
    EXPECT_EQ(doc->currentLoaded(), 0);
    screenshot(movie, "particles-first-archive");

    // Each press steps one archive forward, so three presses go from index 0 to index 3.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(movie, Qt::Key_Right);
    EXPECT_EQ(doc->currentLoaded(), 3);
    // Play continues from the archive on show and stops by itself at the last one, index 6. The
    // test waits for that stop, since reading the loaded index earlier would catch a frame in
    // between.
    movie->startMovie();
    ASSERT_TRUE(waitUntil([&] { return !movie->movieRunning(); }));
    EXPECT_EQ(doc->currentLoaded(), 6);
    screenshot(movie, "particles-after-play");

    // The selector counts from 1 and the archives from 0, so the value 5 loads index 4.
    movie->timeSelector()->setValue(5);
    EXPECT_EQ(doc->currentLoaded(), 4);
    const QString folder = TestEnvironment::makeTempFolder();
    // The path is queued before the export starts because it is the answer to the save dialog that
    // the export asks for.
    TestEnvironment::alerts().queueSavePath(folder + "/base.png");
    movie->exportMovieFrames();
    // The export may already have finished by the time the call returns, so either state is
    // accepted: still exporting, or the document no longer busy.
    ASSERT_TRUE(movie->exporting() || !MPMMovie::documentBusy(doc));
    movie->waitForExport();
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    const QStringList frames = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The export begins at the selected archive and runs to the last, numbering from 1 with four
    // digits: 5, 6 and 7 of seven. Earlier archives get no file, and nothing else may be left in
    // the folder.
    EXPECT_EQ(frames, (QStringList{"base0005.png", "base0006.png", "base0007.png"}));
    QList<QImage> images;
    for (const QString &name : frames) {
        images << QImage(folder + "/" + name);
        ASSERT_FALSE(images.back().isNull()) << qPrintable(name);
        EXPECT_EQ(images.back().size(), movie->trackingView()->size());
    }
    // Neighbouring frames must differ; equal ones would mean that the same archive was painted
    // twice under two names.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    // QFile::copy does not create folders; the screenshots taken earlier in this test have already
    // made this one.
    if (!qEnvironmentVariableIsEmpty("CORVANTA_SCREENSHOTS")) {
        for (const QString &name : frames)
            QFile::copy(folder + "/" + name, qEnvironmentVariable("CORVANTA_SCREENSHOTS") + "/frame-" + name);
    }
    screenshot(results, "results-window");
}

TEST_F(ExampleRoadTest, TheFEAExampleMeshPlotWritesAStillPNGAndPDF)
{
    ResultsController *results = openExample("FEAExample.kvcmd", "TarvekFEA");
    ASSERT_TRUE(results);
    ResultsDocument *doc = qobject_cast<ResultsDocument *>(results->document());
    results->toolbarItem("MeshPlotsItem")->trigger();
    auto *plot = qobject_cast<FEA2DMeshPlot *>(MeshPlotWindows::plotWindowsOf(*doc).value(0));
    ASSERT_TRUE(plot);
    plot->resize(1200, 800);
    screenshot(plot, "fea-mesh");
    // The Plot menu's item is named for what it will do with the options pane.
    QAction *options = nullptr;
    // The toolbar can have an action with the same ending, so actions whose parent is the toolbar
    // are passed over and only the menu's item is kept.
    for (QAction *action : plot->findChildren<QAction *>()) {
        if (action->text().endsWith(" Options") && action->parent() != plot->toolBar())
            options = action;
    }
    ASSERT_TRUE(options);
    EXPECT_EQ(options->text(), "Hide Options");
    // Two triggers hide the pane and bring it back, so the pictures taken below show the window
    // with its options again.
    options->trigger();
    EXPECT_EQ(options->text(), "Show Options");
    options->trigger();
    EXPECT_EQ(options->text(), "Hide Options");
    // A contour of the first stress component.
    plot->componentMenu()->setCurrentIndex(plot->componentMenu()->findData(1002));
    // The handler is called directly, so the test does not depend on which signal the menu sends
    // when its index is set from code.
    plot->changeComponent();
    EXPECT_EQ(plot->plotComp(), 1002);
    screenshot(plot, "fea-stress-xx");
    const QString folder = TestEnvironment::makeTempFolder();
    TestEnvironment::alerts().queueSavePath(folder + "/mesh.png");
    plot->saveGraphics();
    // The picture may be written after saveGraphics() has returned, so the test polls for the file
    // for up to ten seconds.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(folder + "/mesh.png"); }, 10000));
    // This route takes the path directly, without a save dialog, and reports success as a bool;
    // the file's first bytes are checked below to show that the extension led to a real PDF.
    ASSERT_TRUE(plot->writeFrameToFile(folder + "/mesh.pdf"));
    const QImage image(folder + "/mesh.png");
    ASSERT_FALSE(image.isNull());
    QFile pdf(folder + "/mesh.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    if (!qEnvironmentVariableIsEmpty("CORVANTA_SCREENSHOTS")) {
        QFile::copy(folder + "/mesh.png", qEnvironmentVariable("CORVANTA_SCREENSHOTS") + "/fea-still.png");
        QFile::copy(folder + "/mesh.pdf", qEnvironmentVariable("CORVANTA_SCREENSHOTS") + "/fea-still.pdf");
    }
}

} // namespace

TEST_F(ExampleRoadTest, TheTimePlotsButtonPlotsAParticlesVelocityOverTheArchives)
{
    ResultsController *results = openExample("MPMExample.kvcmd", "TarvekMPM");
    ASSERT_TRUE(results);
    TimePlotDocument *plot = openTimePlotSheet(results);
    ASSERT_TRUE(plot);
    EXPECT_FALSE(plot->inPlotThread()); // the sheet waits for the user
    AddPlotController *sheet = plot->sheet();
    sheet->component()->setCurrentIndex(sheet->component()->findText("Velocity"));
    sheet->selectComponent();
    // Velocity has directions but no crack, so choosing it must open the direction menu and leave
    // the crack number shut.
    EXPECT_TRUE(sheet->vectorComponent()->isEnabled());
    EXPECT_FALSE(sheet->crackNumber()->isEnabled());
    // A particle of the striking disk, which moves.
    sheet->ptNumField()->setText("1250");
    // Index 1 is the y direction, as the curve's name confirms below.
    sheet->vectorComponent()->setCurrentIndex(1);
    screenshot(sheet, "time-plot-sheet");
    QTest::mouseClick(sheet->plotButton(), Qt::LeftButton);
    // Both conditions are needed: before the thread starts it is not running either, and only the
    // curve's presence shows that it has done its work.
    ASSERT_TRUE(waitUntil([&] { return !plot->inPlotThread() && plot->plotObjects()->numDataObjects() == 1; }));
    const PlotArray *curve = plot->plotObjects()->dataObjectAtIndex(0);
    EXPECT_EQ(curve->plotName(), "Velocity y (pt 1250)");
    // The disk is already moving toward negative y in the first archive. The curve has one point
    // for each of the seven archives.
    EXPECT_LT(curve->yData()[0], 0.0);
    EXPECT_EQ(curve->count(), 7u);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    plot->window()->resize(900, 650);
    screenshot(plot->window(), "time-plot-velocity");

    // A particle's own time plot, as the mesh plot windows' context menu asks for it.
    ResultsDocument *doc = qobject_cast<ResultsDocument *>(results->document());
    // The particle number is taken from the end of the menu text and has to arrive in the new
    // sheet's number field.
    doc->particleTimePlot("Time Plot of Particle 17");
    TimePlotDocument *second = nullptr;
    // waitForSheet() could return the first time plot, which is still open, so this loop passes
    // over it and waits for another document of the same kind.
    ASSERT_TRUE(waitUntil([&] {
        for (Document *document : DocumentController::shared().documents()) {
            if (auto *found = qobject_cast<TimePlotDocument *>(document); found && found != plot)
                second = found;
        }
        return second && second->sheet() && second->sheet()->isVisible();
    }));
    EXPECT_EQ(second->sheet()->ptNumField()->text(), "17");
}

namespace {

/// Every tick label of both axes of a plot window is its own and reads back close to its value.
void expectDistinctTickLabels(PlotHeader &plot)
{
    for (const int kind : {PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind}) {
        // The cast is unchecked: the plot must already have both axis scales, which is why the
        // callers wait for a data object first.
        auto *scale = static_cast<PlotAxisLabels *>(plot.findPlotElement(kind));
        QStringList texts;
        for (const PlotAxisLabels::TickLabel &label : scale->tickLabels()) {
            EXPECT_FALSE(texts.contains(label.text.trimmed())) << label.text.toStdString();
            // The tolerance is half the axis's dint: with a dint of 0.5, the label for 1.5 may
            // read from 1.25 to 1.75. Too few digits push a label out of that range, and text that
            // is not a number reads as 0.
            EXPECT_NEAR(label.text.toDouble(), label.value, 0.5 * scale->axis().dint) << label.text.toStdString();
            texts.append(label.text.trimmed());
        }
        // Without this, an axis with no labels would pass, since the loop above would check
        // nothing.
        EXPECT_GE(texts.size(), 2) << kind;
    }
}

} // namespace

TEST_F(ExampleRoadTest, SmallStressesAndTheirHistogramGetReadableAxes)
{
    ResultsController *results = openExample("MPMExample.kvcmd", "TarvekMPM");
    ASSERT_TRUE(results);
    TimePlotDocument *plot = openTimePlotSheet(results);
    ASSERT_TRUE(plot);
    AddPlotController *sheet = plot->sheet();
    sheet->component()->setCurrentIndex(sheet->component()->findText("Stress"));
    sheet->selectComponent();
    sheet->ptNumField()->setText("1250");
    QTest::mouseClick(sheet->plotButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !plot->inPlotThread() && plot->plotObjects()->numDataObjects() == 1; }));
    plot->window()->resize(900, 650);
    // The resize must be handled before the labels are read, so that they belong to the new size.
    QTest::qWait(50);
    expectDistinctTickLabels(*plot->plotObjects());
    screenshot(plot->window(), "time-plot-stress");

    results->toolbarItem("Mesh2DPlotsItem")->trigger();
    Mesh2DPlotDocument *histogram = waitForSheet<Mesh2DPlotDocument>(&Mesh2DPlotDocument::meshSheet);
    ASSERT_TRUE(histogram);
    AddMeshPlotController *meshSheet = histogram->meshSheet();
    meshSheet->component()->setCurrentIndex(meshSheet->component()->findText("Stress"));
    meshSheet->selectComponent();
    meshSheet->xySelect()->setCurrentIndex(meshSheet->xySelect()->findText("Histogram"));
    meshSheet->contourFld()->setText("-20");
    // At the last archive, where the stresses have grown.
    meshSheet->timeSelector()->setValue(meshSheet->timeSelector()->maximum());
    QTest::mouseClick(meshSheet->plotButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return !histogram->inPlotThread() && histogram->plotObjects()->numDataObjects() == 1; }));
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    histogram->window()->resize(900, 650);
    QTest::qWait(50);
    PlotHeader &bars = *histogram->plotObjects();
    expectDistinctTickLabels(bars);
    EXPECT_EQ(bars.yAxisProps().dmin, 0);
    const PlotArray *set = bars.dataObjectAtIndex(0);
    // The symbol size serves as the bar width in pixels and the points are the bar centres. A
    // first centre at 60 with width 20 has its left edge at 50, which must not lie left of the
    // plot area; the last bar is checked the same way on the right. The 1e-6 absorbs rounding.
    const double half = 0.5 * set->drawSymbolSize();
    EXPECT_GE(bars.xfToPix(set->xData()[0], 0).x() - half, bars.plotRect().left() - 1e-6);
    EXPECT_LE(bars.xfToPix(set->xData()[set->count() - 1], 0).x() + half, bars.plotRect().right() + 1e-6);
    screenshot(histogram->window(), "histogram-stress");
}

TEST_F(ExampleRoadTest, TheFEAMeshPlotsContextMenuPlotsStressAlongAVerticalLine)
{
    ResultsController *results = openExample("FEAExample.kvcmd", "TarvekFEA");
    ASSERT_TRUE(results);
    ResultsDocument *doc = qobject_cast<ResultsDocument *>(results->document());
    results->toolbarItem("MeshPlotsItem")->trigger();
    auto *window = qobject_cast<FEA2DMeshPlot *>(MeshPlotWindows::plotWindowsOf(*doc).value(0));
    ASSERT_TRUE(window);
    window->resize(1000, 700);
    // The menu is built for one point of the view, here its centre, and the caller owns it. Its
    // grid plot item carries that point's x in its text.
    QMenu *menu = window->trackingView()->menuForPoint(window->trackingView()->rect().center());
    QAction *vertical = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith("Vertical grid plot through x = "))
            vertical = action;
    }
    ASSERT_TRUE(vertical);
    // The last word after a space is the number, so "x = 12.5" gives 12.5. It is read before the
    // menu is deleted, because the action goes with the menu.
    const double x = vertical->text().section(' ', -1).toDouble();
    vertical->trigger();
    delete menu;

    Mesh2DPlotDocument *plot = waitForSheet<Mesh2DPlotDocument>(&Mesh2DPlotDocument::meshSheet);
    ASSERT_TRUE(plot);
    AddMeshPlotController *sheet = plot->meshSheet();
    // Exact equality is meant: both sides are parsed from text, so the sheet has to show the same
    // value as the menu item.
    EXPECT_EQ(sheet->contourFld()->text().toDouble(), x);
    EXPECT_EQ(sheet->xySelect()->currentIndex(), 0);
    EXPECT_EQ(sheet->menuComponent(), 1002);
    screenshot(sheet, "mesh-xy-sheet");
    QTest::mouseClick(sheet->plotButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !plot->inPlotThread() && plot->plotObjects()->numDataObjects() == 1; }));
    const PlotArray *curve = plot->plotObjects()->dataObjectAtIndex(0);
    EXPECT_EQ(curve->plotName(), "Stress xx");
    // From the bottom of the plate to its top.
    EXPECT_EQ(curve->count(), 200u);
    // The x values are distances along the line and start at 0.
    EXPECT_DOUBLE_EQ(curve->xData()[0], 0.0);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    plot->window()->resize(900, 650);
    screenshot(plot->window(), "mesh-xy-stress");
}
