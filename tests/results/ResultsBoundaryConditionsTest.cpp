// The boundary-condition sections of FEA and MPM results as glyphs: which glyph each row makes
// with which values, the FEA rotation sum, the extra part of MPM displacement rows, the
// fallback sections, and rows that name nothing in the mesh.
#include "ResultsFixtures.h"

#include "mesh/ElementStressBC.h"
#include "mesh/MatPtLoad.h"
#include "mesh/NodalLoadBC.h"
#include "mesh/NodalVelDispBC.h"
#include "results/ResultsDocument.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

/// Glyph `i` of the document as the class it must be; a glyph of another class fails the test.
template <class Glyph>
const Glyph &glyph(const ResultsDocument &document, size_t i)
{
    // An index past the end makes at() throw, so a missing glyph ends the test with an error
    // instead of reading out of bounds. The reference handed back points into the document's own
    // list, so it must not be used after the document is parsed again or destroyed.
    const BoundaryCondition *bc = document.bcList().at(i).get();
    const Glyph *typed = dynamic_cast<const Glyph *>(bc);
    // A helper that returns a reference cannot use the ASSERT macros, which need a void function.
    // It throws instead, and GoogleTest reports the exception as a failure of the running test.
    // The typeid of the dereferenced pointer names the class the glyph really has.
    if (!typed)
        throw std::runtime_error("glyph " + std::to_string(i) + " is a " + typeid(*bc).name());
    return *typed;
}

} // namespace

