/*
 * Stores a particle's optional archived arrays and histories in one run of doubles and computes
 * plot quantities from them and from its fixed fields. valueLayout decides where each array
 * starts, and a particle either owns its run or works on one handed to it, along with slots for
 * its plot results. loadForPlot sends code 35 to the expression context and other codes to
 * plotQuantity, which tries the single-array quantities first. blockQuantities computes those same
 * quantities for many particles at once, and fieldsOfQuantity tells which fields a code needs, so
 * a change to one code has to be carried through all of these.
 */
#include "mesh/MaterialPoint.h"

#include "inputmodel/materials/Material.h"
#include "mesh/Matrix3.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/ParticleExpressionContext.h"
#include "results/ArchiveFormat.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

/// The flag position and size of each optional array, in OptionalArray order.
struct ArraySpec
{
    int position;
    int size;
};
constexpr ArraySpec kArrays[MaterialPoint::OptionalArrays] = {
    {ArchiveOrderIndex::VelocityPos, 3},     {ArchiveOrderIndex::StressPos, 6},
    {ArchiveOrderIndex::StrainPos, 6},       {ArchiveOrderIndex::PlasticStrainPos, 6},
    {ArchiveOrderIndex::ShearComponentsPos, 2}, {ArchiveOrderIndex::ConcentrationPos, 4},
    {ArchiveOrderIndex::RotStrainPos, 3},    {ArchiveOrderIndex::DamageNormalPos, 3},
    {ArchiveOrderIndex::SpinMomentumPos, 3}, {ArchiveOrderIndex::SpinVelocityPos, 3},
};

/// The highest history a bit-set character selects, histories first to first + bits - 1.
int highestSelected(char flag, int first, int bits)
{
    // Searching from the top makes the first hit the answer: with first = 5 and bits 0 and 2 set,
    // the result is 7.
    for (int b = bits - 1; b >= 0; --b) {
        if (ArchiveFormat::selects(flag, b))
            return first + b;
    }
    return 0;
}

/// Components xx, yy, xy (0, 1, 2) of a symmetric in-plane tensor turned counter-clockwise
/// by `angle` degrees. `shear` is the tensor's xy entry for stress and the engineering shear
/// strain for strain (`engineering` set), whose rotation differs by the factor 2.
double rotatedTensor(double xx, double yy, double shear, int component, double angle, bool engineering)
{
    // Without a turn the stored components are returned exactly, with no trigonometric rounding.
    if (angle == 0.0)
        return component == 0 ? xx : component == 1 ? yy : shear;
    const double t = angle * std::numbers::pi / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    // Turning xx = 10 alone by 45 degrees gives a stress shear of 0.5 * 10 = 5, but an engineering
    // shear strain of 2 * 0.5 * 10 = 10.
    const double k = engineering ? 1.0 : 2.0;
    switch (component) {
    case 0: return c * c * xx + s * s * yy - k * s * c * shear;
    case 1: return s * s * xx + c * c * yy + k * s * c * shear;
    default: return (c * c - s * s) * shear + (2.0 / k) * s * c * (xx - yy);
    }
}

/// Component x (0) or y (1) of an in-plane vector turned by `angle` degrees.
double rotatedVector(double x, double y, int component, double angle)
{
    return RotatedComponent(QPointF(x, y), component == 1, angle);
}

/// The strain rule: components xx, yy, xy of an absolute strain tensor, rotated, in the
/// display strain unit.
double rotatedStrain(const Matrix3 &t, int component, double angle, double strainScale)
{
    // The matrix holds tensor shear, so xy is doubled into the engineering shear that the rotation
    // expects.
    return rotatedTensor(t.row(0, 0), t.row(1, 1), 2.0 * t.row(0, 1), component, angle, true) * strainScale;
}

double entry(const double *values, int i)
{
    return values ? values[i] : 0.0;
}

/// Particles ahead whose optional values a sweep asks into the cache.
constexpr qsizetype kPrefetchAhead = 48;

