// The plot windows of a results document: opening through the document's plot commands,
// stepping, play, the failure of an archive load, the frame export and stills.
#include "MeshPlotFixtures.h"

#include "meshplots/window/FEA2DMeshPlot.h"
#include "meshplots/window/MPM2DMeshMovie.h"
#include "meshplots/window/MPM2DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/PlotKeyView.h"
#include "meshplots/window/RotateTextField.h"
#include "meshplots/window/TrackingGraphView.h"
#include "meshplots/window/ZoomScrollView.h"
#include "platform/NotificationCenter.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "platform/window/DocumentWindow.h"
#include "standins/SolverFixtures.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarProbe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MovieWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registerApplicationDefaults();
        // A failed run leaves an empty path here, which open() reports in the test that uses it.
        s_mpm = new QString(standinResults("TarvekMPM", mpm2DInput("iYYYYYNYYYNNY", "iYYY")));
        s_fea = new QString(standinResults("TarvekFEA", feaInput(1, 2)));
    }
    static void TearDownTestSuite()
    {
        delete s_mpm;
        delete s_fea;
    }
    void SetUp() override
    {
        MeshPlotWindows::install({});
        TestEnvironment::alerts().clear();
        // These statics remember the last choice across windows, and tests such as
        // ComponentAngleAndLimits change them. Resetting them gives each test's first window a
        // known component and angle.
        MovieController::LastMpmPlotComponent = 1;
        MovieController::LastFeaPlotComponent = 1001;
        MovieController::LastStressAngle = 0.0;
    }
    void TearDown() override
    {
        // The windows go first and pending events are run before the main window and the document
        // are destroyed, since the plot windows work on that document. Running this twice does no
        // harm: without a document windows() is empty, and deleting a null m_main does nothing.
        for (MovieController *window : windows())
            window->closeWithoutAsking();
        QCoreApplication::processEvents();
        delete m_main;
        m_main = nullptr;
        doc.reset();
        QCoreApplication::processEvents();
    }

    /// Opens the results; a plain window stands in for the results window as main window.
    void open(const QString &path)
    {
        ASSERT_FALSE(path.isEmpty());
        doc = parseResults(path);
        ASSERT_TRUE(doc);
        m_main = new DocumentWindow(doc.get());
        // TearDown() deletes this window itself, so closing it must not delete it as well.
        m_main->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QList<MovieController *> windows() const
    {
        // TearDown() also gets here when no document was opened, hence the empty list.
        return doc ? MeshPlotWindows::plotWindowsOf(*doc) : QList<MovieController *>();
    }
    MPMMovie *particleWindow()
    {
        doc->beginMovie(QStringLiteral("ParticlePlotsItem"), QString());
        // value(0) gives null when no window opened, and the cast keeps null, so callers test the
        // result.
        return qobject_cast<MPM2DParticleMovie *>(windows().value(0));
    }
    /// The mesh window, opened after the particle window.
    MPMMovie *meshWindow()
    {
        doc->beginMovie(QStringLiteral("MeshPlotsItem"), QString());
        // Index 1 holds only if the particle window is already open; opened alone, the mesh window
        // would be at index 0 and this would answer null.
        return qobject_cast<MPM2DMeshMovie *>(windows().value(1));
    }
    static QStringList alertMessages() { return TestEnvironment::alerts().messages(); }

    static QString *s_mpm;
    static QString *s_fea;
    std::unique_ptr<ResultsDocument> doc;

private:
    // Owned by the fixture: made in open() and deleted in TearDown().
    DocumentWindow *m_main = nullptr;
};

QString *MovieWindowTest::s_mpm = nullptr;
QString *MovieWindowTest::s_fea = nullptr;

