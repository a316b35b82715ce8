#include "mesh/ColorScaleTable.h"

#include "mesh/ColorScaleTableData.h"

namespace {

constexpr ColorScaleTable kTables[] = {
    ColorScaleTable(kViridisEntries),
    ColorScaleTable(kMagmaEntries),
    ColorScaleTable(kInfernoEntries),
    ColorScaleTable(kPlasmaEntries),
};

} // namespace

const ColorScaleTable &ColorScaleTable::table(Map map)
{
    return kTables[map];
}

ColorScaleEntry ColorScaleTable::blendAt(double d) const
{
    // Callers pass positions already in range; the guard only keeps a stray value (or a NaN)
    // from indexing outside the table.
    if (!(d >= 0.0))
        d = 0.0;
    else if (d > kEntries - 1)
        d = kEntries - 1;
    int i = int(d);
    // The top position has no entry above it: blend 254 and 255 with weight 1 instead.
    if (i == kEntries - 1)
        i = kEntries - 2;
    const double t = d - i;
    const ColorScaleEntry &a = m_entries[i];
    const ColorScaleEntry &b = m_entries[i + 1];
    return {(1.0 - t) * a.red + t * b.red, (1.0 - t) * a.green + t * b.green,
            (1.0 - t) * a.blue + t * b.blue};
}

QColor ColorScaleTable::colorAt(double d) const
{
    const ColorScaleEntry c = blendAt(d);
    return ClampedRgbColor(c.red, c.green, c.blue);
}

QColor ClampedRgbColor(double red, double green, double blue)
{
    return QColor::fromRgbF(float(ClampToUnit(red)), float(ClampToUnit(green)),
                            float(ClampToUnit(blue)), 1.0f);
}