/// The value of a quantity of one optional array (MaterialPoint::blockArray), `v` that array.
inline double blockValue(int code, double angle, const double *v)
{
    // Accepts only codes that blockArray maps to an array, with v at the start of that array. The
    // default branch takes 113 to 115; another code would index outside the array.
    switch (code) {
    case 1:
    case 2:
    // Stress is stored with zz in slot 2, so the in-plane shear comes from slot 3.
    case 3: return rotatedTensor(v[0], v[1], v[3], code - 1, angle, false);
    case 4: return v[2];
    case 5: return v[4];
    case 6: return v[5];
    case 19:
    case 20: return rotatedVector(v[0], v[1], code - 19, angle);
    case 21: return v[2];
    case 53: return v[0];
    case 54:
    case 55: return rotatedVector(v[1], v[2], code - 54, angle);
    case 56: return v[3];
    case 83: return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    case 105: {
        const double dxy = v[0] - v[1];
        const double dyz = v[1] - v[2];
        const double dzx = v[2] - v[0];
        const double shear = v[3] * v[3] + v[4] * v[4] + v[5] * v[5];
        // The von Mises stress: a single normal stress of 100 gives sqrt(0.5 * (100 * 100 + 100 *
        // 100)) = 100.
        return std::sqrt(0.5 * (dxy * dxy + dyz * dyz + dzx * dzx + 6.0 * shear));
    }
    // Pressure is positive in compression: three normal stresses of -30 give 30.
    case 107: return -(v[0] + v[1] + v[2]) / 3.0;
    case 110:
    case 111:
    case 112: return v[code - 110];
    default: return v[code - 113];
    }
}

} // namespace

MaterialPoint::ValueLayout MaterialPoint::valueLayout(const ArchiveFormat &format, int historyCapacity)
{
    ValueLayout layout;
    int next = 0;
    for (int a = 0; a < OptionalArrays; ++a) {
        // Arrays are packed in table order and an absent one takes no room. With only velocity and
        // stress present, they start at 0 and 3 and the histories at 9; four histories then make
        // 13 doubles. All ten arrays together take 39, so the offsets fit the narrow integer
        // types.
        if (format.hasParticleBlock(kArrays[a].position)) {
            layout.offset[a] = qint8(next);
            next += kArrays[a].size;
        }
    }
    layout.historyOffset = quint8(next);
    // Clamped before the cast, since a negative or large count would wrap in the 8-bit field.
    layout.historyCapacity = quint8(std::clamp(historyCapacity, 0, MaxHistories));
    layout.doubles = quint8(next + layout.historyCapacity);
    return layout;
}

int MaterialPoint::highestHistory(const ArchiveFormat &format)
{
    int highest = highestSelected(format.mpmFlag(ArchiveOrderIndex::History1to4Pos), 1, 4);
    const int groups[3][2] = {{ArchiveOrderIndex::History5to9Pos, 5},
                              {ArchiveOrderIndex::History10to14Pos, 10},
                              {ArchiveOrderIndex::History15to19Pos, 15}};
    // The groups may have gaps, so the maximum over all of them counts: histories 2 and 12
    // selected give 12, and 1 to 12 all need room.
    for (const auto &g : groups)
        highest = std::max(highest, highestSelected(format.mpmFlag(g[0]), g[1], 5));
    return highest;
}

/// The plot slots of a particle made on its own.
struct MaterialPoint::OwnPlot
{
    double value = 0.0;
    QColor color = QColor(0, 0, 0);
    ParticleOutline outline;
};

MaterialPoint::MaterialPoint()
    : m_ownPlot(std::make_unique<OwnPlot>())
{
    // Results are written through m_plot, so the same code serves a particle with its own slots
    // and one that uses slots passed in.
    m_plot = {&m_ownPlot->value, &m_ownPlot->color, &m_ownPlot->outline};
}

MaterialPoint::MaterialPoint(qint64 index, const ArchiveFormat &format)
    : MaterialPoint()
{
    // The delegated constructor has to run first, because this call writes through the plot slots
    // it sets up.
    initWithMPMIndex(index, format);
}

