// The 3D window's particles drawn as sphere impostors against the same particles drawn as shapes:
// a few particles of different sizes and colours, some overlapping and one an ellipsoid, give
// the same picture both ways; turning the camera draws the particle buffer again without
// filling it, while a change of colours or of the particles' size fills it afresh.
#include "ThreeDWindowFixture.h"

#include "meshplots/window/MPM3DParticleMovie.h"
#include "meshplots/window/MyOpenGLView.h"
#include "platform/NotificationCenter.h"
#include "standins/SolverFixtures.h"

#include <QFile>
#include <QImage>

namespace {

/// Eight particles in a 4 by 4 by 4 mm grid of 2 mm cells, one at each cell's centre.
QString eightPointInput()
{
    return mpm3DBoxInput({{4, 4, 4}, {2, 2, 2}, 1, {0, 0, 0, 4, 4, 4}, 0.1, 2, 1});
}

/// Radii in mm, as fractions of half the cell's sides: particles 1 and 2 and particles 7 and 8,
/// neighbours 2 mm apart, overlap; particle 4 is an ellipsoid; the others keep the default of
/// 0.5 mm.
const char *const PointSizes = "sizes\n\n\n"
                               "1 1.3 1.3 1.3\n"
                               "2 0.9 0.9 0.9\n"
                               "4 1.1 0.5 0.8\n"
                               "7 1.2 1.2 1.2\n"
                               "8 1.0 1.0 1.0\n";

struct Difference
{
    /// Pixels whose colour differs by more than the allowed channel difference, of all pixels
    /// and of those showing a particle in either picture.
    double ofAll = 0.0;
    double ofParticles = 0.0;
};

Difference compare(const QImage &a, const QImage &b, QRgb background, int channel)
{
    Difference d;
    qsizetype differing = 0, particles = 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            if (p != background || q != background)
                ++particles;
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (most > channel)
                ++differing;
        }
    }
    d.ofAll = double(differing) / double(x.width() * x.height());
    d.ofParticles = particles ? double(differing) / double(particles) : 0.0;
    return d;
}

class SphereImpostorTest : public ThreeDWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        registerApplicationDefaults();
        s_eight = new QString(standinResults("TarvekMPM", eightPointInput()));
        // 1728 touching particles in a 6 mm cube of 1 mm cells.
        s_block = new QString(standinResults("TarvekMPM", mpm3DBoxInput({{6, 6, 6}, {6, 6, 6}, 8, {0, 0, 0, 6, 6, 6}, 0.1, 2, 1})));
        // The sizes file sits beside the archives, where a run with particle sizes leaves it.
        if (std::unique_ptr<ResultsDocument> first = parseResults(*s_eight)) {
            QFile sizes(first->archPath() + "_PtSizes.txt");
            if (sizes.open(QIODevice::WriteOnly))
                sizes.write(PointSizes);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_eight;
        delete s_block;
    }
    /// The particle window of `run`, fitted, every particle in one of eight colours; null
    /// unless the step holds `points` particles.
    MPM3DParticleMovie *openWindow(const QString &run, qsizetype points)
    {
        if (!openResults(run))
            return nullptr;
        doc->beginMovie(QString(), QStringLiteral("Particle Plots"));
        auto *window = qobject_cast<MPM3DParticleMovie *>(MeshPlotWindows::plotWindowsOf(*doc).value(0));
        if (!window || doc->mpmPoints().size() != points)
            return nullptr;
        window->resize(900, 640);
        QCoreApplication::processEvents();
        const QColor colours[8] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, QColor(255, 128, 0), QColor(128, 128, 255)};
        for (qsizetype i = 0; i < points; ++i)
            const_cast<MaterialPoint &>(doc->mpmPoints()[i]).setColor(colours[(i + i / 7) % 8]);
        window->glPlotView()->particlesChanged();
        return window;
    }
    /// The eight particles, a little farther than fitted so the largest stays small enough for
    /// the points the renderer draws.
    MPM3DParticleMovie *openEight()
    {
        MPM3DParticleMovie *window = openWindow(*s_eight, 8);
        if (window) {
            window->takeViewDistanceFrom(0, 20.0);
            window->takeViewAngleFrom(1, 20.0);
        }
        return window;
    }
    struct Turn
    {
        double omega, phi;
    };
    /// At each turn of the camera the view drawn with impostors and with shapes: the pictures
    /// differ only along the outlines, where the shapes' facets and the impostors' curves
    /// part, and in the highlights, which the shapes light at their corners only.
    void expectSamePictures(MPM3DParticleMovie *window, std::initializer_list<Turn> turns, const char *shot)
    {
        MyOpenGLView *view = window->glPlotView();
        const QRgb background = view->background().rgb();
        for (const Turn &turn : turns) {
            window->takeViewAngleFrom(2, turn.omega);
            window->takeViewAngleFrom(1, turn.phi);
            view->setSphereImpostors(true);
            view->redrawFullRes();
            const QImage impostors = view->captureFrame();
            ASSERT_TRUE(view->drawsImpostors()) << "the context offers no shaders";
            view->setSphereImpostors(false);
            view->redrawFullRes();
            const QImage shapes = view->captureFrame();
            ASSERT_FALSE(view->drawsImpostors());
            ASSERT_EQ(impostors.size(), shapes.size());
            if (shot) {
                save(impostors, (QByteArray(shot) + "-impostors.png").constData());
                save(shapes, (QByteArray(shot) + "-shapes.png").constData());
                shot = nullptr;
            }
            const Difference d = compare(impostors, shapes, background, 24);
            EXPECT_LT(d.ofParticles, 0.05) << "omega " << turn.omega << " phi " << turn.phi;
            EXPECT_LT(d.ofAll, 0.03) << "omega " << turn.omega << " phi " << turn.phi;
            // The particles cover a good part of the view.
            QImage empty(impostors.size(), QImage::Format_RGB32);
            empty.fill(background);
            EXPECT_GT(compare(impostors, empty, background, 24).ofAll, 0.03);
        }
        view->setSphereImpostors(true);
    }
    static void save(const QImage &image, const char *name)
    {
        const QString shots = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
        if (!shots.isEmpty())
            image.save(shots + "/" + name);
    }

    static QString *s_eight;
    static QString *s_block;
};

