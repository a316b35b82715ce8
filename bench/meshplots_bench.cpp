// The 2D particle plot: one frame of 1,000,000 particles painted offscreen into an image, beside
// matplotlib's scatter of the same points written to PNG (Debian's python3-matplotlib, timed
// inside python so its start-up is not counted); the parallel particle value loader on
// 2,000,000 particles on 1 to 8 threads, beside a plain pass on as many threads over as many
// bytes as the load must touch (what the machine's shared memory bandwidth allows); and the
// PDF and 300-dpi PNG export of the frame.
#include "BenchmarkMain.h"
#include "ParticleStep2D.h"
#include "mesh/PhysicalCoreCount.h"
#include "meshplots/GraphicsExport.h"
#include "meshplots/MeshPlotCanvas.h"
#include "meshplots/MoviePlotSource.h"
#include "meshplots/ParticleValueLoader.h"
#include "mesh/SpectrumSettings.h"
#include "platform/SystemInfo.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr char kMpmOrder[] = "iYYYYYNYYYNNY";
constexpr int kSide = 2000;    // mm: the particles fill a square of this side
constexpr int kMatplotlibRounds = 3;
const QSize kFrame(1100, 700);

/// Particle i of n on a square grid over the mesh, with a stress that varies across it.
void particleAt(qsizetype i, qsizetype n, standin::ParticleRecord &record)
{
    const qsizetype row = qsizetype(std::sqrt(double(n)));
    const double spacing = double(kSide) / double(row);
    record.position[0] = (double(i % row) + 0.5) * spacing;
    record.position[1] = (double(i / row) + 0.5) * spacing;
    record.position[2] = 0.0;
    record.stress[0] = std::sin(record.position[0] * 0.005) * std::cos(record.position[1] * 0.003);
}

/// A plane strain step of `n` particles, made once per count; four particles a cell.
ParticleStep2D &step(qsizetype n)
{
    static std::map<qsizetype, std::unique_ptr<ParticleStep2D>> steps;
    std::unique_ptr<ParticleStep2D> &made = steps[n];
    if (!made) {
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        const double spacing = double(kSide) / std::sqrt(double(n));
        made = writeParticleStep2D(n, kMpmOrder, 2.0 * spacing,
                                   [n](qsizetype i, standin::ParticleRecord &record) { particleAt(i, n, record); });
    }
    return *made;
}

/// The view of a particle window over a step, its values loaded (as after opening the window).
struct Frame
{
    MeshPlotCanvas canvas;
    MoviePlotSource source{PlotMPMParticles2D};
};

std::unique_ptr<Frame> loadedFrame(ParticleStep2D &s)
{
    UserDefaults::standard().registerDefaults({{QStringLiteral("Element Options"), 1},
                                               {QStringLiteral("Material Point Options"), 1},
                                               {QStringLiteral("Diameter"), 100},
                                               {QStringLiteral("Max Elongation"), 0.5}});
    // The application's colour scheme at start-up: the rainbow at brightness 0.8.
    SpectrumSettings::shared().setScheme(2);
    SpectrumSettings::shared().setBrightness(0.8f);
    auto frame = std::make_unique<Frame>();
    frame->canvas.setDocument(s.document.get());
    frame->canvas.setPlotType(PlotMPMParticles2D);
    frame->canvas.readSettings();
    const SideRange sides = s.document->findSideRange();
    frame->canvas.setCellSideRange(sides.first, sides.second);
    frame->canvas.getRangeAndScaleView(QSizeF(kFrame));
    frame->source.setPlotComp(1);
    frame->source.setPlotView(&frame->canvas);
    const ParticleLoadResult result = loadMPMDataParallel(
        *s.document, frame->source, ParticleShapeOptions::fromContext(&frame->canvas));
    frame->canvas.setMpmClip(result.clip);
    return frame;
}