// Borrows the values and plot slots: both must outlive the particle, and values must hold
// layout.doubles entries. They are zeroed here because setHistory relies on unwritten histories
// being 0.
MaterialPoint::MaterialPoint(qint64 index, const ValueLayout &layout, double *values, const PlotSlots &plot)
    : m_values(values), m_plot(plot), m_layout(layout), m_index(index)
{
    if (values)
        std::fill(values, values + layout.doubles, 0.0);
}

// Defined here because destroying m_ownPlot needs the complete OwnPlot type, which this source
// file defines.
MaterialPoint::~MaterialPoint() = default;

void MaterialPoint::initWithMPMIndex(qint64 index, const ArchiveFormat &format)
{
    m_index = index;
    m_mass = 1.0;
    m_thickness = 0.0;
    std::fill(std::begin(m_matAngle), std::end(m_matAngle), 0.0);
    m_pt = Point3();
    m_origpos = Point3();
    m_workEnergy = m_deltaTemp = m_plastEnergy = m_strainEnergy = m_heatEnergy = 0.0;
    m_xi = m_eta = 0.0;
    *m_plot.value = 0.0;
    *m_plot.color = QColor(Qt::black);
    m_inElem = m_material = m_elementCrossings = 0;
    m_historyCount = 0;
    m_hasXiEta = false;

    // A particle on its own has room for every history number, so that setHistory behaves
    // the same whatever the format selects.
    m_layout = valueLayout(format, MaxHistories);
    // make_unique zeroes the array. The layout has to be set first, as it gives the size, and
    // m_values must follow at once because the previous array is freed by the assignment.
    m_ownValues = std::make_unique<double[]>(m_layout.doubles);
    m_values = m_ownValues.get();
}

void MaterialPoint::setHistory(double value, int n)
{
    // Numbers outside 1 to the capacity are ignored. Setting history 3 on a particle with none
    // raises the count to 3, and histories 1 and 2 then read as 0.
    if (n < 1 || n > m_layout.historyCapacity)
        return;
    double *histories = m_values + m_layout.historyOffset;
    // The values between the old length and n are already 0: the block starts zeroed and only
    // this setter writes it.
    if (n > m_historyCount)
        m_historyCount = quint8(n);
    histories[n - 1] = value;
}

double MaterialPoint::history(int n) const
{
    if (n < 1 || n > m_historyCount)
        return 0.0;
    return m_values[m_layout.historyOffset + n - 1];
}

void MaterialPoint::setXi(double xi, double eta)
{
    m_xi = xi;
    m_eta = eta;
    m_hasXiEta = true;
}

bool MaterialPoint::getXi(double *xi, double *eta) const
{
    // Until setXi has been called the outputs are left untouched, so callers must check the
    // result.
    if (!m_hasXiEta)
        return false;
    *xi = m_xi;
    *eta = m_eta;
    return true;
}

int MaterialPoint::altStrainContains(const MaterialPointDocument &doc) const
{
    const Material *material = doc.materialAt(m_material);
    return material ? material->AltStrainContains() : 0;
}

double MaterialPoint::kineticEnergy(const MaterialPointDocument &doc) const
{
    const double *v = values(Vel);
    if (!v || isRigid(doc))
        return 0.0;
    return 0.5 * m_mass * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * doc.calcVelocityScale();
}

void MaterialPoint::loadForPlot(int code, double angle, const ArchiveFormat &arch, int np, double time,
                                double *value, const MaterialPointDocument &doc, ParticleExpressionContext *expression)
{
    double result = 0.0;
    if (code == 35)
        result = expression ? expression->evaluate(*this, angle, arch, np, time, doc) : 0.0;
    else
        result = plotQuantity(code, angle, time, doc);
    // A null value pointer sends the result to the particle's plot slot; otherwise that slot keeps
    // its old content.
    if (value)
        *value = result;
    else
        *m_plot.value = result;
}

