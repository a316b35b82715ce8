// The perceptual colour tables, the spectrum schemes and the x-y plot colour styles.
#include "mesh/ColorScaleTable.h"
#include "mesh/PlotColorOptions.h"
#include "mesh/SpectrumColor.h"
#include "mesh/SpectrumSettings.h"

#include "ColorScaleReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// QColor keeps 16 bits a channel.
constexpr double kChannel = 1.0 / 65535.0;

// QColor rounds each channel to its 16 bits, hence the tolerance of one step; full opacity is
// stored exactly and compared so.
void expectColor(const QColor &color, double red, double green, double blue, const std::string &name)
{
    const QColor rgb = color.toRgb();
    EXPECT_NEAR(rgb.redF(), red, kChannel) << name;
    EXPECT_NEAR(rgb.greenF(), green, kChannel) << name;
    EXPECT_NEAR(rgb.blueF(), blue, kChannel) << name;
    EXPECT_EQ(rgb.alphaF(), 1.0f) << name;
}

void expectEntryColor(const QColor &color, const ColorScaleEntry &e, const std::string &name)
{
    expectColor(color, e.red, e.green, e.blue, name);
}

// Sets the process-wide spectrum for one test and puts the previous one back afterwards.
class Spectrum : public ::testing::Test
{
protected:
    // googletest runs this after each test, even one left early by an ASSERT, so no spectrum leaks
    // into the tests that follow.
    void TearDown() override { use(m_scheme, m_brightness, m_contours); }

    // All three settings are written on each call, so leaving out brightness or contours puts back
    // 0.8 and 0 instead of keeping the last call's values.
    static void use(int scheme, float brightness = 0.8f, int contours = 0)
    {
        SpectrumSettings &s = SpectrumSettings::shared();
        s.setScheme(scheme);
        s.setBrightness(brightness);
        s.setContours(contours);
    }

private:
    // These initialisers run when the fixture is built, before the test body, so they hold the
    // settings in force before its first use().
    int m_scheme = SpectrumSettings::shared().scheme();
    float m_brightness = SpectrumSettings::shared().brightness();
    int m_contours = SpectrumSettings::shared().contours();
};

} // namespace

TEST(ColorScaleTable, tablesEqualMatplotlibsMaps)
{
    struct Map
    {
        const char *name;
        const ColorScaleTable &table;
        const ColorScaleSample *samples;
        size_t count;
    };
    // Each sample carries its own index, so a reference array may hold a chosen set of entries
    // instead of the full 256.
    const Map maps[] = {
        {"viridis", ColorScaleTable::viridis(), kViridisSamples, std::size(kViridisSamples)},
        {"magma", ColorScaleTable::magma(), kMagmaSamples, std::size(kMagmaSamples)},
        {"inferno", ColorScaleTable::inferno(), kInfernoSamples, std::size(kInfernoSamples)},
        {"plasma", ColorScaleTable::plasma(), kPlasmaSamples, std::size(kPlasmaSamples)},
    };
    for (const Map &map : maps) {
        for (size_t k = 0; k < map.count; ++k) {
            const ColorScaleSample &s = map.samples[k];
            const ColorScaleEntry &e = map.table.entry(s.index);
            const std::string name = std::string(map.name) + " entry " + std::to_string(s.index);
            EXPECT_NEAR(e.red, s.red, 1e-6) << name;
            EXPECT_NEAR(e.green, s.green, 1e-6) << name;
            EXPECT_NEAR(e.blue, s.blue, 1e-6) << name;
        }
    }
    // The published ends of viridis, as printed in the map's own source.
    const ColorScaleEntry &first = ColorScaleTable::viridis().entry(0);
    const ColorScaleEntry &last = ColorScaleTable::viridis().entry(255);
    EXPECT_NEAR(first.red, 0.267004, 1e-6);
    EXPECT_NEAR(first.blue, 0.329415, 1e-6);
    EXPECT_NEAR(last.red, 0.993248, 1e-6);
    EXPECT_NEAR(last.green, 0.906157, 1e-6);
}

