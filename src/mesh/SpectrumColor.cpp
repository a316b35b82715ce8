#include "mesh/SpectrumColor.h"

#include "mesh/ColorScaleTable.h"
#include "mesh/SpectrumSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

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

/// The settings a colour is made under, read once.
struct Scheme
{
    int scheme;
    float brightness;
    int contours;
};

Scheme currentScheme()
{
    // Each setting is read once, so the scheme cannot change between its sign test and its use.
    const SpectrumSettings &settings = SpectrumSettings::shared();
    return {settings.scheme(), settings.brightness(), settings.contours()};
}

/// The fraction after clamping, the contour step and inversion.
double schemeFraction(double fraction, const Scheme &s)
{
    double f = ClampToUnit(fraction);
    if (s.contours > 1)
        f = std::fmin(1.0, std::trunc(f * s.contours) / (s.contours - 1));
    // Inversion flips the levels after the contour step, so inverted contours keep their edges.
    if (s.scheme < 0)
        f = 1.0 - f;
    return f;
}

/// The hue of hue scheme 1, 2 or 3 at fraction `f` (after schemeFraction).
float schemeHue(int kind, double f)
{
    const double hue = kind == 1 ? (1.0 - f) * 0.777 : kind == 2 ? (1.0 - f) * 0.67 : 0.777 - 0.702 * f;
    return float(ClampToUnit(hue));
}

QColor hueColor(float hue, float brightness)
{
    return QColor::fromHsvF(hue, 1.0f, float(ClampToUnit(brightness)), 1.0f);
}

QColor schemeColor(double fraction, const Scheme &s)
{
    const double f = schemeFraction(fraction, s);
    const int kind = std::abs(s.scheme);
    switch (kind) {
    case 1:
    case 2:
    case 3:
        return hueColor(schemeHue(kind, f), s.brightness);
    case 4:
        return ClampedRgbColor(f, f, f);
    case 5:
        return divergingColor(f);
    case 6:
    case 7:
    case 8:
    case 9:
        return ColorScaleTable::table(ColorScaleTable::Map(kind - 6)).colorAt(f * 255.0);
    case 10:
        return turboColor(f);
    default:
        return QColor::fromRgbF(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

/// The hues a colour keeps: 0 to 360 degrees in hundredths.
constexpr int kHues = 36001;
/// Below this many values a pass makes each colour on its own.
constexpr qsizetype kHueTableFrom = 1024;
/// How far from its estimate the first hue of a level may be sought.
constexpr int kBoundarySteps = 64;

/// The hue level a colour keeps.
int keptHue(const QColor &c)
{
    return qRound(c.hsvHueF() * float(kHues - 1));
}

/// A hue colour keeps its hue as one of kHues levels, and its saturation and value are the same
/// for every value of a scheme, so a pass over millions of values meets each level many times:
/// the red, green and blue of each level are made once for a brightness. `first[k]` is the
/// least hue that a colour keeps as level k: the levels grow with the hue, so a hue's level is
/// found between two entries without making the colour.
struct HueTable
{
    float brightness = 0.0f;
    std::unique_ptr<float[]> first;
    std::unique_ptr<QColor[]> rgb;

    /// The level of `hue` (0 to 1).
    int level(float hue) const
    {
        int k = std::clamp(int(hue * float(kHues - 1) + 0.5f), 0, kHues - 1);
        while (k > 0 && hue < first[k])
            --k;
        while (k < kHues - 1 && hue >= first[k + 1])
            ++k;
        return k;
    }
};

int levelAt(float hue, float brightness)
{
    return keptHue(QColor::fromHsvF(hue, 1.0f, brightness, 1.0f));
}

/// The table for `brightness` (clamped); null when a level does not behave as the table needs,
/// so that every colour is made on its own.
std::shared_ptr<const HueTable> hueTable(float brightness)
{
    static std::mutex mutex;
    static std::shared_ptr<const HueTable> last;
    static float lastBrightness = -1.0f;
    const std::lock_guard<std::mutex> lock(mutex);
    if (lastBrightness == brightness)
        return last;
    auto made = std::make_shared<HueTable>();
    made->brightness = brightness;
    made->first = std::make_unique<float[]>(kHues);
    made->rgb = std::make_unique<QColor[]>(kHues);
    bool usable = levelAt(0.0f, brightness) == 0;
    for (int k = 1; usable && k < kHues; ++k) {
        // From the estimate, down while the hue below still keeps level k, up while this one
        // keeps a lower level.
        float hue = (float(k) - 0.5f) / float(kHues - 1);
        int steps = 0;
        while (steps++ < kBoundarySteps && hue > 0.0f && levelAt(std::nextafter(hue, 0.0f), brightness) >= k)
            hue = std::nextafter(hue, 0.0f);
        while (steps++ < kBoundarySteps && levelAt(hue, brightness) < k)
            hue = std::nextafter(hue, 1.0f);
        usable = steps < kBoundarySteps && levelAt(hue, brightness) == k && hue > made->first[k - 1];
        made->first[k] = hue;
    }
    for (int k = 0; usable && k < kHues; ++k) {
        const QColor c = QColor::fromHsvF(made->first[k], 1.0f, brightness, 1.0f);
        usable = c.spec() == QColor::Hsv;
        made->rgb[k] = c.toRgb();
    }
    lastBrightness = brightness;
    last = usable ? std::move(made) : nullptr;
    return last;
}

} // namespace

QColor SpectrumColor(double fraction)
{
    return schemeColor(fraction, currentScheme());
}

void SpectrumColors(const double *values, qsizetype count, double minimum, double scale, QColor *colors)
{
    const Scheme scheme = currentScheme();
    const int kind = std::abs(scheme.scheme);
    if (kind >= 1 && kind <= 3 && count >= kHueTableFrom) {
        if (const std::shared_ptr<const HueTable> table = hueTable(float(ClampToUnit(scheme.brightness)))) {
            for (qsizetype i = 0; i < count; ++i)
                colors[i] = table->rgb[table->level(schemeHue(kind, schemeFraction((values[i] - minimum) * scale, scheme)))];
            return;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        QColor c = schemeColor((values[i] - minimum) * scale, scheme);
        if (c.spec() != QColor::Rgb)
            c = c.toRgb();
        colors[i] = c;
    }
}
