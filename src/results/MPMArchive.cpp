/*
 * Turns the raw bytes of one archived step into particles and crack segments in display units.
 * getArchiveSize normalises the two flag strings of a format once, and getJustArchiveSize walks
 * them to give every stored field a byte offset, from which the record sizes follow. fileVersion
 * then reads a file's header and repeats that layout, because the version moves fields. The
 * decoders only follow the offsets in the resulting layout, skipping blocks the format lacks, so a
 * format must be laid out for the file at hand before its records are decoded. The byte order is a
 * template argument, chosen from the layout outside the decoders.
 */
#include "results/MPMArchive.h"

#include "language/NumericStart.h"
#include "language/RunServerInterface.h"
#include "language/StringHelpers.h"
#include "mesh/MaterialPoint.h"
#include "mesh/MaterialPointList.h"
#include "mesh/PhysicalCoreCount.h"
#include "results/ArchiveFormat.h"
#include "results/CrackSegment.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Factors = ArchiveFormat::Factors;

// ---- reading numbers at any offset, in the file's byte order (Swap: reversed from the host's)

template <bool Swap> inline double f64(const char *p)
{
    // Fields can start at offsets that are no multiple of 8 (a particle's mass is at 4), so the
    // bytes are copied rather than read through a double pointer. The swap is done on the integer,
    // so that reversed bytes are never handled as a double.
    quint64 u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (Swap)
        u = qbswap(u);
    return std::bit_cast<double>(u);
}

template <bool Swap> inline qint32 i32(const char *p)
{
    quint32 u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (Swap)
        u = qbswap(u);
    return qint32(u);
}

template <bool Swap> inline qint16 i16(const char *p)
{
    quint16 u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (Swap)
        u = qbswap(u);
    return qint16(u);
}

/// Two or three doubles as a point, each times `scale`; z is 0 for two.
template <bool Swap> inline Point3 point(const char *p, int axes, double scale)
{
    // Without a third axis p + 16 is not read, since those bytes belong to the next field or lie
    // past the record.
    return Point3FromXYZ(f64<Swap>(p) * scale, f64<Swap>(p + 8) * scale, axes == 3 ? f64<Swap>(p + 16) * scale : 0.0);
}

template <bool Swap> inline void doubles(const char *p, int count, double *out)
{
    for (int i = 0; i < count; ++i)
        out[i] = f64<Swap>(p + 8 * i);
}

