/*
 * Pins down which XML elements the traction law materials write for given property lines, and what
 * they take from results text. Most checks are table rows handed to expectXml: a label, a material
 * code, the analysis kind, the property lines in input order, then the elements expected back.
 * Codes 12, 23, 34, 13 and 14 are covered first; 20 and 33, which handle two modes with up to two
 * break points, have their own table. The last test goes the other way, building the same seven
 * codes by number and decoding a results listing.
 */
#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(TractionLaw, TriangularCoupledAndExponentialLaws)
{
    // Inputs mostly run in the opposite order to the expected elements, and properties a law has
    // no use for are included so that their absence is checked: code 12 drops alpha, alphai and
    // model, while code 23 keeps alpha and model. A model of 12.05 counts as the default and
    // leaves no element. In the text row the key is written as it was typed, so sigmai stays in
    // lower case with the value "high".
    expectXml({
        {"no density unless given", 12, mpm, {}, {}},
        {"density given", 12, mpm, {{"rho", "2"}}, {"<rho>2</rho>"}},
        {"stiffness 0 is not written, opening 0 is", 12, mpm, {{"kie", "0"}, {"delpki", "0"}}, {"<delpkI>0</delpkI>"}},
        {"every property of the triangular law", 12, mpm,
            {{"delpkii", "6"}, {"delpki", "5"}, {"sigmaii", "4"}, {"sigmai", "3"}, {"kiie", "2"}, {"kie", "1"},
                {"alpha", "2"}, {"alphai", "1"}, {"model", "13"}},
            {"<kIe>1</kIe>", "<kIIe>2</kIIe>", "<sigmaI>3</sigmaI>", "<sigmaII>4</sigmaII>", "<delpkI>5</delpkI>",
                "<delpkII>6</delpkII>"}},
        {"coupled law", 23, mpm, {{"alpha", "0.5"}, {"model", "13"}, {"alphai", "1"}},
            {"<alpha>0.5</alpha>", "<model>13</model>"}},
        {"coupled law with the default model", 23, mpm, {{"model", "12.05"}}, {}},
        {"exponential law", 34, mpm, {{"alphaii", "3"}, {"alphai", "2"}, {"alpha", "1"}},
            {"<alphaI>2</alphaI>", "<alphaII>3</alphaII>"}},
        {"text values pass through", 12, mpm, {{"sigmai", "high"}, {"KIc", "2"}},
            {"<sigmai>high</sigmai>", "<KIc>2</KIc>"}},
        {"linear law writes only the stiffnesses", 13, mpm, {{"sigmai", "5"}, {"kiie", "2"}, {"kie", "1"}},
            {"<kIe>1</kIe>", "<kIIe>2</kIIe>"}},
        {"cubic law writes only the peak stresses", 14, mpm, {{"kie", "5"}, {"sigmaii", "2"}, {"sigmai", "1"}},
            {"<sigmaI>1</sigmaI>", "<sigmaII>2</sigmaII>"}},
    });
}

TEST(TrilinearTractionLaw, ModeLawsDecideTheElements)
{
    // Twelve different values, so a number landing in the wrong element shows up in the
    // comparison.
    const std::vector<Line> everything{{"kie", "1"}, {"kiie", "2"}, {"sigmai", "3"}, {"sigmaii", "4"},
        {"delpki", "5"}, {"delpkii", "6"}, {"alphai", "7"}, {"alphaii", "8"}, {"sigmai2", "9"}, {"sigmaii2", "10"},
        {"delpki2", "11"}, {"delpkii2", "12"}};
    // Appends to a copy, so the shared list stays unchanged for the other rows and the mode choice
    // comes after the properties.
    auto with = [&everything](std::vector<Line> more) {
        std::vector<Line> lines = everything;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    expectXml({
        {"trilinear law", 20, mpm, everything,
            {"<sigmaI>3</sigmaI>", "<kIe>1</kIe>", "<delpkI>5</delpkI>", "<sigmaI2>9</sigmaI2>", "<delpkI2>11</delpkI2>",
                "<sigmaII>4</sigmaII>", "<kIIe>2</kIIe>", "<delpkII>6</delpkII>", "<sigmaII2>10</sigmaII2>",
                "<delpkII2>12</delpkII2>"}},
        {"trilinear law passes mode words through", 20, mpm, {{"ModeLI", "14"}}, {"<ModeLI>14</ModeLI>"}},
        {"mixed mode, triangular in both", 33, mpm, everything,
            {"<sigmaI>3</sigmaI>", "<kIe>1</kIe>", "<delpkI>5</delpkI>", "<sigmaII>4</sigmaII>", "<kIIe>2</kIIe>",
                "<delpkII>6</delpkII>"}},
        {"mixed mode, cubic and exponential", 33, mpm, with({{"modeli", "14"}, {"modelii", "34"}}),
            {"<modelI>14</modelI>", "<modelII>34</modelII>", "<sigmaI>3</sigmaI>", "<sigmaII>4</sigmaII>",
                "<kIIe>2</kIIe>", "<delpkII>6</delpkII>", "<alphaII>8</alphaII>"}},
        {"mixed mode, trilinear and an unknown law", 33, mpm, with({{"modeli", "20"}, {"modelii", "13"}}),
            {"<modelI>20</modelI>", "<modelII>13</modelII>", "<sigmaI>3</sigmaI>", "<kIe>1</kIe>", "<delpkI>5</delpkI>",
                "<sigmaI2>9</sigmaI2>", "<delpkI2>11</delpkI2>", "<sigmaII2>10</sigmaII2>", "<delpkII2>12</delpkII2>"}},
        {"unknown mode law writes only the second break point", 33, mpm, {{"modeli", "13"}, {"sigmai", "3"}},
            {"<modelI>13</modelI>"}},
        {"second peak stress 0: written for mode II only", 33, mpm,
            {{"modeli", "20"}, {"modelii", "20"}, {"sigmai2", "0"}, {"sigmaii2", "0"}},
            {"<modelI>20</modelI>", "<modelII>20</modelII>", "<sigmaII2>0</sigmaII2>"}},
    });
}

TEST(TractionLaw, ResultsReadNothingAndGiveNoColour)
{
    const QString text = QStringLiteral("Material 1: Glue\n     Triangular traction law\nrho=2\ncolor=0.5\n");
    for (int code : {12, 13, 14, 20, 23, 33, 34}) {
        auto law = MaterialTypeCode::makeMaterial(code, QStringLiteral("results"), QStringLiteral("Glue"), true);
        // Decoding starts at the rho line and reports success, yet the 2 and the 0.5 in the text
        // are not taken over: density reads -1 and there is no colour.
        EXPECT_TRUE(law->decodeData(text, int(text.indexOf(QLatin1String("rho="))), mpm)) << code;
        EXPECT_FALSE(law->color()) << code;
        EXPECT_DOUBLE_EQ(law->rho(), -1.0) << code;
    }
}
