// How fast an archive step is read and decoded: a generated 3D archive of 2,000,000 particles
// written by the stand-ins' archive writer, decoded into material points, against a plain read
// of the same file (the limit the disk and page cache set).
#include "mesh/MaterialPointList.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/SystemInfo.h"
#include "results/ArchiveFormat.h"
#include "results/MPMArchive.h"
#include "results/ZVUnits.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParticles = 2'000'000;
/// Velocity, stress, strain, plastic strain, the energies, temperature, rotational strain and
/// two histories: what a typical 3D run archives.
constexpr char kMpmOrder[] = "mYYYYYNYYYNNY3NYNYNNNNNNN";
constexpr char kCrackOrder[] = "mY";

struct ArchiveFile
{
    QTemporaryDir folder;
    QString path;
    qint64 bytes = 0;
};

/// Written once for all benchmarks of the run.
const ArchiveFile &archiveFile()
{
    static const std::unique_ptr<ArchiveFile> file = [] {
        // As the application does at launch.
        PhysicalCoreCount = SystemInfo::physicalCoreCount();
        auto made = std::make_unique<ArchiveFile>();
        made->path = made->folder.filePath(QStringLiteral("archive.100"));
        const standin::ArchiveLayout layout(kMpmOrder, kCrackOrder, true);
        QFile out(made->path);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark archive");
        standin::ArchiveWriter writer(&out, layout);
        standin::ParticleRecord record;
        for (int i = 0; i < kParticles; ++i) {
            record.element = 1 + i % 5000;
            record.position[0] = i * 0.001;
            record.position[1] = (i % 1000) * 0.01;
            record.position[2] = (i % 77) * 0.1;
            record.stress[0] = i * 0.5;
            record.strain[3] = i * 1e-6;
            record.history[2] = i;
            writer.writeParticle(record);
        }
        if (!writer.finish().isNull())
            qFatal("cannot write the benchmark archive");
        out.close();
        made->bytes = QFileInfo(made->path).size();
        return made;
    }();
    return *file;
}

QByteArray readWhole(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

void BM_PlainRead(benchmark::State &state)
{
    const ArchiveFile &file = archiveFile();
    for (auto _ : state) {
        const QByteArray bytes = readWhole(file.path);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

/// What loading a step does: read the file whole, examine it, decode every particle record.
void BM_ReadAndDecode(benchmark::State &state)
{
    const ArchiveFile &file = archiveFile();
    ZVUnits units;
    units.setOutputUnits(QStringLiteral("mm-g-ms"));
    units.setLengthScaleIndex(3);
    ArchiveFormat format;
    format.setMpmOrder(kMpmOrder);
    format.setCrackOrder(kCrackOrder);
    format.is3D = true;
    format.units = &units;
    MPMArchive::getArchiveSize(format);
    for (auto _ : state) {
        const QByteArray bytes = readWhole(file.path);
        qint64 records = 0;
        const qint64 start = MPMArchive::fileVersion(bytes, records, format);
        const qint64 count = MPMArchive::particleRecordCount(bytes.constData() + start, records, format);
        MaterialPointList points = MPMArchive::decodeParticles(bytes.constData() + start, count, format);
        if (points.size() != kParticles)
            state.SkipWithError("wrong particle count");
        benchmark::DoNotOptimize(points[points.size() - 1].pt().x);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

/// The decoding alone, from bytes already in memory.
void BM_DecodeOnly(benchmark::State &state)
{
    const ArchiveFile &file = archiveFile();
    ZVUnits units;
    ArchiveFormat format;
    format.setMpmOrder(kMpmOrder);
    format.setCrackOrder(kCrackOrder);
    format.is3D = true;
    format.units = &units;
    MPMArchive::getArchiveSize(format);
    const QByteArray bytes = readWhole(file.path);
    qint64 records = 0;
    const qint64 start = MPMArchive::fileVersion(bytes, records, format);
    for (auto _ : state) {
        MaterialPointList points = MPMArchive::decodeParticles(bytes.constData() + start, records, format);
        benchmark::DoNotOptimize(points[points.size() - 1].pt().x);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
