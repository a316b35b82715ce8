/*
 * Exercises the base Material: which property lines it takes, the XML it writes for MPM and FEA,
 * how names and user text are treated, and how density and colour are read back from a results
 * listing. Most writing tests run through made() or expectXml(), which feed lines to
 * addPropertyLine and then compare the text from addToNode exactly. The decoding tests work the
 * other way, handing decodeData a text and a start position and checking the fields it leaves
 * behind.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/MaterialPropertyTags.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

namespace {

// A plain material (a code without a class of its own) with every common child set.
std::unique_ptr<Material> everyCommonChild(int np)
{
    // The damping and PIC lines do not get elements of their own. They meet in one PDamping
    // element, with PIC as its attribute and the damping as its text.
    auto material = made(17, np, {{"rho", "2.5"}, {"gamma0", "1.64"}, {"Hardening", "linear"}, {"matdamping", "0.1"},
        {"matpic", "0.5"}});
    material->setProp(QStringLiteral("criterion"), 1);
    material->setProp(QStringLiteral("direction"), 2);
    material->setProp(QStringLiteral("alttraction"), 3);
    // A name that setProp does not recognise must leave no trace, so nothing in the expected XML
    // carries the 9.
    material->setProp(QStringLiteral("unknown"), 9);
    material->setColor({0.5, 0.25, 1.0, 1.0});
    // The three Friction elements come out in the opposite order to these calls: interface,
    // contact law, then plain friction. Friction takes its value before the other material's
    // number, so 0.3 is the coefficient and 2 the material.
    material->setMatToMatFriction(0.3, 2);
    material->setContact(4, 3);
    // The arguments are Dt, Dn, Dnc and the material number. The element's text is then 11, and
    // its attributes appear as Dn, Dnc, Dt, mat.
    material->setMatToMatInterfaceDt(1e6, 2e6, 3e6, 2);
    return material;
}

} // namespace

TEST(Material, CommonChildrenInTheirOrderForMPMAndFEA)
{
    auto material = everyCommonChild(mpm);
    // Spelling the text out checks the line breaks and indentation themselves, which the FEA half
    // below takes from element().
    EXPECT_EQ(xmlOf(*material, mpm),
        QStringLiteral("\n\n  <Material Type='17' Name='M'>"
                       "\n    <rho>2.5</rho>"
                       "\n    <gamma0>1.64</gamma0>"
                       "\n    <Hardening>linear</Hardening>"
                       "\n    <Propagate criterion='1' direction='2'/>"
                       "\n    <AltPropagate traction='3'/>"
                       "\n    <PDamping PIC='0.5'>0.1</PDamping>"
                       "\n    <color red='0.5' green='0.25' blue='1' alpha='1'/>"
                       "\n    <Friction Dn='2000000' Dnc='3000000' Dt='1000000' mat='2'>11</Friction>"
                       "\n    <Friction law='4' mat='3'/>"
                       "\n    <Friction mat='2'>0.3</Friction>"
                       "\n  </Material>"));

    // FEA writes neither the density nor the pass-through properties.
    auto feaMaterial = everyCommonChild(fea);
    EXPECT_EQ(xmlOf(*feaMaterial, fea),
        element(17, "M",
            {"<Propagate criterion='1' direction='2'/>", "<AltPropagate traction='3'/>",
                "<PDamping PIC='0.5'>0.1</PDamping>", "<color red='0.5' green='0.25' blue='1' alpha='1'/>",
                "<Friction Dn='2000000' Dnc='3000000' Dt='1000000' mat='2'>11</Friction>", "<Friction law='4' mat='3'/>",
                "<Friction mat='2'>0.3</Friction>"}));
}

TEST(Material, BaseKeywordsAndPassThrough)
{
    // Known keywords match in any case and get the table's tag, so "A" becomes alpha, while
    // unknown ones keep the typed spelling. Rounding takes 2.5 up to 3. Artificial viscosity is
    // switched off only by words such as No, off or FALSE, so a 0 leaves it on. For damping -1e12
    // is the unset marker, which is why 0 can be a real value and is written.
    expectXml({
        {"default density", 17, mpm, {}, {"<rho>1</rho>"}},
        {"contact laws write no density", 61, mpm, {{"rho", "3"}}, {}},
        {"phase transition writes no density", 30, mpm, {{"rho", "3"}}, {}},
        {"density 0 is not written", 17, mpm, {{"rho", "0"}}, {}},
        {"keyword unknown to the table, as typed", 17, mpm, {{"MyNewParam", "2.5"}},
            {"<rho>1</rho>", "<MyNewParam>2.5</MyNewParam>"}},
        {"cp is Cv", 17, mpm, {{"cp", "4"}}, {"<rho>1</rho>", "<Cv>4</Cv>"}},
        {"a is alpha", 17, mpm, {{"A", "3"}}, {"<rho>1</rho>", "<alpha>3</alpha>"}},
        {"text value", 17, mpm, {{"hardening", "linear"}}, {"<rho>1</rho>", "<Hardening>linear</Hardening>"}},
        {"phase materials by the keyword as typed", 17, mpm, {{"SolidPhase", "2"}},
            {"<rho>1</rho>", "<SolidPhase>2</SolidPhase>"}},
        {"ujoption rounds", 17, mpm, {{"ujoption", "2.5"}}, {"<rho>1</rho>", "<UJOption>3</UJOption>"}},
        {"artificial viscosity with 0 is still on", 17, mpm, {{"artificialvisc", "0"}},
            {"<rho>1</rho>", "<ArtificialVisc/>"}},
        {"artificial viscosity off", 17, mpm,
            {{"artificialvisc", "No"}, {"artificialviscosity", "off"}, {"artificialvisc", "FALSE"}}, {"<rho>1</rho>"}},
        {"damping 0 alone", 17, fea, {{"matdamping", "0"}}, {"<PDamping>0</PDamping>"}},
        {"PIC alone", 17, fea, {{"matpic", "0.5"}}, {"<PDamping PIC='0.5'/>"}},
        {"damping at the sentinel is not set", 17, fea, {{"matdamping", "-1e12"}}, {}},
    });
}

TEST(Material, RefusedBaseLines)
{
    // The whole word must be a number: "2x" is refused although it begins with one. These keywords
    // have numeric meaning in the base class, so their text is not passed through as it is for
    // hardening.
    const Line refused[] = {{"rho", "heavy"}, {"rho", "2x"}, {"ujoption", "two"}, {"matdamping", "x"}, {"matpic", "y"}};
    for (const Line &line : refused) {
        Material material(QStringLiteral("id"), QStringLiteral("M"), 17);
        EXPECT_EQ(propertyMessage(material, line), QStringLiteral("Invalid material property for Unknown material found."))
            << line.keyword << " " << line.argument;
    }
}

TEST(Material, UserTextsAreEscapedAndKeywordsMustBeElementNames)
{
    auto material = made(17, mpm, {{"function", "x<2 & y>'1'"}}, "Steel's <best>");
    // made() returns null when a line is refused, and the next statement dereferences the pointer,
    // so the test has to stop here.
    ASSERT_TRUE(material);
    // The name is an attribute and the function is element text, yet both are escaped alike: the
    // ampersand, the less-than sign and the apostrophe are replaced, and the greater-than sign
    // stays.
    EXPECT_EQ(xmlOf(*material, mpm),
        QStringLiteral("\n\n  <Material Type='17' Name='Steel&apos;s &lt;best>'>\n    <rho>1</rho>"
                       "\n    <function>x&lt;2 &amp; y>&apos;1&apos;</function>\n  </Material>"));

    // A keyword that would become an element name must be one; the message names it.
    for (const char *keyword : {"#k", "1st", "my<param", "a b", "x&y"}) {
        Material plain(QStringLiteral("id"), QStringLiteral("M"), 17);
        EXPECT_EQ(propertyMessage(plain, {keyword, "2"}),
            QStringLiteral("Material property '%1' is not known and cannot be passed to the solver, since it is not a "
                           "valid XML element name.")
                .arg(QString::fromUtf8(keyword)))
            << keyword;
        // A refused line must leave the pass-through text null, otherwise the bad name would still
        // reach the solver's input as markup.
        EXPECT_TRUE(plain.mpmXML().isNull()) << keyword;
    }
    Material named(QStringLiteral("id"), QStringLiteral("M"), 17);
    // Digits, dots and hyphens are allowed after the first character, and letters outside ASCII
    // count as letters. The accepted lines are then written in the order they were taken.
    EXPECT_TRUE(take(named, {"my_param-2.x", "2"}));
    EXPECT_TRUE(take(named, {"Größe", "1"}));
    EXPECT_EQ(named.mpmXML(), QStringLiteral("\n    <my_param-2.x>2</my_param-2.x>\n    <Größe>1</Größe>"));
}

TEST(Material, PropertyTagsTable)
{
    // The counts differ by two because two pairs share a tag: a and alpha give alpha, cp and cv
    // give Cv. Adding a keyword to the table means updating these numbers.
    EXPECT_EQ(MaterialPropertyTags::keywordCount(), 78);
    EXPECT_EQ(MaterialPropertyTags::tagCount(), 76);
    const struct
    {
        const char *keyword;
        const char *tag;
    } rows[] = {{"a", "alpha"}, {"alpha", "alpha"}, {"cp", "Cv"}, {"cv", "Cv"}, {"e", "E"}, {"kcond", "kCond"},
        {"sharematfield", "shareMatField"}, {"initialpressure", "InitialPressure"}, {"softeningxyx", "SofteningXYX"},
        {"yp", "YP"}};
    for (const auto &row : rows)
        EXPECT_EQ(MaterialPropertyTags::tagFor(QString::fromUtf8(row.keyword)), QString::fromUtf8(row.tag)) << row.keyword;
    // A null result is what sends a keyword down the pass-through path. Lookup expects lower case,
    // so "E" finds nothing although "e" does, and callers must lower the keyword first.
    EXPECT_TRUE(MaterialPropertyTags::tagFor(QStringLiteral("solidphase")).isNull());
    EXPECT_TRUE(MaterialPropertyTags::tagFor(QStringLiteral("E")).isNull());
}

TEST(Material, HeadingStyleNamesKeepOnlyTheName)
{
    // The kept name starts two characters after the colon, whatever the skipped character is. In
    // "Material:ab" the colon is at index 8, so the name starts at 10 and is "b". If nothing would
    // remain, or the text does not start with a capitalised "Material", it is kept whole.
    const struct
    {
        const char *given;
        const char *kept;
    } cases[] = {
        {"Material 3: Steel", "Steel"},
        {"Material 12: Soft rubber", "Soft rubber"},
        {"Material 1:x", "Material 1:x"},   // nothing after the character that follows the colon
        {"Material 1: ", "Material 1: "},
        {"Material:ab", "b"},
        {"MaterialX", "MaterialX"},          // too short
        {"material 1: Steel", "material 1: Steel"},
        {"Steel: hard", "Steel: hard"},
    };
    for (const auto &c : cases) {
        Material material;
        material.setName(QString::fromUtf8(c.given));
        EXPECT_EQ(material.name(), QString::fromUtf8(c.kept)) << c.given;
    }
    Material initial;
    EXPECT_EQ(initial.matID(), QStringLiteral("material ID"));
    EXPECT_EQ(initial.name(), QStringLiteral("material name"));
    EXPECT_EQ(initial.matType(), 1);
}

namespace {

// A results materials section holding the given material lines after a heading and a type line;
// returns the position of the first property line.
int propertyStart(const QString &text)
{
    // For "Material 1: Steel" and the type line used below, the newlines are at 17 and 30, so the
    // result is 31. A text with fewer than two newlines gives 0, since indexOf returns -1.
    const int first = int(text.indexOf(QLatin1Char('\n')));
    return int(text.indexOf(QLatin1Char('\n'), first + 1)) + 1;
}

} // namespace

TEST(Material, DecodingDensityAndColour)
{
    struct Case
    {
        const char *name;
        int code;
        int np;
        const char *lines;
        bool result;
        double rho;
        std::optional<MaterialColor> color;
    };
    // These values differ from those in every case, so a decoder that reads past its own material
    // shows up as a density of 9 or a red of 0.9.
    const QString next = QStringLiteral("Material 2: Next\n     Unknown\nrho=9 g/cm^3\ncolor=0.9,0.8,0.7,0.6\n");
    // One colour value gives a grey, and alpha is 1 unless a fourth value is present. Very short
    // lines are skipped: "color=.2" and "rho=2" are ignored, while "color=0.2" and "rho = 3" are
    // read. An expected density of 1.0 is the default left untouched. Only a type that needs a
    // density fails without one.
    const Case cases[] = {
        {"density and grey", 17, mpm, "rho=2.5 g/cm^3\ncolor=0.2\n", true, 2.5, MaterialColor{0.2, 0.2, 0.2, 1.0}},
        {"colour held to 0..1", 17, mpm, "rho=1.5\ncolor=2, -1, 0.5\n", true, 1.5, MaterialColor{1.0, 1.0, 0.5, 1.0}},
        {"four values", 17, mpm, "rho=1.5\ncolor=0.1,0.2,0.3,0.4\n", true, 1.5, MaterialColor{0.1, 0.2, 0.3, 0.4}},
        {"negative red is no colour", 17, mpm, "rho=1.5\ncolor=-1,0.5,0.5\n", true, 1.5, std::nullopt},
        {"short colour line is not seen", 17, mpm, "rho=1.5\ncolor=.2\n", true, 1.5, std::nullopt},
        {"no colour line", 17, mpm, "rho=1.5\nother=1\n", true, 1.5, std::nullopt},
        {"short rho line is not seen", 17, mpm, "rho=2\nrho = 3\n", true, 3.0, std::nullopt},
        {"no density line is corrupted", 1, mpm, "E=1\ncolor=0.5\n", false, 1.0, std::nullopt},
        {"unknown type needs no density", 67, mpm, "color=0.5,0.5,0.5\n", true, 1.0, std::nullopt},
        {"rigid reads no density", 11, mpm, "color=0.5,0.25,0\n", true, 1.0, MaterialColor{0.5, 0.25, 0.0, 1.0}},
        {"rigid block reads one", 36, mpm, "rho=4.0\ncolor=0.5\n", true, 4.0, MaterialColor{0.5, 0.5, 0.5, 1.0}},
        {"contact law reads no density", 62, mpm, "color=0.3\n", true, 1.0, MaterialColor{0.3, 0.3, 0.3, 1.0}},
        {"FEA reads nothing", 17, fea, "rho=2.5\ncolor=0.2\n", true, 1.0, std::nullopt},
    };
    for (const Case &c : cases) {
        // The first pass ends the material at the end of the text, the second at the next heading,
        // and both must give the same result.
        for (bool followed : {false, true}) {
            const QString text = QStringLiteral("Material 1: Steel\n     Unknown\n") + QString::fromUtf8(c.lines)
                + (followed ? next : QString());
            Material material(QStringLiteral("results"), QStringLiteral("Steel"), c.code);
            // The next material's lines never count for this one.
            EXPECT_EQ(material.decodeData(text, propertyStart(text), c.np), c.result) << c.name << followed;
            EXPECT_DOUBLE_EQ(material.rho(), c.rho) << c.name << followed;
            EXPECT_EQ(material.color(), c.color) << c.name << followed;
        }
    }
}

TEST(Material, DecodeFieldsReadsTheNumbersAfterEachEqualsSign)
{
    const struct
    {
        const char *line;
        double expected[3];
    } cases[] = {
        {"E= 1000 MPa  nu=0.33 G=375", {1000, 0.33, 375}},
        {"a=12", {12, 0, 0}},
        {"E=", {0, 0, 0}},
        {"E=   ", {0, 0, 0}},
        {"x=1e3,y=2 z=word", {1000, 0, 0}},
        {"no numbers here", {0, 0, 0}},
    };
    for (const auto &c : cases) {
        // The -7 filler shows that decodeFields writes all three slots: an untouched one would
        // stay at -7 instead of the expected 0.
        double values[3] = {-7, -7, -7};
        Material::decodeFields(QString::fromUtf8(c.line), values, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(values[i], c.expected[i]) << c.line << " value " << i;
    }
}