void BM_PaintParticleFrame(benchmark::State &state)
{
    ParticleStep2D &s = step(state.range(0));
    if (!s.error.isNull()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    const std::unique_ptr<Frame> frame = loadedFrame(s);
    for (auto _ : state) {
        QImage image(kFrame, QImage::Format_RGB32);
        QPainter painter(&image);
        frame->canvas.paintView(painter, QRectF(QPointF(0, 0), QSizeF(kFrame)));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)), benchmark::Counter::kIsRate);
}

/// The same points scattered by matplotlib, coloured by the same value, into a PNG of the same
/// size; each round times scatter and savefig inside python.
void BM_MatplotlibScatterPNG(benchmark::State &state)
{
    const qsizetype n = state.range(0);
    QTemporaryDir folder;
    const QString script = QStringLiteral(
        "import sys, time\n"
        "import numpy as np\n"
        "import matplotlib\n"
        "matplotlib.use('Agg')\n"
        "import matplotlib.pyplot as plt\n"
        "n = %1; side = %2\n"
        "row = int(np.sqrt(n)); spacing = side / row\n"
        "i = np.arange(n)\n"
        "x = (i % row + 0.5) * spacing; y = (i // row + 0.5) * spacing\n"
        "v = np.sin(x * 0.005) * np.cos(y * 0.003)\n"
        "for _ in range(%3):\n"
        "    start = time.perf_counter()\n"
        "    fig = plt.figure(figsize=(11, 7), dpi=100)\n"
        "    ax = fig.add_axes([0, 0, 1, 1])\n"
        "    ax.set_axis_off()\n"
        "    ax.scatter(x, y, c=v, s=1, marker='o', linewidths=0, cmap='jet')\n"
        "    fig.savefig(sys.argv[1], dpi=100)\n"
        "    plt.close(fig)\n"
        "    print(time.perf_counter() - start)\n")
                               .arg(n)
                               .arg(kSide)
                               .arg(kMatplotlibRounds);
    if (!runPythonRounds(state, script, {folder.filePath("scatter.png")}, QStringLiteral("matplotlib")))
        return;
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * double(n), benchmark::Counter::kIsRate);
}

/// What the loader benchmarks load: stress xx, the shape the window starts with.
constexpr int kLoadedComponent = 1;
constexpr qsizetype kLoadedParticles = 2'000'000;

/// The loader on `threads` threads (range 0): the values of every particle (stress xx), their
/// range and colours, and with range 1 set the outlines too, as for a new step (else they are
/// kept, as for another quantity of the same step).
void BM_LoadParticleValues(benchmark::State &state)
{
    ParticleStep2D &s = step(kLoadedParticles);
    if (!s.error.isNull()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    // The application's colour scheme at start-up, as the window colours them.
    SpectrumSettings::shared().setScheme(2);
    SpectrumSettings::shared().setBrightness(0.8f);
    MoviePlotSource source(PlotMPMParticles2D);
    source.setPlotComp(kLoadedComponent);
    source.setGlobalRanges(false);
    source.setThreads(int(state.range(0)));
    const bool outlines = state.range(1) != 0;
    const ParticleShapeOptions shape;
    for (auto _ : state) {
        if (outlines)
            s.document->plotPoints().setOutlineRecord(std::nullopt);
        const ParticleLoadResult result = loadMPMDataParallel(*s.document, source, shape, int(state.range(0)));
        benchmark::DoNotOptimize(result.maximum);
    }
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * double(kLoadedParticles), benchmark::Counter::kIsRate);
}

/// Counts the 64-byte lines of a region the loader goes through in increasing addresses.
struct LineCount
{
    quintptr last = 0;
    qint64 lines = 0;
    void add(const void *at, size_t bytes)
    {
        const quintptr first = quintptr(at) / 64, end = (quintptr(at) + bytes + 63) / 64;
        for (quintptr line = std::max(first, last); line < end; ++line)
            ++lines;
        last = std::max(last, end);
    }
};