TEST(ColorScaleTable, blendsNeighbouringEntries)
{
    const ColorScaleTable &t = ColorScaleTable::magma();
    // Position 10.25 lies a quarter of the way from entry 10 to 11, giving weights 0.75 and 0.25.
    const ColorScaleEntry mid = t.blendAt(10.25);
    EXPECT_DOUBLE_EQ(mid.green, 0.75 * t.entry(10).green + 0.25 * t.entry(11).green);
    // The top blends 254 and 255 with weight 1: exactly entry 255.
    EXPECT_EQ(t.blendAt(255.0).red, t.entry(255).red);
    EXPECT_EQ(t.blendAt(255.0).blue, t.entry(255).blue);
    // Nothing outside the table is read, whatever the position.
    EXPECT_EQ(t.blendAt(-3.0).red, t.entry(0).red);
    // NaN compares false with every bound, so a limit written as two plain comparisons can let it
    // through to the index; it has to read entry 0.
    EXPECT_EQ(t.blendAt(std::numeric_limits<double>::quiet_NaN()).red, t.entry(0).red);
    EXPECT_EQ(t.blendAt(1e9).red, t.entry(255).red);
}

TEST_F(Spectrum, schemesAtTheirEnds)
{
    const ColorScaleTable &viridis = ColorScaleTable::viridis();
    struct Case
    {
        const char *name;
        int scheme;
        double fraction;
        QColor expected;
    };
    // A negative scheme reads the same colours from the other end, so -4 at 0.25 is gray 0.75. The
    // hue schemes vary the hue at full saturation with the brightness as value: scheme 2 runs from
    // 0.67 down to 0, so 0.5 gives 0.335. Fractions outside 0 to 1 are limited to the nearer end
    // and NaN counts as 0.
    const Case cases[] = {
        {"hue 1 at 0", 1, 0.0, QColor::fromHsvF(0.777f, 1.0f, 0.8f)},
        {"hue 1 at 1", 1, 1.0, QColor::fromHsvF(0.0f, 1.0f, 0.8f)},
        {"hue 2 at 0.5", 2, 0.5, QColor::fromHsvF(0.335f, 1.0f, 0.8f)},
        {"hue 3 at 1", 3, 1.0, QColor::fromHsvF(0.075f, 1.0f, 0.8f)},
        {"gray", 4, 0.25, QColor::fromRgbF(0.25f, 0.25f, 0.25f)},
        {"diverging low", 5, 0.0, QColor::fromRgbF(0.13672f, 0.23828f, 0.70703f)},
        {"diverging high", 5, 1.0, QColor::fromRgbF(0.67187f, 0.1407f, 0.125f)},
        {"viridis at 1", 6, 1.0, QColor::fromRgbF(viridis.entry(255).red, viridis.entry(255).green,
                                                  viridis.entry(255).blue)},
        {"below 0 is 0", 6, -2.0, QColor::fromRgbF(viridis.entry(0).red, viridis.entry(0).green,
                                                   viridis.entry(0).blue)},
        {"above 1 is 1", 4, 7.0, QColor::fromRgbF(1.0f, 1.0f, 1.0f)},
        {"NaN is 0", 4, std::numeric_limits<double>::quiet_NaN(), QColor::fromRgbF(0.0f, 0.0f, 0.0f)},
        {"inverted viridis at 0", -6, 0.0, QColor::fromRgbF(viridis.entry(255).red,
                                                            viridis.entry(255).green,
                                                            viridis.entry(255).blue)},
        {"inverted gray", -4, 0.25, QColor::fromRgbF(0.75f, 0.75f, 0.75f)},
        {"scheme 0 is black", 0, 0.6, QColor::fromRgbF(0.0f, 0.0f, 0.0f)},
        {"unknown scheme is black", 11, 0.6, QColor::fromRgbF(0.0f, 0.0f, 0.0f)},
    };
    for (const Case &c : cases) {
        use(c.scheme);
        // Some expected colours are given as HSV, so they are turned to RGB before their channels
        // are compared.
        const QColor expected = c.expected.toRgb();
        expectColor(SpectrumColor(c.fraction), expected.redF(), expected.greenF(), expected.blueF(),
                    c.name);
    }

    // The table schemes land on the table's entries, in the scheme order of the maps.
    const ColorScaleTable *tables[] = {&ColorScaleTable::viridis(), &ColorScaleTable::magma(),
                                       &ColorScaleTable::inferno(), &ColorScaleTable::plasma()};
    for (int scheme = 6; scheme <= 9; ++scheme) {
        use(scheme);
        // A fraction of 100/255 falls on entry 100 itself, so no blend with a neighbour enters.
        // The subtraction needs the table list in the order of schemes 6 to 9.
        expectEntryColor(SpectrumColor(100.0 / 255.0), tables[scheme - 6]->entry(100),
                         "scheme " + std::to_string(scheme));
    }
}

