// The model side of one particle frame: 1,000,000 particles of a 2D archive step (written by the
// stand-ins' archive writer and loaded as the movie windows load it) get their outline cache
// and the colours of one quantity, and then every outline is painted into a 1600x1200 image.
// Both figures are particles per second; the window and its comparison with other plotting
// tools are benchmarked with the plot windows.
#include "BenchmarkMain.h"
#include "mesh/MaterialPoint.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/SpectrumSettings.h"
#include "results/ResultsDocument.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSide = 1000;
constexpr int kParticles = kSide * kSide;
/// Velocity, stress and strain archived.
constexpr char kMpmOrder[] = "iYYYYNNNNNNNNNNNNNNNNNNNN";
constexpr char kCrackOrder[] = "iY";

struct StepOnDisk
{
    QTemporaryDir folder;
    std::unique_ptr<ResultsDocument> document;
    QString error;
};

/// A 2D results set of one step: particles of the default half size 1 on a grid of spacing 2
/// over a 2000 by 2000 mesh, with a stress that varies across it.
StepOnDisk &stepOnDisk()
{
    static const std::unique_ptr<StepOnDisk> step = [] {
        auto made = std::make_unique<StepOnDisk>();
        const QString archive = made->folder.filePath(QStringLiteral("run.100"));
        const standin::ArchiveLayout layout(kMpmOrder, kCrackOrder, false);
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark archive");
        standin::ArchiveWriter writer(&out, layout);
        standin::ParticleRecord record;
        for (int i = 0; i < kParticles; ++i) {
            const int col = i % kSide, row = i / kSide;
            record.element = 2;
            record.position[0] = 1.0 + 2.0 * col;
            record.position[1] = 1.0 + 2.0 * row;
            record.stress[0] = double(col * row);
            record.strain[0] = 1e-3 * col;
            writer.writeParticle(record);
        }
        if (!writer.finish().isNull())
            qFatal("cannot write the benchmark archive");
        out.close();

        standin::ResultsTextWriter text;
        text.header({QStringLiteral("TarvekMPM benchmark")}, QStringLiteral("mm-g-ms"));
        text.analysisDescription(QStringLiteral("benchmark"), QStringLiteral("bench"), {});
        text.nodesAndElements(6, 2, 11);
        text.nodeTable({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {0, 2000, 0}, {1000, 2000, 0}, {2000, 2000, 0}}, false,
                       QStringLiteral("mm"));
        std::vector<standin::ElementRow> elements(2);
        const qint32 nodes[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
        for (int e = 0; e < 2; ++e) {
            elements[size_t(e)].type = 2;
            elements[size_t(e)].nodeCount = 4;
            std::copy(nodes[e], nodes[e] + 4, elements[size_t(e)].nodes);
        }
        text.elementTable(elements, standin::ResultsTextWriter::ElementForm::MPM);
        text.materials({{QStringLiteral("steel"), QStringLiteral("Isotropic"),
                         {QStringLiteral("E= 200000 nu= 0.3"), QStringLiteral("alpha= 12"), QStringLiteral("rho= 7.8")}}});
        const double cells[3] = {2.0, 2.0, 2.0};
        text.massMatrix(kParticles, cells, false);
        text.archiveList(QStringLiteral("run."), kMpmOrder, kCrackOrder, {{100, 1.0, QStringLiteral("run.100")}},
                         QStringLiteral("ms"));
        text.completion(QStringLiteral("TarvekMPM"));
        const QString resultsPath = made->folder.filePath(QStringLiteral("run.mpm"));
        QFile results(resultsPath);
        if (!results.open(QIODevice::WriteOnly) || results.write(text.take()) < 0)
            qFatal("cannot write the benchmark results");
        results.close();

        made->document = std::make_unique<ResultsDocument>();
        made->error = made->document->readFromFile(resultsPath, ResultsDocument::MPMResultsType);
        if (made->error.isNull())
            made->error = made->document->decodeResults(false);
        if (made->error.isNull() && !made->document->readArchive(0))
            made->error = QStringLiteral("the step did not load");
        if (made->error.isNull() && made->document->mpmPoints().size() != kParticles)
            made->error = QStringLiteral("the step holds the wrong number of particles");
        return made;
    }();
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
    StepOnDisk &step = stepOnDisk();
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
    StepOnDisk &step = stepOnDisk();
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