/// The bytes one load of BM_LoadParticleValues touches: every line of memory it must read or
/// write, each counted once. The value read (stress xx, unturned, from each particle's block
/// of optional values), the plot value and colour written; with the outlines the particle's
/// number and position read (one line), its size list read and its outline written.
qint64 loaderBytes(bool outlines)
{
    static qint64 made[2] = {0, 0};
    qint64 &bytes = made[outlines ? 1 : 0];
    if (bytes)
        return bytes;
    ParticleStep2D &s = step(kLoadedParticles);
    if (!s.error.isNull())
        return 0;
    const MaterialPointList &points = s.document->mpmPoints();
    LineCount block, values, colours, particles, sizes, outlineLines;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const MaterialPoint &p = points[i];
        block.add(p.values(MaterialPoint::Sigma), sizeof(double));
        values.add(points.plotValues() + i, sizeof(double));
        colours.add(points.colors() + i, sizeof(QColor));
        if (!outlines)
            continue;
        particles.add(&p.pt(), sizeof(Point3));
        const std::span<const double> list = s.document->pointDimsOf(p.index());
        sizes.add(list.data(), list.size_bytes());
        outlineLines.add(points.outlines() + i, sizeof(ParticleOutline));
    }
    bytes = 64 * (block.lines + values.lines + colours.lines + particles.lines + sizes.lines + outlineLines.lines);
    return bytes;
}

/// One read and one write in every 64-byte line of a region split over `threads` threads
/// (range 0): the ceiling that memory bandwidth puts on any pass over millions of particles.
/// The region is 512 MB (range 1 = 0), or as large as the memory a load of
/// BM_LoadParticleValues touches: without (1) or with (2) its outlines.
void BM_MemoryLines(benchmark::State &state)
{
    const int threads = int(state.range(0));
    const qint64 bytes = state.range(1) == 0 ? qint64(512) << 20 : loaderBytes(state.range(1) == 2);
    if (bytes <= 0) {
        state.SkipWithError("no particle step");
        return;
    }
    std::vector<double> memory(size_t(bytes) / sizeof(double), 1.0);
    constexpr size_t kStride = 64 / sizeof(double);
    std::vector<double> sums(size_t(threads) * kStride);
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (int k = 0; k < threads; ++k) {
            workers.emplace_back([&, k] {
                const size_t begin = memory.size() * size_t(k) / size_t(threads);
                const size_t end = memory.size() * size_t(k + 1) / size_t(threads);
                double sum = 0.0;
                for (size_t i = begin - begin % kStride; i < end; i += kStride) {
                    sum += memory[i];
                    memory[i] = sum;
                }
                sums[size_t(k) * kStride] = sum;
            });
        }
        for (std::thread &worker : workers)
            worker.join();
        benchmark::DoNotOptimize(sums.data());
    }
    state.counters["bytes"] = double(bytes);
    state.counters["GB/s"] = benchmark::Counter(double(state.iterations()) * double(memory.size() * sizeof(double)),
                                                benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
}

void BM_ExportFrame(benchmark::State &state, GraphicsExport::Kind kind, double dpi)
{
    ParticleStep2D &s = step(1'000'000);
    if (!s.error.isNull()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    const std::unique_ptr<Frame> frame = loadedFrame(s);
    QTemporaryDir folder;
    const QString path = folder.filePath(kind == GraphicsExport::Pdf ? "frame.pdf" : "frame.png");
    const QRectF crop(QPointF(0, 0), QSizeF(kFrame));
    for (auto _ : state) {
        const QString error = GraphicsExport::writePicture(
            path, kind, crop, [&](QPainter &p) { frame->canvas.paintView(p, crop); }, dpi);
        if (!error.isNull()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["bytes"] = double(QFile(path).size());
}

} // namespace

BENCHMARK(BM_PaintParticleFrame)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MatplotlibScatterPNG)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kMatplotlibRounds);
BENCHMARK(BM_LoadParticleValues)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_MemoryLines)->ArgsProduct({{1, 2, 4, 8}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ExportFrame, pdf, GraphicsExport::Pdf, 72.0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ExportFrame, png300dpi, GraphicsExport::Png, 300.0)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Painting text and PDFs needs a GUI application, with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWith<QGuiApplication>(argc, argv);
}