TEST_F(Spectrum, brightnessAndTurbo)
{
    use(2, 0.5f);
    // Brightness is the value channel of the hue schemes, so it reads back unchanged from the
    // colour.
    EXPECT_NEAR(SpectrumColor(1.0).valueF(), 0.5, kChannel);
    // A brightness beyond 1 is limited, not an invalid colour.
    use(2, 1.5f);
    EXPECT_TRUE(SpectrumColor(1.0).isValid());
    EXPECT_NEAR(SpectrumColor(1.0).valueF(), 1.0, kChannel);

    // Turbo's polynomial: dark blue at 0, dark red at 1, and every channel within 0 to 1 even
    // where the polynomial overshoots.
    use(10);
    // At 0 a polynomial is just its constant term, so these are the three constants.
    expectColor(SpectrumColor(0.0), 0.13572139, 0.091402613, 0.1066733, "turbo at 0");
    const QColor high = SpectrumColor(1.0).toRgb();
    EXPECT_GT(high.redF(), high.greenF());
    EXPECT_GT(high.redF(), high.blueF());
    for (int i = 0; i <= 100; ++i) {
        const QColor c = SpectrumColor(i / 100.0).toRgb();
        EXPECT_TRUE(c.isValid()) << i;
        EXPECT_GE(c.blueF(), 0.0f) << i;
        EXPECT_LE(c.blueF(), 1.0f) << i;
    }
}

TEST_F(Spectrum, contoursGiveDiscreteLevels)
{
    struct Case
    {
        int contours;
        double fraction;
        double level;
    };
    // With n contours above 1 the level is trunc(fraction × n) / (n - 1), limited to 1. For n = 2,
    // 0.49 gives trunc(0.98) = 0 and 0.5 gives 1 / 1 = 1, so each level covers an equal share of
    // the range.
    const Case cases[] = {
        {5, 0.39, 0.25},  // trunc(1.95) = 1 of 4 steps
        {5, 0.0, 0.0},
        {5, 0.8, 1.0},    // trunc(4) = 4
        {5, 1.0, 1.0},    // trunc(5)/4 is limited to 1
        {1, 0.39, 0.39},  // 0 and 1 mean continuous
        {0, 0.39, 0.39},
        {2, 0.49, 0.0},
        {2, 0.5, 1.0},
    };
    for (const Case &c : cases) {
        use(4, 0.8f, c.contours);
        expectColor(SpectrumColor(c.fraction), c.level, c.level, c.level,
                    std::to_string(c.contours) + " contours at " + std::to_string(c.fraction));
    }
    // Inversion comes after the contour step.
    use(-4, 0.8f, 5);
    expectColor(SpectrumColor(0.39), 0.75, 0.75, 0.75, "inverted contours");
}

