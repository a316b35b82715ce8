/*
 * Decodes an archive held wholly in memory. The constructor checks the version, size and dimension
 * in the header, builds a layout from the two header strings, then counts the whole records and
 * finds where the particle records end. A failed check sets the error and returns before a layout
 * is stored, so particle() and crack() may be called only when error() is null. Both trust the
 * caller's index.
 */
#include "standins/writer/ArchiveReader.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace standin {

namespace {

// The field ends at its first NUL; a field without one is taken at its full length.
QByteArray headerText(const QByteArray &bytes, int from, int length)
{
    QByteArray text = bytes.mid(from, length);
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

int headerVersion(const QByteArray &bytes)
{
    if (bytes.size() < 4 || bytes[0] != 'v' || bytes[1] != 'e' || bytes[3] < '0' || bytes[3] > '9')
        return 0;
    // Any byte but '1' to '9' counts as no tens: "ve 6" gives 6 and "ve12" gives 12.
    const int tens = bytes[2] >= '1' && bytes[2] <= '9' ? bytes[2] - '0' : 0;
    return 10 * tens + (bytes[3] - '0');
}

} // namespace

ArchiveReader ArchiveReader::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The empty array makes the constructor set its own error, which the next line replaces
        // with the file's.
        ArchiveReader reader({});
        reader.m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return reader;
    }
    return ArchiveReader(file.readAll());
}

ArchiveReader::ArchiveReader(QByteArray bytes) : m_bytes(std::move(bytes))
{
    const int version = headerVersion(m_bytes);
    if (version < 4 || m_bytes.size() < 64) {
        m_error = QStringLiteral("Not an archive file of version 4 or later.");
        return;
    }
    const QByteArray dims = m_bytes.mid(4, 2);
    if (dims != "2D" && dims != "3D") {
        m_error = QStringLiteral("The archive header does not say whether it is 2D or 3D.");
        return;
    }
    ArchiveLayout layout(headerText(m_bytes, 8, 32), headerText(m_bytes, 40, 24), dims == "3D", version);
    if (!layout.error().isNull()) {
        m_error = layout.error();
        return;
    }
    m_layout = layout;
    m_records = (m_bytes.size() - layout.headerSize()) / layout.recordSize();
    m_particles = m_records;
    for (qsizetype i = 0; i < m_records; ++i) {
        quint16 stored;
        // Copied out because a record can start at any address, where a direct 16-bit read could
        // be misaligned.
        std::memcpy(&stored, record(i) + 12, sizeof stored);
        const auto material = static_cast<qint16>(layout.byteOrder() == ByteOrder::Big ? qFromBigEndian(stored)
                                                                                       : qFromLittleEndian(stored));
        if (material < 0) {
            // The first negative number ends the particles. With 5 records and the first negative
            // one at index 3, there are 3 particles and 2 cracks.
            m_particles = i;
            break;
        }
    }
}

const char *ArchiveReader::record(qsizetype i) const
{
    return m_bytes.constData() + m_layout->headerSize() + i * m_layout->recordSize();
}

ParticleRecord ArchiveReader::particle(qsizetype i) const
{
    ParticleRecord r;
    m_layout->decodeParticle(record(i), r);
    return r;
}

CrackRecord ArchiveReader::crack(qsizetype i) const
{
    CrackRecord r;
    m_layout->decodeCrack(record(m_particles + i), r);
    return r;
}

} // namespace standin
