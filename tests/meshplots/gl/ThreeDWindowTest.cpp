// The 3D particle window over a 3D stand-in run: opening through the document's plot command,
// the camera fields after the fit, a drawn particle in the OpenGL view, the display list that
// turning the camera replays, and stills and movie frames grabbed from the framebuffer.
#include "ThreeDWindowFixture.h"

#include "meshplots/window/MPM3DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/MyOpenGLView.h"
#include "meshplots/window/RotateTextField.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "platform/window/DocumentWindow.h"
#include "standins/SolverFixtures.h"
#include "support/TestEnvironment.h"
#include "support/ToolbarProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

/// A 3 by 4 by 12 mm grid of nine cells (1 by 4 by 4 mm) holding one material point in the
/// middle cell, at the centre of the box, moving along x; five archives.
QString onePointInput()
{
    return mpm3DBoxInput({{3, 4, 12}, {3, 1, 3}, 1, {1, 0, 4, 2, 4, 8}, 0.6, 2, 0.5});
}

/// A window whose view cannot be grabbed, as when it has no GL context.
class UngrabbableWindow : public MPM3DParticleMovie
{
public:
    using MPM3DParticleMovie::MPM3DParticleMovie;

protected:
    QImage captureView() override { return QImage(); }
};

class ThreeDWindowTest : public ThreeDWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        registerApplicationDefaults();
        s_run = new QString(standinResults("TarvekMPM", onePointInput()));
    }
    static void TearDownTestSuite() { delete s_run; }
    void SetUp() override
    {
        ThreeDWindowFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(s_run->isEmpty());
        ASSERT_TRUE(openResults(*s_run));
        ASSERT_TRUE(doc->is3D());
    }
    MPM3DParticleMovie *openWindow()
    {
        doc->beginMovie(QString(), QStringLiteral("Particle Plots"));
        auto *window = qobject_cast<MPM3DParticleMovie *>(MeshPlotWindows::plotWindowsOf(*doc).value(0));
        if (window) {
            window->resize(900, 640);
            QCoreApplication::processEvents();
        }
        return window;
    }
    /// The one particle in red, drawn afresh.
    void paintParticleRed(MPM3DParticleMovie *window)
    {
        ASSERT_EQ(doc->mpmPoints().size(), 1);
        const_cast<MaterialPoint &>(doc->mpmPoints()[0]).setColor(Qt::red);
        window->glPlotView()->particlesChanged();
    }

    static QString *s_run;
};

QString *ThreeDWindowTest::s_run = nullptr;

TEST_F(ThreeDWindowTest, ParticlePlotsOpenTheThreeDWindowFittedToTheBox)
{
    MPM3DParticleMovie *window = openWindow();
    ASSERT_TRUE(window) << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    EXPECT_EQ(window->plotType(), PlotMPMParticles3D);
    EXPECT_EQ(window->plotView(), window->glPlotView());
    EXPECT_EQ(window->glPlotView()->format().profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_EQ(window->angleField(0)->text(), "0");
    EXPECT_EQ(window->angleField(1)->text(), "0");
    EXPECT_EQ(window->angleField(2)->text(), "225");
    EXPECT_EQ(window->distanceField(0)->text(), "11.70");
    EXPECT_EQ(window->distanceField(1)->text(), "1.00");
    EXPECT_EQ(window->angleSlider(2)->value(), 225);
    EXPECT_EQ(window->graphicsExtensions(), (QStringList{"tiff", "jpg", "png", "bmp"}));
    EXPECT_FALSE(window->exportItemTitle().contains("pdf"));

    // Fields: theta wraps once, phi shows on its slider, a distance stops at its slider's end.
    window->angleField(0)->setText("370");
    emit window->angleField(0)->action();
    EXPECT_EQ(window->angleField(0)->text(), "10");
    window->takeViewAngleFrom(1, 90.0);
    EXPECT_EQ(window->angleField(1)->text(), "90");
    EXPECT_EQ(window->angleSlider(1)->value(), 90);
    window->takeViewDistanceFrom(0, 1000.0);
    EXPECT_EQ(window->distanceField(0)->text(), "26.00");
    EXPECT_DOUBLE_EQ(window->glPlotView()->camera().dist(), 26.0);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty());
}

TEST_F(ThreeDWindowTest, TheToolbarShowsTheSavedChoiceAndTheViewSettingsStay)
{
    ToolbarProbe::forget("MPM3DToolBar");
    MPM3DParticleMovie *window = openWindow();
    ASSERT_TRUE(window) << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), (QStringList{"ControlMovie", "ExportMovie", "ShowOptions"}));
    window->closeWithoutAsking();
    QCoreApplication::processEvents();

    ToolbarProbe::save("MPM3DToolBar", {"ToolBarHelpItem", "DisplayPosition", "ExportMovie"});
    window = openWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(ToolbarProbe::shownIds(window->toolBar()), (QStringList{"ToolBarHelpItem", "ExportMovie"}));
    // Without the movie controls in the toolbar the view settings still show.
    EXPECT_TRUE(window->angleField(0)->isVisible());
    ToolbarCustomizeDialog *dialog = ToolbarProbe::openFromContextMenu(window->toolBar());
    ASSERT_TRUE(dialog);
    dialog->reject();
    ToolbarProbe::forget("MPM3DToolBar");
}

