/*
 * Turns two flag strings into a record layout and moves records between structs and bytes by it.
 * The constructor completes the strings, picks the byte order, lists the selected histories and
 * tractions, and then measures both record kinds. walkParticle() and walkCrack() fix the field
 * order, while a visitor decides what happens to each field: counting, storing or loading. A
 * change to a walk therefore changes the file format for sizing, encoding and decoding together.
 */
#include "standins/writer/ArchiveLayout.h"

#include <QtEndian>

#include <bit>
#include <cstring>

namespace standin {

namespace {

constexpr int kParticlePositions = 25;
constexpr int kCrackPositions = 7;

/// Completes a flag string to its positions; a longer string must hold 'N' beyond them.
QByteArray completed(QByteArray order, int positions, bool *tooLong)
{
    // A string that is too short is replaced whole, so a lone "m" becomes "iY" and turns
    // little-endian.
    if (order.size() < 2)
        order = "iY";
    if (order.size() < positions)
        order.append(QByteArray(positions - order.size(), 'N'));
    // The flag is only ever raised here, never cleared, so one variable can collect the result for
    // both strings.
    for (qsizetype i = positions; i < order.size(); ++i) {
        if (order.at(i) != 'N')
            *tooLong = true;
    }
    return order;
}

/// Counts the bytes of a record.
struct SizeVisitor {
    int bytes = 0;
    template <class T> void i32(T &) { bytes += 4; }
    template <class T> void i16(T &) { bytes += 2; }
    template <class T> void f64(T &) { bytes += 8; }
    template <class T> void f64s(T *, int count) { bytes += 8 * count; }
    template <class T> void intAsDouble(T &) { bytes += 8; }
    void skip(int count) { bytes += count; }
};

template <class T> T toOrder(T value, ByteOrder order)
{
    return order == ByteOrder::Big ? qToBigEndian(value) : qToLittleEndian(value);
}

template <class T> T fromOrder(T value, ByteOrder order)
{
    return order == ByteOrder::Big ? qFromBigEndian(value) : qFromLittleEndian(value);
}

/// Stores the fields in the file's byte order; skipped bytes stay as they are (zero).
struct EncodeVisitor {
    char *out;
    ByteOrder order;
    template <class T> void put(T value)
    {
        // The bytes are swapped while the value is an unsigned integer, so a reordered pattern is
        // never held in a double. memcpy allows out to be at any alignment.
        const T stored = toOrder(value, order);
        std::memcpy(out, &stored, sizeof stored);
        out += sizeof stored;
    }
    void i32(const qint32 &v) { put(static_cast<quint32>(v)); }
    void i16(const qint16 &v) { put(static_cast<quint16>(v)); }
    void f64(const double &v) { put(std::bit_cast<quint64>(v)); }
    void f64s(const double *v, int count)
    {
        for (int i = 0; i < count; ++i)
            f64(v[i]);
    }
    void intAsDouble(const qint32 &v) { f64(static_cast<double>(v)); }
    void skip(int count) { out += count; }
};

/// Reads the fields from the file's byte order; the record need not be aligned.
struct DecodeVisitor {
    const char *in;
    ByteOrder order;
    template <class T> T take()
    {
        T stored;
        std::memcpy(&stored, in, sizeof stored);
        in += sizeof stored;
        return fromOrder(stored, order);
    }
    void i32(qint32 &v) { v = static_cast<qint32>(take<quint32>()); }
    void i16(qint16 &v) { v = static_cast<qint16>(take<quint16>()); }
    void f64(double &v) { v = std::bit_cast<double>(take<quint64>()); }
    void f64s(double *v, int count)
    {
        for (int i = 0; i < count; ++i)
            f64(v[i]);
    }
    void intAsDouble(qint32 &v)
    {
        double d;
        f64(d);
        // The conversion drops any fraction; a stored 12.0 becomes element 12.
        v = static_cast<qint32>(d);
    }
    void skip(int count) { in += count; }
};

} // namespace

// Bits are returned in ascending order, which becomes the order in the record. '5' is 0x35, binary
// 00110101, so five bits give 0, 2 and 4, while four bits give 0 and 2. 'N' and 'Y' must be
// handled first, since their own low bits would select other values.
QList<int> ArchiveLayout::selectedBits(char flag, int bitCount)
{
    QList<int> bits;
    if (flag == 'N')
        return bits;
    if (flag == 'Y') {
        bits.append(0);
        return bits;
    }
    for (int b = 0; b < bitCount; ++b) {
        if (static_cast<unsigned char>(flag) & (1u << b))
            bits.append(b);
    }
    return bits;
}

ArchiveLayout::ArchiveLayout(const QByteArray &mpmOrder, const QByteArray &crackOrder, bool threeD, int version)
    : m_threeD(threeD), m_version(version)
{
    // The first problem found is the one reported. Construction carries on regardless, so error()
    // has to be consulted before records are encoded. The completed strings have at least 25 and 7
    // characters, which keeps the fixed positions below within range.
    bool tooLong = false;
    m_mpmOrder = completed(mpmOrder, kParticlePositions, &tooLong);
    m_crackOrder = completed(crackOrder, kCrackPositions, &tooLong);
    if (tooLong)
        m_error = QStringLiteral("The flag strings announce data beyond the known archive positions.");
    else if (version < 1 || version > 99)
        m_error = QStringLiteral("Archive versions run from 1 to 99.");
    else if (threeD && (m_mpmOrder.at(1) != 'Y' || m_crackOrder.at(1) != 'Y'))
        m_error = QStringLiteral("3D archives have only the current record layout.");

    switch (m_mpmOrder.at(0)) {
    case 'm': m_byteOrder = ByteOrder::Big; break;
    case 'i': m_byteOrder = ByteOrder::Little; break;
    default:
        m_byteOrder = QSysInfo::ByteOrder == QSysInfo::BigEndian ? ByteOrder::Big : ByteOrder::Little;
    }

    // Histories 1-4 have four bits, the later groups five; the first number of each group.
    const int historyPositions[4] = {13, 21, 22, 23};
    // The groups cover histories 1-4, 5-9, 10-14 and 15-19. For example, '3' (0x33) at position 21
    // has bits 0, 1 and 4 set and selects histories 5, 6 and 9.
    const int historyFirst[4] = {1, 5, 10, 15};
    for (int g = 0; g < 4; ++g) {
        const QList<int> bits = selectedBits(m_mpmOrder.at(historyPositions[g]), g == 0 ? 4 : 5);
        m_historyGroup[g] = bits.size();
        for (int b : bits)
            m_histories.append(historyFirst[g] + b);
    }
    // Position 5 covers tractions 1-5 and position 6 covers 6-10. '4' (0x34) at position 6 has
    // bits 2 and 4 set, which gives 8 and 10.
    for (int g = 0; g < 2; ++g) {
        const QList<int> bits = selectedBits(m_crackOrder.at(5 + g), 5);
        for (int b : bits)
            m_tractions.append(1 + 5 * g + b);
    }

    // Measuring has to come last, because the walks use the completed strings, the history groups
    // and the traction list.
    ParticleRecord particle;
    SizeVisitor particleBytes;
    walkParticle(particle, particleBytes);
    m_particleSize = particleBytes.bytes;
    CrackRecord crack;
    SizeVisitor crackBytes;
    walkCrack(crack, crackBytes);
    m_crackSize = crackBytes.bytes;
}

// Visits the particle fields in file order, so moving a line changes the format. The part before
// the optional blocks takes 48 bytes in 2D, and 64 in 3D from version 6. Record is const when
// encoding and writable when decoding.
template <class Record, class Visitor> void ArchiveLayout::walkParticle(Record &r, Visitor &v) const
{
    const int dims = m_threeD ? 3 : 2;
    const int tensor = m_threeD ? 6 : 4;
    // In 2D the offset 3 - perAxis is 2, which reaches the z entry of a three-element array; in 3D
    // it is 0 and all three entries are visited.
    const int perAxis = m_threeD ? 3 : 1;

    v.i32(r.element);
    v.f64(r.mass);
    v.i16(r.material);
    // Fills the two-byte material number up to four bytes; the encoder leaves these bytes zero.
    v.skip(2);
    v.f64(r.angleZ);
    // 3D files from version 6 store two more angles in place of the thickness, so decoding them
    // leaves r.thickness untouched.
    if (m_threeD && m_version >= 6) {
        v.f64(r.angleY);
        v.f64(r.angleX);
    } else {
        v.f64(r.thickness);
    }
    v.f64s(r.position, dims);
    if (hasParticleBlock(1))
        v.f64s(r.origPosition, dims);

    if (hasParticleBlock(2))
        v.f64s(r.velocity, dims);
    if (hasParticleBlock(3))
        v.f64s(r.stress, tensor);
    if (hasParticleBlock(4))
        v.f64s(r.strain, tensor);
    if (hasParticleBlock(5))
        v.f64s(r.plasticStrain, tensor);
    if (hasParticleBlock(6))
        v.f64s(r.oldOrigPosition, dims);
    if (hasParticleBlock(7))
        v.f64(r.workEnergy);
    if (hasParticleBlock(8))
        v.f64(r.deltaTemp);
    if (hasParticleBlock(9))
        v.f64(r.plasticEnergy);
    if (hasParticleBlock(10))
        v.f64(r.unusedValue);
    if (hasParticleBlock(11)) {
        v.f64(r.dudy);
        v.f64(r.dvdx);
    }
    if (hasParticleBlock(12))
        v.f64(r.strainEnergy);
    // h keeps counting through both history loops, because the first group is stored here and the
    // other three only after block 20. m_histories must therefore stay in group order. The history
    // array is indexed by the history number itself, so entry 0 is not used.
    int h = 0;
    for (int i = 0; i < m_historyGroup[0]; ++i)
        v.f64(r.history[m_histories.at(h++)]);
    if (hasParticleBlock(14)) {
        v.f64(r.concentration);
        v.f64s(r.concentrationGradient, dims);
    }
    if (hasParticleBlock(15))
        v.f64(r.heatEnergy);
    if (hasParticleBlock(16))
        v.i32(r.elementCrossings);
    // Rotational strain, angular momentum and angular velocity: z alone in 2D.
    if (hasParticleBlock(17))
        v.f64s(r.rotStrain + 3 - perAxis, perAxis);
    if (hasParticleBlock(18))
        v.f64s(r.damageNormal, dims);
    if (hasParticleBlock(19))
        v.f64s(r.spinMomentum + 3 - perAxis, perAxis);
    if (hasParticleBlock(20))
        v.f64s(r.spinVelocity + 3 - perAxis, perAxis);
    for (int g = 1; g < 4; ++g) {
        for (int i = 0; i < m_historyGroup[g]; ++i)
            v.f64(r.history[m_histories.at(h++)]);
    }
    if (hasParticleBlock(24))
        v.f64s(r.size, dims);
}

// Visits the crack fields in file order. Without optional blocks, the current layout takes 88
// bytes in 2D and 120 in 3D.
template <class Record, class Visitor> void ArchiveLayout::walkCrack(Record &r, Visitor &v) const
{
    const int dims = m_threeD ? 3 : 2;

    v.i32(r.element);
    v.skip(8);
    v.i16(r.startFlag);
    v.i16(r.tractionMaterial);
    if (hasCrackBlock(1)) {
        v.f64s(r.position, dims);
        v.f64s(r.origPosition, dims);
        v.i32(r.surfaceElement[0]);
        v.f64s(r.surfacePosition[0], dims);
        v.i32(r.surfaceElement[1]);
        v.f64s(r.surfacePosition[1], dims);
    } else {
        // The old 2D layout of 176 bytes, with the surface elements stored as doubles.
        v.intAsDouble(r.surfaceElement[0]);
        v.intAsDouble(r.surfaceElement[1]);
        v.f64s(r.position, 2);
        v.f64s(r.surfacePosition[0], 2);
        // The skipped stretches keep the later fields at their old offsets; they are written as
        // zeros and ignored when read.
        v.skip(32);
        v.f64s(r.surfacePosition[1], 2);
        v.skip(48);
        v.f64s(r.origPosition, 2);
    }
    if (hasCrackBlock(2))
        v.f64s(r.jIntegral, 2);
    if (hasCrackBlock(3))
        v.f64s(r.stressIntensity, 2);
    // The four-byte count is followed directly by doubles, with no padding between them.
    if (hasCrackBlock(4)) {
        v.i32(r.czmCount);
        v.f64s(r.czmEnergy, 2);
    }
    for (int t : m_tractions)
        v.f64(r.traction[t]);
}

void ArchiveLayout::encodeParticle(const ParticleRecord &record, char *out) const
{
    // Clearing the whole record first gives the skipped bytes and the tail their zeros. With flags
    // "iY" for both kinds in 2D, a particle fills 64 bytes of an 88-byte record, and the last 24
    // stay zero.
    std::memset(out, 0, recordSize());
    EncodeVisitor v{out, m_byteOrder};
    walkParticle(record, v);
}

void ArchiveLayout::encodeCrack(const CrackRecord &record, char *out) const
{
    std::memset(out, 0, recordSize());
    EncodeVisitor v{out, m_byteOrder};
    walkCrack(record, v);
}

// Reads particleSize() bytes from in. A record reused for several calls keeps earlier values in
// the fields this layout lacks.
void ArchiveLayout::decodeParticle(const char *in, ParticleRecord &record) const
{
    DecodeVisitor v{in, m_byteOrder};
    walkParticle(record, v);
}

void ArchiveLayout::decodeCrack(const char *in, CrackRecord &record) const
{
    DecodeVisitor v{in, m_byteOrder};
    walkCrack(record, v);
}

} // namespace standin