// beginMovie() takes an item identifier or a menu title, with the other argument left empty, and
// both ways have to lead to the same window.
TEST_F(MovieWindowTest, ThePlotCommandsOpenOneWindowPerTypeAndThreeDNeedsADisplay)
{
    open(*s_mpm);
    MPMMovie *particles = particleWindow();
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->plotType(), PlotMPMParticles2D);
    // Opening loads the first archive and the view has values.
    EXPECT_EQ(doc->currentLoaded(), 0);
    // The slider counts archives from 1, so its maximum equals their number and its value is the
    // archive index plus 1.
    EXPECT_EQ(particles->timeSelector()->maximum(), int(doc->archives().size()));
    EXPECT_EQ(particles->timeLabel()->text(), QString::asprintf("t: %g", doc->archives()[0]->time()));
    EXPECT_FALSE(particles->trackingView()->mpmClip().isEmpty());
    // The same plot asked for by its title does not open a second window.
    doc->beginMovie(QString(), QStringLiteral("Particle Plots"));
    EXPECT_EQ(windows().size(), 1);
    doc->beginMovie(QStringLiteral("MeshPlotsItem"), QString());
    ASSERT_EQ(windows().size(), 2);
    EXPECT_TRUE(qobject_cast<MPM2DMeshMovie *>(windows()[1]));
    EXPECT_TRUE(alertMessages().isEmpty()) << qPrintable(alertMessages().join('\n'));

    // From here on the same title asks for a 3D plot, which is answered with an alert and no new
    // window.
    doc->setNp(12);
    doc->beginMovie(QString(), QStringLiteral("Particle Plots"));
    // The offscreen platform of these tests hosts no OpenGL widget.
    EXPECT_EQ(windows().size(), 2);
    EXPECT_EQ(alertMessages(), QStringList{"3D plots need a display."});
    doc->closePlotWindows();
    QCoreApplication::processEvents();
    EXPECT_TRUE(windows().isEmpty());
}

// rangeComp() equals the plotted component while global ranges are on and is -1 while they are
// off.
TEST_F(MovieWindowTest, TheTimeHasItsUnitAndGlobalRangesFollowThePreferenceAsItIsNow)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->timeUnitsText());
    EXPECT_EQ(movie->timeUnitsText()->text(), doc->units().timeUnits());
    EXPECT_EQ(movie->rangeComp(), movie->plotComp());
    UserDefaults::standard().setValue(QStringLiteral("Global Ranges in Movies"), false);
    // Stepping loads another archive, and with it the window takes up the changed preference; so a
    // step follows each change.
    movie->moveFrame(1);
    EXPECT_EQ(movie->rangeComp(), -1);
    // With the stored value removed the registered default applies again, which is on, as the
    // check after the next step shows.
    UserDefaults::standard().removeValue(QStringLiteral("Global Ranges in Movies"));
    movie->moveFrame(1);
    EXPECT_EQ(movie->rangeComp(), movie->plotComp());
    // Another window of the results follows it too when the archive changes under it.
    MPMMovie *mesh = meshWindow();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->rangeComp(), mesh->plotComp());
    UserDefaults::standard().setValue(QStringLiteral("Global Ranges in Movies"), false);
    // The step is made in the particle window, but the mesh window is the one checked.
    movie->moveFrame(-1);
    EXPECT_EQ(mesh->rangeComp(), -1);
    // TearDown() does not clear this key, so the test does.
    UserDefaults::standard().removeValue(QStringLiteral("Global Ranges in Movies"));
}

TEST_F(MovieWindowTest, SteppingLoadsTheArchiveInEveryWindowOfTheDocument)
{
    open(*s_mpm);
    MPMMovie *particles = particleWindow();
    ASSERT_TRUE(particles);
    MPMMovie *mesh = meshWindow();
    ASSERT_TRUE(mesh);
    const int last = int(doc->archives().size()) - 1;

    particles->moveFrame(1);
    EXPECT_EQ(doc->currentLoaded(), 1);
    // Archive index 1 is slider value 2, here in the window that was not stepped.
    EXPECT_EQ(mesh->timeSelector()->value(), 2);
    QTest::keyClick(particles, Qt::Key_Right);
    EXPECT_EQ(doc->currentLoaded(), 2);
    EXPECT_EQ(mesh->timeSelector()->value(), 3);
    // From index 2 this would lead to -3; the step is refused as a whole and not cut back to the
    // first archive.
    particles->moveFrame(-5);
    EXPECT_EQ(doc->currentLoaded(), 2);
    particles->timeSelector()->setValue(last + 1);
    EXPECT_EQ(doc->currentLoaded(), last);
    // A step past the last archive leaves the loaded one in place.
    QTest::keyClick(particles, Qt::Key_Right);
    EXPECT_EQ(doc->currentLoaded(), last);
    particles->resetMovie();
    EXPECT_EQ(doc->currentLoaded(), 0);
    EXPECT_EQ(mesh->timeLabel()->text(), QString::asprintf("t: %g", doc->archives()[0]->time()));
}