TEST_F(ThreeDWindowTest, OneRedParticleIsDrawnAtTheCentreAndTurningReplaysItsList)
{
    MPM3DParticleMovie *window = openWindow();
    ASSERT_TRUE(window);
    paintParticleRed(window);
    MyOpenGLView *view = window->glPlotView();
    const QImage first = view->captureFrame();
    ASSERT_FALSE(first.isNull());
    ASSERT_GT(first.width(), 100);
    const QColor centre = first.pixelColor(first.width() / 2, first.height() / 2);
    EXPECT_GT(centre.red(), 150) << qPrintable(centre.name());
    EXPECT_LT(centre.green(), 60) << qPrintable(centre.name());
    EXPECT_LT(centre.blue(), 60) << qPrintable(centre.name());
    const QColor background = view->background();
    for (const QPoint &corner : {QPoint(0, 0), QPoint(first.width() - 1, 0), QPoint(0, first.height() - 1),
                                 QPoint(first.width() - 1, first.height() - 1)})
        EXPECT_EQ(first.pixelColor(corner).rgb(), background.rgb()) << corner.x() << "," << corner.y();

    const QString shots = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + "/three-d-window.png");

    // Turning the camera draws the same list again; a new step compiles a new one.
    const int compiled = view->particleListsCompiled();
    window->takeViewAngleFrom(2, 200.0);
    view->redrawFullRes();
    const QImage turned = view->captureFrame();
    EXPECT_EQ(view->particleListsCompiled(), compiled);
    EXPECT_NE(turned, first);
    window->moveFrame(1);
    ASSERT_EQ(doc->currentLoaded(), 1);
    view->captureFrame();
    EXPECT_EQ(view->particleListsCompiled(), compiled + 1);
}

TEST_F(ThreeDWindowTest, SmallParticlesAreDrawnWithACoarserSphereAndTinyOnesAsDots)
{
    MPM3DParticleMovie *window = openWindow();
    ASSERT_TRUE(window);
    paintParticleRed(window);
    MyOpenGLView *view = window->glPlotView();
    view->captureFrame();
    EXPECT_EQ(view->sphereSlices(), 16);
    EXPECT_FALSE(view->drawsDots());
    auto redNearCentre = [](const QImage &image) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = image.pixelColor(image.width() / 2 + dx, image.height() / 2 + dy);
                if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        }
        return false;
    };
    // A fiftieth of the size: under twenty pixels across on its longest axis.
    window->diameterCell()->setText("2%");
    emit window->diameterCell()->editingFinished();
    view->redrawFullRes();
    const QImage small = view->captureFrame();
    EXPECT_LT(view->sphereSlices(), 16);
    EXPECT_FALSE(view->drawsDots());
    EXPECT_TRUE(redNearCentre(small));
    // From the largest distance: a dot of two or three pixels, still there and still red.
    window->takeViewDistanceFrom(0, 1000.0);
    view->redrawFullRes();
    const QImage tiny = view->captureFrame();
    EXPECT_TRUE(view->drawsDots());
    EXPECT_TRUE(redNearCentre(tiny));
}

TEST_F(ThreeDWindowTest, FrameExportWritesOneDifferingPictureOfTheViewPerArchive)
{
    MPM3DParticleMovie *window = openWindow();
    ASSERT_TRUE(window);
    const int count = int(doc->archives().size());
    ASSERT_GE(count, 3);
    const QString folder = TestEnvironment::makeTempFolder();
    // The extension as typed names the frames; its lower case chooses the encoding.
    ASSERT_TRUE(window->startFrameExport(folder + "/frame.PNG"));
    // Meanwhile the view draws nothing: a still is refused rather than written blank.
    EXPECT_FALSE(window->writeFrameToFile(folder + "/busy.png"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/busy.png"));
    EXPECT_EQ(TestEnvironment::alerts().messages(), QStringList{"These results are busy exporting movie frames."});
    TestEnvironment::alerts().clear();
    window->waitForExport();
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty()) << qPrintable(TestEnvironment::alerts().messages().join('\n'));
    QList<QImage> frames;
    for (int i = 1; i <= count; ++i) {
        const QString name = folder + QString::asprintf("/frame%04d.PNG", i);
        QImageReader reader(name);
        EXPECT_EQ(reader.format(), "png") << qPrintable(name);
        const QImage frame = reader.read();
        ASSERT_FALSE(frame.isNull()) << qPrintable(name);
        EXPECT_EQ(frame.size(), window->glPlotView()->size() * window->glPlotView()->devicePixelRatio());
        frames.append(frame);
    }
    for (int i = 1; i < count; ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << "frames " << i << " and " << i + 1;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), count);

    // A still by an upper-case extension is encoded by its lower case.
    ASSERT_TRUE(window->writeFrameToFile(folder + "/still.JPG"));
    EXPECT_EQ(QImageReader(folder + "/still.JPG").format(), "jpeg");
}

TEST_F(ThreeDWindowTest, AViewThatCannotBeGrabbedWritesNoFileAndSaysSo)
{
    auto *window = new UngrabbableWindow(doc.get());
    window->windowDidLoad();
    window->show();
    QCoreApplication::processEvents();
    const QString folder = TestEnvironment::makeTempFolder();
    EXPECT_FALSE(window->writeFrameToFile(folder + "/still.png"));
    ASSERT_EQ(TestEnvironment::alerts().messages().size(), 1);
    EXPECT_EQ(TestEnvironment::alerts().messages()[0], "File Error");
    TestEnvironment::alerts().clear();
    ASSERT_TRUE(window->startFrameExport(folder + "/frame.png"));
    window->waitForExport();
    EXPECT_EQ(TestEnvironment::alerts().messages().size(), 1);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

} // namespace
