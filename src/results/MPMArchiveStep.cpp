// Loading one archive step: the whole file is read at once, its particle records decoded into
// a new list of material points, its crack records into new cracks, with the facets of a 3D
// step's crack-surface side file; the document's lists change only once all of that worked.
#include "results/MPMArchive.h"

#include "language/LocalizedMessage.h"
#include "mesh/MaterialPointList.h"
#include "results/ArchiveFormat.h"
#include "results/CrackSurfaceFile.h"
#include "results/ResultsDocument.h"

#include <QFile>
#include <QtDebug>

#include <new>

namespace {

/// The whole file, or null when it cannot be read.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QByteArray();
    // An empty file reads as an empty, not a null, array.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

} // namespace

bool MPMArchive::readThisArchive(MaterialPointList &points, CrackList &cracks, ArchiveFormat &format) const
{
    try {
        const QByteArray bytes = readWhole(m_filename);
        if (bytes.isNull())
            return false;
        qint64 records = 0;
        const qint64 start = fileVersion(bytes, records, format);
        if (format.version == 0)
            return false;
        const char *first = bytes.constData() + start;
        const qint64 particles = particleRecordCount(first, records, format);
        if (particles == 0) {
            qInfo("%s", qUtf8Printable(LocalizedMessage("Found no material points in archive file")));
            return false;
        }
        MaterialPointList newPoints = decodeParticles(first, particles, format);

        CrackList newCracks;
        CrackSegment segment;
        for (qint64 k = particles; k < records; ++k) {
            segment.init();
            record_toSegment_format(first + k * format.recSize, segment, format);
            // -1 starts a crack; a segment before the first start belongs to no crack.
            if (segment.startFlag() == -1)
                newCracks.emplace_back();
            if (!newCracks.empty())
                newCracks.back().addSegment(segment);
        }

        if (format.is3D && format.has3DSurfaces && !newCracks.empty() && format.doc) {
            const QString path = format.doc->archPath() + QString::asprintf("_Crack3D_surfaces_%d.txt", m_step);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                format.doc->addMoreArchives(path);
                CrackSurfaceFile::readFacets(file, newCracks);
            }
        }
        points = std::move(newPoints);
        cracks = std::move(newCracks);
        return true;
    } catch (const std::bad_alloc &) {
        // A step too large for the memory there is stays unloaded; the previous one remains.
        return false;
    }
}

void MPMArchive::clearUnread(qsizetype from, CrackList &cracks)
{
    for (qsizetype k = std::max<qsizetype>(from, 0); k < qsizetype(cracks.size()); ++k)
        cracks[size_t(k)].clearFacets();
}
