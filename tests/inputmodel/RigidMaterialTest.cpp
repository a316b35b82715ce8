/*
 * Checks what RigidMaterial writes, which property lines it refuses and what it reads back from
 * results text. The type code decides most of it, since 11, 35 and 36 accept and write different
 * properties. Each test pairs a code with property lines or a text and compares the resulting
 * elements, message or stored values, using helpers from the MaterialTests namespace.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/RigidMaterial.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

// Code 11 writes a direction even when none is set, while 35 writes none although one is given.
// Code 36 writes a density first and adds the spring elements only when a spring direction is set.
TEST(RigidMaterial, WritesItsOwnElement)
{
    // Numbers act as switches: a temperature of 0.1 or a mirrored of 0.005 counts as off, while a
    // concentration of 2 counts as on. Directions are rounded, 7.6 to 8 and 3.05 to 3. With a
    // spring, kstiff defaults to 1 and pos0 to 0, and a trigger time of 0 is left out. A spring
    // direction of 0 drops the whole group, including a stiffness that was given.
    expectXml({
        {"default direction", 11, mpm, {}, {"<SetDirection>0</SetDirection>"}},
        {"direction and settings", 11, mpm,
            {{"setdirection", "3"}, {"mirrored", "-1"}, {"temperature", "1"}, {"concentration", "1"},
                {"SettingFunction", "sin(t)"}, {"settingfunctiony", "t<1"}, {"settingfunctionz", "0"},
                {"valuefunction", "25"}},
            {"<SetDirection>3</SetDirection>", "<mirrored>-1</mirrored>", "<SetTemperature/>", "<SetConcentration/>",
                "<SettingFunction>sin(t)</SettingFunction>", "<SettingFunction2>t&lt;1</SettingFunction2>",
                "<SettingFunction3>0</SettingFunction3>", "<ValueFunction>25</ValueFunction>"}},
        {"switches off", 11, mpm, {{"temperature", "0.1"}, {"porepressure", "0"}, {"mirrored", "0.005"}},
            {"<SetDirection>0</SetDirection>"}},
        {"direction rounds", 11, mpm, {{"direction", "7.6"}}, {"<SetDirection>8</SetDirection>"}},
        {"contact particles", 35, mpm, {{"setdirection", "2"}, {"setconcentration", "2"}}, {"<SetConcentration/>"}},
        {"block on a spring", 36, mpm, {{"springdir", "2"}, {"kstiff", "5"}, {"triggertime", "0"}},
            {"<rho>1</rho>", "<springDir>2</springDir>", "<kstiff>5</kstiff>", "<pos0>0</pos0>"}},
        {"block with trigger, function and damping", 36, mpm,
            {{"rho", "2"}, {"matdamping", "0.5"}, {"springdir", "3.05"}, {"pos0", "1"}, {"triggertime", "0.2"},
                {"settingfunction", "t*2"}, {"dampratio", "0.1"}, {"mirrored", "1"}, {"other", "4"},
                {"settingfunction2", "ignored"}},
            {"<rho>2</rho>", "<PDamping>0.5</PDamping>", "<springDir>3</springDir>", "<kstiff>1</kstiff>",
                "<pos0>1</pos0>", "<triggerTime>0.2</triggerTime>", "<SettingFunction>t*2</SettingFunction>",
                "<dampRatio>0.1</dampRatio>"}},
        {"block without a spring", 36, mpm, {{"springdir", "0"}, {"kstiff", "5"}, {"dampratio", "1"}}, {"<rho>1</rho>"}},
        {"block passes text through nowhere", 36, mpm, {{"hardening", "linear"}}, {"<rho>1</rho>"}},
    });
}

TEST(RigidMaterial, ContactsAndColourWithoutAlphaLast)
{
    auto material = made(11, mpm, {{"setdirection", "1"}});
    // The colour is set first but written last, and its fourth value, 0.25, does not appear.
    material->setColor({1.0, 0.5, 0.0, 0.25});
    material->setMatToMatFriction(0.2, 1);
    material->setProp(QStringLiteral("criterion"), 1);
    // Damping is refused for code 11, while the block with code 36 above writes it as PDamping.
    EXPECT_FALSE(take(*material, {"matdamping", "0"}));
    EXPECT_EQ(xmlOf(*material, mpm),
        element(11, "M",
            {"<SetDirection>1</SetDirection>", "<Friction mat='1'>0.2</Friction>",
                "<color red='1' green='0.5' blue='0'/>"}));
}

TEST(RigidMaterial, RefusedLines)
{
    const struct
    {
        int code;
        Line line;
    } cases[] = {
        {11, {"setdirection", "9"}}, {11, {"setdirection", "0"}}, {36, {"direction", "0.4"}}, {11, {"direction", "x"}},
        {11, {"temperature", "hot"}}, {35, {"concentration", "yes"}}, {11, {"mirrored", "yes"}}, {35, {"mirrored", "-1"}},
        {11, {"rho", "2"}}, {35, {"rho", "2"}}, {11, {"hardening", "linear"}}, {36, {"rho", "heavy"}},
    };
    for (const auto &c : cases) {
        // A new material for each case keeps one line from affecting the next.
        RigidMaterial material(QStringLiteral("id"), QStringLiteral("M"), c.code);
        EXPECT_EQ(propertyMessage(material, c.line), QStringLiteral("Invalid material property for Rigid Material material found."))
            << c.code << " " << c.line.keyword << " " << c.line.argument;
    }
}

TEST(RigidMaterial, DecodingReadsDensityOnlyForBlocks)
{
    // The density stands under the second material on purpose. Reading for Wall must stop before
    // it, or the block would take 5 as its own.
    const QString text = QStringLiteral("Material 1: Wall\n     Rigid\ncolor=0.1,0.2,0.3\nMaterial 2: Next\n     "
                                        "Isotropic\nrho=5\n");
    const int start = int(text.indexOf(QLatin1String("color=")));
    RigidMaterial wall(QStringLiteral("results"), QStringLiteral("Wall"), 11);
    EXPECT_TRUE(wall.decodeData(text, start, mpm));
    // The text gives three colour values, and the fourth is filled in as 1.
    EXPECT_EQ(wall.color(), (MaterialColor{0.1, 0.2, 0.3, 1.0}));
    EXPECT_DOUBLE_EQ(wall.rho(), 1.0);
    RigidMaterial block(QStringLiteral("results"), QStringLiteral("Wall"), 36);
    // A block needs a density, and its own part of the text has none, so decoding fails. The wall
    // above succeeds on the same text and keeps a density of 1.
    EXPECT_FALSE(block.decodeData(text, start, mpm));
}
