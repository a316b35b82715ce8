/*
 * Checks the orthotropic material (code 4) and the Hill plastic one (code 15) built on it, both in
 * writing XML and in reading a results listing. The writing tests run tables through expectXml().
 * The decoding test parses one text with both classes and also checks the three Poisson's ratios
 * that are calculated rather than read.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/Orthotropic.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(Orthotropic, PropertiesInTheirOrder)
{
    // Lines are given in reverse to show that the output order is fixed. Swapped and short
    // spellings reach the same element, so gyx sets Gxy, ay sets alphay and kx sets kCondx. A
    // Poisson's ratio of -9 means not set, while -8 is still written. Conductivity and diffusion
    // are left out in FEA even when given.
    expectXml({
        {"defaults", 4, fea, {},
            {"<Ex>1</Ex>", "<Ey>1</Ey>", "<Ez>1</Ez>", "<Gxy>0.3</Gxy>", "<Gxz>0.3</Gxz>", "<Gyz>0.3</Gyz>",
                "<alphax>40</alphax>", "<alphay>40</alphay>", "<alphaz>40</alphaz>"}},
        {"every property in MPM", 4, mpm,
            {{"dz", "9"}, {"dy", "8"}, {"dx", "7"}, {"kz", "6"}, {"kcondy", "5"}, {"kx", "4"}, {"betaz", "3"},
                {"betay", "2"}, {"betax", "0"}, {"alphaz", "12"}, {"ay", "11"}, {"ax", "10"}, {"nuzy", "0.6"},
                {"nuzx", "0.5"}, {"nuyx", "0.4"}, {"nuyz", "0.3"}, {"nuxz", "0.2"}, {"nuxy", "-8"}, {"gzy", "6"},
                {"gzx", "5"}, {"gyx", "4"}, {"ez", "3"}, {"ey", "2"}, {"ex", "100"}},
            {"<rho>1</rho>", "<Ex>100</Ex>", "<Ey>2</Ey>", "<Ez>3</Ez>", "<Gxy>4</Gxy>", "<Gxz>5</Gxz>", "<Gyz>6</Gyz>",
                "<nuxy>-8</nuxy>", "<nuyx>0.4</nuyx>", "<nuxz>0.2</nuxz>", "<nuzx>0.5</nuzx>", "<nuyz>0.3</nuyz>",
                "<nuzy>0.6</nuzy>", "<alphax>10</alphax>", "<alphay>11</alphay>", "<alphaz>12</alphaz>",
                "<betax>0</betax>", "<betay>2</betay>", "<betaz>3</betaz>", "<kCondx>4</kCondx>", "<kCondy>5</kCondy>",
                "<kCondz>6</kCondz>", "<Dx>7</Dx>", "<Dy>8</Dy>", "<Dz>9</Dz>"}},
        {"ratio at -9 is not written, transport not in FEA", 4, fea, {{"nuxy", "-9"}, {"kcondz", "1"}, {"dx", "1"}},
            {"<Ex>1</Ex>", "<Ey>1</Ey>", "<Ez>1</Ez>", "<Gxy>0.3</Gxy>", "<Gxz>0.3</Gxz>", "<Gyz>0.3</Gyz>",
                "<alphax>40</alphax>", "<alphay>40</alphay>", "<alphaz>40</alphaz>"}},
    });
}

TEST(HillPlastic, YieldAndHardeningComeBeforeTheOrthotropicElements)
{
    // The hardening exponent is written when negative but not when 0, and a yield stress of 0 is
    // left out too. The yield stresses put yz before xz, whereas the shear moduli put xz first.
    expectXml({
        {"yield stresses and hardening", 15, fea,
            {{"nhard", "-0.5"}, {"khard", "2"}, {"yldxz", "6"}, {"yldyz", "5"}, {"yldxy", "4"}, {"yldzz", "3"},
                {"yldyy", "2"}, {"yldxx", "1"}, {"ex", "7"}},
            {"<yldxx>1</yldxx>", "<yldyy>2</yldyy>", "<yldzz>3</yldzz>", "<yldxy>4</yldxy>", "<yldyz>5</yldyz>",
                "<yldxz>6</yldxz>", "<Khard>2</Khard>", "<nhard>-0.5</nhard>", "<Ex>7</Ex>", "<Ey>1</Ey>", "<Ez>1</Ez>",
                "<Gxy>0.3</Gxy>", "<Gxz>0.3</Gxz>", "<Gyz>0.3</Gyz>", "<alphax>40</alphax>", "<alphay>40</alphay>",
                "<alphaz>40</alphaz>"}},
        {"zero hardening exponent is not written", 15, mpm, {{"nhard", "0"}, {"yldxx", "0"}},
            {"<rho>1</rho>", "<Ex>1</Ex>", "<Ey>1</Ey>", "<Ez>1</Ez>", "<Gxy>0.3</Gxy>", "<Gxz>0.3</Gxz>",
                "<Gyz>0.3</Gyz>", "<alphax>40</alphax>", "<alphay>40</alphay>", "<alphaz>40</alphaz>"}},
    });
}

TEST(Orthotropic, DecodingFromResults)
{
    const QString text = QStringLiteral("Material 2: Wood\n     Orthotropic\nEx=100 Ey=50 Ez=20 nuxy=0.4\n"
                                        "nuxz=0.3 nuyz=0.2 Gxy=10 Gxz=8\nGyz=6\nax=1 ay=2 az=3\nrho=0.5\n");
    // Decoding starts at the first property line, past the heading and the type line.
    const int start = int(text.indexOf(QLatin1String("Ex=")));
    for (int code : {4, 15}) {
        auto material = MaterialTypeCode::makeMaterial(code, QStringLiteral("results"), QStringLiteral("Wood"), true);
        // The cast is unchecked and holds because codes 4 and 15 both give an Orthotropic or a
        // class derived from it. A code added to the loop must do the same.
        auto &wood = static_cast<Orthotropic &>(*material);
        EXPECT_TRUE(wood.decodeData(text, start, mpm)) << code;
        // The ratios nuyx, nuzx and nuzy are not in the text and follow from symmetry: 0.4 * 50 /
        // 100 = 0.2, 0.3 * 20 / 100 = 0.06 and 0.2 * 20 / 50 = 0.08.
        const double expected[] = {100, 50, 20, 10, 8, 6, 0.4, 0.3, 0.2, 0.2, 0.06, 0.08, 1, 2, 3};
        const double read[] = {wood.Ex(), wood.Ey(), wood.Ez(), wood.Gxy(), wood.Gxz(), wood.Gyz(), wood.nuxy(),
            wood.nuxz(), wood.nuyz(), wood.nuyx(), wood.nuzx(), wood.nuzy(), wood.ax(), wood.ay(), wood.az()};
        // The two arrays must keep the same order and length. A failure reports the index, so
        // value 10 is nuzx.
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_DOUBLE_EQ(read[i], expected[i]) << code << " value " << i;
        EXPECT_DOUBLE_EQ(wood.rho(), 0.5) << code;
    }
}
