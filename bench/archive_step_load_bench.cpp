// How fast an archive step of 2,000,000 particles is loaded from disk into a results document
// (the movie slider's road: one whole-file read, particles decoded, cracks made), beside
// numpy.fromfile reading the same file into a structured array of the same records, the plain
// reference of what a bulk reader of these records costs, and beside a plain read of the file. numpy runs in Debian's python3
// (python3-numpy); without it that benchmark reports an error and the others still run.
#include "mesh/PhysicalCoreCount.h"
#include "platform/SystemInfo.h"
#include "results/ArchiveFormat.h"
#include "results/ResultsDocument.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "ParticleStep2D.h"
#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParticles = 2'000'000;
/// Little-endian as today's solvers write: velocity, stress, strain, plastic strain, the
/// energies, temperature, rotational strain and two histories.
constexpr char kMpmOrder[] = "iYYYYYNYYYNNY3NYNYNNNNNNN";
constexpr char kCrackOrder[] = "iY";
constexpr int kNumpyRounds = 10;

struct StepOnDisk
{
    QTemporaryDir folder;
    QString resultsPath;
    QString archivePath;
    std::unique_ptr<ResultsDocument> document;
    QString error;
};

/// A 3D results set of one archive step, written and parsed once for all benchmarks.
StepOnDisk &stepOnDisk()
{
    static const std::unique_ptr<StepOnDisk> step = [] {
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        auto made = std::make_unique<StepOnDisk>();
        made->archivePath = made->folder.filePath(QStringLiteral("run.100"));
        writeParticleArchive(made->archivePath, kMpmOrder, kCrackOrder, true, kParticles,
                             [](qsizetype i, standin::ParticleRecord &record) {
                                 record.element = 1;
                                 record.position[0] = (i % 1000) * 0.001;
                                 record.position[1] = ((i / 1000) % 1000) * 0.001;
                                 record.position[2] = double(i / 1'000'000) * 0.001;
                                 record.stress[0] = double(i) * 0.5;
                                 record.strain[3] = double(i) * 1e-6;
                                 record.history[2] = double(i);
                             });

        standin::ResultsTextWriter text;
        text.header({QStringLiteral("TarvekMPM benchmark")}, QStringLiteral("mm-g-ms"));
        text.analysisDescription(QStringLiteral("benchmark"), QStringLiteral("bench"), {});
        text.nodesAndElements(8, 1, 12);
        std::vector<standin::NodeRow> nodes;
        for (double z : {0.0, 1.0})
            for (double y : {0.0, 1.0})
                for (double x : {0.0, 1.0})
                    nodes.push_back({x, y, z});
        text.nodeTable(nodes, true, QStringLiteral("mm"));
        standin::ElementRow brick;
        brick.type = 7;
        brick.nodeCount = 8;
        const qint32 order[8] = {1, 2, 4, 3, 5, 6, 8, 7};
        std::copy(order, order + 8, brick.nodes);
        text.elementTable({brick}, standin::ResultsTextWriter::ElementForm::MPM);
        text.materials({{QStringLiteral("steel"), QStringLiteral("Isotropic"),
                         {QStringLiteral("E= 200000 nu= 0.3"), QStringLiteral("alpha= 12"), QStringLiteral("rho= 7.8")}}});
        const double cells[3] = {0.01, 0.01, 0.01};
        text.massMatrix(kParticles, cells, true);
        text.archiveList(QStringLiteral("run."), kMpmOrder, kCrackOrder, {{100, 1.0, QStringLiteral("run.100")}},
                         QStringLiteral("ms"));
        text.completion(QStringLiteral("TarvekMPM"));
        made->resultsPath = made->folder.filePath(QStringLiteral("run.mpm"));
        QFile results(made->resultsPath);
        if (!results.open(QIODevice::WriteOnly) || results.write(text.take()) < 0)
            qFatal("cannot write the benchmark results");
        results.close();

        made->document = std::make_unique<ResultsDocument>();
        made->error = made->document->readFromFile(made->resultsPath, ResultsDocument::MPMResultsType);
        if (made->error.isNull())
            made->error = made->document->decodeResults(false);
        return made;
    }();
    return *step;
}

