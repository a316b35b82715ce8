// The unit system: output factors from the units line, display units and their labels.
#include "results/ZVUnits.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the arithmetic that turns solver output into displayed values. A units line such as
// "mm-g-ms" is parsed into output factors, and a display unit picked by index then multiplies in a
// conversion and sets a label. The two inputs are independent state in one ZVUnits object, so
// changing the units line must keep the display choice, and changing a display index must keep the
// output factors. The last test checks the factor that makes mass times squared velocity come out
// in the chosen energy unit.
TEST(ZVUnits, OutputFactorsFromTheUnitsLine)
{
    struct Case
    {
        const char *text;
        double length, mass, time, altTime, velocity, force, feaStress, mpmStress, energy, err, si;
        bool named;
        const char16_t *globalTime;
    };
    // The order is that of the doubles in Case. The two time factors and the two stress factors
    // differ only in these legacy values: 1000 against 1 for time, and 1 against 1e-6 for stress.
    // Swapping either pair of getters would therefore go unnoticed in the other rows.
    const double legacy[] = {1, 1, 1000, 1, 0.001, 1, 1, 1e-6, 1, 1, 1};
    // Factors lead to mm, g, ms, m/s, N, MPa and J. For "cm-kg-us", 1 cm/μs is 1e-2 / 1e-6 = 1e4
    // m/s, and the force unit is 1 kg times 1e-2 m / (1e-6 s)² = 1e10 N. Over 1e-4 m² that is 1e14
    // Pa, or 1e8 MPa, and over 1e-2 m it is 1e8 J. A line with too few parts, like "mm-g", falls
    // back to the legacy values as a whole.
    const Case cases[] = {
        {"mm-g-ms", 1, 1, 1, 1, 1, 1, 1, 1, 0.001, 1000, std::pow(10.0, -1.5), true, u"ms"},
        {"m-kg-s", 1000, 1000, 1000, 1000, 1, 1, 1e-6, 1e-6, 1, 1, 1e-6, true, u"s"},
        {"L-M-T", 1000, 1000, 1000, 1000, 1, 1, 1e-6, 1e-6, 1, 1, 1e-6, true, u"s"},
        {"cm-kg-us", 10, 1000, 1e-3, 1e-3, 1e4, 1e10, 1e8, 1e8, 1e8, 1e12, 1e7, true, u"\u03BCs"},
        // A length without a known prefix drops every derived factor to 1; mass and time keep
        // their own.
        {"in-kg-us", 1, 1000, 1e-3, 1e-3, 1, 1, 1, 1, 1, 1, 1, true, u"\u03BCs"},
        {"mm-xg-ms", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, true, u"ms"},
        {"mm-g-xs", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, true, u"ms"},
        {"mm-g-ms-K", 1, 1, 1, 1, 1, 1, 1, 1, 0.001, 1000, std::pow(10.0, -1.5), true, u"ms"},
        {"mm-g", legacy[0], legacy[1], legacy[2], legacy[3], legacy[4], legacy[5], legacy[6], legacy[7], legacy[8],
         legacy[9], legacy[10], true, u"ms"},
        {"Legacy", legacy[0], legacy[1], legacy[2], legacy[3], legacy[4], legacy[5], legacy[6], legacy[7], legacy[8],
         legacy[9], legacy[10], true, u"ms"},
        {"_none_", legacy[0], legacy[1], legacy[2], legacy[3], legacy[4], legacy[5], legacy[6], legacy[7], legacy[8],
         legacy[9], legacy[10], false, u"ms"},
    };
    for (const Case &c : cases) {
        // A new object for each row keeps the default display units, which the comparison of
        // display and output factors below relies on.
        ZVUnits u;
        u.setOutputUnits(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(u.outputLengthScale(), c.length) << c.text;
        EXPECT_DOUBLE_EQ(u.outputMassScale(), c.mass) << c.text;
        EXPECT_DOUBLE_EQ(u.outputTimeScale(), c.time) << c.text;
        EXPECT_DOUBLE_EQ(u.outputAltTimeScale(), c.altTime) << c.text;
        EXPECT_DOUBLE_EQ(u.outputVelocityScale(), c.velocity) << c.text;
        EXPECT_DOUBLE_EQ(u.outputForceScale(), c.force) << c.text;
        EXPECT_DOUBLE_EQ(u.outputFeaStressScale(), c.feaStress) << c.text;
        EXPECT_DOUBLE_EQ(u.outputMpmStressScale(), c.mpmStress) << c.text;
        EXPECT_DOUBLE_EQ(u.outputEnergyScale(), c.energy) << c.text;
        EXPECT_DOUBLE_EQ(u.outputERRScale(), c.err) << c.text;
        EXPECT_DOUBLE_EQ(u.outputSIScale(), c.si) << c.text;
        // Strain has no part in the units line, so its factor stays at 100, the step from a
        // fraction to percent.
        EXPECT_EQ(u.outputStrainScale(), 100.0) << c.text;
        EXPECT_EQ(u.newUnitsVersion(), c.named) << c.text;
        EXPECT_EQ(u.globalTimeUnits(), QString::fromUtf16(c.globalTime)) << c.text;
        // With the default display units every display factor is its output factor.
        EXPECT_DOUBLE_EQ(u.lengthScale(), c.length) << c.text;
        EXPECT_DOUBLE_EQ(u.altTimeScale(), c.altTime) << c.text;
        EXPECT_DOUBLE_EQ(u.mpmStressScale(), c.mpmStress) << c.text;
        EXPECT_EQ(u.strainScale(), 100.0) << c.text;
    }
}

// The answer is a power of ten, so 'k' gives 3 for 1000. The value 100 lies far outside the real
// powers and marks a letter that is no prefix. Case matters: 'm' is -3 while 'M' is refused. The
// 'i' of "in-kg-us" is refused too, which is why that line loses its derived factors above.
TEST(ZVUnits, PrefixLetters)
{
    const struct
    {
        char letter;
        int power;
    } cases[] = {{'c', -2}, {'d', -1}, {'k', 3}, {'m', -3}, {'n', -9}, {'u', -6}, {'M', 100}, {'i', 100}, {'g', 100}};
    for (const auto &c : cases)
        EXPECT_EQ(ZVUnits::readPrefix(QLatin1Char(c.letter)), c.power) << c.letter;
}

TEST(ZVUnits, DisplayUnitsAndLabels)
{
    ZVUnits u;
    // Made over "Legacy" units, which the results name (only a missing units line names none).
    EXPECT_TRUE(u.newUnitsVersion());
    EXPECT_EQ(u.lengthUnits(), "mm");
    EXPECT_EQ(u.massUnits(), "g");
    EXPECT_EQ(u.timeUnits(), "ms");
    EXPECT_EQ(u.velocityUnits(), "m/s");
    EXPECT_EQ(u.forceUnits(), "N");
    EXPECT_EQ(u.stressUnits(), "MPa");
    EXPECT_EQ(u.energyUnits(), "J");
    EXPECT_EQ(u.strainUnits(), "%");

    u.setOutputUnits(QStringLiteral("m-kg-s"));
    struct Case
    {
        const char *what;
        // Member pointers let one loop drive every quantity. The factor getter is named separately
        // in each row because time and stress have two factors each, so the setter alone doesn't
        // tell which one to compare.
        bool (ZVUnits::*set)(int);
        int index;
        const QString &(ZVUnits::*label)() const;
        const char16_t *expected;
        double (ZVUnits::*scale)() const;
        double value;
    };
    // Expected values are the m-kg-s output factor times the display conversion. For psi, 1 Pa is
    // 1e-6 MPa and 1 MPa is 145.0377 psi. For feet, 1 m is 1000 mm and 1 ft is 304.8 mm.
    const Case cases[] = {
        {"length μm", &ZVUnits::setLengthScaleIndex, 1, &ZVUnits::lengthUnits, u"\u03BCm", &ZVUnits::lengthScale, 1e6},
        {"length 9 is ft", &ZVUnits::setLengthScaleIndex, 9, &ZVUnits::lengthUnits, u"ft", &ZVUnits::lengthScale,
         1000.0 / 304.8},
        {"mass μg", &ZVUnits::setMassScaleIndex, 0, &ZVUnits::massUnits, u"\u03BCg", &ZVUnits::massScale, 1e9},
        {"mass lb", &ZVUnits::setMassScaleIndex, 5, &ZVUnits::massUnits, u"lb", &ZVUnits::massScale,
         1.0 / 0.453592376254},
        {"time s", &ZVUnits::setTimeScaleIndex, 2, &ZVUnits::timeUnits, u"s", &ZVUnits::timeScale, 1.0},
        {"time μs", &ZVUnits::setTimeScaleIndex, 0, &ZVUnits::timeUnits, u"\u03BCs", &ZVUnits::altTimeScale, 1e6},
        {"velocity ft/s", &ZVUnits::setVelocityScaleIndex, 5, &ZVUnits::velocityUnits, u"ft/s",
         &ZVUnits::velocityScale, 1000.0 / 304.8},
        {"force μN", &ZVUnits::setForceScaleIndex, 1, &ZVUnits::forceUnits, u"\u03BCN", &ZVUnits::forceScale, 1e6},
        {"stress psi", &ZVUnits::setStressScaleIndex, 4, &ZVUnits::stressUnits, u"psi", &ZVUnits::mpmStressScale,
         1e-6 * 145.0377},
        {"stress GPa", &ZVUnits::setStressScaleIndex, 2, &ZVUnits::stressUnits, u"GPa", &ZVUnits::feaStressScale, 1e-9},
        {"energy ft-lbs", &ZVUnits::setEnergyScaleIndex, 6, &ZVUnits::energyUnits, u"ft-lbs", &ZVUnits::energyScale,
         0.737563},
        {"energy μJ", &ZVUnits::setEnergyScaleIndex, 1, &ZVUnits::energyUnits, u"\u03BCJ", &ZVUnits::energyScale, 1e6},
        {"strain absolute", &ZVUnits::setStrainScaleIndex, 0, &ZVUnits::strainUnits, u"", &ZVUnits::strainScale, 1.0},
        {"strain μstr", &ZVUnits::setStrainScaleIndex, 2, &ZVUnits::strainUnits, u"\u03BCstr", &ZVUnits::strainScale,
         1e6},
    };
    // The rows share one object, so the last index set for each quantity stays in force after the
    // loop: feet for length and μJ for energy. The checks that follow depend on that row order.
    for (const Case &c : cases) {
        EXPECT_TRUE((u.*c.set)(c.index)) << c.what;
        EXPECT_EQ((u.*c.label)(), QString::fromUtf16(c.expected)) << c.what;
        EXPECT_DOUBLE_EQ((u.*c.scale)(), c.value) << c.what;
    }
    EXPECT_EQ(u.lengthScaleIndex(), 9);
    // This factor runs the other way from lengthScale(): it is the number of millimetres in one
    // displayed foot.
    EXPECT_DOUBLE_EQ(u.ccLengthScale(), 304.8);

    // The chosen display units survive new output units.
    u.setOutputUnits(QStringLiteral("mm-g-ms"));
    EXPECT_EQ(u.lengthUnits(), "ft");
    EXPECT_DOUBLE_EQ(u.lengthScale(), 1.0 / 304.8);
    // The new line gives 0.001 J for one energy unit, and the μJ display left by the loop
    // multiplies it by 1e6, so the factor is 1000.
    EXPECT_DOUBLE_EQ(u.energyScale(), 0.001 * 1e6);

    // The same index again answers NO but still sets the label and factor.
    u.setLengthUnits(QStringLiteral("stale"));
    EXPECT_FALSE(u.setLengthScaleIndex(9));
    EXPECT_EQ(u.lengthUnits(), "ft");
    EXPECT_TRUE(u.setForceScaleIndex(6));
    EXPECT_DOUBLE_EQ(u.ccForceScale(), 9.806613580198487);
}

TEST(ZVUnits, VelocityScaleTurnsMassTimesSquaredVelocityIntoEnergy)
{
    ZVUnits u;
    // g times (m/s)² is a millijoule: 0.001 J.
    EXPECT_DOUBLE_EQ(u.calcVelocityScale(), 0.001);
    u.setOutputUnits(QStringLiteral("m-kg-s"));
    // The display mass is still grams after the units line changes, so kilograms must be picked
    // for kg times (m/s)² to be exactly one joule.
    u.setMassScaleIndex(3);
    EXPECT_DOUBLE_EQ(u.calcVelocityScale(), 1.0);
    // g times (mm/s)² is 1e-9 J, that is 1e-6 mJ.
    u.setOutputUnits(QStringLiteral("mm-g-ms"));
    u.setMassScaleIndex(2);
    u.setVelocityScaleIndex(0);
    u.setEnergyScaleIndex(2);
    // The expected value is tiny, so the tolerance must be too: 1e-20 is one part in 1e14 here,
    // which leaves room for the rounding of several multiplied factors.
    EXPECT_NEAR(u.calcVelocityScale(), 1e-6, 1e-20);
}
