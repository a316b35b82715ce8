// The record layout of archive files announced by the two archive flag strings.
#pragma once

#include "standins/writer/CrackRecord.h"
#include "standins/writer/ParticleRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace standin {

enum class ByteOrder { Little, Big };

/// What every record of one set of archive files holds, and where, for 2D or 3D and one file
/// version. The flag strings are those of the results text: position 0 gives the byte order
/// ('m' big-endian, 'i' little-endian, anything else the host's), position 1 'Y' the current
/// layout (anything else the old 2D layout of versions 1 and 2), and each further position one
/// block of the record. The same walk over the fields encodes, decodes and sizes a record, so
/// the three can never disagree.
class ArchiveLayout {
public:
    /// Files written today: 64-byte header, 3D angles about all three axes.
    static constexpr int CurrentVersion = 6;

    /// Short flag strings are completed the way readers complete them: fewer than 2 characters
    /// become "iY", then 'N' fills up to 25 (particles) and 7 (cracks) positions.
    ArchiveLayout(const QByteArray &mpmOrder, const QByteArray &crackOrder, bool threeD,
                  int version = CurrentVersion);

    /// Why records of this layout cannot be written or read (a set position beyond the known
    /// ones, the old layout in 3D, a version outside 1 to 99); null when they can.
    QString error() const { return m_error; }

    const QByteArray &mpmOrder() const { return m_mpmOrder; }
    const QByteArray &crackOrder() const { return m_crackOrder; }
    bool threeD() const { return m_threeD; }
    int version() const { return m_version; }
    ByteOrder byteOrder() const { return m_byteOrder; }

    /// Bytes before the first record: 4 for versions 1 to 3, 64 from version 4.
    int headerSize() const { return m_version >= 4 ? 64 : 4; }
    /// Bytes of particle data, of crack data, and of every record (the larger of the two).
    int particleSize() const { return m_particleSize; }
    int crackSize() const { return m_crackSize; }
    int recordSize() const { return qMax(m_particleSize, m_crackSize); }

    /// A plain position holds 'Y'.
    bool hasParticleBlock(int position) const { return m_mpmOrder.at(position) == 'Y'; }
    bool hasCrackBlock(int position) const { return m_crackOrder.at(position) == 'Y'; }
    /// The 1-based history numbers (1 to 19) and traction numbers (1 to 10) the bit-set
    /// positions select, in record order.
    const QList<int> &histories() const { return m_histories; }
    const QList<int> &tractions() const { return m_tractions; }

    /// The values a bit-set character selects: 'N' none, 'Y' the first of the group, any other
    /// character those of its low bits (bitCount of them) that are set, as 0-based indices.
    static QList<int> selectedBits(char flag, int bitCount);

    /// One record of recordSize() bytes in the file's byte order; the bytes after the data are
    /// zero. The layout must have no error.
    void encodeParticle(const ParticleRecord &record, char *out) const;
    void encodeCrack(const CrackRecord &record, char *out) const;
    /// Fills the fields the layout holds; the others keep their values.
    void decodeParticle(const char *in, ParticleRecord &record) const;
    void decodeCrack(const char *in, CrackRecord &record) const;

private:
    template <class Record, class Visitor> void walkParticle(Record &record, Visitor &visitor) const;
    template <class Record, class Visitor> void walkCrack(Record &record, Visitor &visitor) const;

    QByteArray m_mpmOrder;
    QByteArray m_crackOrder;
    bool m_threeD = false;
    int m_version = CurrentVersion;
    ByteOrder m_byteOrder = ByteOrder::Little;
    QString m_error;
    int m_particleSize = 0;
    int m_crackSize = 0;
    QList<int> m_histories;
    /// How many of m_histories each of the positions 13, 21, 22 and 23 selects.
    int m_historyGroup[4] = {};
    QList<int> m_tractions;
};

} // namespace standin