/// Loading the step, as the movie windows do for every frame.
void BM_ReadArchiveStep(benchmark::State &state)
{
    StepOnDisk &step = stepOnDisk();
    if (!step.error.isNull()) {
        state.SkipWithError(qPrintable(step.error));
        return;
    }
    for (auto _ : state) {
        if (!step.document->readArchive(0) || step.document->mpmPoints().size() != kParticles) {
            state.SkipWithError("the step did not load");
            break;
        }
        benchmark::DoNotOptimize(step.document->mpmPoints()[kParticles - 1].pt().x);
    }
    state.SetBytesProcessed(state.iterations() * QFile(step.archivePath).size());
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * kParticles, benchmark::Counter::kIsRate);
}

/// The plain read of the same file into memory, in one call and into a new buffer each time, as
/// a bulk reader of the file does before decoding anything.
void BM_PlainRead(benchmark::State &state)
{
    StepOnDisk &step = stepOnDisk();
    if (!step.error.isNull()) {
        state.SkipWithError(qPrintable(step.error));
        return;
    }
    for (auto _ : state) {
        QFile file(step.archivePath);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the archive");
            break;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData()[bytes.size() - 1]);
    }
    state.SetBytesProcessed(state.iterations() * QFile(step.archivePath).size());
}

/// The numpy dtype of the particle records: every field the decoder reads, at its offset.
QString numpyDtype(const ArchiveFormat &format)
{
    const ArchiveFormat::ParticleLayout &L = format.particleLayout;
    QStringList names, formats, offsets;
    auto field = [&](const char *name, const char *type, int offset) {
        if (offset < 0)
            return;
        names << QStringLiteral("'%1'").arg(QLatin1String(name));
        formats << QStringLiteral("'%1'").arg(QLatin1String(type));
        offsets << QString::number(offset);
    };
    field("element", "<i4", 0);
    field("mass", "<f8", 4);
    field("material", "<i2", 12);
    field("angleZ", "<f8", 16);
    field("angleY", "<f8", L.angleY);
    field("angleX", "<f8", L.angleX);
    field("position", "(3,)<f8", L.position);
    field("origPosition", "(3,)<f8", L.origPosition);
    field("velocity", "(3,)<f8", L.velocity);
    field("stress", "(6,)<f8", L.stress);
    field("strain", "(6,)<f8", L.strain);
    field("plasticStrain", "(6,)<f8", L.plasticStrain);
    field("workEnergy", "<f8", L.workEnergy);
    field("deltaTemp", "<f8", L.deltaTemp);
    field("plastEnergy", "<f8", L.plastEnergy);
    field("strainEnergy", "<f8", L.strainEnergy);
    field("rotStrain", "(3,)<f8", L.rotStrain);
    for (int h = 0; h < L.historyCount; ++h)
        field(qPrintable(QStringLiteral("history%1").arg(L.historyNumber[h])), "<f8", L.historyOffset[h]);
    return QStringLiteral("{'names':[%1],'formats':[%2],'offsets':[%3],'itemsize':%4}")
        .arg(names.join(u','), formats.join(u','), offsets.join(u','))
        .arg(format.recSize);
}

/// numpy.fromfile of the same records, timed inside python (one start of the interpreter for
/// all rounds, so that its start-up is not counted).
void BM_NumpyFromFile(benchmark::State &state)
{
    StepOnDisk &step = stepOnDisk();
    if (!step.error.isNull()) {
        state.SkipWithError(qPrintable(step.error));
        return;
    }
    const QString script = QStringLiteral(
        "import sys, time\n"
        "import numpy as np\n"
        "dtype = np.dtype(%1)\n"
        "for _ in range(%2):\n"
        "    start = time.perf_counter()\n"
        "    records = np.fromfile(sys.argv[1], dtype=dtype, offset=64)\n"
        "    elapsed = time.perf_counter() - start\n"
        "    assert records.shape[0] == %3\n"
        "    print(elapsed)\n")
        .arg(numpyDtype(step.document->arch()))
        .arg(kNumpyRounds)
        .arg(kParticles);
    if (!runPythonRounds(state, script, {step.archivePath}, QStringLiteral("numpy")))
        return;
    state.SetBytesProcessed(state.iterations() * QFile(step.archivePath).size());
    state.counters["particles/s"] =
        benchmark::Counter(double(state.iterations()) * kParticles, benchmark::Counter::kIsRate);
}

} // namespace

// As many rounds as numpy's: a movie loads step after step, and after the first two the memory
// of the step before last is reused.
BENCHMARK(BM_ReadArchiveStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kNumpyRounds);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpyFromFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kNumpyRounds);

BENCHMARK_MAIN();
