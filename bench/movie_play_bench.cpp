// Playing the 2D particle window over archives of 1,000,000 particles, offscreen, the archives
// in the page cache: the wall time from one frame drawn to the next while Play steps through
// them ("fps"), beside the same frames made one part after the other (the archive, its values,
// the view painted on one thread) and the three parts measured alone in the same run: loading
// an archive step, loading the particle values of the window and painting the view.
#include "BenchmarkMain.h"
#include "ParticleStep2D.h"

#include "app/AppController.h"
#include "meshplots/window/MPM2DParticleMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/TrackingGraphView.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/SystemInfo.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr char kMpmOrder[] = "iYYYYYNYYYNNY";
constexpr char kCrackOrder[] = "iY";
constexpr qsizetype kParticles = 1'000'000;
constexpr int kArchives = 8;
constexpr int kSide = 2000; // mm: the particles fill a square of this side

/// Counts the view's paint events (they end before the event loop turn that sent them).
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Movie
{
    ParticleStep2D made;
    MPM2DParticleMovie *window = nullptr;
    PaintCounter counter;
};

Movie *g_movie = nullptr;

/// Particle i of archive `a`: a square grid over the mesh that drifts and whose stress changes
/// from archive to archive.
void particleAt(int a, qsizetype i, standin::ParticleRecord &record)
{
    const qsizetype row = qsizetype(std::sqrt(double(kParticles)));
    const double spacing = double(kSide) / double(row);
    record.element = 2;
    record.position[0] = (double(i % row) + 0.5) * spacing + a * 0.3;
    record.position[1] = (double(i / row) + 0.5) * spacing - a * 0.2;
    record.position[2] = 0.0;
    record.stress[0] = std::sin(record.position[0] * 0.005 + a) * std::cos(record.position[1] * 0.003);
    record.strain[0] = 1e-4 * a;
}

Movie &movie()
{
    static Movie *made = [] {
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        auto *m = new Movie;
        QList<standin::ArchiveEntry> entries;
        for (int a = 0; a < kArchives; ++a) {
            const QString name = QStringLiteral("run.%1").arg(100 * (a + 1));
            writeParticleArchive(m->made.folder.filePath(name), kMpmOrder, kCrackOrder, false, kParticles,
                                 [a](qsizetype i, standin::ParticleRecord &record) { particleAt(a, i, record); });
            entries.push_back({100 * (a + 1), double(a + 1), name});
        }
        const double spacing = double(kSide) / std::sqrt(double(kParticles));
        writeResults2D(m->made, kParticles, kMpmOrder, kCrackOrder, 2.0 * spacing, entries);
        if (!m->made.error.isNull())
            qFatal("cannot read the benchmark results: %s", qPrintable(m->made.error));
        AppController::initializeClass();
        UserDefaults &d = UserDefaults::standard();
        d.setValue(QStringLiteral("Diameter"), 100);
        d.setValue(QStringLiteral("Material Point Options"), 1);
        d.setValue(QStringLiteral("Element Options"), 1);
        d.setValue(QStringLiteral("Max Elongation"), 0.5);
        MeshPlotWindows::install({});
        m->window = qobject_cast<MPM2DParticleMovie *>(
            MeshPlotWindows::showPlotWindow(*m->made.document, PlotMPMParticles2D));
        if (!m->window)
            qFatal("the particle window did not open");
        m->window->resize(1000, 720);
        m->window->trackingView()->installEventFilter(&m->counter);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Every archive once, so that all of them are in the page cache.
        for (int a = 0; a < kArchives; ++a)
            m->made.document->readArchive(a);
        m->window->resetMovie();
        QCoreApplication::processEvents();
        const QRect shown = m->window->trackingView()->plotVisibleRect();
        std::printf("particles: %lld, archives: %d of %lld bytes, view %d x %d\n",
                    static_cast<long long>(m->made.document->mpmPoints().size()), kArchives,
                    static_cast<long long>(QFileInfo(m->made.document->archives()[0]->filename()).size()),
                    shown.width(), shown.height());
        g_movie = m;
        return m;
    }();
    return *made;
}

/// Runs the event loop until the view painted a frame of an archive other than `shown`; answers
/// the archive it painted.
int waitForFrameAfter(Movie &m, int shown)
{
    ResultsDocument &doc = *m.made.document;
    for (;;) {
        const int before = m.counter.paints;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (m.counter.paints != before && doc.currentLoaded() != shown)
            return doc.currentLoaded();
        if (!m.window->movieRunning() && m.counter.paints == before)
            return -1;
    }
}

/// Play from the first archive: each benchmark iteration is one frame, timed from the frame
/// before it drawn to its own drawn. The first frame of each play is not timed (the timer's first
/// wait), nor the rewind at the end.
void BM_MoviePlay(benchmark::State &state)
{
    Movie &m = movie();
    ResultsDocument &doc = *m.made.document;
    QElapsedTimer clock;
    int shown = -1;
    int skipped = 0;
    for (auto _ : state) {
        if (shown < 0 || !m.window->movieRunning()) {
            m.window->stopMovie();
            m.window->resetMovie();
            QCoreApplication::processEvents();
            m.window->startMovie();
            shown = waitForFrameAfter(m, 0);
            clock.start();
        }
        const int next = waitForFrameAfter(m, shown);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        clock.start();
        if (next < 0) {
            state.SkipWithError("the movie stopped before its last archive");
            break;
        }
        skipped += next - shown - 1;
        shown = next;
        if (shown == kArchives - 1)
            m.window->stopMovie();
    }
    m.window->stopMovie();
    if (skipped > 0)
        state.SkipWithError("the movie skipped archives");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(doc.currentLoaded());
}

/// The frames one part after the other, as play drew them before: the archive read when its
/// frame is due, then its values, then the view painted on one thread.
void BM_StepThenPaint(benchmark::State &state)
{
    Movie &m = movie();
    ResultsDocument &doc = *m.made.document;
    TrackingGraphView *view = m.window->trackingView();
    view->setPaintThreads(1);
    for (auto _ : state) {
        if (doc.currentLoaded() == kArchives - 1) {
            state.PauseTiming();
            m.window->resetMovie();
            view->repaint();
            state.ResumeTiming();
        }
        m.window->moveFrame(1);
        view->repaint();
    }
    view->setPaintThreads(0);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

/// The parts of a frame alone. Loading one archive step after the other.
void BM_ArchiveLoad(benchmark::State &state)
{
    Movie &m = movie();
    int a = 0;
    for (auto _ : state) {
        if (!m.made.document->readArchive(a))
            state.SkipWithError("the step did not load");
        a = (a + 1) % kArchives;
    }
}

/// The window's particle values (with outlines and colours) of a freshly loaded step.
void BM_ValueLoad(benchmark::State &state)
{
    Movie &m = movie();
    int a = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.made.document->readArchive(a);
        a = (a + 1) % kArchives;
        state.ResumeTiming();
        m.window->loadMoviePlotData();
    }
}

/// Painting the view of the loaded step.
void BM_PaintFrame(benchmark::State &state)
{
    Movie &m = movie();
    TrackingGraphView *view = m.window->trackingView();
    m.window->loadMoviePlotData();
    for (auto _ : state)
        view->repaint();
}

} // namespace

BENCHMARK(BM_MoviePlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(28);
BENCHMARK(BM_StepThenPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(28);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(16);
BENCHMARK(BM_ValueLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(16);
BENCHMARK(BM_PaintFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(16);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWith<QApplication>(argc, argv, [] {
        // The window and its document go before the application object.
        if (g_movie) {
            g_movie->window->closeWithoutAsking();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete g_movie;
        }
    });
}