// Play advances through the event loop, so startMovie() returns with the movie running and
// waitUntil() has to process events until it ends.
TEST_F(MovieWindowTest, PlayRunsToTheLastArchiveAndStopsThereAtOnceWhenStartedThere)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    const int last = int(doc->archives().size()) - 1;
    movie->startMovie();
    EXPECT_TRUE(movie->movieRunning());
    // The slider is locked while the movie runs and has to be released when it stops.
    EXPECT_FALSE(movie->timeSelector()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !movie->movieRunning(); }));
    EXPECT_EQ(doc->currentLoaded(), last);
    EXPECT_EQ(movie->timeSelector()->value(), last + 1);
    EXPECT_TRUE(movie->timeSelector()->isEnabled());
    EXPECT_EQ(movie->runButton()->text(), "Play");

    // Now play starts on the last archive. It has nothing to step to, so it has to stop within 2
    // seconds, well below the default limit of a minute.
    movie->startMovie();
    ASSERT_TRUE(waitUntil([&] { return !movie->movieRunning(); }, 2000));
    EXPECT_EQ(doc->currentLoaded(), last);
}

TEST_F(MovieWindowTest, AnArchiveThatCannotBeReadPutsTheSliderBackAndSaysWhy)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    // The document already lists this archive, so removing its file makes the later load fail and
    // not the parse.
    ASSERT_TRUE(QFile::remove(doc->archives()[2]->filename()));
    // Slider value 3 asks for index 2, the removed file. Afterwards index, slider and time label
    // all have to agree on the first archive again.
    movie->timeSelector()->setValue(3);
    EXPECT_EQ(doc->currentLoaded(), 0);
    EXPECT_EQ(movie->timeSelector()->value(), 1);
    EXPECT_EQ(movie->timeLabel()->text(), QString::asprintf("t: %g", doc->archives()[0]->time()));
    ASSERT_EQ(alertMessages(), QStringList{"MPM archive file error."});
}

TEST_F(MovieWindowTest, FramesFromTheLoadedArchiveToTheLastAreNumberedFromOne)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    MPMMovie *mesh = meshWindow();
    ASSERT_TRUE(mesh);
    const int count = int(doc->archives().size());
    // Slider value 3 loads index 2, and the export starts from the loaded archive.
    movie->timeSelector()->setValue(3);
    const QString folder = TestEnvironment::makeTempFolder();
    // The extension is given in capitals, while the files are expected with a lower-case one.
    ASSERT_TRUE(movie->startFrameExport(folder + "/frame.PNG"));
    // While the export has the document, no other window loads an archive under it.
    EXPECT_TRUE(MPMMovie::documentBusy(doc.get()));
    EXPECT_FALSE(movie->exportButton()->isEnabled());
    // This step comes while the export is running and must not disturb its frames; the document
    // still ends on the last archive.
    mesh->moveFrame(-1);
    movie->waitForExport();
    EXPECT_FALSE(MPMMovie::documentBusy(doc.get()));
    EXPECT_TRUE(alertMessages().isEmpty()) << qPrintable(alertMessages().join('\n'));
    QStringList expected;
    // Frame numbers are slider values, not a count of files: starting at 3 with 5 archives gives
    // frame0003.png to frame0005.png.
    for (int i = 3; i <= count; ++i)
        expected << QString::asprintf("frame%04d.png", i);
    // Padding to four digits makes the order by name the order by number.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    QList<QImage> frames;
    for (const QString &name : expected) {
        frames << QImage(folder + "/" + name);
        EXPECT_FALSE(frames.back().isNull()) << qPrintable(name);
    }
    // Equal neighbours would mean that an archive was not loaded before its frame was drawn.
    for (int i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << "frames " << i << " and " << i + 1;
    // The last exported archive stays loaded, and the other window shows it too.
    EXPECT_EQ(doc->currentLoaded(), count - 1);
    EXPECT_EQ(mesh->timeSelector()->value(), count);
    EXPECT_TRUE(movie->exportButton()->isEnabled());
    EXPECT_FALSE(movie->trackingView()->disableMoves());
}

