// The materials of a results text: the class and type code each type line makes, the search for
// material headings, the corrupted-properties message, and the draw flags kept across parses.
#include "ResultsFixtures.h"

#include "inputmodel/materials/BistableIsotropic.h"
#include "inputmodel/materials/HillPlastic.h"
#include "inputmodel/materials/ImperfectInterface.h"
#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/LinearTraction.h"
#include "inputmodel/materials/Mooney.h"
#include "inputmodel/materials/Orthotropic.h"
#include "inputmodel/materials/RigidMaterial.h"
#include "inputmodel/materials/TractionLaw.h"
#include "inputmodel/materials/TransIsotropic.h"
#include "inputmodel/materials/Viscoelastic.h"
#include "inputmodel/materials/VonMises.h"
#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// A null string means the parse succeeded, so the tests check isNull(). The document belongs to
// the caller, which lets a test parse twice into one object and see what stays. The rescale check
// is off, so a small mesh cannot end a parse with "rescale".
QString parse(ResultsDocument &document, const ResultsFixture &fixture)
{
    document.setResults(fixture.text());
    return document.decodeResults(false);
}

/// Materials section lines: a heading and a type line per material, with a density line for MPM.
QString materialLines(const QStringList &typeLines, bool rho)
{
    QString text;
    int n = 0;
    for (const QString &type : typeLines) {
        // The first arg() fills both %1 and the second fills %2, so "Isotropic" as the first type
        // line gives "Material 1: m1" and then "Isotropic".
        text += QStringLiteral("Material %1: m%1\n%2\n").arg(++n).arg(type);
        if (rho)
            text += QStringLiteral("rho= 2.5\n");
        text += u'\n';
    }
    return text;
}

} // namespace

// The type lines go into one text and one parse, so the material at position i belongs to
// cases[i], and a line that made no material would shift those after it.
TEST(ResultsMaterials, TypeLinesChooseTheClassAndCode)
{
    struct Case
    {
        const char *typeLine;
        // A typeid result lives until the program ends, so the table can hold it by reference.
        const std::type_info &type;
        // Many lines make a plain Material, and there the code alone tells them apart.
        int code;
    };
    // Later words decide between lines that start alike. In "Tranversely isotropic with axis in
    // plane" the fifth word is "in", which gives 3. In "Tranversely isotropic a b c d z" the fifth
    // word is "c", so the seventh decides: "z" gives 2 and "y" gives 3. The softening lines carry
    // that letter as word eight, for 51 or 52. "Gooey stuff" still makes a material, with code 67,
    // and extra blanks before or between words change nothing.
    const Case cases[] = {
        {"Isotropic", typeid(IsotropicMat), 1},
        {"Isotropic Elastic-Plastic", typeid(VonMises), 9},
        {"Isotropic Softening", typeid(Material), 50},
        {"Isotropic Plastic softening", typeid(Material), 53},
        {"Isotropic Damage mechanics", typeid(Material), 58},
        {"Isotropic Phase field softening", typeid(Material), 57},
        {"Tranversely isotropic with axis normal to plane", typeid(TransIsotropic), 2},
        {"Tranversely isotropic with axis in plane", typeid(TransIsotropic), 3},
        // The fifth word wins over the seventh.
        {"Tranversely isotropic a b in c z", typeid(TransIsotropic), 3},
        {"Tranversely isotropic a b c d z", typeid(TransIsotropic), 2},
        {"Tranversely isotropic a b c d y", typeid(TransIsotropic), 3},
        {"Tranversely isotropic softening material with axial x z", typeid(Material), 51},
        {"Tranversely isotropic softening material with axial x y", typeid(Material), 52},
        {"Orthotropic", typeid(Orthotropic), 4},
        {"Orthotropic softening", typeid(Orthotropic), 54},
        {"Orthotropic plastic softening", typeid(Orthotropic), 56},
        {"Bistable isotropic", typeid(BistableIsotropic), 10},
        {"Von Mises", typeid(VonMises), 9},
        {"Mooney-Rivlin hyperelastic", typeid(Mooney), 8},
        {"Viscoelastic isotropic", typeid(Viscoelastic), 7},
        {"Interface", typeid(ImperfectInterface), 5},
        {"Rigid material", typeid(RigidMaterial), 11},
        {"Rigid Contact material", typeid(RigidMaterial), 35},
        {"Rigid Block material", typeid(RigidMaterial), 36},
        {"Triangular traction law", typeid(TractionLaw), 12},
        {"Linear traction law", typeid(LinearTraction), 13},
        {"Linear Imperfect interface", typeid(Material), 62},
        {"Nonlinear interface", typeid(Material), 62},
        {"Elastic-Plastic Hill orthotropic", typeid(HillPlastic), 15},
        {"M-G, EOS", typeid(Material), 17},
        {"MGEOS material", typeid(Material), 17},
        {"Steinberg-Lund plasticity", typeid(Material), 18},
        {"Johnson-Cook plasticity", typeid(Material), 16},
        {"Wood material", typeid(Material), 19},
        {"Ideal gas", typeid(Material), 22},
        {"Hyperelastic Isotropic", typeid(Material), 24},
        {"Hyperelastic MGEOS", typeid(Material), 25},
        {"Hyperelastic material", typeid(Material), 21},
        {"Neohookean material", typeid(Material), 28},
        {"ClampedNeohookean material", typeid(Material), 29},
        {"Tait liquid", typeid(Material), 27},
        {"Phase transition", typeid(Material), 30},
        {"Contact law", typeid(Material), 60},
        {"Coulomb friction", typeid(Material), 61},
        {"Adhesion friction", typeid(Material), 63},
        {"Liquid/Wall contact", typeid(Material), 64},
        {"Gooey stuff", typeid(Material), 67},
        {"   Isotropic   indented", typeid(IsotropicMat), 1},
    };
    QStringList lines;
    for (const Case &c : cases)
        lines.append(QString::fromLatin1(c.typeLine));
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    fixture.materials = materialLines(lines, false);
    ResultsDocument document;
    // This check and the next must be fatal: the loop below indexes materials() by case, and a
    // shorter list would be read past its end.
    ASSERT_TRUE(parse(document, fixture).isNull());
    ASSERT_EQ(document.materials().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // typeid finds the class of the object itself only through a reference; a copy into a
        // Material would lose it. The match is exact, so a derived class fails where a plain
        // Material is expected.
        const Material &material = *document.materials()[i];
        EXPECT_EQ(typeid(material), cases[i].type) << cases[i].typeLine;
        EXPECT_EQ(material.matType(), cases[i].code) << cases[i].typeLine;
        EXPECT_EQ(material.matID(), "results") << cases[i].typeLine;
    }
    // The name is the heading without its first word.
    EXPECT_EQ(document.materialNames().front(), QStringLiteral("1: m1"));
    // materialAt() counts from 0 like the vector, not from 1 like the headings: position 1 is "2:
    // m2". A position equal to the count, or a negative one, answers null.
    EXPECT_EQ(document.materialAt(1), document.materials()[1].get());
    EXPECT_EQ(document.materialAt(int(std::size(cases))), nullptr);
    EXPECT_EQ(document.materialAt(-1), nullptr);
}

