/*
 * Covers the isotropic elastic material and its elastic-plastic relative in both directions:
 * property lines in and XML out, then results text in and values out. Table rows give a type code,
 * an analysis kind, the input lines and the expected elements. Output order is fixed by the
 * material and not by the input, and some elements depend on the analysis kind or on other
 * properties being present.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/VonMises.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(IsotropicMat, PropertiesInTheirOrderAndConditions)
{
    // An MPM material starts with its density, 1 by default, which FEA leaves out along with beta,
    // D and kCond. Alpha appears even when not given, as 40. D is written at 0 because it was
    // given, so zero does not mean unset. A Poisson's ratio is written only above -0.5: -0.4 is,
    // -0.6 is not. Unknown keywords are passed on in lower case.
    expectXml({
        {"modulus and ratio", 1, fea, {{"e", "1000"}, {"nu", "0.3"}}, {"<E>1000</E>", "<nu>0.3</nu>", "<alpha>40</alpha>"}},
        {"beta is MPM only", 1, fea, {{"E", "1000"}, {"beta", "0.1"}, {"d", "1"}, {"kcond", "2"}},
            {"<E>1000</E>", "<alpha>40</alpha>"}},
        {"every property", 1, mpm,
            {{"kcond", "2"}, {"d", "0"}, {"beta", "0.1"}, {"alpha", "12"}, {"g", "400"}, {"nu", "0.25"}, {"e", "1000"}},
            {"<rho>1</rho>", "<E>1000</E>", "<G>400</G>", "<nu>0.25</nu>", "<alpha>12</alpha>", "<beta>0.1</beta>",
                "<D>0</D>", "<kCond>2</kCond>"}},
        {"a is alpha", 1, fea, {{"a", "8"}}, {"<alpha>8</alpha>"}},
        {"ratio below -0.5 is not written", 1, fea, {{"nu", "-0.6"}}, {"<alpha>40</alpha>"}},
        {"ratio above -0.5 is", 1, fea, {{"nu", "-0.4"}}, {"<nu>-0.4</nu>", "<alpha>40</alpha>"}},
        {"a text value passes through", 1, mpm, {{"e", "soft"}}, {"<rho>1</rho>", "<E>soft</E>", "<alpha>40</alpha>"}},
        {"unknown keywords pass through", 1, mpm, {{"Yield", "5"}},
            {"<rho>1</rho>", "<yield>5</yield>", "<alpha>40</alpha>"}},
    });
}

TEST(VonMises, HardeningFromThePlasticOrTangentModulus)
{
    // Khard is the plastic modulus divided by the yield stress. A tangent modulus is converted
    // first: 1000 * 100 / (1000 - 100) = 111.11, and over a yield stress of 10 that gives
    // 11.111111. A plastic modulus of 50 gives 5 directly. Without a yield stress there is nothing
    // to divide by, and without E no conversion, so no Khard is written.
    expectXml({
        {"tangent modulus", 9, mpm, {{"e", "1000"}, {"yield", "10"}, {"et", "100"}},
            {"<rho>1</rho>", "<E>1000</E>", "<alpha>40</alpha>", "<yield>10</yield>", "<Khard>11.111111</Khard>"}},
        {"both moduli write two", 9, fea, {{"ep", "50"}, {"et", "100"}, {"e", "1000"}, {"yield", "10"}},
            {"<E>1000</E>", "<alpha>40</alpha>", "<yield>10</yield>", "<Khard>5</Khard>", "<Khard>11.111111</Khard>"}},
        {"nothing plastic without a yield stress", 9, fea, {{"e", "1000"}, {"et", "100"}, {"ep", "5"}},
            {"<E>1000</E>", "<alpha>40</alpha>"}},
        {"tangent modulus without E", 9, fea, {{"yield", "10"}, {"et", "100"}}, {"<alpha>40</alpha>", "<yield>10</yield>"}},
    });
}

TEST(VonMises, TangentModulusAtOrAboveYoungsModulusIsRefused)
{
    // At equal moduli the divisor E - ET is zero, and above E it turns negative. Either value may
    // arrive last, so both setters have to make the check.
    const QString refused = QStringLiteral("Invalid material property for Isotropic Elastic-Plastic material found.");
    const struct
    {
        const char *name;
        std::vector<Line> lines;
    } cases[] = {
        {"equal, E first", {{"e", "1000"}, {"et", "1000"}}},
        {"above, E first", {{"e", "1000"}, {"et", "1200"}}},
        {"equal, ET first", {{"et", "1000"}, {"e", "1000"}}},
        {"above, ET first", {{"et", "1200"}, {"yield", "10"}, {"e", "1000"}}},
    };
    for (const auto &c : cases) {
        VonMises material(QStringLiteral("id"), QStringLiteral("M"));
        // Feeds all but the last line, which must be accepted, since the refusal belongs to the
        // line that completes the bad pair.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
            ASSERT_TRUE(take(material, c.lines[i])) << c.name;
        EXPECT_EQ(propertyMessage(material, c.lines.back()), refused) << c.name;
        // The refused value is not kept, so nothing infinite or negative can be written.
        EXPECT_EQ(xmlOf(material, mpm).contains(QLatin1String("inf")), false) << c.name;
    }
    VonMises below(QStringLiteral("id"), QStringLiteral("M"));
    EXPECT_TRUE(take(below, {"e", "1000"}));
    // 999 against 1000 still leaves a positive divisor, so the limit is strict.
    EXPECT_TRUE(take(below, {"et", "999"}));
}

TEST(IsotropicMat, DecodingFromResults)
{
    const QString text = QStringLiteral("Material 1: Steel\n     Isotropic\nE=1000 nu=0.25 G=400\na=12\nyield=50\n"
                                        "rho=7.8 g/cm^3\ncolor=0.5\n");
    // Decoding starts at the first property, past the two heading lines. Both materials read the
    // same text.
    const int start = int(text.indexOf(QLatin1String("E=")));

    IsotropicMat isotropic(QStringLiteral("results"), QStringLiteral("Steel"), 1);
    EXPECT_TRUE(isotropic.decodeData(text, start, mpm));
    EXPECT_DOUBLE_EQ(isotropic.E(), 1000);
    EXPECT_DOUBLE_EQ(isotropic.nu(), 0.25);
    EXPECT_DOUBLE_EQ(isotropic.G(), 400);
    EXPECT_DOUBLE_EQ(isotropic.a(), 12);
    // The density is found although the yield line, which means nothing to this material, stands
    // before it.
    EXPECT_DOUBLE_EQ(isotropic.rho(), 7.8);
    // A single colour number is read as a grey with full opacity.
    EXPECT_EQ(isotropic.color(), (MaterialColor{0.5, 0.5, 0.5, 1.0}));

    VonMises plastic(QStringLiteral("results"), QStringLiteral("Steel"));
    EXPECT_TRUE(plastic.decodeData(text, start, mpm));
    EXPECT_DOUBLE_EQ(plastic.yield(), 50);
    EXPECT_DOUBLE_EQ(plastic.E(), 1000);
    EXPECT_DOUBLE_EQ(plastic.rho(), 7.8);

    // FEA results carry no density: the elastic lines are read and the rest is not looked for.
    IsotropicMat feaMaterial(QStringLiteral("results"), QStringLiteral("Steel"), 1);
    const QString feaText = QStringLiteral("Material 1: Steel\n     Isotropic\nE=200 nu=0\na=5\n");
    EXPECT_TRUE(feaMaterial.decodeData(feaText, int(feaText.indexOf(QLatin1String("E="))), fea));
    // The text gives no G, so it comes from E / (2 * (1 + nu)) = 200 / 2 = 100.
    EXPECT_DOUBLE_EQ(feaMaterial.G(), 100);
    EXPECT_DOUBLE_EQ(feaMaterial.a(), 5);
    EXPECT_FALSE(feaMaterial.color());
}
