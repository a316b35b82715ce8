// Drawing a data set of 1,000,000 points, a solid line with circles, into a 1600x1200 image,
// beside matplotlib plotting the same points with circle markers to a PNG of the same size; then
// the same plot as a PDF file and as a 300-dpi PNG on both sides, the latter taken apart into
// drawing and encoding (the project's PNG writer beside Qt's). matplotlib runs in Debian's
// python3 (python3-matplotlib), timed inside the interpreter so that its start-up is not counted.
#include "platform/PngWriter.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotPainter.h"

#include "BenchmarkMain.h"
#include "PythonPeer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kWidth = 1600;
constexpr int kHeight = 1200;
constexpr int kPythonRounds = 3;

/// The points: a slow wave with a fast ripple, x from 0 to 10.
double xAt(int i)
{
    return i * 10.0 / kPoints;
}

double yAt(int i)
{
    const double x = xAt(i);
    return std::sin(x) + 0.2 * std::sin(37 * x);
}

/// A plot of the million points, laid out in 1600 by 1200 view units (one unit a pixel).
std::unique_ptr<PlotHeader> makePlot(bool noisy)
{
    static bool registered = false;
    if (!registered) {
        QVariantMap registration;
        PlotDefaults::setDefaults(registration);
        UserDefaults::standard().registerDefaults(registration);
        registered = true;
    }
    auto plot = std::make_unique<PlotHeader>();
    plot->setViewBounds(QRectF(0, 0, kWidth, kHeight));
    plot->addBasicObjects();
    auto set = std::make_shared<PlotArray>(kPoints);
    unsigned state = 12345;
    for (int i = 0; i < kPoints; ++i) {
        double y = yAt(i);
        if (noisy) {
            state = state * 1664525u + 1013904223u;
            y += (state >> 8) * (1.0 / 16777216.0) - 0.5;
        }
        set->addPtX(xAt(i), y);
    }
    set->setSymbolType(PlotArray::SymbolSquare + 1);
    set->setSymbolSize(0.5f);
    set->setObjLineWidth(0.1f);
    plot->addPlotElement(set);
    plot->setNeedsRange(true);
    plot->setUpPlot();
    return plot;
}

void drawInto(benchmark::State &state, bool noisy)
{
    const std::unique_ptr<PlotHeader> plot = makePlot(noisy);
    for (auto _ : state) {
        QImage image = PlotPainter::renderImage(*plot, QSize(kWidth, kHeight));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_DrawMillionPointsImage(benchmark::State &state)
{
    drawInto(state, false);
}

void BM_DrawMillionNoisyPointsImage(benchmark::State &state)
{
    drawInto(state, true);
}

/// The plot drawn once at `dpi` (the view unit is a point: 300 dpi is 300/72 pixels a unit),
/// the resolution set as an export sets it.
QImage drawAt(PlotHeader &plot, double dpi)
{
    const double scale = dpi / 72.0;
    QImage image = PlotPainter::renderImage(plot, QSize(int(kWidth * scale), int(kHeight * scale)));
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

/// The plot drawn at `dpi` and written as a PNG by the project's writer.
void drawPng(benchmark::State &state, double dpi)
{
    const std::unique_ptr<PlotHeader> plot = makePlot(false);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const QString error = PngWriter::write(drawAt(*plot, dpi), &buffer);
        if (!error.isNull()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.counters["bytes"] = double(buffer.size());
    }
}

void BM_DrawMillionPointsPng(benchmark::State &state)
{
    drawPng(state, 72.0);
}

void BM_DrawMillionPointsPng300dpi(benchmark::State &state)
{
    drawPng(state, 300.0);
}

/// Where the 300-dpi export's time goes: the drawing alone, and each encoder on the picture
/// drawn once (the project's writer, and Qt's, which the export used before).
void BM_DrawMillionPointsImage300dpi(benchmark::State &state)
{
    const std::unique_ptr<PlotHeader> plot = makePlot(false);
    for (auto _ : state) {
        const QImage image = drawAt(*plot, 300.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}

const QImage &picture300dpi()
{
    static const QImage image = drawAt(*makePlot(false), 300.0);
    return image;
}

void BM_EncodePng300dpi(benchmark::State &state)
{
    const QImage &image = picture300dpi();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PngWriter::write(image, &buffer);
        state.counters["bytes"] = double(buffer.size());
    }
}

void BM_QtEncodePng300dpi(benchmark::State &state)
{
    const QImage &image = picture300dpi();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        state.counters["bytes"] = double(buffer.size());
    }
}

void BM_DrawMillionPointsPdf(benchmark::State &state)
{
    const std::unique_ptr<PlotHeader> plot = makePlot(false);
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!PlotPainter::writePdf(*plot, dir.filePath(QStringLiteral("plot.pdf")))) {
            state.SkipWithError("the PDF file could not be written");
            return;
        }
    }
}

/// matplotlib's times of one kind of output ("png", "pdf" or "png300"; "noisy" for the noisy points).
void runMatplotlib(benchmark::State &state, const QString &kind)
{
    QTemporaryDir dir;
    const QString script = QStringLiteral(
        "import time, sys\n"
        "import numpy as np\n"
        "import matplotlib\n"
        "matplotlib.use('Agg')\n"
        "import matplotlib.pyplot as plt\n"
        "n = %1\n"
        "x = np.arange(n) * (10.0 / n)\n"
        "y = np.sin(x) + 0.2 * np.sin(37 * x)\n"
        "kind = '%3'\n"
        "if kind == 'noisy':\n"
        "    y = y + np.random.default_rng(1).random(n) - 0.5\n"
        "for _ in range(%2):\n"
        "    start = time.perf_counter()\n"
        "    fig = plt.figure(figsize=(16, 12), dpi=100)\n"
        "    ax = fig.add_subplot(111)\n"
        "    ax.plot(x, y, '-', marker='o', markersize=8, markerfacecolor='white', markeredgecolor='black',\n"
        "            color='black', linewidth=2)\n"
        "    if kind == 'pdf':\n"
        "        fig.savefig('%4/plot.pdf')\n"
        "    elif kind == 'png300':\n"
        "        fig.savefig('%4/plot.png', dpi=300)\n"
        "    else:\n"
        "        fig.savefig('%4/plot.png', dpi=100)\n"
        "    plt.close(fig)\n"
        "    print(time.perf_counter() - start)\n")
                               .arg(kPoints)
                               .arg(kPythonRounds)
                               .arg(kind, dir.path());
    if (runPythonRounds(state, script, {}, QStringLiteral("matplotlib")))
        state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_MatplotlibPng(benchmark::State &state)
{
    runMatplotlib(state, QStringLiteral("png"));
}

void BM_MatplotlibNoisyPng(benchmark::State &state)
{
    runMatplotlib(state, QStringLiteral("noisy"));
}

void BM_MatplotlibPng300dpi(benchmark::State &state)
{
    runMatplotlib(state, QStringLiteral("png300"));
}

void BM_MatplotlibPdf(benchmark::State &state)
{
    runMatplotlib(state, QStringLiteral("pdf"));
}

} // namespace

BENCHMARK(BM_DrawMillionPointsImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMillionPointsPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatplotlibPng)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);
BENCHMARK(BM_DrawMillionNoisyPointsImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatplotlibNoisyPng)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);
BENCHMARK(BM_DrawMillionPointsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatplotlibPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);
BENCHMARK(BM_DrawMillionPointsImage300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMillionPointsPng300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePng300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtEncodePng300dpi)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatplotlibPng300dpi)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWith<QGuiApplication>(argc, argv);
}