TEST_F(MovieWindowTest, WhileAFrameExportHasTheDocumentNoOtherLoadOrHoverReadsItsValues)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    MPMMovie *mesh = meshWindow();
    ASSERT_TRUE(mesh);
    // Goes back to the first archive so that the export starts there.
    movie->resetMovie();
    const int shown = mesh->trackingView()->plotComponent();
    int other = -1;
    auto *items = qobject_cast<QStandardItemModel *>(mesh->componentMenu()->model());
    // Looks for an enabled menu item with a tag below 35 other than the component on show. The
    // search ends at the first hit, and other stays -1 if there is none, which the ASSERT after it
    // catches.
    for (int i = 0; i < mesh->componentMenu()->count() && other < 0; ++i) {
        const int tag = mesh->componentMenu()->itemData(i).toInt();
        if (tag != shown && tag < 35 && items->item(i)->isEnabled())
            other = i;
    }
    ASSERT_GE(other, 0);
    const Rect3 &bounds = doc->meshBounds();
    const QPointF middle((Rect3MinX(bounds) + Rect3MaxX(bounds)) / 2, (Rect3MinY(bounds) + Rect3MaxY(bounds)) / 2);
    // Answers the text of the first label that begins with the given prefix. A text equal to the
    // bare prefix means that the read-out shows no value.
    const auto readout = [](MovieController *window, const QString &start) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().startsWith(start))
                return label->text();
        }
        return QString();
    };

    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(movie->startFrameExport(folder + "/frame.png"));
    // The worker waits for this thread at its first frame: nothing else runs meanwhile.
    EXPECT_FALSE(movie->optionsPane()->isEnabled());
    // Choosing the item in the menu does not apply it; changeComponent() does, as a user's choice
    // would.
    mesh->componentMenu()->setCurrentIndex(other);
    mesh->changeComponent();
    // Each of these notifications could set off work on the document's values in the open windows,
    // so they are posted while the export has it.
    for (const char *name : {"ChangeDensity", "ChangeSpectrum", "ChangeParticleShape"})
        NotificationCenter::defaultCenter().post(QString::fromLatin1(name), nullptr);
    // The view keeps its old component: the change is put off, not lost, as the end of the test
    // shows.
    EXPECT_EQ(mesh->trackingView()->plotComponent(), shown);
    mesh->trackingView()->trackPoint(middle);
    EXPECT_EQ(readout(mesh, "el:"), QStringLiteral("el:"));
    EXPECT_EQ(readout(mesh, "z:"), QStringLiteral("z:"));
    // A still would be blank now: it is refused, not written, and no save panel asks for a
    // path first.
    EXPECT_FALSE(mesh->writeFrameToFile(folder + "/still.png"));
    EXPECT_FALSE(QFile::exists(folder + "/still.png"));
    EXPECT_EQ(alertMessages(), QStringList{"These results are busy exporting movie frames."});
    TestEnvironment::alerts().clear();
    // With a path queued, a save panel would be answered and the still written, so a missing
    // refusal would show up in the records and as a file.
    TestEnvironment::alerts().queueSavePath(folder + "/other.png");
    movie->saveGraphics();
    QCoreApplication::processEvents();
    EXPECT_EQ(alertMessages(), QStringList{"These results are busy exporting movie frames."});
    for (const TestAlertResponder::Record &record : TestEnvironment::alerts().records())
        EXPECT_NE(record.kind, TestAlertResponder::Record::SavePanel);
    EXPECT_FALSE(QFile::exists(folder + "/other.png"));
    // Cleared so that the check after the export sees only alerts raised from here on.
    TestEnvironment::alerts().clear();

    movie->waitForExport();
    EXPECT_TRUE(alertMessages().isEmpty()) << qPrintable(alertMessages().join('\n'));
    EXPECT_TRUE(movie->optionsPane()->isEnabled());
    // The loads that waited are done once the export has ended.
    EXPECT_EQ(mesh->trackingView()->plotComponent(), mesh->plotComp());
    // Without this the check before it would also pass if the new choice had been dropped.
    EXPECT_NE(mesh->plotComp(), shown);
    // The same point as before, which now gives an element because the values may be read again.
    mesh->trackingView()->trackPoint(middle);
    EXPECT_NE(readout(mesh, "el:"), QStringLiteral("el:"));
}