template <bool Swap>
void decodeParticle(const char *r, MaterialPoint &p, const ArchiveFormat &arch, const Factors &f,
                    quint32 fields = MaterialPoint::AllFields)
{
    using F = MaterialPoint;
    // A negative offset in the layout means that the records do not hold the field; each optional
    // block below is guarded by that test and by its bit in `fields`.
    const ArchiveFormat::ParticleLayout &L = arch.particleLayout;
    // Files number elements from 1; anything below is the reservoir (0), and a damaged record's
    // number must not overflow on the way there.
    const qint32 element = i32<Swap>(r);
    p.setInElem(element > 0 ? element - 1 : 0);
    // Element and material are set whatever `fields` says. The file counts materials from 1, so a
    // stored 3 becomes 2.
    p.setMaterial(i16<Swap>(r + 12) - 1);
    if (fields & F::MassField)
        p.setMass(f64<Swap>(r + 4) * f.mass);
    if (fields & F::AnglesField) {
        p.setMatAngleZ(f64<Swap>(r + 16));
        // Layouts with a Y angle store the X angle too and have no thickness, which is why the
        // thickness test below asks for the opposite.
        if (L.angleY >= 0) {
            p.setMatAngleY(f64<Swap>(r + L.angleY));
            p.setMatAngleX(f64<Swap>(r + L.angleX));
        }
    }
    if (L.angleY < 0 && (fields & F::ThicknessField))
        p.setThickness(f64<Swap>(r + L.thickness) * f.length);
    // Version 1 files take the original position from the position.
    const bool positions = fields & (F::PositionField | F::OrigPositionField);
    // Decoded once for both uses: as the position itself and, in version 1 files, as the original
    // position further down. It must therefore be read even when only the original position is
    // asked for.
    const Point3 position = positions ? point<Swap>(r + L.position, L.axes, f.length) : Point3();
    if (fields & F::PositionField)
        p.setPt(position);
    if (L.origPosition >= 0 && (fields & F::OrigPositionField))
        p.setOrigpos(point<Swap>(r + L.origPosition, L.axes, f.length));

    // Scratch space for the largest block: six tensor components in 3D. 2D tensors need four, and
    // per-axis blocks at most three.
    double v[6];
    if (L.velocity >= 0 && (fields & F::VelocityField))
        p.setVelocity(point<Swap>(r + L.velocity, L.axes, f.velocity));
    if (L.stress >= 0 && (fields & F::StressField)) {
        doubles<Swap>(r + L.stress, L.tensor, v);
        // The second argument is one less than the number of doubles read: 5 in 3D and 3 in 2D.
        // Strain and plastic strain follow the same pattern.
        p.setStress(v, L.tensor - 1, f.mpmStress);
    }
    if (L.strain >= 0 && (fields & F::StrainField)) {
        doubles<Swap>(r + L.strain, L.tensor, v);
        p.setStrain(v, L.tensor - 1, f.strain);
    }
    if (L.plasticStrain >= 0 && (fields & F::PlasticStrainField)) {
        doubles<Swap>(r + L.plasticStrain, L.tensor, v);
        p.setPlasticStrain(v, L.tensor - 1, f.strain);
    }
    // This runs after the original position of the default block, so a format that has both blocks
    // ends up with the value from this one.
    if (L.oldOrigPosition >= 0 && (fields & F::OrigPositionField)) {
        // Version 1 files hold no usable original position there.
        if (arch.version == 1)
            p.setOrigpos(position);
        else
            p.setOrigpos(point<Swap>(r + L.oldOrigPosition, L.axes, f.length));
    }
    // Work, plastic and strain energy and the temperature change become 0 when the file lacks
    // them, so a reused point keeps no stale value. Heat energy is different: without its block
    // the point's value is left alone. The temperature change takes no unit factor.
    if (fields & F::EnergyField) {
        p.setWorkEnergy(L.workEnergy >= 0 ? f64<Swap>(r + L.workEnergy) * f.energy : 0.0);
        p.setDeltaTemp(L.deltaTemp >= 0 ? f64<Swap>(r + L.deltaTemp) : 0.0);
        p.setPlastEnergy(L.plastEnergy >= 0 ? f64<Swap>(r + L.plastEnergy) * f.energy : 0.0);
        p.setStrainEnergy(L.strainEnergy >= 0 ? f64<Swap>(r + L.strainEnergy) * f.energy : 0.0);
        if (L.heatEnergy >= 0)
            p.setHeatEnergy(f64<Swap>(r + L.heatEnergy) * f.energy);
    }
    if (L.shear >= 0 && (fields & F::ShearField)) {
        p.setDudy(f64<Swap>(r + L.shear) * f.strain);
        p.setDvdx(f64<Swap>(r + L.shear + 8) * f.strain);
    }
    if (fields & F::HistoryField) {
        // The two arrays run in parallel: entry h gives where a value is stored and which history
        // it is, as the selected histories need not be consecutive.
        for (int h = 0; h < L.historyCount; ++h)
            p.setHistory(f64<Swap>(r + L.historyOffset[h]), L.historyNumber[h]);
    }
    if (L.concentration >= 0 && (fields & F::ConcentrationField)) {
        p.setConcentration(f64<Swap>(r + L.concentration));
        // The gradient follows directly after the concentration. It is a quantity per length, so
        // it is read unscaled and then divided by the length factor: with a factor of 1000, a
        // stored 2 becomes 0.002. In 2D z is already 0.
        Point3 gradient = point<Swap>(r + L.concentration + 8, L.axes, 1.0);
        gradient.x /= f.length;
        gradient.y /= f.length;
        gradient.z /= f.length;
        p.setConcentrationGradient(gradient);
    }
    if (L.elementCrossings >= 0 && (fields & F::CrossingsField))
        p.setElementCrossings(i32<Swap>(r + L.elementCrossings));
    if (L.rotStrain >= 0 && (fields & F::RotStrainField)) {
        doubles<Swap>(r + L.rotStrain, L.perAxis, v);
        p.setRotStrain(v, arch.is3D);
    }
    if (L.damageNormal >= 0 && (fields & F::DamageNormalField)) {
        doubles<Swap>(r + L.damageNormal, L.axes, v);
        p.setDamageNormal(v, arch.is3D);
    }
    if (L.spinMomentum >= 0 && (fields & F::SpinField)) {
        doubles<Swap>(r + L.spinMomentum, L.perAxis, v);
        // Spin momentum has the units of energy times time, hence both factors; the spin velocity
        // below is per time and is divided instead.
        for (int i = 0; i < L.perAxis; ++i)
            v[i] *= f.energy * f.time;
        p.setSpinMomentum(v, arch.is3D);
    }
    if (L.spinVelocity >= 0 && (fields & F::SpinField)) {
        doubles<Swap>(r + L.spinVelocity, L.perAxis, v);
        for (int i = 0; i < L.perAxis; ++i)
            v[i] /= f.time;
        p.setSpinVelocity(v, arch.is3D);
    }
}

