// The results text with its side files, through the batch listing entry (corvanta --batch
// FILE.mpm). An input is the results text, optionally followed by side files, each after a
// line "#@side SUFFIX" ("_PtDims.txt", "_PtSizes.txt", ...). The side files are written under
// the archive root data/run of the work folder, beside the stand-in's archives copied there,
// so that texts whose archive list names them reach the side-file readers.
#include "FuzzSupport.h"

#include "results/ResultsBatch.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize();
    FuzzSupport::copyStandinArchives((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray marker = "\n#@side ";
    static const QStringList suffixes = {QStringLiteral("_PtDims.txt"), QStringLiteral("_PtSizes.txt")};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString work = FuzzSupport::workFolder();
    for (const QString &suffix : suffixes)
        QFile::remove(work + QStringLiteral("/data/run") + suffix);

    qsizetype end = bytes.indexOf(marker);
    const QByteArray text = bytes.left(end < 0 ? bytes.size() : end);
    while (end >= 0) {
        const qsizetype nameStart = end + marker.size();
        const qsizetype nameEnd = bytes.indexOf('\n', nameStart);
        if (nameEnd < 0)
            break;
        const QString suffix = QString::fromLatin1(bytes.mid(nameStart, nameEnd - nameStart));
        end = bytes.indexOf(marker, nameEnd);
        const QByteArray body = bytes.mid(nameEnd + 1, (end < 0 ? bytes.size() : end) - nameEnd - 1);
        if (suffixes.contains(suffix))
            FuzzSupport::writeFile(work + QStringLiteral("/data/run") + suffix, body);
    }

    const bool fea = text.left(200).contains("TarvekFEA");
    const QString path = work + (fea ? QStringLiteral("/run.fea") : QStringLiteral("/run.mpm"));
    if (!FuzzSupport::writeFile(path, text))
        return 0;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    ResultsBatch::listSections(path, outStream, errStream);
    return 0;
}
