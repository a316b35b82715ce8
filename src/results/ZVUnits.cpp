/*
 * Keeps two layers of conversion factors per quantity. setOutputUnits derives the output factors
 * from the unit text, then reruns the index setters, which multiply them by the factor of the
 * chosen table row and refresh the label. A later setter call changes only its own quantity, using
 * the output factor already stored. The tables are ordered by display index, so their row order is
 * part of the interface.
 */
#include "results/ZVUnits.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

/// One display unit: its label, the factor from the base display unit, and for length and force
/// the base units per display unit that crack closure works in.
struct UnitRow
{
    const char16_t *label;
    double factor;
    // Zero in the tables whose setters do not read it.
    double cc;
};

// Factors count display units per mm, and cc is the inverse: 1 mm is 0.1 cm, and 1 cm is 10 mm.
// The default index 2 is the mm row, so inserting a row before it would shift the default.
constexpr UnitRow LengthRows[] = {
    {u"nm", 1e6, 1e-6},           {u"\u03BCm", 1000.0, 0.001}, {u"mm", 1.0, 1.0},
    {u"cm", 0.1, 10.0},           {u"m", 0.001, 1000.0},       {u"mil", 1000.0 / 25.4, 0.0254},
    {u"in", 1.0 / 25.4, 25.4},    {u"ft", 1.0 / 304.8, 304.8},
};
constexpr UnitRow MassRows[] = {
    {u"\u03BCg", 1e6, 0.0}, {u"mg", 1000.0, 0.0},           {u"g", 1.0, 0.0},
    {u"kg", 0.001, 0.0},    {u"oz", 0.001 / 0.028349, 0.0}, {u"lb", 0.001 / 0.453592376254, 0.0},
};
constexpr UnitRow TimeRows[] = {
    {u"\u03BCs", 1000.0, 0.0},
    {u"ms", 1.0, 0.0},
    {u"s", 0.001, 0.0},
};
constexpr UnitRow VelocityRows[] = {
    {u"mm/s", 1000.0, 0.0},  {u"cm/s", 100.0, 0.0},         {u"m/s", 1.0, 0.0},
    {u"km/s", 0.001, 0.0},   {u"in/s", 1000.0 / 25.4, 0.0}, {u"ft/s", 1000.0 / 304.8, 0.0},
};
constexpr UnitRow ForceRows[] = {
    {u"nN", 1e9, 1e-9},   {u"\u03BCN", 1e6, 1e-6},          {u"mN", 1000.0, 0.001},
    {u"N", 1.0, 1.0},     {u"kN", 0.001, 1000.0},           {u"dyne", 1e5, 1e-5},
    {u"kgf", 0.101972, 9.806613580198487}, {u"lb", 0.224809, 4.4482204893932185},
};
constexpr UnitRow StressRows[] = {
    {u"Pa", 1e6, 0.0}, {u"MPa", 1.0, 0.0},       {u"GPa", 0.001, 0.0},
    {u"Ba", 1e7, 0.0}, {u"psi", 145.0377, 0.0},  {u"kpsi", 0.1450377, 0.0},
};
constexpr UnitRow EnergyRows[] = {
    {u"nJ", 1e9, 0.0},  {u"\u03BCJ", 1e6, 0.0}, {u"mJ", 1000.0, 0.0},     {u"J", 1.0, 0.0},
    {u"kJ", 0.001, 0.0}, {u"ergs", 1e7, 0.0},   {u"ft-lbs", 0.737563, 0.0},
};
// Factors start from percent, since the output strain factor is 100: the unlabelled row gives 100
// * 0.01 = 1, plain strain, and the last row gives 1e6.
constexpr UnitRow StrainRows[] = {
    {u"", 0.01, 0.0},
    {u"%", 1.0, 0.0},
    {u"\u03BCstr", 10000.0, 0.0},
};

/// The row of an index; indices beyond the table take its last row (and below it, its first).
template <size_t N>
const UnitRow &rowOf(const UnitRow (&table)[N], int index)
{
    return table[std::clamp(index, 0, int(N) - 1)];
}

QString labelOf(const UnitRow &row)
{
    return QString::fromUtf16(row.label);
}