template <bool Swap>
void decodeSegment(const char *r, CrackSegment &s, const ArchiveFormat &arch, const Factors &f)
{
    const ArchiveFormat::CrackLayout &C = arch.crackLayout;
    // Unlike a particle's element, this number is passed on as stored, without subtracting 1.
    s.setInElem(i32<Swap>(r));
    s.setStartFlag(i16<Swap>(r + 12));
    s.setTractionMatnum(i16<Swap>(r + 14));
    s.setPt(point<Swap>(r + C.position, C.axes, f.length));
    s.setOrigpt(point<Swap>(r + C.origPosition, C.axes, f.length));
    // The layout arrays count the two crack surfaces from 0, while setSurface takes 1 and 2.
    for (int n = 0; n < 2; ++n) {
        // The old layout stores the surface elements as doubles.
        const int element = C.oldLayout ? zvq_integerPart(f64<Swap>(r + C.surfaceElement[n]))
                                        : i32<Swap>(r + C.surfaceElement[n]);
        s.setSurface(n + 1, point<Swap>(r + C.surfacePosition[n], C.axes, f.length), element);
    }
    // The J integral and stress intensity are pairs of doubles in 3D files as well, so two axes
    // are read here instead of C.axes.
    if (C.jIntegral >= 0)
        s.setJintegral(point<Swap>(r + C.jIntegral, 2, f.outputERR));
    if (C.stressIntensity >= 0)
        s.setKIandKII(point<Swap>(r + C.stressIntensity, 2, f.outputSI));
    // The block is a 4-byte integer followed by two doubles, so the doubles start 4 bytes in.
    if (C.cohesiveZone >= 0)
        s.setCZMDeltaG(point<Swap>(r + C.cohesiveZone + 4, 2, f.outputForce / f.outputLength),
                       i32<Swap>(r + C.cohesiveZone));
    for (int t = 0; t < C.tractionCount; ++t)
        s.setTractionHistory(f64<Swap>(r + C.tractionOffset[t]), C.tractionNumber[t]);
}

/// Lays out the histories or tractions a bit-set position selects from `offset` on; answers
/// the offset after them.
int layOutSelected(char flag, int bits, int firstNumber, int offset, int &count, int *offsets, int *numbers)
{
    // `count` is carried from one call to the next, so several flags fill the same arrays one
    // after another. With firstNumber 5, offset 200 and bits 0 and 2 selected, this adds offsets
    // 200 and 208 with numbers 5 and 7 and answers 216.
    for (int b = 0; b < bits; ++b) {
        if (ArchiveFormat::selects(flag, b)) {
            offsets[count] = offset;
            numbers[count] = firstNumber + b;
            ++count;
            offset += 8;
        }
    }
    return offset;
}