TEST_F(MovieWindowTest, AFrameThatCannotBeWrittenEndsTheExportWithAFileError)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    const QString folder = TestEnvironment::makeTempFolder() + "/missing";
    // The start succeeds although the folder does not exist; the failure comes when a frame is
    // written and ends in a single alert.
    ASSERT_TRUE(movie->startFrameExport(folder + "/frame.png"));
    movie->waitForExport();
    EXPECT_EQ(alertMessages(), QStringList{"File Error"});
    // The export does not create the folder it was given.
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_FALSE(movie->movieRunning());
}

TEST_F(MovieWindowTest, ClosingOrDeletingTheWindowEndsARunningExportAfterItsFrame)
{
    open(*s_mpm);
    // Both ways out run on the same document. particleWindow() takes the window at index 0, so the
    // second round depends on the first window being gone.
    for (const bool deleteOutright : {false, true}) {
        MPMMovie *movie = particleWindow();
        ASSERT_TRUE(movie);
        movie->resetMovie();
        const QString folder = TestEnvironment::makeTempFolder();
        ASSERT_TRUE(movie->startFrameExport(folder + "/frame.png"));
        // Deleting goes straight to the destructor without a close, so the destructor too has to
        // end the export and release the document.
        if (deleteOutright)
            delete movie;
        else
            movie->closeWithoutAsking();
        QCoreApplication::processEvents();
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_FALSE(MPMMovie::documentBusy(doc.get()));
        // Whatever was written is whole: the frames decode.
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            EXPECT_FALSE(QImage(folder + "/" + name).isNull()) << qPrintable(name);
        // How many frames were written depends on how far the export had come, so there is just an
        // upper bound of one file per archive.
        EXPECT_LE(QDir(folder).entryList(QDir::Files).size(), int(doc->archives().size()));
    }
}