TEST_F(Spectrum, aPassOverManyValuesColoursEachAsSpectrumColorDoes)
{
    // Values over the whole range and beyond it, values whose hue falls within a few steps of
    // where the rainbow's kept hue moves to its next level, and values that are no number.
    constexpr double minimum = -0.5, scale = 0.5;
    std::vector<double> values;
    // (value - minimum) × scale is the fraction, so these values run from -0.9 to 1.9 to take the
    // fraction from -0.2 to 1.2.
    for (int i = 0; i <= 20000; ++i)
        values.push_back(minimum + (-0.2 + 1.4 * i / 20000.0) / scale);
    for (int level = 1; level < 36000; level += 7) {
        // Hue is taken in 36000 levels with changes halfway between them. This solves hue = 0.67 ×
        // (1 - f) for f at level - 0.5: level 1 gives f of about 0.99998. Past level 24120 f falls
        // below 0, where the fraction is limited.
        const double f = 1.0 - ((level - 0.5) / 36000.0) / 0.67;
        double v = minimum + f / scale;
        // Three steps down and then seven values upwards put the computed edge in the middle, with
        // the three nearest doubles on each side.
        for (int step = 0; step < 3; ++step)
            v = std::nextafter(v, -1e9);
        for (int step = 0; step < 7; ++step, v = std::nextafter(v, 1e9))
            values.push_back(v);
    }
    values.insert(values.end(), {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()});
    struct Case
    {
        int scheme;
        float brightness;
        int contours;
        size_t count;
    };
    const Case cases[] = {
        {2, 0.8f, 0, values.size()}, {1, 0.37f, 0, values.size()}, {3, 1.5f, 0, values.size()},
        {-2, 0.8f, 7, values.size()}, {2, 0.8f, 0, 500},         {4, 0.8f, 0, values.size()},
        {5, 0.8f, 3, values.size()}, {7, 0.8f, 0, values.size()}, {10, 0.8f, 0, values.size()},
        {0, 0.8f, 0, values.size()},
    };
    for (const Case &c : cases) {
        use(c.scheme, c.brightness, c.contours);
        std::vector<QColor> colours(c.count);
        SpectrumColors(values.data(), qsizetype(c.count), minimum, scale, colours.data());
        for (size_t i = 0; i < c.count; ++i) {
            // The fraction is formed as value minus minimum, times scale; another order of
            // operations could round to the other side of a hue level and fail the exact
            // comparison.
            QColor expected = SpectrumColor((values[i] - minimum) * scale);
            if (expected.spec() != QColor::Rgb)
                expected = expected.toRgb();
            ASSERT_EQ(colours[i].spec(), QColor::Rgb) << "scheme " << c.scheme << " value " << i;
            // All 16 bits of every channel must agree, so the pass may not be off by even one
            // step.
            ASSERT_EQ(colours[i].rgba64(), expected.rgba64()) << "scheme " << c.scheme << " value " << i;
        }
    }
}

TEST(PlotColorOptions, stylesByPosition)
{
    // Black and white switches at exactly 1: anything below is black, 1 and above white.
    expectColor(PlotColorOptions::puColor(0.999, PlotColorOptions::BlackAndWhite), 0, 0, 0, "b/w 0.999");
    expectColor(PlotColorOptions::puColor(1.0, PlotColorOptions::BlackAndWhite), 1, 1, 1, "b/w 1");
    expectColor(PlotColorOptions::puColor(4.0, PlotColorOptions::BlackAndWhite), 1, 1, 1, "b/w 4");
    expectColor(PlotColorOptions::puColor(0.3, PlotColorOptions::Gray), 0.3, 0.3, 0.3, "gray");
    expectColor(PlotColorOptions::puColor(0.3, 9), 0, 0, 0, "unknown style");
    const ColorScaleTable *tables[] = {&ColorScaleTable::viridis(), &ColorScaleTable::magma(),
                                       &ColorScaleTable::inferno(), &ColorScaleTable::plasma()};
    // The index relies on the enumerators from Viridis to Plasma being consecutive and in the
    // order of `tables`.
    for (int style = PlotColorOptions::Viridis; style <= PlotColorOptions::Plasma; ++style) {
        const ColorScaleTable &t = *tables[style - PlotColorOptions::Viridis];
        const std::string name = "style " + std::to_string(style);
        expectEntryColor(PlotColorOptions::puColor(0.0, style), t.entry(0), name + " at 0");
        expectEntryColor(PlotColorOptions::puColor(1.0, style), t.entry(255), name + " at 1");
        expectEntryColor(PlotColorOptions::puColor(-1.0, style), t.entry(0), name + " below 0");
        // The position goes through single precision, as the plots store it.
        const ColorScaleEntry mid = t.blendAt(double(float(0.3) * 255.0f));
        expectEntryColor(PlotColorOptions::puColor(0.3, style), mid, name + " at 0.3");
    }
}