/// A flag string longer than `positions` must hold only 'N' beyond them.
bool fitsPositions(const char *order, size_t capacity, int positions)
{
    // The length is capped at capacity - 1 so that a string without a terminator is not read past
    // its array. Any other character beyond the known positions would announce a block of unknown
    // size, and no record size could be worked out.
    const int length = int(qstrnlen(order, uint(capacity - 1)));
    for (int i = positions; i < length; ++i) {
        if (order[i] != 'N')
            return false;
    }
    return true;
}

/// Completes a flag string: fewer than 2 characters become "iY", then 'N' up to `positions`.
void normaliseOrder(char *order, size_t capacity, int positions)
{
    int length = int(qstrnlen(order, uint(capacity - 1)));
    // A string this short lacks the byte order character or the default block flag, so both are
    // replaced together.
    if (length < 2) {
        std::strcpy(order, "iY");
        length = 2;
    }
    // With 6 positions "mYY" becomes "mYYNNN". Padding lets every position be looked up, with
    // absent ones reading as not stored. The writes rely on `positions` being smaller than
    // `capacity`.
    for (int i = length; i < positions; ++i)
        order[i] = 'N';
    if (length < positions)
        order[positions] = '\0';
    order[capacity - 1] = '\0';
}

} // namespace

// ---- entries

MPMArchive::MPMArchive(int step, double time, const QString &file)
{
    initForStep(step, time, file);
}

std::shared_ptr<MPMArchive> MPMArchive::objectForStep(int step, double time, const QString &file)
{
    return std::make_shared<MPMArchive>(step, time, file);
}

void MPMArchive::initForStep(int step, double time, const QString &file)
{
    m_step = step;
    m_time = time;
    m_filename = file;
}

QString MPMArchive::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    const QString name = sender.grabAtom(atoms, index);
    if (name == QLatin1StringView("filename"))
        return m_filename;
    if (name == QLatin1StringView("time"))
        return zvq_DbleToString(m_time);
    if (name == QLatin1StringView("step"))
        return QString::number(m_step);
    if (name == QLatin1StringView("class"))
        return QStringLiteral("MPMArchive");
    return QString();
}

// ---- the format

void MPMArchive::getArchiveSize(ArchiveFormat &arch)
{
    // Refuse before changing anything, so that a refused format is left as it was read.
    if (!fitsPositions(arch.mpmOrder, sizeof arch.mpmOrder, ArchiveOrderIndex::ParticlePositions)
        || !fitsPositions(arch.crackOrder, sizeof arch.crackOrder, ArchiveOrderIndex::CrackPositions)) {
        // Only recSize changes on refusal. The caller has to test it straight away, because
        // getJustArchiveSize would compute a new size over the 0.
        arch.recSize = 0;
        return;
    }
    // Padding comes before the byte order step, which needs a first character to be present.
    normaliseOrder(arch.mpmOrder, sizeof arch.mpmOrder, ArchiveOrderIndex::ParticlePositions);
    normaliseOrder(arch.crackOrder, sizeof arch.crackOrder, ArchiveOrderIndex::CrackPositions);

    // From here on 'i' means that the file's order differs from the host's and every number is
    // reversed; any other character means that numbers are read as they are.
    if (!isBigEndian())
        arch.mpmOrder[0] = arch.mpmOrder[0] == 'm' ? 'i' : 'm';
    // The crack string's own byte order character is overwritten, so both kinds of record are read
    // in the same order. The exchange above must not run twice: on a little-endian host 'm'
    // becomes 'i', and a second pass would turn it back to 'm' and leave the numbers unreversed.
    arch.crackOrder[0] = arch.mpmOrder[0];

    arch.mpmRecSize = 0;
    arch.crackRecSize = 0;
    getJustArchiveSize(arch);
}