TEST_F(MovieWindowTest, AnFEAMeshPlotExportsStillsAsPNGAndPDF)
{
    open(*s_fea);
    doc->beginMovie(QStringLiteral("MeshPlotsItem"), QString());
    auto *plot = qobject_cast<FEA2DMeshPlot *>(windows().value(0));
    ASSERT_TRUE(plot);
    // The component is the LastFeaPlotComponent that SetUp() put there.
    EXPECT_EQ(plot->plotComp(), 1001);
    const QString folder = TestEnvironment::makeTempFolder();
    ASSERT_TRUE(plot->writeFrameToFile(folder + "/mesh.png"));
    ASSERT_TRUE(plot->writeFrameToFile(folder + "/mesh.pdf"));
    const QImage image(folder + "/mesh.png");
    ASSERT_FALSE(image.isNull());
    // Without a crop rectangle the still has the size of the view.
    EXPECT_EQ(image.size(), plot->trackingView()->size());
    QFile pdf(folder + "/mesh.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // A crop rectangle is inset by 2 pixels on every side.
    auto *view = plot->trackingView();
    // Given in pixels and converted to the model coordinates the view keeps. It spans 100 to 300
    // by 100 to 200, and 200 x 100 less 2 on each side makes the 196 x 96 expected below.
    view->setCurrentRect(QRectF(view->toModel(QPointF(100, 200)), view->toModel(QPointF(300, 100))).normalized());
    ASSERT_TRUE(plot->writeFrameToFile(folder + "/crop.png"));
    EXPECT_EQ(QImage(folder + "/crop.png").size(), QSize(196, 96));
    // A folder that does not exist gives false, one alert and no file.
    EXPECT_FALSE(plot->writeFrameToFile(folder + "/none/x.png"));
    EXPECT_EQ(alertMessages(), QStringList{"File Error"});
    EXPECT_FALSE(QFileInfo::exists(folder + "/none/x.png"));
}

TEST_F(MovieWindowTest, ComponentAngleAndLimits)
{
    // Set before the window is made, which takes it up on opening. Component 4 splits into menu
    // tag 1 and tensor item 3, shown as zz.
    MovieController::LastMpmPlotComponent = 4;
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->plotComp(), 4);
    EXPECT_EQ(movie->componentMenu()->currentData().toInt(), 1);
    EXPECT_EQ(movie->tensorMenu()->currentText(), "zz");
    EXPECT_FALSE(movie->vectorMenu()->isEnabled());
    // Quantities the archives do not hold cannot be chosen; in 2D neither can xz.
    auto enabled = [](QComboBox *menu, int tag) {
        // Whether an item can be chosen is kept in the menu's model, and the item is found by its
        // tag and not by its position.
        auto *model = qobject_cast<QStandardItemModel *>(menu->model());
        return model->item(menu->findData(tag))->isEnabled();
    };
    EXPECT_FALSE(enabled(movie->componentMenu(), 79));
    EXPECT_TRUE(enabled(movie->componentMenu(), 19));
    EXPECT_FALSE(enabled(movie->tensorMenu(), 4));
    EXPECT_EQ(movie->exportItemTitle(), "Graphics File (pdf,tiff,jpg,png,bmp) ...");

    // The fraction is cut off and not rounded: 30.7 gives 30, not 31.
    movie->angleCell()->setText("30.7");
    movie->changeAngle();
    EXPECT_EQ(movie->stressAngle(), 30.0);
    EXPECT_EQ(movie->angleLabel()->text(), "Angle: 30.0");
    EXPECT_EQ(MovieController::LastStressAngle, 30.0);

    // 19 is a vector quantity, so the vector menu, disabled for the tensor before, comes on.
    movie->componentMenu()->setCurrentIndex(movie->componentMenu()->findData(19));
    movie->changeComponent();
    EXPECT_EQ(movie->plotComp(), 19);
    EXPECT_TRUE(movie->vectorMenu()->isEnabled());
    EXPECT_EQ(MovieController::LastMpmPlotComponent, 19);

    movie->userLimitsBox()->setChecked(true);
    movie->openUserLimitsPanel();
    movie->userLimitsMin()->setText("-2");
    movie->userLimitsMax()->setText("6");
    // Argument 0 accepts the two limits typed in; 1, further down, turns user limits off again.
    movie->userLimitsDone(0);
    EXPECT_EQ(movie->dataMin(), -2.0);
    EXPECT_EQ(movie->dataMax(), 6.0);
    // The zero mark sits a quarter of the key's height above its bottom.
    PlotKeyView *key = movie->plotKey();
    key->resize(110, 208);
    // Zero lies 2 above the minimum in a span of 8, and 2 / 8 is a quarter. Widget y grows
    // downwards, so the height is subtracted from the bottom of the bar.
    key->showLimits(-2.0, 6.0);
    ASSERT_FALSE(key->keyZero()->isHidden());
    const QRect bar = key->keyRect();
    EXPECT_NEAR(key->keyZero()->geometry().center().y(), bar.bottom() - bar.height() / 4.0, 1.5);
    EXPECT_EQ(key->keyMaximum()->text(), "- 6");
    // Zero is outside 1 to 6, so its mark is hidden.
    key->showLimits(1.0, 6.0);
    EXPECT_TRUE(key->keyZero()->isHidden());
    movie->userLimitsDone(1);
    EXPECT_FALSE(movie->userLimits());

    // A new particle size redraws at that size and is remembered; values are not recomputed.
    auto *particles = qobject_cast<MPM2DParticleMovie *>(movie);
    ASSERT_TRUE(particles);
    // Kept to be put back at the end, because changeDiameter() stores the new size in the
    // defaults.
    const int diameter = UserDefaults::standard().integerForKey("Diameter");
    // A marker value: loading the plot values again would overwrite it, so finding it unchanged
    // shows that the new size led to a redraw alone.
    doc->plotPoints()[0].setPlotValue(12345.0);
    particles->diameterCell()->setText("150");
    particles->changeDiameter();
    EXPECT_EQ(particles->trackingView()->diameter(), 150);
    EXPECT_EQ(particles->diameterCell()->text(), "150%");
    EXPECT_EQ(UserDefaults::standard().integerForKey("Diameter"), 150);
    EXPECT_EQ(doc->mpmPoints()[0].plotValue(), 12345.0);
    UserDefaults::standard().setValue("Diameter", diameter);
    // The arrow keys reach the movie through the view under the mouse.
    QTest::keyClick(particles->trackingView(), Qt::Key_Right);
    EXPECT_EQ(doc->currentLoaded(), 1);
}

