/*
 * Checks that the interface material writes both stiffnesses whether or not they are given, and
 * that it reads them back from results text. A stiffness that is not a number, such as "soft",
 * leaves the default of 1e10.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/ImperfectInterface.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(ImperfectInterface, StiffnessesAlwaysWritten)
{
    expectXml({
        {"defaults", 5, fea, {}, {"<Dn>1e+10</Dn>", "<Dt>1e+10</Dt>"}},
        {"given", 5, fea, {{"dt", "2e6"}, {"Dn", "3000"}}, {"<Dn>3000</Dn>", "<Dt>2000000</Dt>"}},
        {"other lines go to the base", 5, fea, {{"dn", "soft"}, {"matdamping", "0"}},
            {"<PDamping>0</PDamping>", "<Dn>1e+10</Dn>", "<Dt>1e+10</Dt>"}},
    });
}

TEST(ImperfectInterface, DecodingReadsTheFirstLineOnly)
{
    const QString text = QStringLiteral("Material 3: Glue\n     Interface\nDn=2000 Dt=300\n");
    auto material = MaterialTypeCode::makeMaterial(5, QStringLiteral("results"), QStringLiteral("Glue"), false);
    // This cast relies on type code 5 creating an ImperfectInterface.
    auto &glue = static_cast<ImperfectInterface &>(*material);
    EXPECT_TRUE(glue.decodeData(text, int(text.indexOf(QLatin1String("Dn="))), mpm));
    EXPECT_DOUBLE_EQ(glue.Dn(), 2000);
    EXPECT_DOUBLE_EQ(glue.Dt(), 300);
    EXPECT_FALSE(glue.color());
}