void MPMArchive::getJustArchiveSize(ArchiveFormat &arch)
{
    using I = ArchiveOrderIndex;
    const bool threeD = arch.is3D;
    const int axes = threeD ? 3 : 2;

    // Built in a local and stored at the end, so fields without a block keep their defaults and
    // nothing survives from an earlier layout of the same format.
    ArchiveFormat::ParticleLayout L;
    L.reversed = arch.mpmFlag(I::ByteOrderPos) == 'i';
    L.axes = axes;
    L.tensor = threeD ? 6 : 4;
    L.perAxis = threeD ? 3 : 1;
    // From version 6 on, 3D records hold two more angles at 24 and 32, which leaves no thickness
    // and puts the position at 40.
    if (threeD && arch.version >= 6) {
        L.thickness = -1;
        L.angleY = 24;
        L.angleX = 32;
        L.position = 40;
    }
    // Where the optional blocks begin if there is no default block.
    int offset = 48;
    if (arch.hasParticleBlock(I::DefaultBlockPos)) {
        // For 3D version 6 the original position starts at 40 + 24 = 64 and the optional blocks at
        // 88.
        L.origPosition = L.position + 8 * axes;
        offset = L.origPosition + 8 * axes;
    }
    // Each present block in position order, with its size.
    const auto place = [&](int position, int &field, int bytes) {
        if (arch.hasParticleBlock(position)) {
            field = offset;
            offset += bytes;
        }
    };
    // These calls must stay in the order in which the blocks are stored: each offset is the sum of
    // the sizes before it, so a swapped or missing call shifts every later field.
    place(I::VelocityPos, L.velocity, 8 * axes);
    place(I::StressPos, L.stress, 8 * L.tensor);
    place(I::StrainPos, L.strain, 8 * L.tensor);
    place(I::PlasticStrainPos, L.plasticStrain, 8 * L.tensor);
    place(I::OldOrigPositionPos, L.oldOrigPosition, 8 * axes);
    place(I::WorkEnergyPos, L.workEnergy, 8);
    place(I::TemperaturePos, L.deltaTemp, 8);
    place(I::PlasticEnergyPos, L.plastEnergy, 8);
    // This value is not decoded, but its 8 bytes still have to be counted to keep the later
    // offsets right.
    int unused = -1;
    place(I::UnusedValuePos, unused, 8);
    place(I::ShearComponentsPos, L.shear, 16);
    place(I::StrainEnergyPos, L.strainEnergy, 8);
    offset = layOutSelected(arch.mpmFlag(I::History1to4Pos), 4, 1, offset, L.historyCount, L.historyOffset,
                            L.historyNumber);
    // One double for the concentration and one for each axis of its gradient.
    place(I::ConcentrationPos, L.concentration, 8 * axes + 8);
    place(I::HeatEnergyPos, L.heatEnergy, 8);
    // At 4 bytes this block can leave the later doubles off 8-byte boundaries, which the reading
    // functions allow for.
    place(I::ElementCrossingsPos, L.elementCrossings, 4);
    place(I::RotStrainPos, L.rotStrain, 8 * L.perAxis);
    place(I::DamageNormalPos, L.damageNormal, 8 * axes);
    place(I::SpinMomentumPos, L.spinMomentum, 8 * L.perAxis);
    place(I::SpinVelocityPos, L.spinVelocity, 8 * L.perAxis);
    // Histories 5 and up come after the spin blocks, not next to histories 1 to 4. The shared
    // count appends them to the same arrays.
    offset = layOutSelected(arch.mpmFlag(I::History5to9Pos), 5, 5, offset, L.historyCount, L.historyOffset,
                            L.historyNumber);
    offset = layOutSelected(arch.mpmFlag(I::History10to14Pos), 5, 10, offset, L.historyCount, L.historyOffset,
                            L.historyNumber);
    offset = layOutSelected(arch.mpmFlag(I::History15to19Pos), 5, 15, offset, L.historyCount, L.historyOffset,
                            L.historyNumber);
    // The particle size is counted in the record but has no place in the layout, so it is not
    // decoded.
    int size = -1;
    place(I::ParticleSizePos, size, 8 * axes);
    arch.particleLayout = L;
    arch.mpmRecSize = offset;

    ArchiveFormat::CrackLayout C;
    C.reversed = arch.crackFlag(I::CrackByteOrderPos) == 'i';
    // In 2D this gives position 16, original position 32, surface elements 48 and 68, surface
    // positions 52 and 72, and the optional blocks from 88. In 3D the optional blocks start at
    // 120.
    if (arch.hasCrackBlock(I::CrackDefaultBlockPos)) {
        C.axes = axes;
        C.position = 16;
        C.origPosition = C.position + 8 * axes;
        C.surfaceElement[0] = C.origPosition + 8 * axes;
        C.surfacePosition[0] = C.surfaceElement[0] + 4;
        C.surfaceElement[1] = C.surfacePosition[0] + 8 * axes;
        C.surfacePosition[1] = C.surfaceElement[1] + 4;
        offset = C.surfacePosition[1] + 8 * axes;
    } else {
        // The old 2D layout of 176 bytes.
        C.oldLayout = true;
        // Two axes even if the format is marked 3D. The surface elements are 8 bytes apart because
        // they are stored as doubles, and the bytes between the listed fields are not read.
        C.axes = 2;
        C.surfaceElement[0] = 16;
        C.surfaceElement[1] = 24;
        C.position = 32;
        C.surfacePosition[0] = 48;
        C.surfacePosition[1] = 96;
        C.origPosition = 160;
        offset = 176;
    }
    const auto placeCrack = [&](int position, int &field, int bytes) {
        if (arch.hasCrackBlock(position)) {
            field = offset;
            offset += bytes;
        }
    };
    // As with the particle blocks, the order of these calls is the order in the file.
    placeCrack(I::JIntegralPos, C.jIntegral, 16);
    placeCrack(I::StressIntensityPos, C.stressIntensity, 16);
    placeCrack(I::CohesiveZonePos, C.cohesiveZone, 20);
    offset = layOutSelected(arch.crackFlag(I::Traction1to5Pos), 5, 1, offset, C.tractionCount, C.tractionOffset,
                            C.tractionNumber);
    offset = layOutSelected(arch.crackFlag(I::Traction6to10Pos), 5, 6, offset, C.tractionCount, C.tractionOffset,
                            C.tractionNumber);
    arch.crackLayout = C;
    arch.crackRecSize = offset;

    // Particle and crack records share one stride, so the shorter kind is padded to the longer:
    // sizes of 120 and 88 give records 120 bytes apart. Stepping through a file must use recSize,
    // not the size of one kind.
    arch.recSize = std::max(arch.mpmRecSize, arch.crackRecSize);
}