TEST_F(MovieWindowTest, ZoomReadOutsAndTheCropDrag)
{
    open(*s_mpm);
    MPMMovie *movie = particleWindow();
    ASSERT_TRUE(movie);
    TrackingGraphView *view = movie->trackingView();
    ZoomScrollView *scroll = movie->scrollView();
    view->setClickPt(QPointF(100, 100));
    view->changeZoom(400);
    EXPECT_EQ(scroll->zoomButton()->currentData().toInt(), 400);
    EXPECT_EQ(scroll->scaleFactor(), 4.0);
    // With false the zoom goes up a step, 400 to 600. With true it goes down, and 50 stays 50
    // because it is the lowest step.
    scroll->commandClick(QPointF(10, 10), false);
    EXPECT_EQ(scroll->zoomButton()->currentData().toInt(), 600);
    scroll->setZoomFactor(50, QPointF());
    scroll->commandClick(QPointF(10, 10), true);
    EXPECT_EQ(scroll->zoomButton()->currentData().toInt(), 50);
    // Back to full size for the hover and drag checks that follow.
    scroll->setZoomFactor(100, QPointF());

    // Out of every element the read-outs are bare; inside, they name element, node and particle.
    view->trackPoint(QPointF(-1e6, -1e6));
    // The labels are collected once, but cellText() reads their text at each call and so sees the
    // latest read-out.
    const QList<QLabel *> cells = movie->findChildren<QLabel *>();
    auto cellText = [&](const QString &prefix) {
        for (QLabel *cell : cells) {
            if (cell->text().startsWith(prefix))
                return cell->text();
        }
        return QString();
    };
    EXPECT_EQ(cellText("el:"), "el:");
    EXPECT_EQ(cellText("pt:"), "pt:");
    const MaterialPoint &p = doc->mpmPoints()[0];
    view->trackPoint(QPointF(p.pt().x, p.pt().y));
    EXPECT_TRUE(cellText("el:").startsWith("el: ")) << qPrintable(cellText("el:"));
    EXPECT_TRUE(cellText("pt:").startsWith("pt: ")) << qPrintable(cellText("pt:"));
    // The menu is deleted here once its titles have been checked.
    std::unique_ptr<QMenu> menu(view->menuForPoint(view->toPixels(QPointF(p.pt().x, p.pt().y))));
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << action->text();
    // value(2) gives an empty string for a shorter menu, so the check fails and does not read past
    // the end.
    EXPECT_TRUE(titles.value(2).startsWith("Time plot for particle = ")) << qPrintable(titles.join('|'));

    // Dragging outside the rectangle draws a new one; inside it moves it.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(200, 150));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(200, 150));
    // The drag from (100, 100) to (200, 150) leaves a rectangle 100 wide and 50 high. It is kept
    // in model coordinates and converted back to pixels for the comparison.
    const QRectF first = view->convertInFrame(view->currentRect());
    EXPECT_NEAR(first.width(), 100.0, 1e-6);
    EXPECT_NEAR(first.height(), 50.0, 1e-6);
    // The press at (150, 120) is inside that rectangle, so moving by (10, 10) shifts the left edge
    // from 100 to 110 and keeps the width.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseMove(view, QPoint(160, 130));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(160, 130));
    const QRectF moved = view->convertInFrame(view->currentRect());
    EXPECT_NEAR(moved.left(), 110.0, 1e-6);
    EXPECT_NEAR(moved.width(), 100.0, 1e-6);
    // A click without a drag, outside the rectangle, removes it.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(view->currentRect().isNull());
}

