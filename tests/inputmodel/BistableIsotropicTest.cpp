/*
 * Sets properties of a bistable material one line at a time and checks the elements written, the
 * lines refused and the values decoded from a results text. Elements come out in a fixed order
 * whatever the order of the input lines.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/BistableIsotropic.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

namespace {

// Builds the full list of expected elements around the optional ones. The middle part belongs
// after the initial state's values and before the transition, matching the writer's order.
std::vector<const char *> withDefaultsAround(std::vector<const char *> middle, const char *transition = "<transition>1</transition>",
    const char *reversible = "<reversible/>")
{
    std::vector<const char *> children{"<rho>1</rho>", "<K0>1</K0>", "<G0>0.375</G0>", "<alpha0>40</alpha0>"};
    children.insert(children.end(), middle.begin(), middle.end());
    children.insert(children.end(), {transition, "<critical>0</critical>", "<DeltaVOffset>0</DeltaVOffset>", reversible});
    return children;
}

} // namespace

TEST(BistableIsotropic, StatesTransitionAndReversibility)
{
    // The transport row gives its lines in reverse to show that input order has no effect. Values
    // of the deformed state are written only with their partner: dd without d0 and kcondd without
    // kcond0 vanish, while kd needs none and is written even when it is 0.
    expectXml({
        {"defaults", 10, mpm, {}, withDefaultsAround({})},
        {"transition word", 10, mpm, {{"transition", "Distortion"}}, withDefaultsAround({}, "<transition>2</transition>")},
        {"transition number", 10, mpm, {{"transition", "3"}}, withDefaultsAround({}, "<transition>3</transition>")},
        {"irreversible", 10, mpm, {{"reversible", "no"}},
            withDefaultsAround({}, "<transition>1</transition>", "<irreversible/>")},
        {"reversible by number", 10, mpm, {{"reversible", "0"}, {"reversible", "1"}}, withDefaultsAround({})},
        {"deformed state and transport", 10, mpm,
            {{"kcondd", "7"}, {"kcond0", "6"}, {"dd", "5"}, {"d0", "4"}, {"betad", "3"}, {"beta0", "2"}, {"alphad", "30"},
                {"gd", "0.5"}, {"kd", "2"}},
            withDefaultsAround({"<Kd>2</Kd>", "<Gd>0.5</Gd>", "<alphad>30</alphad>", "<beta0>2</beta0>", "<betad>3</betad>",
                "<D0>4</D0>", "<Dd>5</Dd>", "<kCond0>6</kCond0>", "<kCondd>7</kCondd>"})},
        {"deformed values need their state value", 10, mpm, {{"dd", "5"}, {"kcondd", "7"}, {"kd", "0"}},
            withDefaultsAround({"<Kd>0</Kd>"})},
        {"critical and offset", 10, mpm, {{"critical", "0.1"}, {"deltavoffset", "0.02"}, {"k0", "3"}, {"g0", "2"}, {"a0", "9"}},
            {"<rho>1</rho>", "<K0>3</K0>", "<G0>2</G0>", "<alpha0>9</alpha0>", "<transition>1</transition>",
                "<critical>0.1</critical>", "<DeltaVOffset>0.02</DeltaVOffset>", "<reversible/>"}},
    });
}

TEST(BistableIsotropic, RefusedLines)
{
    // Covers numbers outside the choices, unknown words and text that is only partly a number,
    // such as 1x. All give the same message, whatever the property.
    const Line refused[] = {{"transition", "4"}, {"transition", "melting"}, {"reversible", "maybe"}, {"reversible", "2"},
        {"kd", "stiff"}, {"k0", "1x"}, {"critical", "high"}, {"rho", "x"}};
    for (const Line &line : refused) {
        BistableIsotropic material(QStringLiteral("id"), QStringLiteral("M"));
        EXPECT_EQ(propertyMessage(material, line),
            QStringLiteral("Invalid material property for Bistable Isotropic material found."))
            << line.keyword << " " << line.argument;
    }
}

TEST(BistableIsotropic, DecodingFromResults)
{
    const QString text = QStringLiteral("Material 1: Gel\n     Bistable isotropic\nK0=3 G0=2 a0=9\nKd=4 Gd=5 ad=6\n"
                                        "rho=1.2\ncolor=0.5,0.6,0.7\n");
    BistableIsotropic material(QStringLiteral("results"), QStringLiteral("Gel"));
    // Decoding starts at the offset of the first property, so the name and type lines ahead of it
    // are not parsed.
    EXPECT_TRUE(material.decodeData(text, int(text.indexOf(QLatin1String("K0="))), mpm));
    const double read[] = {material.K0(), material.G0(), material.a0(), material.Kd(), material.Gd(), material.ad()};
    // Must stay in the same order as the values read above, since the two arrays are compared by
    // index.
    const double expected[] = {3, 2, 9, 4, 5, 6};
    for (std::size_t i = 0; i < std::size(read); ++i)
        EXPECT_DOUBLE_EQ(read[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(material.rho(), 1.2);
    // The text has three colour parts; the fourth is filled in as 1.
    EXPECT_EQ(material.color(), (MaterialColor{0.5, 0.6, 0.7, 1.0}));
}