int MPMArchive::CountHistoryBits(char ch)
{
    int count = 0;
    for (int b = 0; b < 5; ++b)
        count += ArchiveFormat::selects(ch, b) ? 1 : 0;
    return count;
}

int MPMArchive::versionIndex(QByteArrayView bytes)
{
    // The third character is not checked, only used as a tens digit if it is 1 to 9: "ver6" gives
    // 6 and "ve12" gives 12. A header ending in a lone 0, such as "ver0", answers 0 just like no
    // header at all.
    if (bytes.size() < 4 || bytes[0] != 'v' || bytes[1] != 'e' || bytes[3] < '0' || bytes[3] > '9')
        return 0;
    int version = bytes[3] - '0';
    if (bytes[2] >= '1' && bytes[2] <= '9')
        version += 10 * (bytes[2] - '0');
    return version;
}

qint64 MPMArchive::fileVersion(QByteArrayView bytes, qint64 &numMpms, ArchiveFormat &format)
{
    format.version = versionIndex(bytes);
    // The version has to be stored first, since it decides the 3D layout and with it the recSize
    // used as divisor below.
    getJustArchiveSize(format);
    // On this path numMpms is left as the caller passed it.
    if (format.version == 0)
        return 4;
    // Versions up to 3 have just the 4 version bytes before the records; later ones have a 64-byte
    // header.
    const qint64 start = format.version <= 3 ? 4 : 64;
    const char required = format.version <= 2 ? 'O' : 'Y';
    // The division drops a record cut off at the end: 1064 bytes with start 64 and records of 120
    // give 8. The lower bound covers a file shorter than its header.
    numMpms = std::max<qint64>(0, bytes.size() - start) / format.recSize;
    // The default block flag must agree with the file's version. On a mismatch numMpms and the
    // offset are still filled in, so the caller has to check format.version before using them.
    if (format.mpmFlag(ArchiveOrderIndex::DefaultBlockPos) != required)
        format.version = 0;
    return start;
}

