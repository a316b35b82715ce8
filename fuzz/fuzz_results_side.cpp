// The side files of MPM results and the global results table. The first byte of an input
// chooses the file, the rest is its content: 0 the point dimensions and 1 the point sizes
// (beside the stand-in's results and archives, read by parsing those results), 2 the global
// results table (every column, and its second column as texts), 3 the crack surfaces of a step
// of three cracks.
#include "FuzzSupport.h"

#include "results/CrackSurfaceFile.h"
#include "results/ResultsDocument.h"

#include <QBuffer>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

QString g_resultsText;

/// The results of the stand-in, whose archive root data/run. lies in the work folder.
QString resultsPath()
{
    return FuzzSupport::workFolder() + QStringLiteral("/run.mpm");
}

QString sidePath(const char *suffix)
{
    return FuzzSupport::workFolder() + QStringLiteral("/data/run") + QLatin1String(suffix);
}

void readPointSizes(const char *suffix, const QByteArray &body)
{
    QFile::remove(sidePath("_PtDims.txt"));
    QFile::remove(sidePath("_PtSizes.txt"));
    if (!FuzzSupport::writeFile(sidePath(suffix), body))
        return;
    ResultsDocument document;
    document.setFilePath(resultsPath());
    document.setResults(g_resultsText);
    (void)document.decodeResults(false);
    const PointDimensions &dims = document.pointDims();
    for (qint64 i = 1; i <= dims.size(); i += 1 + dims.size() / 8)
        (void)dims.entry(i);
}

void readGlobalTable(const QByteArray &body)
{
    const QString path = FuzzSupport::workFolder() + QStringLiteral("/run.global.txt");
    if (!FuzzSupport::writeFile(path, body))
        return;
    ResultsDocument document;
    document.setGlobalPath(path);
    const QVariantList columns = document.readGlobalColumn(QString(), false);
    if (columns.size() > 1)
        (void)document.readGlobalColumn(columns[1].toList().value(0).toString(), true);
}

void readCrackSurfaces(const QByteArray &body)
{
    CrackList cracks(3);
    const int segments[] = {3, 4, 2};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < segments[c]; ++k)
            cracks[size_t(c)].addSegment(CrackSegment(Point3FromXYZ(10.0 * c + k, 0.0, 0.0), 1));
    }
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    CrackSurfaceFile::readFacets(buffer, cracks);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize();
    FuzzSupport::copyStandinArchives((*argv)[0]);
    QFile results(FuzzSupport::standinResults((*argv)[0]) + QStringLiteral("/run.mpm"));
    if (!results.open(QIODevice::ReadOnly))
        fprintf(stderr, "no stand-in results in %s (run fuzz/seeds.sh)\n", qUtf8Printable(results.fileName()));
    const QByteArray text = results.readAll();
    FuzzSupport::writeFile(resultsPath(), text);
    g_resultsText = QString::fromUtf8(text);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: readPointSizes("_PtDims.txt", body); break;
    case 1: readPointSizes("_PtSizes.txt", body); break;
    case 2: readGlobalTable(body); break;
    default: readCrackSurfaces(body); break;
    }
    return 0;
}
