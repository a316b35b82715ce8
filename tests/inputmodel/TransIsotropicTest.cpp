/*
 * Covers the transversely isotropic material in both directions: property lines turned into XML,
 * and a results listing decoded into the values its accessors return. Both rest on the relation G
 * = E / (2(1 + nu)) in the transverse plane, which lets one of GT, ET and nuT be worked out from
 * the other two. The XML carries ET and nuT, not GT.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/TransIsotropic.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(TransIsotropic, PropertiesAndTheDerivedTransverseValues)
{
    // ET is 2 * 100 * 1.25 = 250 in the second row, and nuT is 300 / 200 - 1 = 0.5 in the third.
    // With GT alone neither value is written. Density and the beta, D and kCond elements appear
    // for MPM and are left out for FEA. A swapz of 0.995 still counts as 1, but 0.98 counts as 0
    // and leaves no element.
    expectXml({
        {"defaults", 2, fea, {}, {"<nuA>0.33</nuA>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>"}},
        {"ET from GT and nuT", 2, fea, {{"gt", "100"}, {"nut", "0.25"}},
            {"<ET>250</ET>", "<nuA>0.33</nuA>", "<nuT>0.25</nuT>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>"}},
        {"nuT from GT and ET", 3, fea, {{"gt", "100"}, {"et", "300"}},
            {"<ET>300</ET>", "<nuA>0.33</nuA>", "<nuT>0.5</nuT>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>"}},
        {"GT alone derives a negative ET", 2, fea, {{"gt", "100"}},
            {"<nuA>0.33</nuA>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>"}},
        {"every property in MPM", 2, mpm,
            {{"swapz", "1"}, {"kcondt", "6"}, {"ka", "5"}, {"dt", "4"}, {"da", "3"}, {"betat", "2"}, {"betaa", "0"},
                {"alphat", "9"}, {"aa", "8"}, {"nut", "0.2"}, {"nua", "0.3"}, {"et", "10"}, {"ga", "4"}, {"ea", "100"}},
            {"<rho>1</rho>", "<EA>100</EA>", "<GA>4</GA>", "<ET>10</ET>", "<nuA>0.3</nuA>", "<nuT>0.2</nuT>",
                "<alphaA>8</alphaA>", "<alphaT>9</alphaT>", "<betaA>0</betaA>", "<betaT>2</betaT>", "<DA>3</DA>",
                "<DT>4</DT>", "<kCondA>5</kCondA>", "<kCondT>6</kCondT>", "<swapz>1</swapz>"}},
        {"transport is MPM only, swapz is not", 3, fea, {{"kconda", "5"}, {"da", "3"}, {"betaa", "1"}, {"swapz", "0.995"}},
            {"<nuA>0.33</nuA>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>", "<swapz>1</swapz>"}},
        {"swapz below 1 is 0", 2, fea, {{"swapz", "0.98"}},
            {"<nuA>0.33</nuA>", "<alphaA>40</alphaA>", "<alphaT>40</alphaT>"}},
    });
}

TEST(TransIsotropic, DecodingFromResults)
{
    const QString text = QStringLiteral("Material 1: Fiber\n     Tranversely isotropic\nEA=100 ET=10 nuA=0.3 nuT=0.25\n"
                                        "GA=4\naA=8 aT=9\nrho=1.5\n");
    TransIsotropic material(QStringLiteral("results"), QStringLiteral("Fiber"), 2);
    EXPECT_TRUE(material.decodeData(text, int(text.indexOf(QLatin1String("EA="))), mpm));
    EXPECT_DOUBLE_EQ(material.EA(), 100);
    EXPECT_DOUBLE_EQ(material.ET(), 10);
    EXPECT_DOUBLE_EQ(material.nuA(), 0.3);
    EXPECT_DOUBLE_EQ(material.nuT(), 0.25);
    // The text has no GT, so it must follow from the others: 10 / (2 * 1.25) = 4. GA, which is in
    // the text, happens to have the same value.
    EXPECT_DOUBLE_EQ(material.GT(), 4);
    EXPECT_DOUBLE_EQ(material.GA(), 4);
    EXPECT_DOUBLE_EQ(material.aA(), 8);
    EXPECT_DOUBLE_EQ(material.aT(), 9);
    EXPECT_DOUBLE_EQ(material.rho(), 1.5);
}