// OptionalArrays as a result means that the code cannot be computed from one array alone. The
// groups must agree with the cases in blockValue, which indexes the chosen array without checking
// its length.
MaterialPoint::OptionalArray MaterialPoint::blockArray(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 105: case 107:
        return Sigma;
    case 19: case 20: case 21: case 83:
        return Vel;
    case 53: case 54: case 55: case 56:
        return Pc;
    case 110: case 111: case 112:
        return Lp;
    case 113: case 114: case 115:
        return Wp;
    default:
        return OptionalArrays;
    }
}

bool MaterialPoint::blockQuantity(int code, double angle, const double *block, const ValueLayout &layout, double &value)
{
    const OptionalArray array = blockArray(code);
    if (array == OptionalArrays)
        return false;
    // A missing array still counts as handled, with value 0. Returning false would instead send
    // plotQuantity on to its switch, which has no case for these codes.
    value = layout.offset[array] < 0 ? 0.0 : blockValue(code, angle, block + layout.offset[array]);
    return true;
}

void MaterialPoint::blockQuantities(int code, double angle, const double *block, const ValueLayout &layout,
                                    qsizetype count, double *values)
{
    const OptionalArray array = blockArray(code);
    // Codes that need more than one array also get zeros here, so this sweep cannot stand in for
    // plotQuantity.
    if (array == OptionalArrays || layout.offset[array] < 0 || !block) {
        std::fill(values, values + count, 0.0);
        return;
    }
    // The particles' blocks must be contiguous and share one layout: particle i starts at block +
    // i * stride.
    const qsizetype stride = layout.doubles;
    const double *v = block + layout.offset[array];
    // The particles' values lie one block apart, which the processor does not see far
    // enough ahead across pages; and each quantity gets a loop of its own.
    const auto sweep = [&](auto formula) {
        // The sweep advances v itself, so it can run only once per call.
        for (qsizetype i = 0; i < count; ++i, v += stride) {
            // Near the end this address lies past the last block; a prefetch is only a hint and
            // reads nothing into the program.
            __builtin_prefetch(v + kPrefetchAhead * stride);
            values[i] = formula(v);
        }
    };
    // At angle 0 the in-plane stresses are plain copies: codes 1, 2 and 3 read slots 0, 1 and 3,
    // the same slots blockValue uses.
    if (code >= 1 && code <= 3 && angle == 0.0) {
        const int entry = code == 3 ? 3 : code - 1;
        sweep([entry](const double *at) { return at[entry]; });
    } else {
        sweep([code, angle](const double *at) { return blockValue(code, angle, at); });
    }
}

