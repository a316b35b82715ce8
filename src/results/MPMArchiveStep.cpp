// Loading one archive step: the whole file is read (a large one while its records are decoded),
// its particle records decoded into a new list of material points, its crack records into new
// cracks, with the facets of a 3D step's crack-surface side file; the document's lists change
// only once all of that worked.
#include "results/MPMArchive.h"

#include "language/LocalizedMessage.h"
#include "mesh/MaterialPointList.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/WholeFileRead.h"
#include "results/ArchiveFormat.h"
#include "results/CrackSurfaceFile.h"
#include "results/ResultsDocument.h"

#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace {

std::atomic<qint64> g_wholeReadLimit = qint64(16) << 20;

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

/// The particle records of an archive file, and the bytes of the records after them; false when
/// the file cannot be read, is no archive of the format or holds no particle.
struct ParticleRead
{
    qint64 particles = 0;
    MaterialPointList points;
    /// The crack records, which follow the particle records.
    QByteArray crackRecords;
    /// The file ends inside a record: its writing stopped part way.
    bool cutShort = false;
};

bool noParticles()
{
    qInfo("%s", qUtf8Printable(LocalizedMessage("Found no material points in archive file")));
    return false;
}

/// Reads the whole file, then decodes it.
bool readThenDecode(const QString &path, ParticleRead &read, ArchiveFormat &format)
{
    const QByteArray bytes = readWhole(path);
    if (bytes.isNull())
        return false;
    qint64 records = 0;
    const qint64 start = MPMArchive::fileVersion(bytes, records, format);
    if (format.version == 0)
        return false;
    read.cutShort = format.recSize > 0 && std::max<qint64>(0, bytes.size() - start) % format.recSize != 0;
    const char *first = bytes.constData() + start;
    read.particles = MPMArchive::particleRecordCount(first, records, format);
    if (read.particles == 0)
        return noParticles();
    read.points = MPMArchive::decodeParticles(first, read.particles, format);
    read.crackRecords = QByteArray(first + read.particles * format.recSize,
                                   (records - read.particles) * format.recSize);
    return true;
}

/// The same for a large file: each decoding thread reads the records of its slice into a
/// buffer of its own, where they are in its cache, and decodes them from there, so that the
/// file's bytes are copied once and the file is never held whole. Small files and files that
/// are no regular files go the plain way.
bool decodeWhileReading(const QString &path, ParticleRead &read, ArchiveFormat &format, int threads)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const int fd = file.handle();
    if (file.isSequential() || fd < 0 || size < std::max<qint64>(64, MPMArchive::wholeReadLimit()))
        return readThenDecode(path, read, format);

    // The header tells the version and where the records start; the size tells their count.
    const QByteArray header = file.read(64);
    if (header.size() != 64)
        return false;
    qint64 headerRecords = 0;
    const qint64 start = MPMArchive::fileVersion(header, headerRecords, format);
    if (format.version == 0 || format.recSize <= 0)
        return false;
    const qint64 step = format.recSize;
    const qint64 records = std::max<qint64>(0, size - start) / step;
    read.cutShort = std::max<qint64>(0, size - start) % step != 0;
    if (records == 0)
        return noParticles();

    // The first record that is no particle record: the lowest any slice met.
    std::atomic<qint64> firstOther = records;
    std::atomic<bool> failed = false;
    read.points = MaterialPointList(
        records, format, threads > 0 ? threads : PhysicalCoreCount.load(),
        [&](MaterialPoint *points, qsizetype from, qsizetype n) {
            // Beyond the particle records nothing more is read here.
            if (failed.load(std::memory_order_relaxed) || from >= firstOther.load())
                return;
            const qint64 bytes = n * step;
            const std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(bytes)]);
            if (!buffer || WholeFileRead::readAt(fd, buffer.get(), bytes, start + from * step) != bytes) {
                // Unreadable, or shorter than when its size was taken.
                failed = true;
                return;
            }
            const qsizetype decoded = MPMArchive::decodeParticleRun(buffer.get(), points, n, format);
            if (decoded < n) {
                qint64 seen = firstOther.load();
                while (from + decoded < seen && !firstOther.compare_exchange_weak(seen, from + decoded)) {
                }
            }
        });
    if (failed)
        return false;
    read.particles = firstOther.load();
    if (read.particles == 0)
        return noParticles();
    read.points.truncate(read.particles);
    // The crack records, which follow the particle records.
    const qint64 crackBytes = (records - read.particles) * step;
    if (crackBytes > 0) {
        if (!file.seek(start + read.particles * step))
            return false;
        read.crackRecords = file.read(crackBytes);
        if (read.crackRecords.size() != crackBytes)
            return false;
    }
    return true;
}

} // namespace

qint64 MPMArchive::wholeReadLimit()
{
    return g_wholeReadLimit.load();
}

void MPMArchive::setWholeReadLimit(qint64 bytes)
{
    g_wholeReadLimit = bytes;
}

qint64 MPMArchive::particleCount(ArchiveFormat format) const
{
    const QByteArray bytes = readWhole(m_filename);
    if (bytes.isNull())
        return 0;
    qint64 records = 0;
    const qint64 start = fileVersion(bytes, records, format);
    if (format.version == 0)
        return 0;
    return particleRecordCount(bytes.constData() + start, records, format);
}

bool MPMArchive::readThisArchive(MaterialPointList &points, CrackList &cracks, ArchiveFormat &format,
                                 bool *cutShort, int threads) const
{
    try {
        ParticleRead read;
        if (!decodeWhileReading(m_filename, read, format, threads))
            return false;
        if (cutShort)
            *cutShort = read.cutShort;

        CrackList newCracks;
        CrackSegment segment;
        const qint64 crackCount = read.crackRecords.size() / format.recSize;
        for (qint64 k = 0; k < crackCount; ++k) {
            segment.init();
            record_toSegment_format(read.crackRecords.constData() + k * format.recSize, segment, format);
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
        MaterialPointList previous = std::exchange(points, std::move(read.points));
        MaterialPointList::releaseInBackground(std::move(previous));
        cracks = std::move(newCracks);
        return true;
    } catch (const std::bad_alloc &) {
        // A step too large for the memory there is stays unloaded; the previous one remains.
        return false;
    } catch (const std::system_error &) {
        // No thread to read the file on.
        return false;
    }
}

void MPMArchive::clearUnread(qsizetype from, CrackList &cracks)
{
    for (qsizetype k = std::max<qsizetype>(from, 0); k < qsizetype(cracks.size()); ++k)
        cracks[size_t(k)].clearFacets();
}
