// The archives of the particle benchmarks, written by the stand-ins' writers, and a plane strain
// MPM results set of one step loaded as the movie windows load it: `count` particles filled by
// the caller on a 2000 by 2000 mm mesh of two cells (element 1 holds the reservoir, so the
// particles sit in element 2).
#pragma once

#include "results/ResultsDocument.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ArchiveWriter.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

struct ParticleStep2D
{
    QTemporaryDir folder;
    std::unique_ptr<ResultsDocument> document;
    /// Null when the step loaded.
    QString error;
};

/// Writes an archive of `count` particle records, `fill`(i, record) setting record i (the
/// record keeps what the previous call left in it).
inline void writeParticleArchive(const QString &path, const char *mpmOrder, const char *crackOrder, bool threeD,
                                 qsizetype count, const std::function<void(qsizetype, standin::ParticleRecord &)> &fill)
{
    const standin::ArchiveLayout layout(mpmOrder, crackOrder, threeD);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark archive");
    standin::ArchiveWriter writer(&out, layout);
    standin::ParticleRecord record;
    for (qsizetype i = 0; i < count; ++i) {
        fill(i, record);
        writer.writeParticle(record);
    }
    if (!writer.finish().isNull())
        qFatal("cannot write the benchmark archive");
}

/// Writes the results text of a plane strain run with the archive list `archives` (files in
/// `folder`) and reads it into `made`'s document; `made.error` is null when it was read.
inline void writeResults2D(ParticleStep2D &made, qsizetype count, const char *mpmOrder, const char *crackOrder,
                           double cellSide, const QList<standin::ArchiveEntry> &archives)
{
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
    const double cells[3] = {cellSide, cellSide, cellSide};
    text.massMatrix(count, cells, false);
    text.archiveList(QStringLiteral("run."), mpmOrder, crackOrder, archives, QStringLiteral("ms"));
    text.completion(QStringLiteral("TarvekMPM"));
    const QString resultsPath = made.folder.filePath(QStringLiteral("run.mpm"));
    QFile results(resultsPath);
    if (!results.open(QIODevice::WriteOnly) || results.write(text.take()) < 0)
        qFatal("cannot write the benchmark results");
    results.close();

    made.document = std::make_unique<ResultsDocument>();
    made.error = made.document->readFromFile(resultsPath, ResultsDocument::MPMResultsType);
    if (made.error.isNull())
        made.error = made.document->decodeResults(false);
}

/// `fill`(i, record) sets particle i's record; `cellSide` is the background cell side the
/// particle sizes follow.
inline std::unique_ptr<ParticleStep2D> writeParticleStep2D(qsizetype count, const char *mpmOrder, double cellSide,
                                                           const std::function<void(qsizetype, standin::ParticleRecord &)> &fill)
{
    constexpr char kCrackOrder[] = "iY";
    auto made = std::make_unique<ParticleStep2D>();
    writeParticleArchive(made->folder.filePath(QStringLiteral("run.100")), mpmOrder, kCrackOrder, false, count,
                         [&fill](qsizetype i, standin::ParticleRecord &record) {
                             record.element = 2;
                             fill(i, record);
                         });
    writeResults2D(*made, count, mpmOrder, kCrackOrder, cellSide, {{100, 1.0, QStringLiteral("run.100")}});
    if (made->error.isNull() && !made->document->readArchive(0))
        made->error = QStringLiteral("the step did not load");
    if (made->error.isNull() && made->document->mpmPoints().size() != count)
        made->error = QStringLiteral("the step holds the wrong number of particles");
    return made;
}
