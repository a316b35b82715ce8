// Reads back archive files that ArchiveWriter wrote: the extraction tool's input, and the
// round-trip check of the writer. Not the results reader: it knows only our own header.
#pragma once

#include "standins/writer/ArchiveLayout.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace standin {

/// One archive file's contents with the layout its header announces (version 4 or later,
/// dimension and flag strings in the header). Records are decoded one at a time, so files of
/// millions of particles need no more memory than their bytes.
class ArchiveReader {
public:
    explicit ArchiveReader(QByteArray bytes);
    /// Reads the whole file; a reader whose error() says why when the file cannot be read.
    static ArchiveReader fromFile(const QString &path);

    /// Null when the file could be read.
    QString error() const { return m_error; }
    /// Present when error() is null.
    const std::optional<ArchiveLayout> &layout() const { return m_layout; }
    /// Whole records after the header; trailing bytes that do not make a record are not one.
    qsizetype recordCount() const { return m_records; }
    /// Records before the first one whose 16-bit number at offset 12 is negative.
    qsizetype particleCount() const { return m_particles; }
    qsizetype crackCount() const { return m_records - m_particles; }

    /// Particle i (0-based) and crack i (0-based, counted from the first crack record).
    ParticleRecord particle(qsizetype i) const;
    CrackRecord crack(qsizetype i) const;

private:
    const char *record(qsizetype i) const;

    QByteArray m_bytes;
    QString m_error;
    std::optional<ArchiveLayout> m_layout;
    qsizetype m_records = 0;
    qsizetype m_particles = 0;
};

} // namespace standin
