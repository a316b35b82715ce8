// Frames of the 3D particle window over a million particles under the machine's OpenGL (Mesa's
// llvmpipe under xvfb-run): the first frame fills the step's particle buffer, the following
// frames only turn the camera and draw it again. Each frame is drawn in full and read back. The
// reference in the same run is the view with its sphere impostors off, every particle a shape
// in one display list (the "Spheres" benchmarks).
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/opengl_view_bench
// With CORVANTA_SCREENSHOTS set to a folder, the first turned frame of each way is saved there.
#include <benchmark/benchmark.h>

#include "app/AppController.h"

#include "mesh/PhysicalCoreCount.h"
#include "meshplots/window/MPM3DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/MyOpenGLView.h"
#include "platform/SystemInfo.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"
#include "standins/SolverFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int CellsPerSide = 50; // eight particles a cell: 1,000,000 particles

QString input()
{
    const double side = CellsPerSide;
    return mpm3DBoxInput({{side, side, side}, {CellsPerSide, CellsPerSide, CellsPerSide}, 8, {0, 0, 0, side, side, side},
                          1.0, 0.01, 1.0});
}

struct Scene
{
    QTemporaryDir folder;
    std::unique_ptr<ResultsDocument> document;
    MPM3DParticleMovie *window = nullptr;
};

Scene *g_scene = nullptr;

Scene *scene()
{
    static Scene *made = [] {
        auto *s = new Scene;
        const QString commands = s->folder.filePath(QStringLiteral("run-XML.kvcmd"));
        QFile file(commands);
        if (!file.open(QIODevice::WriteOnly) || file.write(input().toUtf8()) < 0)
            qFatal("cannot write the benchmark input");
        file.close();
        QProcess solver;
        solver.setWorkingDirectory(s->folder.path());
        solver.start(QStringLiteral(CORVANTA_BINARIES_DIR "/TarvekMPM"), {commands});
        if (!solver.waitForFinished(600000) || solver.exitCode() != 0)
            qFatal("the MPM stand-in failed");
        const QString results = s->folder.filePath(QStringLiteral("run.mpm"));
        QFile out(results);
        if (!out.open(QIODevice::WriteOnly) || out.write(solver.readAllStandardOutput()) < 0)
            qFatal("cannot write the benchmark results");
        out.close();
        s->document = std::make_unique<ResultsDocument>();
        QString error = s->document->readFromFile(results, ResultsDocument::MPMResultsType);
        if (error.isNull())
            error = s->document->decodeResultsSettled();
        if (!error.isNull())
            qFatal("cannot read the benchmark results: %s", qPrintable(error));
        AppController::initializeClass();
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        UserDefaults &d = UserDefaults::standard();
        d.setValue(QStringLiteral("Diameter"), 100);
        d.setValue(QStringLiteral("Material Point Options"), 1);
        d.setValue(QStringLiteral("Element Options"), 32);
        d.setValue(QStringLiteral("Max Elongation"), 0.5);
        MeshPlotWindows::install({});
        s->window = qobject_cast<MPM3DParticleMovie *>(MeshPlotWindows::showPlotWindow(*s->document, PlotMPMParticles3D));
        if (!s->window)
            qFatal("the 3D window did not open (no display?)");
        s->window->resize(1000, 720);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::printf("particles: %lld, view %d x %d\n", static_cast<long long>(s->document->mpmPoints().size()),
                    s->window->glPlotView()->width(), s->window->glPlotView()->height());
        g_scene = s;
        return s;
    }();
    return made;
}

/// The view drawing its spheres as impostors or, for the reference, as shapes; false (and the
/// benchmark skipped) when the last drawing did not draw them the way asked.
bool drewAsAsked(benchmark::State &state, MyOpenGLView *view, bool impostors)
{
    if (view->drawsImpostors() == impostors)
        return true;
    state.SkipWithError(impostors ? "the view drew no sphere impostors (no shaders?)" : "the view drew impostors");
    return false;
}