/// Stores the index and the label of its row, notes whether the index changed, and answers the
/// row whose factors the setter applies.
template <size_t N>
const UnitRow &choose(int &held, int index, const UnitRow (&table)[N], QString &label, bool &changed)
{
    // The raw index is compared and kept, not the clamped one. Going from 8 to 9 in a table of
    // eight rows reports a change although both give the last row.
    changed = held != index;
    held = index;
    const UnitRow &row = rowOf(table, index);
    label = labelOf(row);
    return row;
}

double tenTo(double power)
{
    return std::pow(10.0, power);
}

} // namespace

// "Legacy" has no "-", so it splits into a single name and takes the branch with fixed factors.
ZVUnits::ZVUnits()
{
    // The display indices start at their declared defaults.
    setOutputUnits(QStringLiteral("Legacy"));
}

int ZVUnits::readPrefix(QChar letter)
{
    switch (letter.unicode()) {
    case u'c': return -2;
    case u'd': return -1;
    case u'k': return 3;
    case u'm': return -3;
    case u'n': return -9;
    case u'u': return -6;
    // 100 lies outside the range of real powers, so callers can test for it before computing with
    // the result.
    default: return 100;
    }
}

void ZVUnits::setOutputUnits(const QString &text)
{
    const QStringList names = text == QLatin1String("L-M-T")
        ? QStringList{QStringLiteral("m"), QStringLiteral("kg"), QStringLiteral("s")}
        : text.split(QLatin1Char('-'));
    m_newUnitsVersion = true;

    // Fewer than three names means no usable unit list, so fixed factors apply. Here the two time
    // factors differ (1000 and 1), as do the two stress factors (1 and 1e-6); in the other branch
    // each pair is equal.
    if (names.size() < 3) {
        m_outputLengthScale = 1.0;
        m_outputMassScale = 1.0;
        m_outputTimeScale = 1000.0;
        m_outputAltTimeScale = 1.0;
        m_outputVelocityScale = 0.001;
        m_outputForceScale = 1.0;
        m_outputFeaStressScale = 1.0;
        m_outputMpmStressScale = 1e-6;
        m_outputEnergyScale = 1.0;
        m_outputERRScale = 1.0;
        m_outputSIScale = 1.0;
        // This text gets the same factors as the legacy one and differs only in the flag.
        if (text == QLatin1String("_none_"))
            m_newUnitsVersion = false;
    } else {
        // A one-letter name is the unit itself (m, g, s); a longer one starts with its prefix.
        auto power = [](const QString &name) { return name.size() >= 2 ? readPrefix(name.at(0)) : 0; };
        // "mm" gives -3 and "kg" gives 3, while "m", "g" and "s" give 0. An unknown prefix gives
        // 100, which leaves the factors that depend on it at 1.
        const int b = power(names.at(0));
        const int c = power(names.at(1));
        const int d = power(names.at(2));
        // The power is relative to the metre and the base unit is mm, hence the 1000: "mm" gives 1
        // and "m" gives 1000.
        m_outputLengthScale = b == 100 ? 1.0 : tenTo(b) * 1000.0;
        m_outputMassScale = c == 100 ? 1.0 : tenTo(c);

        // These stay at 1 unless the powers they are built from are all known; velocity needs
        // length and time, the rest need mass as well.
        double velocity = 1.0, force = 1.0, stress = 1.0, energy = 1.0, err = 1.0, si = 1.0;
        if (d == 100) {
            m_outputTimeScale = m_outputAltTimeScale = 1.0;
        } else {
            m_outputTimeScale = m_outputAltTimeScale = tenTo(d) * 1000.0;
            if (b != 100) {
                // Length over time in m/s: mm and ms give 10^(-3 + 3) = 1.
                velocity = tenTo(b - d);
                if (c != 100) {
                    // Mass times length over time squared; the -3 turns grams into kilograms, so
                    // m, kg and s give 10^(3 - 3) = 1 N.
                    force = tenTo(b + c - 2 * d - 3);
                    // The -9 combines grams to kilograms with Pa to MPa: m, kg and s give 1e-6,
                    // while mm, g and ms give 1.
                    stress = tenTo(c - b - 2 * d - 9);
                    energy = tenTo(c + 2 * b - 2 * d - 3);
                    // Energy per area, so the length power cancels: g and ms give 10^(6 - 3) =
                    // 1000 J/m².
                    err = tenTo(c - 2 * d - 3);
                    // Stress times the square root of length. The division must be floating point,
                    // because mm needs the power -1.5 and integer division would give -1.
                    si = tenTo(b / 2.0) * stress;
                }
            }
        }
        m_outputVelocityScale = velocity;
        m_outputForceScale = force;
        m_outputFeaStressScale = m_outputMpmStressScale = stress;
        m_outputEnergyScale = energy;
        m_outputERRScale = err;
        m_outputSIScale = si;
    }
    m_outputStrainScale = 100.0;

    // Setting each index to its present value reapplies the new output factors. It also overwrites
    // labels set directly through the label setters.
    setLengthScaleIndex(m_lengthScaleIndex);
    setMassScaleIndex(m_massScaleIndex);
    setTimeScaleIndex(m_timeScaleIndex);
    setVelocityScaleIndex(m_velocityScaleIndex);
    setForceScaleIndex(m_forceScaleIndex);
    setStressScaleIndex(m_stressScaleIndex);
    setEnergyScaleIndex(m_energyScaleIndex);
    setStrainScaleIndex(m_strainScaleIndex);

    // Seconds give about 1000, milliseconds 1 and microseconds 0.001. Thresholds between them
    // avoid comparing computed powers for equality.
    if (m_outputAltTimeScale > 999.0)
        m_globalTimeUnits = QStringLiteral("s");
    else if (m_outputAltTimeScale < 0.1)
        m_globalTimeUnits = QStringLiteral("\u03BCs");
    else
        m_globalTimeUnits = QStringLiteral("ms");
}