TEST(PlotColorOptions, colorForIntensityInvertsTheIntensity)
{
    for (int style = PlotColorOptions::Viridis; style <= PlotColorOptions::Plasma; ++style) {
        const double low = PlotColorOptions::colorIntensity(PlotColorOptions::puColor(0.0, style));
        const double high = PlotColorOptions::colorIntensity(PlotColorOptions::puColor(1.0, style));
        for (int i = 1; i < 10; ++i) {
            // Nine targets lie strictly between the intensities of the first and last colours;
            // outside that span no position matches, and the checks after the loop expect the end
            // colours.
            const double wanted = low + (high - low) * i / 10.0;
            const QColor c = PlotColorOptions::colorForIntensity(wanted, style);
            // Within one 1/256 step of the position, so within the largest intensity step.
            EXPECT_NEAR(PlotColorOptions::colorIntensity(c), wanted, 0.01)
                << "style " << style << " intensity " << wanted;
        }
        const std::string name = "style " + std::to_string(style);
        expectColor(PlotColorOptions::colorForIntensity(0.0, style),
                    PlotColorOptions::puColor(0.0, style).redF(),
                    PlotColorOptions::puColor(0.0, style).greenF(),
                    PlotColorOptions::puColor(0.0, style).blueF(), name + " below the first");
        expectColor(PlotColorOptions::colorForIntensity(1.0, style),
                    PlotColorOptions::puColor(1.0, style).redF(),
                    PlotColorOptions::puColor(1.0, style).greenF(),
                    PlotColorOptions::puColor(1.0, style).blueF(), name + " above the last");
    }
    // For gray the intensity is the position itself, and black and white keeps its switch at 1.
    expectColor(PlotColorOptions::colorForIntensity(0.4, PlotColorOptions::Gray), 0.4, 0.4, 0.4, "gray");
    expectColor(PlotColorOptions::colorForIntensity(0.99, PlotColorOptions::BlackAndWhite), 0, 0, 0, "b/w");
    expectColor(PlotColorOptions::colorForIntensity(1.5, PlotColorOptions::BlackAndWhite), 1, 1, 1, "b/w 1");
}

TEST(PlotColorOptions, intensityAndLightness)
{
    // Intensity is the plain mean: (0.3 + 0.6 + 0.9) / 3 = 0.6. A luminance weighting that favours
    // green would give another value.
    EXPECT_NEAR(PlotColorOptions::colorIntensity(QColor::fromRgbF(0.3f, 0.6f, 0.9f)), 0.6, kChannel);
    // An HSV colour is measured by its red, green and blue.
    EXPECT_NEAR(PlotColorOptions::colorIntensity(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), 1.0 / 3.0, kChannel);

    struct Case
    {
        const char *name;
        float red, green, blue;
        float lightness;
    };
    // Lightness is CIE L* divided by 100. Dark 0.02 becomes 0.02 / 12.92 = 0.001548 linear, and
    // 903.3 times that is L* 1.398. Green has a relative luminance of 0.7152, and 116 × ∛0.7152 -
    // 16 is 87.735.
    const Case cases[] = {
        {"white", 1, 1, 1, 1.0f},
        {"black", 0, 0, 0, 0.0f},
        {"middle gray", 0.5f, 0.5f, 0.5f, 0.53389f},  // L* 53.389 of sRGB 0.5
        {"dark, on the linear segment", 0.02f, 0.02f, 0.02f, 0.0139825f},
        {"pure green", 0, 1, 0, 0.87735f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(PlotColorOptions::colorLightness(QColor::fromRgbF(c.red, c.green, c.blue)),
                    c.lightness, 1e-4) << c.name;
    // 0.04045 is the last value of the linear segment, so it must take the division by 12.92 and
    // not the power curve that gives 0.21404 for 0.5.
    EXPECT_FLOAT_EQ(SrgbToLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_NEAR(SrgbToLinear(0.5f), 0.21404f, 1e-5);
}