void firstFrames(benchmark::State &state, bool impostors)
{
    MyOpenGLView *view = scene()->window->glPlotView();
    view->setSphereImpostors(impostors);
    for (auto _ : state) {
        view->particlesChanged();
        if (view->captureFrame().isNull())
            state.SkipWithError("the view could not be grabbed");
    }
    drewAsAsked(state, view, impostors);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FirstFrame(benchmark::State &state)
{
    firstFrames(state, true);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FirstFrameSpheres(benchmark::State &state)
{
    firstFrames(state, false);
}
BENCHMARK(BM_FirstFrameSpheres)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

/// The first turned frame of each way, impostors then shapes, at the same camera.
QImage g_firstTurned[2];

/// The share of the pixels of two pictures differing by more than 24 in a channel.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int j = 0; j < x.height(); ++j) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(j));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(j));
        for (int i = 0; i < x.width(); ++i) {
            const int most = std::max({std::abs(qRed(p[i]) - qRed(q[i])), std::abs(qGreen(p[i]) - qGreen(q[i])),
                                       std::abs(qBlue(p[i]) - qBlue(q[i]))});
            differing += most > 24;
        }
    }
    return double(differing) / double(qint64(x.width()) * x.height());
}

/// Turns the camera by 5 degrees a frame, each frame drawn in full and read back.
void turnFrames(benchmark::State &state, MPM3DParticleMovie *window, QImage *first, const char *shot)
{
    MyOpenGLView *view = window->glPlotView();
    double omega = 225.0;
    for (auto _ : state) {
        omega += 5.0;
        window->takeViewAngleFrom(2, omega);
        view->redrawFullRes();
        const QImage frame = view->captureFrame();
        if (frame.isNull())
            state.SkipWithError("the view could not be grabbed");
        if (first && first->isNull())
            *first = frame;
        const QString shots = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
        if (shot && !shots.isEmpty()) {
            frame.save(QDir(shots).filePath(QString::fromLatin1(shot)));
            shot = nullptr;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void turningFrames(benchmark::State &state, bool impostors)
{
    MPM3DParticleMovie *window = scene()->window;
    MyOpenGLView *view = window->glPlotView();
    view->setSphereImpostors(impostors);
    view->redrawFullRes();
    view->captureFrame();
    const int compiled = view->particleListsCompiled();
    const int built = view->particleBuffersBuilt();
    turnFrames(state, window, &g_firstTurned[impostors ? 0 : 1], impostors ? "turning-impostors.png" : "turning-spheres.png");
    if (view->particleListsCompiled() != compiled || view->particleBuffersBuilt() != built)
        state.SkipWithError("turning the camera made the particles again");
    drewAsAsked(state, view, impostors);
    if (impostors)
        state.counters["drawn"] = double(view->impostorsDrawn());
    else if (!g_firstTurned[0].isNull())
        state.counters["differing"] = differingShare(g_firstTurned[0], g_firstTurned[1]);
}

void BM_TurningFrame(benchmark::State &state)
{
    turningFrames(state, true);
}
BENCHMARK(BM_TurningFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_TurningFrameSpheres(benchmark::State &state)
{
    turningFrames(state, false);
}
BENCHMARK(BM_TurningFrameSpheres)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From the largest distance the particles are dots of a pixel or two.
void BM_TurningFrameFromAfar(benchmark::State &state)
{
    MPM3DParticleMovie *window = scene()->window;
    MyOpenGLView *view = window->glPlotView();
    view->setSphereImpostors(true);
    window->takeViewDistanceFrom(0, 1.0e9);
    view->redrawFullRes();
    view->captureFrame();
    turnFrames(state, window, nullptr, nullptr);
    if (!view->drawsDots())
        state.SkipWithError("the particles were not dots");
}
BENCHMARK(BM_TurningFrameFromAfar)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QSurfaceFormat::setDefaultFormat(MyOpenGLView::surfaceFormat());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window and its document go before the application object.
    if (g_scene) {
        g_scene->window->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete g_scene;
    }
    return 0;
}
