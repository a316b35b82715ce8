#include "mesh/SpectrumColor.h"

#include "mesh/ColorScaleTable.h"
#include "mesh/SpectrumSettings.h"

#include <cmath>
#include <cstdlib>

namespace {

QColor hueColor(double hue, float brightness)
{
    return QColor::fromHsvF(float(ClampToUnit(hue)), 1.0f, float(ClampToUnit(brightness)), 1.0f);
}

// The published fifth-degree polynomial fit of the Turbo map, evaluated in single precision
// as the fit was made.
float turboChannel(float f, const float (&c)[6])
{
    return c[0] + f * (c[1] + f * (c[2] + f * (c[3] + f * (c[4] + f * c[5]))));
}

QColor turboColor(double fraction)
{
    static constexpr float kRed[6] = {0.13572139f, 4.6153927f, -42.660324f,
                                      132.13109f, -152.9424f, 59.286381f};
    static constexpr float kGreen[6] = {0.091402613f, 2.1941884f, 4.8429666f,
                                        -14.185034f, 4.2772985f, 2.829566f};
    static constexpr float kBlue[6] = {0.1066733f, 12.641946f, -60.582047f,
                                       110.36277f, -89.903107f, 27.348249f};
    const float f = float(fraction);
    return ClampedRgbColor(turboChannel(f, kRed), turboChannel(f, kGreen), turboChannel(f, kBlue));
}

// Blue through white-ish to red, piecewise linear about the middle of the range.
QColor divergingColor(double f)
{
    if (f < 0.5)
        return ClampedRgbColor(1.4688 * f + 0.13672, 1.2656 * f + 0.23828, 0.32813 * f + 0.70703);
    return ClampedRgbColor(-0.39843 * f + 1.0703, -1.4609 * f + 1.6016, -1.4922 * f + 1.6172);
}

} // namespace

QColor SpectrumColor(double fraction)
{
    // Each setting is read once, so the scheme cannot change between its sign test and its use.
    const SpectrumSettings &settings = SpectrumSettings::shared();
    const int scheme = settings.scheme();
    const float brightness = settings.brightness();
    const int contours = settings.contours();

    double f = ClampToUnit(fraction);
    if (contours > 1)
        f = std::fmin(1.0, std::trunc(f * contours) / (contours - 1));
    // Inversion flips the levels after the contour step, so inverted contours keep their edges.
    if (scheme < 0)
        f = 1.0 - f;

    switch (std::abs(scheme)) {
    case 1:
        return hueColor((1.0 - f) * 0.777, brightness);
    case 2:
        return hueColor((1.0 - f) * 0.67, brightness);
    case 3:
        return hueColor(0.777 - 0.702 * f, brightness);
    case 4:
        return ClampedRgbColor(f, f, f);
    case 5:
        return divergingColor(f);
    case 6:
    case 7:
    case 8:
    case 9:
        return ColorScaleTable::table(ColorScaleTable::Map(std::abs(scheme) - 6)).colorAt(f * 255.0);
    case 10:
        return turboColor(f);
    default:
        return QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f);
    }
}