double MaterialPoint::plotQuantity(int code, double angle, double time, const MaterialPointDocument &doc) const
{
    // Single-array codes end here, which is why the switch below does not list them.
    if (double fromBlock; blockQuantity(code, angle, m_values, m_layout, fromBlock))
        return fromBlock;
    const double *eplast = values(Eplast);
    const double *erot = values(Erot);
    // Twice the rotation in radians since the start, in percent: pi/180 times 200.
    constexpr double rotationToPercent = std::numbers::pi / 0.9;

    switch (code) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        Matrix3 e;
        elasticStrain(e, doc);
        const double s = doc.strainScale();
        if (code <= 9)
            return rotatedStrain(e, code - 7, angle, s);
        if (code == 10)
            return e.row(2, 2) * s;
        // Out-of-plane shear is doubled to engineering shear as well, to match the in-plane
        // component.
        return 2.0 * (code == 11 ? e.row(0, 2) : e.row(1, 2)) * s;
    }

    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        // Where the slots hold plastic strain itself, the out-of-plane components are shown as
        // archived.
        if (code >= 16 && altStrainContains(doc) == 1)
            return entry(eplast, code == 16 ? 2 : code - 13);
        Matrix3 p;
        plasticStrain(p, doc);
        const double s = doc.strainScale();
        if (code <= 15)
            return rotatedStrain(p, code - 13, angle, s);
        if (code == 16)
            return p.row(2, 2) * s;
        return 2.0 * (code == 17 ? p.row(0, 2) : p.row(1, 2)) * s;
    }

    case 22: return m_strainEnergy / deformedVolume(doc);
    // Dividing by the deformed volume turns a particle's total into a density; codes 25 to 27 give
    // the totals themselves.
    case 23: return kineticEnergy(doc) / deformedVolume(doc);
    case 24: return (m_strainEnergy + kineticEnergy(doc)) / deformedVolume(doc);
    case 25: return m_strainEnergy;
    case 26: return kineticEnergy(doc);
    case 27: return m_strainEnergy + kineticEnergy(doc);
    // Materials are stored from 0 and shown from 1.
    case 28: return m_material + 1;

    case 29:
    case 30:
        return rotatedVector(m_pt.x - m_origpos.x, m_pt.y - m_origpos.y, code - 29, angle);
    case 31: return m_pt.z - m_origpos.z;
    case 32:
    case 33:
        return rotatedVector(m_pt.x, m_pt.y, code - 32, angle);
    case 34: return m_pt.z;

    case 36: return m_workEnergy / deformedVolume(doc);
    case 37: return m_plastEnergy / deformedVolume(doc);
    case 38: return m_deltaTemp;
    case 42: return m_workEnergy;
    case 44: return m_plastEnergy;
    case 50: return isRigid(doc) ? 0.0 : m_mass / deformedVolume(doc);
    case 51: return time;
    case 61: return m_heatEnergy / deformedVolume(doc);
    case 62: return m_heatEnergy;

    case 66:
    case 95:
        // The particle's initial material angle is subtracted, so only rotation since the start
        // remains: a difference of 10 degrees gives about 34.9 percent.
        return erot ? (erot[2] - m_matAngle[2]) * rotationToPercent : 0.0;
    case 67:
    case 94:
        return erot ? (erot[1] - m_matAngle[1]) * rotationToPercent : 0.0;
    case 68:
    case 93:
        return erot ? (erot[0] - m_matAngle[0]) * rotationToPercent : 0.0;

    case 69:
    case 70:
        return m_elementCrossings;
    case 71: return std::sqrt(m_pt.x * m_pt.x + m_pt.y * m_pt.y);
    case 72: {
        const double r = std::sqrt(m_pt.x * m_pt.x + m_pt.y * m_pt.y);
        // At the origin the angle is undefined, and y / r would be 0 / 0.
        if (r == 0.0)
            return 0.0;
        // Rounding can put y/r a hair beyond 1, where asin has no value.
        const double a = std::asin(std::clamp(m_pt.y / r, -1.0, 1.0));
        // asin covers only the right half plane, so points with negative x are mirrored: (-1, 0)
        // gives pi and (-1, -1) gives 5 pi / 4. Results therefore run from -pi/2 to below 3 pi/2.
        return m_pt.x < 0.0 ? std::numbers::pi - a : a;
    }
    case 73:
    case 74:
        return rotatedVector(m_origpos.x, m_origpos.y, code - 73, angle);
    case 75: return m_origpos.z;

    case 79:
    case 80:
    case 81:
    case 82:
        // Codes 79 to 82 are histories 1 to 4; the later ones follow from code 116.
        return history(code - 78);
    case 84:
    case 85:
    case 86:
        return 1.0;

    case 87:
    case 88:
    case 89:
    case 91:
    case 92:
    case 106: {
        Matrix3 b;
        biotStrain(b, doc);
        const double s = doc.strainScale();
        if (code <= 89)
            return rotatedStrain(b, code - 87, angle, s);
        if (code == 106) {
            // Removing the mean leaves the shape change alone. Normal strains 2, -1, -1 have mean
            // 0 and squares summing to 6, so the equivalent strain is sqrt(2/3 * 6) = 2 before
            // scaling.
            const double m = (b.row(0, 0) + b.row(1, 1) + b.row(2, 2)) / 3.0;
            const double d0 = b.row(0, 0) - m;
            const double d1 = b.row(1, 1) - m;
            const double d2 = b.row(2, 2) - m;
            const double shear = b.row(0, 1) * b.row(0, 1) + b.row(0, 2) * b.row(0, 2) + b.row(1, 2) * b.row(1, 2);
            return std::sqrt((2.0 / 3.0) * (d0 * d0 + d1 * d1 + d2 * d2 + 2.0 * shear)) * s;
        }
        return 2.0 * (code == 91 ? b.row(0, 2) : b.row(1, 2)) * s;
    }
    case 90: {
        if (doc.is3D()) {
            Matrix3 b;
            biotStrain(b, doc);
            return b.row(2, 2) * doc.strainScale();
        }
        // In 2D the archived zz strain is shown as stored.
        const double *eps = values(Eps);
        if (!eps)
            return 0.0;
        const double *forGradient = eplastForGradient(doc);
        // The stored strain is only part of the total when eplastForGradient supplies an array;
        // its zz entry is then added.
        return eps[2] + (forGradient ? forGradient[2] : 0.0);
    }

    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104: {
        // The gradient is not symmetric, so the lower entries have codes of their own: 98 is row
        // 0, column 1 and 102 is row 1, column 0.
        static constexpr int rows[9][2] = {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {0, 2}, {1, 2}, {1, 0}, {2, 0}, {2, 1}};
        Matrix3 f;
        deformationGradient(f, doc);
        return f.row(rows[code - 96][0], rows[code - 96][1]);
    }

    case 108:
    case 109:
        return 1.0;
    case 144: return isRigid(doc) ? 0.0 : m_mass;
    default:
        break;
    }
    // The offset of 111 maps 116 to history 5 and 130 to history 19.
    if (code >= 116 && code <= 130)
        return history(code - 111);
    // Crack and global quantities, the expression plot, and codes that are no particle
    // quantity have no value here.
    return 0.0;
}

