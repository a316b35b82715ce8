/*
 * Checks which elements a Mooney material (code 8) writes and in what order, by feeding property
 * lines through expectXml(). G2 and alpha appear even when not given.
 */
#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(Mooney, PropertiesInTheirOrder)
{
    // Lines are given out of order to show that the output order is fixed. Values of 0 and -1
    // still count as set, and 1.6 rounds to 2.
    expectXml({
        {"defaults", 8, mpm, {}, {"<rho>1</rho>", "<G2>0</G2>", "<alpha>40</alpha>"}},
        {"tensile modulus after G1", 8, mpm, {{"e", "10"}, {"g1", "3"}},
            {"<rho>1</rho>", "<G1>3</G1>", "<E>10</E>", "<G2>0</G2>", "<alpha>40</alpha>"}},
        {"every property", 8, mpm,
            {{"ujoption", "1.6"}, {"kcond", "5"}, {"d", "0"}, {"beta", "0.2"}, {"alpha", "7"}, {"idealrubber", "1"},
                {"g2", "2"}, {"nu", "-1"}, {"k", "0"}},
            {"<rho>1</rho>", "<K>0</K>", "<nu>-1</nu>", "<G2>2</G2>", "<IdealRubber/>", "<alpha>7</alpha>",
                "<beta>0.2</beta>", "<D>0</D>", "<kCond>5</kCond>", "<UJOption>2</UJOption>"}},
        {"ideal rubber needs more than 0.1", 8, mpm, {{"idealrubber", "0.1"}, {"a", "3"}},
            {"<rho>1</rho>", "<G2>0</G2>", "<alpha>3</alpha>"}},
        {"a text value passes through", 8, mpm, {{"e", "soft"}},
            {"<rho>1</rho>", "<E>soft</E>", "<G2>0</G2>", "<alpha>40</alpha>"}},
    });
    auto material = MaterialTypeCode::makeMaterial(8, QStringLiteral("id"), QStringLiteral("M"), true);
    // Unlike "e", this option refuses text, so it cannot be a row above, where every line must be
    // taken.
    EXPECT_FALSE(take(*material, {"ujoption", "one"}));
}
