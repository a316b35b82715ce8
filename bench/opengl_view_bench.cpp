// Frames of the 3D particle window over a million particles under the machine's OpenGL (Mesa's
// llvmpipe under xvfb-run): the first frame compiles the step's display list, the following
// frames only turn the camera and replay it. Each frame is drawn in full and read back.
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/opengl_view_bench
#include <benchmark/benchmark.h>

#include "app/AppController.h"

#include "meshplots/window/MPM3DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/MyOpenGLView.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"
#include "standins/SolverFixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <cstdio>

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

void BM_FirstFrame(benchmark::State &state)
{
    MyOpenGLView *view = scene()->window->glPlotView();
    for (auto _ : state) {
        view->particlesChanged();
        if (view->captureFrame().isNull())
            state.SkipWithError("the view could not be grabbed");
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

/// Turns the camera by 5 degrees a frame, each frame drawn in full and read back.
void turnFrames(benchmark::State &state, MPM3DParticleMovie *window)
{
    MyOpenGLView *view = window->glPlotView();
    double omega = 225.0;
    for (auto _ : state) {
        omega += 5.0;
        window->takeViewAngleFrom(2, omega);
        view->redrawFullRes();
        if (view->captureFrame().isNull())
            state.SkipWithError("the view could not be grabbed");
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TurningFrame(benchmark::State &state)
{
    MPM3DParticleMovie *window = scene()->window;
    MyOpenGLView *view = window->glPlotView();
    view->captureFrame();
    const int compiled = view->particleListsCompiled();
    turnFrames(state, window);
    if (view->particleListsCompiled() != compiled)
        state.SkipWithError("turning the camera compiled the particles again");
}
BENCHMARK(BM_TurningFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From the largest distance the particles are dots of a pixel or two.
void BM_TurningFrameFromAfar(benchmark::State &state)
{
    MPM3DParticleMovie *window = scene()->window;
    MyOpenGLView *view = window->glPlotView();
    window->takeViewDistanceFrom(0, 1.0e9);
    view->redrawFullRes();
    view->captureFrame();
    turnFrames(state, window);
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