// Returns a bit set of the fields to load. Listing too many costs only work, while a missing one
// leaves plotQuantity reading a value that was not loaded.
quint32 MaterialPoint::fieldsOfQuantity(int code)
{
    // Mirrors plotQuantity: a field missing here would give a wrong value, so every code that
    // is not listed takes the whole particle.
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 105: case 107:
        return StressField;
    case 19: case 20: case 21: case 83:
        return VelocityField;
    case 22: case 36: case 37: case 61:
        return EnergyField | VolumeFields;
    case 23: case 24:
        return EnergyField | MassField | VelocityField | VolumeFields;
    case 25: case 38: case 42: case 44: case 62:
        return EnergyField;
    case 26:
        return MassField | VelocityField;
    case 27:
        return EnergyField | MassField | VelocityField;
    // These codes request no field, yet 28 reads the material number, as do the rigid checks for
    // mass and kinetic energy. That number has to be present whatever this returns.
    case 28: case 51: case 84: case 85: case 86: case 108: case 109:
        return 0;
    case 29: case 30: case 31:
        return PositionField | OrigPositionField;
    case 32: case 33: case 34: case 71: case 72:
        return PositionField;
    case 50:
        return MassField | VolumeFields;
    case 53: case 54: case 55: case 56:
        return ConcentrationField;
    case 66: case 67: case 68: case 93: case 94: case 95:
        // The rotation codes subtract the initial material angles, so the archived rotation alone
        // would not be enough.
        return RotStrainField | AnglesField;
    case 69: case 70:
        return CrossingsField;
    case 73: case 74: case 75:
        return OrigPositionField;
    case 79: case 80: case 81: case 82:
        return HistoryField;
    case 110: case 111: case 112: case 113: case 114: case 115:
        return SpinField;
    case 144:
        return MassField;
    default:
        break;
    }
    if (code >= 116 && code <= 130)
        return HistoryField;
    // Strains, deformation gradients and expressions end up here, as do codes unknown to
    // plotQuantity.
    return AllFields;
}

bool MaterialPoint::checkExpression(const QString &expression, const ArchiveFormat &arch)
{
    return ParticleExpressionContext::checkExpression(expression, arch);
}

bool MaterialPoint::checkVariables(const VariableTable &used, const ArchiveFormat &arch)
{
    return ParticleExpressionContext::checkVariables(used, arch);
}