bool ZVUnits::setLengthScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_lengthScaleIndex, index, LengthRows, m_lengthUnits, changed);
    m_lengthScale = m_outputLengthScale * row.factor;
    // Independent of the output factor, as it relates the display unit to mm and not to the file's
    // unit.
    m_ccLengthScale = row.cc;
    return changed;
}

bool ZVUnits::setMassScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_massScaleIndex, index, MassRows, m_massUnits, changed);
    m_massScale = m_outputMassScale * row.factor;
    return changed;
}

bool ZVUnits::setTimeScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_timeScaleIndex, index, TimeRows, m_timeUnits, changed);
    m_timeScale = m_outputTimeScale * row.factor;
    // Both times share the display factor but keep separate output factors, which differ for
    // legacy results.
    m_altTimeScale = m_outputAltTimeScale * row.factor;
    return changed;
}

bool ZVUnits::setVelocityScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_velocityScaleIndex, index, VelocityRows, m_velocityUnits, changed);
    m_velocityScale = m_outputVelocityScale * row.factor;
    return changed;
}

bool ZVUnits::setForceScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_forceScaleIndex, index, ForceRows, m_forceUnits, changed);
    m_forceScale = m_outputForceScale * row.factor;
    m_ccForceScale = row.cc;
    return changed;
}

bool ZVUnits::setStressScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_stressScaleIndex, index, StressRows, m_stressUnits, changed);
    m_feaStressScale = m_outputFeaStressScale * row.factor;
    m_mpmStressScale = m_outputMpmStressScale * row.factor;
    return changed;
}

bool ZVUnits::setEnergyScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_energyScaleIndex, index, EnergyRows, m_energyUnits, changed);
    m_energyScale = m_outputEnergyScale * row.factor;
    return changed;
}

bool ZVUnits::setStrainScaleIndex(int index)
{
    bool changed;
    const UnitRow &row = choose(m_strainScaleIndex, index, StrainRows, m_strainUnits, changed);
    m_strainScale = m_outputStrainScale * row.factor;
    return changed;
}

double ZVUnits::calcVelocityScale() const
{
    // Each output factor divided by its display factor leaves the inverse of the row factor, so
    // this takes display velocity back to m/s and the mass term below goes to grams, then
    // kilograms. With g, m/s and J chosen the result is 0.001; with kg instead of g it is 1.
    const double velocity = m_outputVelocityScale / m_velocityScale;
    return (m_outputMassScale * 0.001 / m_massScale) * velocity * velocity * m_energyScale / m_outputEnergyScale;
}
