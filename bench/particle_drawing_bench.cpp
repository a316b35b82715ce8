// The model side of one particle frame: 1,000,000 particles of a 2D archive step (written by the
// stand-ins' archive writer and loaded as the movie windows load it) get their outline cache
// and the colours of one quantity, and then every outline is painted into a 1600x1200 image.
// Both figures are particles per second; the window and its comparison with other plotting
// tools are benchmarked with the plot windows.
#include "BenchmarkMain.h"
#include "ParticleStep2D.h"
#include "mesh/MaterialPoint.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/SpectrumSettings.h"
#include "results/ResultsDocument.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSide = 1000;
constexpr int kParticles = kSide * kSide;
/// Velocity, stress and strain archived.
constexpr char kMpmOrder[] = "iYYYYNNNNNNNNNNNNNNNNNNNN";

/// A 2D results set of one step: particles of the default half size 1 on a grid of spacing 2
/// over a 2000 by 2000 mesh, with a stress that varies across it.
ParticleStep2D &stepOnDisk()
{
    static const std::unique_ptr<ParticleStep2D> step =
        writeParticleStep2D(kParticles, kMpmOrder, 2.0, [](qsizetype i, standin::ParticleRecord &record) {
            const int col = int(i % kSide), row = int(i / kSide);
            record.position[0] = 1.0 + 2.0 * col;
            record.position[1] = 1.0 + 2.0 * row;
            record.stress[0] = double(col * row);
            record.strain[0] = 1e-3 * col;
        });
    return *step;
}

/// What the particles need of a view: a painter over the image, mapping the mesh onto it.
class ImageContext : public PlotDrawingContext2D
{
public:
    ImageContext(QImage &image, bool antialiased, int diameter)
        : m_painter(&image)
        , m_diameter(diameter)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, antialiased);
        // 2000 model units onto 1200 pixels, y up.
        m_painter.translate(200.0, 1200.0);
        m_painter.scale(0.6, -0.6);
    }
    QPainter *painter() override { return &m_painter; }
    float pixel() const override { return 1.0f / 0.6f; }
    void paintLabel(const QString &, double, double, double, int) override {}
    quint32 nodeOptions() const override { return 0; }
    quint32 elementOptions() const override { return 0; }
    Point3 radii() const override { return Point3FromXYZ(1.0, 1.0, 1.0); }
    QFont attributes() const override { return {}; }
    QPainterPath mpmClip() const override { return {}; }
    ResultsDocument *document() const override { return nullptr; }
    quint32 mpmOptions() const override { return ParticleShapeOptions::DrawParticles; }
    int diameter() const override { return m_diameter; }
    float radius() const override { return 1.0f; }
    float cellMinSide() const override { return 2.0f; }
    float cellMaxSide() const override { return 2.0f; }
    double currentTime() const override { return 0.0; }
    QColor background() const override { return Qt::white; }
    QColor labelColor() const override { return Qt::black; }

private:
    QPainter m_painter;
    int m_diameter;
};

/// Values of stress xx, outlines at 100 % and colours from their range, as the loader and the
/// window's recolouring do for a new step (on one thread here).
void outlinesAndColours(ResultsDocument &doc, const ParticleShapeOptions &options)
{
    MaterialPointList &points = doc.plotPoints();
    const ArchiveFormat &arch = doc.arch();
    double low = 0.0, high = 0.0;
    bool first = true;
    for (MaterialPoint &p : points) {
        p.loadForPlot(1, 0.0, arch, doc.np(), 0.0, nullptr, doc);
        p.setBaseParticlePath(options, doc);
        const double v = p.plotValue();
        low = first ? v : std::min(low, v);
        high = first ? v : std::max(high, v);
        first = false;
    }
    const double scale = high > low ? 1.0 / (high - low) : 1.0;
    for (MaterialPoint &p : points)
        p.setColorFrom(low, scale);
}

/// Arg 0: circles, 1: deformed squares.
void BM_OutlineCacheAndColours(benchmark::State &state)
{
    ParticleStep2D &step = stepOnDisk();
    if (!step.error.isNull()) {
        state.SkipWithError(qPrintable(step.error));
        return;
    }
    SpectrumSettings::shared().setScheme(6);
    ParticleShapeOptions options;
    if (state.range(0))
        options.mpmOptions |= ParticleShapeOptions::SquareShape | ParticleShapeOptions::DeformedShape;
    for (auto _ : state) {
        outlinesAndColours(*step.document, options);
        benchmark::DoNotOptimize(step.document->mpmPoints()[kParticles - 1].color());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_OutlineCacheAndColours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Every cached outline painted into a 1600x1200 image. Arg 0: antialiasing off (0) or on (1);
/// arg 1: the particle size in percent (100: 1.2 pixels across, 500: 6 pixels, drawn as
/// ellipses).
void BM_DrawOutlines(benchmark::State &state)
{
    ParticleStep2D &step = stepOnDisk();
    if (!step.error.isNull()) {
        state.SkipWithError(qPrintable(step.error));
        return;
    }
    SpectrumSettings::shared().setScheme(6);
    outlinesAndColours(*step.document, ParticleShapeOptions());
    const MaterialPointList &points = step.document->mpmPoints();
    QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        ImageContext context(image, state.range(0) != 0, int(state.range(1)));
        for (const MaterialPoint &p : points)
            p.stroke(context);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    const QByteArray keep = qgetenv("CORVANTA_BENCH_IMAGE");
    if (!keep.isEmpty())
        image.save(QString::fromLocal8Bit(keep));
}
BENCHMARK(BM_DrawOutlines)->Args({0, 100})->Args({1, 100})->Args({1, 500})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWith<QGuiApplication>(argc, argv);
}