QString *SphereImpostorTest::s_eight = nullptr;
QString *SphereImpostorTest::s_block = nullptr;

TEST_F(SphereImpostorTest, ImpostorsDrawThePictureTheShapesDraw)
{
    MPM3DParticleMovie *window = openEight();
    ASSERT_TRUE(window);
    expectSamePictures(window, {{225.0, 20.0}, {120.0, 60.0}, {300.0, 350.0}}, "eight");
}

TEST_F(SphereImpostorTest, ABlockDrawsOnlyTheParticlesThatShowAndThePictureTheShapesDraw)
{
    MPM3DParticleMovie *window = openWindow(*s_block, 1728);
    ASSERT_TRUE(window);
    expectSamePictures(window, {{225.0, 0.0}, {170.0, 35.0}}, "block");
    // Moved aside so that the block reaches past the view's edge.
    window->glPlotView()->camera().dragLookAtXY(300.0, 200.0, 600.0, 600.0);
    expectSamePictures(window, {{200.0, 10.0}}, "edge");
    // From outside the block only its outer layers can show: most of the thousand particles
    // inside its outermost layer are left out.
    EXPECT_GT(window->glPlotView()->impostorsDrawn(), 300);
    EXPECT_LT(window->glPlotView()->impostorsDrawn(), 1100);
}

TEST_F(SphereImpostorTest, TranslucentParticlesHideNothingBehindThem)
{
    MPM3DParticleMovie *window = openWindow(*s_block, 1728);
    ASSERT_TRUE(window);
    MyOpenGLView *view = window->glPlotView();
    view->captureFrame();
    const qsizetype opaque = view->impostorsDrawn();
    // Every other particle half seen through: the ones behind them show, blended as the
    // shapes blend them.
    for (qsizetype i = 0; i < doc->mpmPoints().size(); i += 2) {
        QColor c = doc->mpmPoints()[i].color();
        c.setAlphaF(0.5f);
        const_cast<MaterialPoint &>(doc->mpmPoints()[i]).setColor(c);
    }
    view->particlesChanged();
    expectSamePictures(window, {{225.0, 0.0}, {100.0, 30.0}}, "translucent");
    EXPECT_GT(view->impostorsDrawn(), opaque);
}

TEST_F(SphereImpostorTest, TurningTheCameraKeepsTheParticleBufferAndAChangeFillsItAgain)
{
    MPM3DParticleMovie *window = openEight();
    ASSERT_TRUE(window);
    MyOpenGLView *view = window->glPlotView();
    const QImage first = view->captureFrame();
    ASSERT_TRUE(view->drawsImpostors());
    const int built = view->particleBuffersBuilt();
    const int compiled = view->particleListsCompiled();
    window->takeViewAngleFrom(2, 200.0);
    view->redrawFullRes();
    const QImage turned = view->captureFrame();
    EXPECT_NE(turned, first);
    window->takeViewDistanceFrom(0, 24.0);
    view->redrawFullRes();
    view->captureFrame();
    const QImage away = view->captureFrame();
    EXPECT_EQ(view->particleBuffersBuilt(), built);
    EXPECT_EQ(view->particleListsCompiled(), compiled);

    // The spectrum's colours in place of the particles' own: the buffer is filled again.
    NotificationCenter::defaultCenter().post(QStringLiteral("ChangeSpectrum"));
    view->redrawFullRes();
    const QImage recoloured = view->captureFrame();
    EXPECT_EQ(view->particleBuffersBuilt(), built + 1);
    EXPECT_NE(recoloured, away);

    // Smaller particles: filled again.
    window->diameterCell()->setText("50%");
    emit window->diameterCell()->editingFinished();
    view->redrawFullRes();
    view->captureFrame();
    EXPECT_EQ(view->particleBuffersBuilt(), built + 2);
}

} // namespace