// ---- records

void MPMArchive::record_toPoint_format(const char *bytes, MaterialPoint &point, const ArchiveFormat &arch)
{
    // The factors are worked out anew for each record; loops over many records are better served
    // by record_toPoint_fields, which takes them ready made.
    const Factors f = arch.factors();
    if (arch.particleLayout.reversed)
        decodeParticle<true>(bytes, point, arch, f);
    else
        decodeParticle<false>(bytes, point, arch, f);
}

void MPMArchive::record_toPoint_fields(const char *bytes, MaterialPoint &point, const ArchiveFormat &arch,
                                       const ArchiveFormat::Factors &factors, quint32 fields)
{
    if (arch.particleLayout.reversed)
        decodeParticle<true>(bytes, point, arch, factors, fields);
    else
        decodeParticle<false>(bytes, point, arch, factors, fields);
}

void MPMArchive::record_toSegment_format(const char *bytes, CrackSegment &segment, const ArchiveFormat &arch)
{
    const Factors f = arch.factors();
    // Cracks follow the flag in their own layout, which getArchiveSize makes equal to the one for
    // particles.
    if (arch.crackLayout.reversed)
        decodeSegment<true>(bytes, segment, arch, f);
    else
        decodeSegment<false>(bytes, segment, arch, f);
}

int MPMArchive::reverse(const void *values, int length, QByteArray &data)
{
    const char *bytes = static_cast<const char *>(values);
    for (int i = length - 1; i >= 0; --i)
        data.append(bytes[i]);
    return length;
}

qint64 MPMArchive::particleRecordCount(const char *records, qint64 count, const ArchiveFormat &arch)
{
    const bool swap = arch.particleLayout.reversed;
    for (qint64 k = 0; k < count; ++k) {
        // Offset 12 holds the material number in a particle record and the start flag in a crack
        // segment; a negative value there ends the particles. Only these two bytes of each record
        // are read.
        const char *material = records + k * arch.recSize + 12;
        if ((swap ? i16<true>(material) : i16<false>(material)) < 0)
            return k;
    }
    return count;
}

// `count` must already be limited to particle records, for example by particleRecordCount, as no
// record is checked here.
MaterialPointList MPMArchive::decodeParticles(const char *records, qint64 count, const ArchiveFormat &arch)
{
    const Factors f = arch.factors();
    const qint64 step = arch.recSize;
    const bool reversed = arch.particleLayout.reversed;
    // The slices only read the shared bytes and format and write their own particles.
    return MaterialPointList(count, arch, PhysicalCoreCount.load(),
                             [&](MaterialPoint *points, qsizetype first, qsizetype n) {
                                 // Each slice finds its own first record from its index, so slices
                                 // do not depend on one another or on the order they run in.
                                 const char *r = records + first * step;
                                 // Testing the byte order once per slice keeps the branch out of
                                 // the loop over records.
                                 if (reversed) {
                                     for (qsizetype k = 0; k < n; ++k, r += step)
                                         decodeParticle<true>(r, points[k], arch, f);
                                 } else {
                                     for (qsizetype k = 0; k < n; ++k, r += step)
                                         decodeParticle<false>(r, points[k], arch, f);
                                 }
                             });
}

qsizetype MPMArchive::decodeParticleRun(const char *records, MaterialPoint *points, qsizetype count,
                                        const ArchiveFormat &arch)
{
    const Factors f = arch.factors();
    const qint64 step = arch.recSize;
    const bool reversed = arch.particleLayout.reversed;
    const char *r = records;
    for (qsizetype k = 0; k < count; ++k, r += step) {
        // The test comes before decoding, so a crack record is never written into a particle. An
        // answer below `count` is the index of the first such record, and the points from there on
        // are untouched.
        if ((reversed ? i16<true>(r + 12) : i16<false>(r + 12)) < 0)
            return k;
        if (reversed)
            decodeParticle<true>(r, points[k], arch, f);
        else
            decodeParticle<false>(r, points[k], arch, f);
    }
    return count;
}