TEST(ResultsMaterials, HeadingsPropertiesAndMessages)
{
    // "Material" inside a line is no heading; the properties are read from each material's
    // own lines.
    ResultsFixture fixture = ResultsFixture::mpmMesh(11);
    // The wall has no rho line and the MPM parse still succeeds, while the isotropic material
    // further down fails without one.
    fixture.materials = QStringLiteral("The Material list follows\nMaterial 1: Steel\nIsotropic\nE= 200000 nu= 0.3\n"
                                       "alpha= 12\nrho= 7.8\ncolor= 1,0.5,0,1\n\nMaterial 2: Wall\nRigid material\n");
    ResultsDocument document;
    ASSERT_TRUE(parse(document, fixture).isNull());
    ASSERT_EQ(document.materials().size(), 2u);
    EXPECT_EQ(document.materialNames(), QStringList({"1: Steel", "2: Wall"}));
    const Material &steel = *document.materials()[0];
    EXPECT_DOUBLE_EQ(steel.rho(), 7.8);
    ASSERT_TRUE(steel.color());
    EXPECT_DOUBLE_EQ(steel.color()->green, 0.5);
    EXPECT_TRUE(document.materials()[1]->isRigid());

    ResultsFixture soft = ResultsFixture::mpmMesh(11);
    soft.materials = QStringLiteral("Material 1: Soft\nIsotropic\nE= 1 nu= 0.3\n");
    struct Case
    {
        const char *name;
        QString text;
        QString message;
    };
    // The first text keeps its material lines but loses the section title, so nothing is found.
    // The second message quotes the name as materialNames() gives it, with the heading number.
    const Case cases[] = {
        {"no materials section", fixture.text().replace("DEFINED MATERIALS", "DEFINED THINGS"),
         "No material definitions were found."},
        {"an MPM material without its density", soft.text(),
         "The material named '1: Soft' is allowed, but its properties in the results are corrupted."},
    };
    for (const Case &c : cases) {
        ResultsDocument failing;
        failing.setResults(c.text);
        EXPECT_EQ(failing.decodeResults(false).toStdString(), c.message.toStdString()) << c.name;
    }
}

// drawMaterials() holds one letter per material in order, Y for drawn and N for hidden. One
// document goes through all the parses here, since the letters it carries over are what is tested.
TEST(ResultsMaterials, DrawFlagsOutliveParsesAndGrow)
{
    ResultsFixture two = ResultsFixture::feaMesh(0);
    two.materials = materialLines({"Isotropic", "Rigid material"}, false);
    ResultsFixture three = two;
    three.materials = materialLines({"Isotropic", "Rigid material", "Rigid Block material"}, false);

    ResultsDocument document;
    ASSERT_TRUE(parse(document, two).isNull());
    EXPECT_EQ(document.drawMaterials(), "YY");
    document.setRigidVisible(false);
    EXPECT_EQ(document.drawMaterials(), "YN");
    EXPECT_TRUE(document.drawMaterial(0));
    EXPECT_FALSE(document.drawMaterial(1));
    // A position without a material is drawn.
    EXPECT_TRUE(document.drawMaterial(7));

    ASSERT_TRUE(parse(document, two).isNull());
    EXPECT_EQ(document.drawMaterials(), "YN");
    // A later parse with more materials shows the new ones.
    ASSERT_TRUE(parse(document, three).isNull());
    // Hiding rigid materials is no lasting rule: the new block is rigid, yet it starts as Y while
    // the N before it is kept. To hide it too, setRigidVisible(false) has to be called again after
    // the parse.
    EXPECT_EQ(document.drawMaterials(), "YNY");
    document.setRigidVisible(false);
    EXPECT_EQ(document.drawMaterials(), "YNN");
    document.setRigidVisible(true);
    EXPECT_EQ(document.drawMaterials(), "YYY");
}
