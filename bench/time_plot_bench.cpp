// How fast a time plot reads its archives: 200 archive steps of 1,000,000 particles each, the
// total velocity of all particles (every record of every file read and its fields decoded, each
// core reading its shares of a block into its own buffer and reusable particle) and the velocity
// of one particle (one record per file), beside a plain read of the same files in blocks of the
// same size, the reference of what reading them costs at all. To keep the
// disk use down, ten distinct files are written and every one is listed for twenty steps.
#include "ParticleStep2D.h"

#include "mesh/PhysicalCoreCount.h"
#include "platform/SystemInfo.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/TimePlotCurve.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kParticles = 1'000'000;
constexpr int kFiles = 10;
constexpr int kSteps = 200;
/// Plane strain records with velocities.
constexpr char kMpmOrder[] = "iYYNNNNNNNNNNNNNNNNNNNNNN";
constexpr char kCrackOrder[] = "iY";

struct RunOnDisk : ParticleStep2D
{
    qint64 bytes = 0;
};

RunOnDisk &runOnDisk()
{
    static const std::unique_ptr<RunOnDisk> run = [] {
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        auto made = std::make_unique<RunOnDisk>();
        for (int f = 0; f < kFiles; ++f) {
            writeParticleArchive(made->folder.filePath(QStringLiteral("file.%1").arg(f)), kMpmOrder, kCrackOrder, false,
                                 kParticles, [f](qsizetype i, standin::ParticleRecord &record) {
                                     // Element 1 holds the reservoir.
                                     record.element = 2;
                                     record.position[0] = (i % 1000) * 2.0;
                                     record.position[1] = (i / 1000) * 2.0;
                                     record.velocity[0] = f + i * 1e-6;
                                 });
        }
        QList<standin::ArchiveEntry> entries;
        for (int s = 0; s < kSteps; ++s) {
            const QString name = QStringLiteral("run.%1").arg(s + 1);
            QFile::link(made->folder.filePath(QStringLiteral("file.%1").arg(s % kFiles)), made->folder.filePath(name));
            entries.push_back({s + 1, 0.1 * (s + 1), name});
            made->bytes += QFile(made->folder.filePath(name)).size();
        }
        writeResults2D(*made, kParticles, kMpmOrder, kCrackOrder, 2.0, entries);
        if (made->error.isNull() && made->document->archives().size() != size_t(kSteps))
            made->error = QStringLiteral("the archive list was not read whole");
        return made;
    }();
    return *run;
}

void timePlot(benchmark::State &state, const TimePlotSettings &settings)
{
    RunOnDisk &run = runOnDisk();
    if (!run.error.isNull()) {
        state.SkipWithError(qPrintable(run.error));
        return;
    }
    for (auto _ : state) {
        TimePlotCurve curve(*run.document, settings);
        if (curve.compute() != kSteps) {
            state.SkipWithError(qPrintable(QStringLiteral("the curve lacks points: ") + curve.message()));
            break;
        }
        benchmark::DoNotOptimize(curve.points().back());
    }
    state.counters["archives/s"] = benchmark::Counter(double(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * run.bytes);
}

/// The total velocity over all particles ("materialoption" 3): every record of every file.
void BM_TimePlotTotalAllParticles(benchmark::State &state)
{
    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    settings.sumOnly = true;
    timePlot(state, settings);
}

/// The same on one core: what the shares gain.
void BM_TimePlotTotalAllParticlesOneCore(benchmark::State &state)
{
    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    settings.sumOnly = true;
    runOnDisk();
    const int cores = PhysicalCoreCount.exchange(1);
    timePlot(state, settings);
    PhysicalCoreCount = cores;
}

/// The volume-weighted average over all particles.
void BM_TimePlotAverageAllParticles(benchmark::State &state)
{
    TimePlotSettings settings;
    settings.code = 19;
    settings.matNumOption = 1;
    timePlot(state, settings);
}

/// One particle: a seek and one record per file.
void BM_TimePlotOneParticle(benchmark::State &state)
{
    TimePlotSettings settings;
    settings.code = 19;
    settings.ptNum = kParticles / 2;
    timePlot(state, settings);
}

/// The reference: every file read whole in the same 8 MiB blocks, nothing decoded.
void BM_PlainReadOfTheArchives(benchmark::State &state)
{
    RunOnDisk &run = runOnDisk();
    if (!run.error.isNull()) {
        state.SkipWithError(qPrintable(run.error));
        return;
    }
    std::vector<char> block(size_t(8) << 20);
    for (auto _ : state) {
        qint64 total = 0;
        for (const auto &archive : run.document->archives()) {
            QFile file(archive->filename());
            if (!file.open(QIODevice::ReadOnly)) {
                state.SkipWithError("an archive cannot be opened");
                return;
            }
            qint64 n = 0;
            while ((n = file.read(block.data(), qint64(block.size()))) > 0)
                total += n;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["archives/s"] = benchmark::Counter(double(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * run.bytes);
}

} // namespace

BENCHMARK(BM_PlainReadOfTheArchives)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotTotalAllParticles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotTotalAllParticlesOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotAverageAllParticles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimePlotOneParticle)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