TEST_F(MovieWindowTest, EachMovieToolbarShowsItsSavedChoiceAndOffersTheCustomiseDialog)
{
    struct Case
    {
        const QString *results;
        const char *toolBar;
        const char *item;
        // The ids written as the user's saved choice, among them one that the toolbar does not
        // allow.
        QStringList saved;
        // The saved choice without the item that is not allowed: Set3DView in the MPM row,
        // ControlMovie in the FEA row.
        QStringList inDialog;
        // What shownIds() answers for the toolbar. The space item is missing here although the
        // dialog lists it.
        QStringList shown;
        QStringList defaults;
    };
    const Case cases[] = {
        {s_mpm, "MPMToolBar", "MeshPlotsItem",
         {"ShowOptions", "NSToolbarSpaceItem", "ToolBarHelpItem", "ControlMovie", "Set3DView"},
         {"ShowOptions", "NSToolbarSpaceItem", "ToolBarHelpItem", "ControlMovie"},
         {"ShowOptions", "ToolBarHelpItem", "ControlMovie"},
         {"ControlMovie", "ExportMovie", "DisplayPosition", "DisplayElement", "ShowOptions"}},
        {s_fea, "FEAToolBar", "MeshPlotsItem",
         {"ToolBarHelpItem", "ControlMovie", "DisplayElement"},
         {"ToolBarHelpItem", "DisplayElement"},
         {"ToolBarHelpItem", "DisplayElement"},
         {"DisplayPosition", "DisplayElement", "ShowOptions"}},
    };
    for (const Case &c : cases) {
        // A choice saved earlier would hide the defaults that are checked first.
        ToolbarProbe::forget(c.toolBar);
        open(*c.results);
        doc->beginMovie(c.item, QString());
        MovieController *window = windows().value(0);
        ASSERT_TRUE(window) << c.toolBar;
        EXPECT_EQ(window->toolBar()->objectName(), c.toolBar);
        EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), c.defaults) << c.toolBar;
        // The window is closed and opened again so that the new one builds its toolbar from the
        // choice saved in between.
        doc->closePlotWindows();
        QCoreApplication::processEvents();

        // Items this toolbar does not allow are left out of a saved choice.
        ToolbarProbe::save(c.toolBar, c.saved);
        doc->beginMovie(c.item, QString());
        window = windows().value(0);
        ASSERT_TRUE(window) << c.toolBar;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), c.shown) << c.toolBar;
        for (const QString &id : c.shown) {
            const QAction *item = window->toolBar()->findChild<QAction *>(id);
            ASSERT_TRUE(item) << qPrintable(id);
            EXPECT_TRUE(item->isVisible()) << qPrintable(id);
        }
        ToolbarCustomizeDialog *dialog = ToolbarProbe::openFromContextMenu(window->toolBar());
        ASSERT_TRUE(dialog) << c.toolBar;
        EXPECT_EQ(dialog->shownItems(), c.inDialog) << c.toolBar;
        // Leaves the dialog without applying anything.
        dialog->reject();
        doc->closePlotWindows();
        QCoreApplication::processEvents();
        ToolbarProbe::forget(c.toolBar);
        // Called by hand because open() replaces the document and the main window: the next row
        // has to start with neither, or the old main window would be leaked. The test framework's
        // own call at the end then finds nothing left to do.
        TearDown();
    }
}

// 355 + 5 = 360 is shown as 0, and 0 - 5 comes back as 355. The action count of 2 shows one signal
// per key press and none for setText().
TEST(RotateTextField, ArrowsStepByFiveAndWrap)
{
    RotateTextField field;
    int actions = 0;
    QObject::connect(&field, &RotateTextField::action, [&] { ++actions; });
    field.setText("355");
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.text(), "0");
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.text(), "355");
    EXPECT_EQ(actions, 2);
}

} // namespace
