/*
 * Turns positions or intensities into colours of a plot style and measures how bright a colour is.
 * puColor maps a position to a colour; colorForIntensity inverts it by searching positions and
 * measuring each candidate with colorIntensity. colorLightness is a separate measure that first
 * converts the channels to linear light.
 */
#include "mesh/PlotColorOptions.h"

#include "mesh/ColorScaleTable.h"

#include <cmath>

namespace {

QColor black()
{
    return QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f);
}

QColor white()
{
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 1.0f);
}

bool isTableStyle(int style)
{
    return style >= PlotColorOptions::Viridis && style <= PlotColorOptions::Plasma;
}

// Two tests pick a quarter of the positions, five more halve it to 1/128, and a last one leaves
// a half of width 1/256 whose midpoint is the answer.
constexpr int kBisections = 8;

} // namespace

QColor PlotColorOptions::puColor(double position, int style)
{
    const float p = float(ClampToUnit(position));
    switch (style) {
    case BlackAndWhite:
        return p == 1.0f ? white() : black();
    case Gray:
        return ClampedRgbColor(p, p, p);
    default:
        if (!isTableStyle(style))
            return black();
        // The offset from Viridis is cast straight to a Map, so both enums must keep the same
        // order: Inferno, 4, becomes map 2. Position 0.5 is looked up at 127.5.
        return ColorScaleTable::table(ColorScaleTable::Map(style - Viridis)).colorAt(p * 255.0f);
    }
}

QColor PlotColorOptions::colorForIntensity(double intensity, int style)
{
    const double x = ClampToUnit(intensity);
    if (style == Gray)
        return ClampedRgbColor(x, x, x);
    if (style == BlackAndWhite)
        return x == 1.0 ? white() : black();

    // An unknown style is black at both ends, so it returns from one of these two tests and never
    // reaches the search.
    const QColor first = puColor(0.0, style);
    if (x <= colorIntensity(first))
        return first;
    const QColor last = puColor(1.0, style);
    if (x >= colorIntensity(last))
        return last;

    // The styles' intensity grows with the position, so a bisection on the position finds it.
    double low = 0.0;
    double high = 1.0;
    // Throughout the loop the colour at `low` is darker than x and the one at `high` is not. If
    // 0.5 is too dark, the next position tried is 0.75.
    for (int step = 0; step < kBisections; ++step) {
        const double middle = 0.5 * (low + high);
        if (colorIntensity(puColor(middle, style)) < x)
            low = middle;
        else
            high = middle;
    }
    return puColor(0.5 * (low + high), style);
}

double PlotColorOptions::colorIntensity(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return (rgb.redF() + rgb.greenF() + rgb.blueF()) / 3.0;
}

float SrgbToLinear(float channel)
{
    if (channel <= 0.04045f)
        return channel / 12.92f;
    return std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float PlotColorOptions::colorLightness(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const float y = 0.2126f * SrgbToLinear(rgb.redF()) + 0.7152f * SrgbToLinear(rgb.greenF())
                    + 0.0722f * SrgbToLinear(rgb.blueF());
    // The two branches meet at about 0.08, so the lightness has no visible jump here; white, with
    // y = 1, gives 1.16 - 0.16 = 1.
    if (y <= 0.008856451679036f)
        return 9.032962962962962f * y;
    return 1.16f * std::cbrt(y) - 0.16f;
}