TEST(ResultsBoundaryConditions, FEADisplacementsLoadsAndFaceStresses)
{
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    fixture.units = QStringLiteral("m-kg-s"); // lengths shown in mm: 1000 times
    // Ten rows here and in the face section name something usable or not, and only the usable ones
    // may become glyphs. Node 9, node 0, the row of letters and the empty row are dropped, and the
    // last row for node 2 shows that reading goes on after them. Of the faces, element 4, face 5
    // and the Shear row with only two stresses are dropped. That leaves 5 displacements, 1 load
    // and 2 face stresses.
    fixture.moreSections =
        ResultsFixture::section("NODAL POINTS WITH FIXED DISPLACEMENTS", " Node  DOF  Displacement",
                                {"    4    3   30", "    4    1   0.5", "    1    1   0.25", "    1    3   15",
                                 "    9    1   0", "    0    2   0", "    x    y   z", "", "    2    2   0.1"})
        + ResultsFixture::section("NODAL POINTS WITH APPLIED LOADS", " Node  DOF  Load", {"    3    1    5.5"})
        + ResultsFixture::section("FACES WITH APPLIED STRESS", " Elem  Face  Dir  Stress  Mid  End",
                                  {"    1    1  Normal  2  3  4", "    1    2  normal  1  1  1", "    4    1  Normal  1  1  1",
                                   "    1    5  Normal  1  1  1", "    2    3  Shear  1  2"});
    ResultsDocument document;
    document.setResults(fixture.text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    // The checks below address glyphs by position, so the count has to be right before any of them
    // runs: 0 to 4 are displacements, 5 is the load, 6 and 7 are face stresses.
    ASSERT_EQ(document.bcList().size(), 8u);

    struct Displacement
    {
        // Glyphs count nodes from zero while the text counts from one, so the rows of node 4 are
        // expected as 3.
        int node;
        int dir;
        // A row with DOF 3 is a rotation and gets style 7; the displacements along an axis get
        // style 6.
        int style;
        // Lengths are converted and angles are not: 0.5 m becomes 500, while the rotation of 30
        // stays 30.
        double value;
        double skew;
    };
    // The rotation of node 4 comes first and skews its displacement; the one of node 1 comes
    // after node 1's displacement and does not. Rotations stay in degrees.
    const Displacement displacements[] = {
        {3, 3, 7, 30.0, 0.0}, {3, 1, 6, 500.0, 30.0}, {0, 1, 6, 250.0, 0.0}, {0, 3, 7, 15.0, 0.0}, {1, 2, 6, 100.0, 0.0},
    };
    // The table follows the order of the kept rows in the text, so its index is also the index of
    // the glyph.
    for (size_t i = 0; i < std::size(displacements); ++i) {
        const Displacement &d = displacements[i];
        const NodalVelDispBC &bc = glyph<NodalVelDispBC>(document, i);
        EXPECT_EQ(bc.nodeNum(), d.node) << i;
        EXPECT_EQ(bc.dir(), d.dir) << i;
        EXPECT_EQ(bc.style(), d.style) << i;
        EXPECT_DOUBLE_EQ(bc.value(), d.value) << i;
        // An FEA displacement carries its skew angle in the field that holds a time in MPM
        // results. The rotation read so far for the node is what lands there, which is why the
        // order of the rows matters.
        EXPECT_DOUBLE_EQ(bc.ftime(), d.skew) << i;
        // Only the rotation glyph goes without a path of its own; the displacement arrows must
        // have one.
        EXPECT_EQ(bool(bc.BCPath()), d.style != 7) << i;
        EXPECT_EQ(bc.resDoc(), &document) << i;
    }

    const NodalLoadBC &load = glyph<NodalLoadBC>(document, 5);
    EXPECT_EQ(load.nodeNum(), 2);
    EXPECT_EQ(load.style(), 8);
    // The load keeps its number even though the units turn every length into a thousand times its
    // value.
    EXPECT_DOUBLE_EQ(load.value(), 5.5);
    EXPECT_TRUE(load.BCPath());

    // Only the exact word Normal is a normal stress; face-stress glyphs have no document.
    const ElementStressBC &normal = glyph<ElementStressBC>(document, 6);
    EXPECT_EQ(normal.dir(), ElementStressBC::Normal);
    EXPECT_EQ(normal.style(), 9);
    // The three stresses of the row arrive in the order value, middle, end. They are different
    // numbers so that a swap would show, and like the load they are not scaled by the length.
    EXPECT_DOUBLE_EQ(normal.value(), 2.0);
    EXPECT_DOUBLE_EQ(normal.midStress(), 3.0);
    EXPECT_DOUBLE_EQ(normal.endStress(), 4.0);
    EXPECT_TRUE(normal.BCPath() && normal.altBCPath());
    EXPECT_EQ(normal.resDoc(), nullptr);
    const ElementStressBC &lowerCase = glyph<ElementStressBC>(document, 7);
    // The row with "normal" is still accepted as a glyph, but its direction falls to Shear.
    EXPECT_EQ(lowerCase.dir(), ElementStressBC::Shear);
    // Faces of an element count from zero here: face 2 of the row is 1 in the glyph.
    EXPECT_EQ(lowerCase.faceNum(), 1);

    // A parse starts with no glyphs of the one before.
    ASSERT_TRUE(document.decodeResults(false).isNull());
    // If the second parse added to the old list, the count would be 16. References taken from the
    // first parse are no longer used at this point.
    EXPECT_EQ(document.bcList().size(), 8u);
}

TEST(ResultsBoundaryConditions, MPMDisplacementRowsAndTheirExtraPart)
{
    struct Case
    {
        const char *name;
        QString row;
        double depth;
        // The side is the sign of the depth, -1 for -0.5 and 1 for 2. A depth of 0 gives 1, so 0
        // is left to mean that the row had no extra part at all.
        int side;
        // When set, this is the text expected after each variable has got its # mark: sqrt(t) is
        // read as sqrt(#t), with the t inside the function name left as it was.
        QString function; // null: none
    };
    // The search for the colon starts at the ninth word, and at least one word has to follow the
    // colon. A colon in eighth place is therefore passed over, and one in tenth and last place
    // opens nothing. After the colon come the depth and two more words, then a second colon and
    // the function; with other words in that place the depth still counts but there is no
    // function.
    const Case cases[] = {
        {"nine arguments have no extra part", "  1  1  1  2.0  0.5  0  0  0  :", 0, 0, QString()},
        {"depth and function", "  1  1  6  0  0  0  0  0  :  -0.5  x  y  :  x*t+max(1,2)", -0.5, -1, "#x*#t+ma#x(1,2)"},
        {"function names survive", "  1  1  6  0  0  0  0  0 : 2 a b : sqrt(t)+exp(x)+tan(y)+int(z)+box(x)", 2, 1,
         "sqrt(#t)+exp(#x)+tan(#y)+int(#z)+box(#x)"},
        {"a function 0 is none", "  1  1  6  0  0  0  0  0  :  0  a  b  :  0", 0, 1, QString()},
        {"no colon from the ninth argument on", "  1  1  1  0  0  0  0  :  a  b  c  d", 0, 0, QString()},
        {"the colon is last", "  1  1  1  0  0  0  0  0  a  :", 0, 0, QString()},
        {"depth without a function", "  1  1  1  0  0  0  0  0  :  1.5  a  b  c", 1.5, 1, QString()},
    };
    for (const Case &c : cases) {
        ResultsFixture fixture = ResultsFixture::mpmMesh(10);
        // The row under test, then one that must still be read.
        fixture.moreSections = ResultsFixture::section("NODAL POINTS WITH FIXED DISPLACEMENTS",
                                                       " Node  DOF Style  Vel  Time  Angle  Angle2",
                                                       {c.row, "  2  2  1  3.0  0"});
        ResultsDocument document;
        document.setResults(fixture.text());
        ASSERT_TRUE(document.decodeResults(false).isNull()) << c.name;
        // Both rows must give a glyph whatever the extra part looks like, because an odd extra
        // part does not make the row itself invalid.
        ASSERT_EQ(document.bcList().size(), 2u) << c.name;
        const NodalVelDispBC &bc = glyph<NodalVelDispBC>(document, 0);
        EXPECT_DOUBLE_EQ(bc.depth(), c.depth) << c.name;
        EXPECT_EQ(bc.side(), c.side) << c.name;
        EXPECT_EQ(bool(bc.dispFxn()), !c.function.isNull()) << c.name;
        // The comparison above does not stop the test when it fails, so the function is tested
        // again before it is used.
        if (bc.dispFxn()) {
            EXPECT_EQ(bc.dispFxn()->string().toStdString(), c.function.toStdString()) << c.name;
        }
        // Node 2 of the second row, counted from zero. It shows that the extra part ended with its
        // own row.
        EXPECT_EQ(glyph<NodalVelDispBC>(document, 1).nodeNum(), 1) << c.name;
    }
}

TEST(ResultsBoundaryConditions, MPMSectionsInOrder)
{
    ResultsFixture fixture = ResultsFixture::mpmMesh(11);
    fixture.units = QStringLiteral("m-kg-s");
    // Two rows name nothing: node 7, which the mesh lacks, and material point 0. Without them the
    // sections give 2 displacements, then one glyph each for force, traction, pore pressure,
    // pore-pressure flux, temperature and heat flux, 8 in all. The heat flux row for point 7 is
    // kept, since points are not looked up among the nodes.
    fixture.moreSections =
        ResultsFixture::section("NODAL POINTS WITH FIXED DISPLACEMENTS", " Node  DOF Style  Vel  Time  Angle  Angle2",
                                {"  1  1  1  2.0  0.5", "  2  0  3  1.0  0.25  30  10", "  7  1  1  0  0"})
        + ResultsFixture::section("MATERIAL POINTS WITH EXTERNAL FORCES", " Point  DOF Style  Load  Time",
                                  {"  3  1  1  5.0  0.1", "  0  1  1  5.0  0.1"})
        + ResultsFixture::section("MATERIAL POINTS WITH TRACTIONS", " Point  DOF  Face Style  Stress  Time",
                                  {"  4  2  3  1  -2.0  0"})
        // No concentration sections: the pore-pressure ones are read instead, also when the
        // first has a heading but no row.
        + ResultsFixture::section("NODAL POINTS WITH FIXED PORE PRESSURE", " Node Style  Value  Time", {"  2  1  0.5  0.0"})
        + ResultsFixture::section("MATERIAL POINTS WITH CONCENTRATION FLUX", " Point  DOF  Face Style  Flux  Time", {})
        + ResultsFixture::section("NODAL POINTS WITH PORE PRESSURE FLUX", " Point  DOF  Face Style  Flux  Time",
                                  {"  5  1  1  1  2.0  0"})
        + ResultsFixture::section("NODAL POINTS WITH FIXED TEMPERATURES", " Node Style  Value  Time", {"  6  1  20  0"})
        + ResultsFixture::section("MATERIAL POINTS WITH HEAT FLUX", " Point  DOF  Face Style  Flux  Time",
                                  {"  7  2  4  1  3  0"});
    ResultsDocument document;
    document.setResults(fixture.text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    // Expected values are built from the document's own scales. The length scale is then pinned to
    // 1000, because with a scale of 1 a forgotten conversion would go unnoticed.
    const double length = document.units().lengthScale();
    const double time = document.units().altTimeScale();
    EXPECT_EQ(length, 1000.0);
    ASSERT_EQ(document.bcList().size(), 8u);

    const NodalVelDispBC &first = glyph<NodalVelDispBC>(document, 0);
    EXPECT_EQ(first.style(), 1);
    EXPECT_DOUBLE_EQ(first.value(), 2.0 * length);
    EXPECT_DOUBLE_EQ(first.ftime(), 0.5 * time);
    // The first row ends after its time, and an angle that is not given counts as zero.
    EXPECT_EQ(first.angle(), 0.0);
    const NodalVelDispBC &skewed = glyph<NodalVelDispBC>(document, 1);
    // DOF 0 stands for a skewed direction, which is described by the two angles at the end of the
    // row. These stay in degrees.
    EXPECT_EQ(skewed.dir(), NodalVelDispBC::Skewed);
    EXPECT_EQ(skewed.angle(), 30.0);
    EXPECT_EQ(skewed.angle2(), 10.0);

    struct Load
    {
        // Position in the document's list. The load glyphs are not contiguous, as the pore
        // pressure sits at 4 and the temperature at 6.
        size_t at;
        int particle;
        // For the flux rows the DOF of the text is not kept: the rows have 1 and 2, and both
        // glyphs report FluxDirection.
        int dir;
        // Unlike the faces of FEA stresses, these keep the number of the text, so 3 stays 3. A
        // force has no face column and reports NoFace.
        int face;
        int kind;
        // Forces, tractions and fluxes are taken over unscaled, although the lengths in the same
        // text are multiplied by 1000.
        double value;
    };
    const Load loads[] = {
        {2, 2, 1, MatPtLoad::NoFace, MatPtLoad::ForceOrTraction, 5.0},
        {3, 3, 2, 3, MatPtLoad::ForceOrTraction, -2.0},
        {5, 4, MatPtLoad::FluxDirection, 1, MatPtLoad::ConcentrationFlux, 2.0},
        {7, 6, MatPtLoad::FluxDirection, 4, MatPtLoad::HeatFlux, 3.0},
    };
    for (const Load &l : loads) {
        const MatPtLoad &load = glyph<MatPtLoad>(document, l.at);
        EXPECT_EQ(load.particleNum(), l.particle) << l.at;
        EXPECT_EQ(load.dir(), l.dir) << l.at;
        EXPECT_EQ(load.face(), l.face) << l.at;
        EXPECT_EQ(load.BCType(), l.kind) << l.at;
        EXPECT_DOUBLE_EQ(load.value(), l.value) << l.at;
        EXPECT_TRUE(load.BCPath()) << l.at;
    }
    EXPECT_DOUBLE_EQ(glyph<MatPtLoad>(document, 2).ftime(), 0.1 * time);

    const NodalVelDispBC &porePressure = glyph<NodalVelDispBC>(document, 4);
    // Pore pressure has no direction of its own and is stored as a concentration, which is what
    // lets its sections stand in for the concentration ones.
    EXPECT_EQ(porePressure.dir(), NodalVelDispBC::Concentration);
    EXPECT_EQ(porePressure.nodeNum(), 1);
    EXPECT_DOUBLE_EQ(porePressure.value(), 0.5);
    const NodalVelDispBC &temperature = glyph<NodalVelDispBC>(document, 6);
    EXPECT_EQ(temperature.dir(), NodalVelDispBC::Temperature);
    EXPECT_EQ(temperature.nodeNum(), 5);
    EXPECT_DOUBLE_EQ(temperature.value(), 20.0);
}

TEST(ResultsBoundaryConditions, DamagedTextsGiveGlyphsOnTheMeshOnly)
{
    // Every truncation and random damage of texts with every table: each parse ends with
    // success or a message, and every glyph it made names a node or element of the mesh.
    ResultsFixture fea = ResultsFixture::feaMesh(0);
    // The tables are kept small because the text is parsed once for each of its lengths. The
    // energies put two elements on one line, so that damage can also fall between the pairs.
    fea.moreSections =
        ResultsFixture::section("NODAL POINTS WITH FIXED DISPLACEMENTS", " Node  DOF  Displacement",
                                {"    4    3   30", "    4    1   0.5", "    6    2   0.25"})
        + ResultsFixture::section("NODAL POINTS WITH APPLIED LOADS", " Node  DOF  Load", {"    3    1    5.5"})
        + ResultsFixture::section("FACES WITH APPLIED STRESS", " Elem  Face  Dir  Stress  Mid  End",
                                  {"    1    4  Normal  2  3  4", "    3    3  Shear  1  1  1"})
        + ResultsFixture::section("NODAL DISPLACEMENTS", " Node  dx  dy", {"    6  0.1  0.2", "    2  0.1  0.2"})
        + ResultsFixture::section("STRAIN ENERGIES", " Elem  Energy", {"    1  0.5    2  0.5", "    3  1"});
    ResultsFixture mpm = ResultsFixture::mpmMesh(11);
    mpm.moreSections =
        ResultsFixture::section("NODAL POINTS WITH FIXED DISPLACEMENTS", " Node  DOF Style  Vel  Time",
                                {"  6  1  6  0  0  0  0  0  :  -0.5  a  b  :  x*t", "  2  2  1  3.0  0"})
        + ResultsFixture::section("MATERIAL POINTS WITH TRACTIONS", " Point  DOF  Face Style  Stress  Time",
                                  {"  4  2  3  1  -2.0  0"})
        + ResultsFixture::section("NODAL POINTS WITH FIXED TEMPERATURES", " Node Style  Value  Time", {"  5  1  20  0"});
    const QString texts[] = {fea.text(), mpm.text()};

    // An ASSERT inside the lambda leaves only the lambda, so one bad text is reported and the
    // loops go on with the next. The second argument says which text it was.
    auto check = [](const ResultsDocument &document, const std::string &what) {
        const size_t nodes = document.nodes().size();
        for (const auto &bc : document.bcList()) {
            if (const auto *d = dynamic_cast<const NodalVelDispBC *>(bc.get())) {
                // Cast to an unsigned type, a negative number becomes huge, so this one comparison
                // rejects both ends of the range.
                ASSERT_LT(size_t(d->nodeNum()), nodes) << what;
            }
            if (const auto *l = dynamic_cast<const NodalLoadBC *>(bc.get())) {
                ASSERT_LT(size_t(l->nodeNum()), nodes) << what;
            }
            if (const auto *s = dynamic_cast<const ElementStressBC *>(bc.get())) {
                // This must come before the face check, which uses the element number as an index.
                ASSERT_LT(size_t(s->elemNum()), document.elements().size()) << what;
                ASSERT_LT(s->faceNum(), document.elements()[size_t(s->elemNum())]->numFaces()) << what;
            }
            if (const auto *p = dynamic_cast<const MatPtLoad *>(bc.get())) {
                // Only the lower bound is tested, since a material point is not a node or element
                // of the mesh.
                ASSERT_GE(p->particleNum(), 0) << what;
            }
        }
    };
    for (const QString &text : texts) {
        // The upper bound is included, so the loop runs from the empty text to the undamaged one.
        for (qsizetype length = 0; length <= text.size(); ++length) {
            ResultsDocument document;
            document.setResults(text.left(length));
            // A text cut off before its first section has nothing to decode. The result of the
            // parse is ignored on purpose, since an error message is as good an outcome here as
            // success.
            if (!document.resultParts().empty())
                document.decodeResults(true);
            check(document, "truncated at " + std::to_string(length));
        }
    }
    // The fixed seed gives the same damage on each run, so the round number in a failure message
    // is enough to repeat it.
    QRandomGenerator random(5);
    // Digits, signs, line ends, colons and asterisks are what the numbers, rows and headings are
    // made of, so the damage tends to give texts that are almost right.
    static const char alphabet[] = " 0123456789.-+e\n:*x";
    for (int round = 0; round < 400; ++round) {
        // Each round starts from a fresh copy, so damage does not pile up. Even rounds take the
        // FEA text and odd ones the MPM text.
        QString text = texts[round % 2];
        // The upper bound of bounded is exclusive, which gives 1 to 9 replacements. The size of
        // the alphabet is reduced by one to leave out the terminating zero of the literal.
        for (int k = 0, n = int(random.bounded(1, 10)); k < n; ++k)
            text[qsizetype(random.bounded(int(text.size())))] = QLatin1Char(alphabet[random.bounded(int(sizeof alphabet - 1))]);
        ResultsDocument document;
        document.setResults(text);
        document.decodeResults(true);
        check(document, "round " + std::to_string(round));
    }
}
