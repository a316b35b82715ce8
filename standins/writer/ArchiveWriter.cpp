/*
 * Packs encoded records into one buffer and passes it to the device when the next record would not
 * fit. The constructor sends the header first, so the device must already be open for writing. A
 * layout error or a short write sets m_failed, after which further records are dropped. finish()
 * has to come last: it sends the rest of the buffer and is the one place where an error is
 * reported.
 */
#include "standins/writer/ArchiveWriter.h"

#include <QBuffer>
#include <QSaveFile>

#include <cstring>

namespace standin {

namespace {
constexpr qsizetype kBufferBytes = 1 << 20;
} // namespace

QByteArray ArchiveWriter::header(const ArchiveLayout &layout)
{
    QByteArray bytes(layout.headerSize(), '\0');
    const int version = layout.version();
    bytes[0] = 'v';
    bytes[1] = 'e';
    // Version 6 gives "ve 6" and version 12 gives "ve12"; the two places hold versions up to 99.
    bytes[2] = version >= 10 ? char('0' + version / 10) : ' ';
    bytes[3] = char('0' + version % 10);
    if (layout.headerSize() == 64) {
        std::memcpy(bytes.data() + 4, layout.threeD() ? "3D" : "2D", 2);
        // At most 31 of 32 bytes, and 23 of 24 below, are copied, so each field keeps a closing
        // NUL from the zero fill.
        std::memcpy(bytes.data() + 8, layout.mpmOrder().constData(), qMin<qsizetype>(layout.mpmOrder().size(), 31));
        std::memcpy(bytes.data() + 40, layout.crackOrder().constData(), qMin<qsizetype>(layout.crackOrder().size(), 23));
    }
    return bytes;
}

// The buffer holds at least one record of any size, so a record always fits after a flush.
ArchiveWriter::ArchiveWriter(QIODevice *device, const ArchiveLayout &layout)
    : m_device(device), m_layout(layout), m_buffer(qMax<qsizetype>(kBufferBytes, layout.recordSize()), '\0')
{
    if (!layout.error().isNull()) {
        m_failed = true;
        return;
    }
    const QByteArray head = header(layout);
    m_failed = m_device->write(head) != head.size();
}

// Does not flush: records still in the buffer are lost unless finish() ran before.
ArchiveWriter::~ArchiveWriter() = default;

// Reserves space for one record. The pointer must be filled before the next call, which may flush
// the buffer and reuse the space.
char *ArchiveWriter::nextRecord()
{
    if (m_used + m_layout.recordSize() > m_buffer.size())
        flush();
    char *record = m_buffer.data() + m_used;
    m_used += m_layout.recordSize();
    return record;
}

void ArchiveWriter::flush()
{
    if (m_used > 0 && !m_failed)
        m_failed = m_device->write(m_buffer.constData(), m_used) != m_used;
    // Reset after a failure too, so that nextRecord() still returns a place inside the buffer.
    m_used = 0;
}

void ArchiveWriter::writeParticle(const ParticleRecord &record)
{
    if (!m_failed)
        m_layout.encodeParticle(record, nextRecord());
}

void ArchiveWriter::writeCrack(const CrackRecord &record)
{
    if (!m_failed)
        m_layout.encodeCrack(record, nextRecord());
}

QString ArchiveWriter::finish()
{
    flush();
    // Checked before m_failed, which a layout error also sets; the device was not written to then
    // and has no message for it.
    if (!m_layout.error().isNull())
        return m_layout.error();
    if (m_failed)
        return m_device->errorString().isEmpty() ? QStringLiteral("The archive could not be written.")
                                                 : m_device->errorString();
    return {};
}

QByteArray ArchiveWriter::encode(const ArchiveLayout &layout, const QList<ParticleRecord> &particles,
                                 const QList<CrackRecord> &cracks)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(&buffer, layout);
    for (const ParticleRecord &p : particles)
        writer.writeParticle(p);
    for (const CrackRecord &c : cracks)
        writer.writeCrack(c);
    // The result is not passed on: a layout with an error shows as an empty array.
    writer.finish();
    return bytes;
}

QString ArchiveWriter::writeFile(const QString &path, const ArchiveLayout &layout,
                                 const QList<ParticleRecord> &particles, const QList<CrackRecord> &cracks)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    ArchiveWriter writer(&file, layout);
    for (const ParticleRecord &p : particles)
        writer.writeParticle(p);
    for (const CrackRecord &c : cracks)
        writer.writeCrack(c);
    const QString error = writer.finish();
    // Returning without commit() discards the temporary file of QSaveFile, so a file already at
    // the path stays as it was.
    if (!error.isNull())
        return error;
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace standin
