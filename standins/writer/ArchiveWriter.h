// Writes archive files: the version header, then every particle record, then every crack record.
#pragma once

#include "standins/writer/ArchiveLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

namespace standin {

/// Streams one archive file into a device, buffering records so that millions of them cost
/// one write per megabyte. Records are written in the order given; readers take every record
/// after the first crack record for a crack record, so particles come first.
///
/// The header of versions 4 and later also carries, in its bytes that readers skip, the
/// dimension ("2D" or "3D" at bytes 4-5) and the two flag strings (bytes 8-39 and 40-63,
/// NUL-padded), so that the extraction tool can read a file without its results text.
class ArchiveWriter {
public:
    /// The header is written at once. A layout with an error writes nothing: finish() reports it.
    ArchiveWriter(QIODevice *device, const ArchiveLayout &layout);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    void writeParticle(const ParticleRecord &record);
    void writeCrack(const CrackRecord &record);
    /// Writes what is buffered; the device's error, or null when every byte was written.
    QString finish();

    /// The header bytes of a layout (4 for versions 1 to 3, 64 from version 4).
    static QByteArray header(const ArchiveLayout &layout);
    /// A whole archive in memory, for small fixtures.
    static QByteArray encode(const ArchiveLayout &layout, const QList<ParticleRecord> &particles,
                             const QList<CrackRecord> &cracks = {});
    /// A whole archive file; the error, or null on success.
    static QString writeFile(const QString &path, const ArchiveLayout &layout,
                             const QList<ParticleRecord> &particles, const QList<CrackRecord> &cracks = {});

private:
    char *nextRecord();
    void flush();

    QIODevice *m_device;
    const ArchiveLayout m_layout;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
};

} // namespace standin
