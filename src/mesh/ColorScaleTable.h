// The four perceptual colour maps (viridis, magma, inferno, plasma) that the particle and
// mesh colour keys and the x-y plot colour styles share.
#pragma once

#include <QColor>

#include <cmath>

/// One table entry: red, green and blue in 0 to 1.
struct ColorScaleEntry
{
    double red;
    double green;
    double blue;
};

/// 256 entries of one colour map, entry i for the position i/255.
class ColorScaleTable
{
public:
    /// The maps in the order the colour schemes and plot styles number them.
    enum Map { Viridis = 0, Magma = 1, Inferno = 2, Plasma = 3 };

    static constexpr int kEntries = 256;

    static const ColorScaleTable &table(Map map);
    static const ColorScaleTable &viridis() { return table(Viridis); }
    static const ColorScaleTable &magma() { return table(Magma); }
    static const ColorScaleTable &inferno() { return table(Inferno); }
    static const ColorScaleTable &plasma() { return table(Plasma); }

    /// Entry i, 0 to 255.
    const ColorScaleEntry &entry(int i) const { return m_entries[i]; }

    /// The colour at d = position·255 (d in 0 to 255), blended linearly between the two
    /// entries around d; d = 255 blends entries 254 and 255 with weight 1, giving entry 255.
    ColorScaleEntry blendAt(double d) const;
    QColor colorAt(double d) const;

    constexpr explicit ColorScaleTable(const ColorScaleEntry *entries) : m_entries(entries) {}

private:
    const ColorScaleEntry *m_entries;
};

/// x limited to 0 to 1; a NaN counts as 0, so that a value that is no number still finds a
/// colour (and a table index) instead of leaving the range.
inline double ClampToUnit(double x)
{
    // Comparisons rather than fmin and fmax, which are calls: colouring millions of values
    // clamps each twice.
    return x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0;
}

/// The colour of red, green and blue (alpha 1), each channel first clamped to 0 to 1 so that a
/// formula that overshoots its range gives the nearest colour rather than an invalid one.
QColor ClampedRgbColor(double red, double green, double blue);
