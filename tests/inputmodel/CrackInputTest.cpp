/*
 * Builds cracks through the same calls a command reader would make and compares the CrackList
 * element they write. A 2D crack is a start point followed by points, lines and arcs, while
 * setThreeDandZ turns it into a set of labelled keypoints joined by either one plane or a mesh of
 * facets. Settings such as tip and traction materials act on the crack's current state, so the
 * order of calls matters. Each new crack takes ownership of the one before it, which forms a
 * chain.
 */
#include "inputmodel/CrackInput.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets failed comparisons print readable text. The test library finds it through QString's own
// namespace, so it has to stay outside the unnamed one below.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The crack's CrackList element as the writer makes it, without the line end it puts before the
// closing tag.
QString crackList(const CrackInput &crack)
{
    XMLElement element(QStringLiteral("CrackList"));
    // Settings become attributes of the list element and addToNode adds the children, so both
    // calls are needed for a complete element.
    crack.addSettings(&element);
    crack.addToNode(&element);
    return element.xmlString();
}

} // namespace

TEST(CrackInput, TwoDimensionalEntries)
{
    // A start point with nothing after it is not a crack yet, so no pt is written.
    CrackInput alone(nullptr, 1.0, 2.0);
    EXPECT_EQ(crackList(alone), QStringLiteral("<CrackList/>"));

    CrackInput points(nullptr, 0.0, 0.0);
    // The begin material marks the first entry and the end material the last one, even though both
    // are set before the later points exist.
    points.setBeginMat(2);
    points.setEndMat(3);
    // The third argument selects the kind of entry: 0 a point, a positive number a line with that
    // resolution, and a negative one the first half of an arc.
    points.addCoordx_y_res(1.0, 0.0, 0);
    points.addCoordx_y_res(2.5, -1.0, 0);
    // Applies to the entry added last, here the point at 2.5, -1.
    points.setTractionMaterial(4);
    EXPECT_EQ(crackList(points), QStringLiteral("<CrackList>"
                                                "\n    <pt x='0' y='0' tip='2'/>"
                                                "\n    <pt x='1' y='0'/>"
                                                "\n    <pt x='2.5' y='-1' tip='3' mat='4'/></CrackList>"));

    // A line starts where the entry before it ends; after an arc, at the corner of its box.
    CrackInput segments(nullptr, 0.5, 0.5);
    segments.setBeginMat(-2);
    segments.setEndMat(5);
    // Opens an arc with resolution 8 and one corner of its box at (1,2). The next call supplies
    // the other corner and the angles that complete it.
    segments.addCoordx_y_res(1.0, 2.0, -8);
    segments.addCoordx_y_start_end(3.0, 4.0, 0.0, 90.0);
    segments.setTractionMaterial(6);
    // The line starts at (3,4), the second corner given for the arc, not at a point computed on
    // the curve.
    segments.addCoordx_y_res(5.0, 6.0, 2);
    segments.setThickness(0.25);
    EXPECT_EQ(crackList(segments),
        QStringLiteral("<CrackList>"
                       "\n    <pt x='0.5' y='0.5' tip='-2'/>"
                       "\n    <Circle xmin='1' ymin='2' xmax='3' ymax='4' resolution='8' start_angle='0' end_angle='90' "
                       "mat='6'/>"
                       "\n    <Line xmin='3' ymin='4' xmax='5' ymax='6' resolution='2' end_tip='5'/>"
                       "\n    <Thickness>0.25</Thickness></CrackList>"));

    CrackInput line(nullptr, 0.0, 0.0);
    line.setEndMat(-1);
    line.addCoordx_y_res(1.0, 1.0, 3);
    // Opens an arc that is never completed. It still counts as the last entry, so the end material
    // 7 set next is not written on the line before it.
    line.addCoordx_y_res(2.0, 1.0, -1);
    line.setEndMat(7);
    EXPECT_EQ(crackList(line), QStringLiteral("<CrackList>"
                                              "\n    <pt x='0' y='0'/>"
                                              "\n    <Line xmin='0' ymin='0' xmax='1' ymax='1' resolution='3'/>"
                                              "</CrackList>"))
        << "an arc without its second half is not written";
}

// Fixed outranks interface values, and those outrank friction, whichever was set first. A contact
// law of 0 writes no law attribute, while a negative friction is written as it stands.
TEST(CrackInput, SettingsOfTheCrackListElement)
{
    struct Case
    {
        const char *name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(CrackInput &);
        const char *start;
    };
    const Case cases[] = {
        {"none", [](CrackInput &) {}, "<CrackList>"},
        {"contact law", [](CrackInput &c) { c.setCrackContact(3); }, "<CrackList law='3'>"},
        {"fixed wins", [](CrackInput &c) {
             c.setFixed(true);
             c.setCrackInterfaceDt(1, 2, 3);
             c.setCrackFriction(0.2);
         }, "<CrackList type='fixed'>"},
        {"interface before friction", [](CrackInput &c) {
             c.setCrackFriction(0.2);
             c.setCrackInterfaceDt(1e6, 2e6, 3e6);
         }, "<CrackList Dt='1000000' Dnt='2000000' Dnc='3000000'>"},
        {"friction and traction property", [](CrackInput &c) {
             c.setCrackFriction(-5);
             c.setTractionProp(4);
             c.setCrackContact(0);
         }, "<CrackList friction='-5' Tprop='4'>"},
    };
    for (const Case &c : cases) {
        CrackInput crack(nullptr, 0.0, 0.0);
        crack.addCoordx_y_res(1.0, 0.0, 0);
        c.set(crack);
        EXPECT_EQ(crackList(crack),
            QString::fromUtf8(c.start) + QStringLiteral("\n    <pt x='0' y='0'/>\n    <pt x='1' y='0'/></CrackList>"))
            << c.name;
    }
}

TEST(CrackInput, NewCrackTakesThePreviousThicknessAndOwnsTheChain)
{
    auto first = std::make_unique<CrackInput>();
    first->setThickness(0.5);
    // Kept before the move below empties the owner, so the link back can be compared with the
    // original object.
    CrackInput *firstCrack = first.get();
    auto second = std::make_unique<CrackInput>(std::move(first), 1.0, 1.0);
    EXPECT_DOUBLE_EQ(second->thickness(), 0.5);
    EXPECT_EQ(second->prevCrk(), firstCrack);
    EXPECT_EQ(firstCrack->prevCrk(), nullptr);
    // Without a previous crack there is no thickness to take over, and -1 stands for not set.
    EXPECT_DOUBLE_EQ(CrackInput(nullptr, 0.0, 0.0).thickness(), -1.0);

    auto xml = std::make_unique<CrackInput>(std::move(second), RawXMLData(QStringLiteral("<Raw crack='1'/>")));
    EXPECT_TRUE(xml->isXML());
    XMLElement element(QStringLiteral("CrackList"));
    // Has no effect on the output: a crack held as raw XML writes its text and no attributes.
    xml->setCrackContact(2);
    xml->addSettings(&element);
    xml->addToNode(&element);
    EXPECT_EQ(element.xmlString(), QStringLiteral("<CrackList>\n<Raw crack='1'/></CrackList>"));

    // A long chain goes without a deep recursion.
    std::unique_ptr<CrackInput> newest = std::move(xml);
    // If each crack's destructor ran inside that of the next, 200000 nested calls could exhaust
    // the stack; the chain has to be taken down in a loop.
    for (int i = 0; i < 200000; ++i)
        newest = std::make_unique<CrackInput>(std::move(newest), i, 0.0);
    newest.reset();
}

TEST(CrackInput, ThreeDimensionalPlane)
{
    CrackInput crack(nullptr, 0.0, 0.0);
    EXPECT_FALSE(crack.addCoordx_y_z_label(1, 1, 1, QStringLiteral("a"))) << "a 2D crack has no keypoints";
    EXPECT_FALSE(crack.addCrackFacet(QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), -1, true));
    // Turns the existing start point (0,0) into keypoint P1 at z 0.5. Before this call, keypoints
    // and facets are refused.
    crack.setThreeDandZ(0.5, QStringLiteral("P1"));
    EXPECT_TRUE(crack.is3D());
    EXPECT_TRUE(crack.addCoordx_y_z_label(1, 0, 0.5, QStringLiteral("P2")));
    EXPECT_TRUE(crack.addCoordx_y_z_label(0, 2, 0.5, QStringLiteral("P3")));
    EXPECT_FALSE(crack.addCoordx_y_z_label(9, 9, 9, QStringLiteral("P2"))) << "labels are unique";
    // P4 was never defined, and a facet with an unknown label is refused without using up the one
    // plane.
    EXPECT_FALSE(crack.addCrackFacet(QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P4"), -1, true));
    // The label order sets the corners: P3 becomes V0 at (0,2), P1 becomes V1 and P2 becomes V2.
    // The 0.25 is written as the length.
    EXPECT_TRUE(crack.addCrackFacet(QStringLiteral("P3"), QStringLiteral("P1"), QStringLiteral("P2"), 0.25, true));
    crack.setTractionMaterial(2);
    EXPECT_FALSE(crack.addCrackFacet(QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), -1, true))
        << "one plane only";
    EXPECT_FALSE(crack.addCrackFacet(QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), -1, false))
        << "no facets beside the plane";
    // A 3D crack carries no 2D settings.
    crack.setFixed(true);
    // These calls are accepted but leave no trace in the element; of the settings made here, the
    // contact law alone is written.
    crack.setCrackFriction(0.3);
    crack.setTractionProp(3);
    crack.setCrackInterfaceDt(1, 2, 3);
    crack.setThickness(2);
    crack.setCrackContact(4);
    EXPECT_EQ(crackList(crack),
        QStringLiteral("<CrackList law='4'>\n    <Plane V0x='0' V0y='2' V0z='0.5' V1x='0' V1y='0' V1z='0.5' V2x='1' "
                       "V2y='0' V2z='0.5' length='0.25' mat='2'/></CrackList>"));
}

TEST(CrackInput, ThreeDimensionalMesh)
{
    CrackInput crack(nullptr, 0.0, 0.0);
    crack.setThreeDandZ(0.0, QStringLiteral("a"));
    crack.addCoordx_y_z_label(1, 0, 0, QStringLiteral("b"));
    crack.addCoordx_y_z_label(1, 1, 0, QStringLiteral("c"));
    crack.addCoordx_y_z_label(0, 1, 0.5, QStringLiteral("d"));
    EXPECT_TRUE(crack.addCrackFacet(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), -1, false));
    EXPECT_TRUE(crack.addCrackFacet(QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d"), 0.1, false));
    // Goes to the latest facet only, so the first keeps 0 and writes no czm.
    crack.setTractionMaterial(3);
    EXPECT_FALSE(crack.addCrackFacet(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), -1, true))
        << "no plane beside facets";
    EXPECT_EQ(crack.tractions(), (std::vector<int>{0, 3}));
    // Elements name their corners by position in the node list, counting from 1: a, c, d become
    // 1,3,4. A length of -1 is left out.
    EXPECT_EQ(crackList(crack), QStringLiteral("<CrackList>"
                                               "\n    <Mesh>"
                                               "\n      <NodeList>"
                                               "\n        <pt x='0' y='0' z='0'/>"
                                               "\n        <pt x='1' y='0' z='0'/>"
                                               "\n        <pt x='1' y='1' z='0'/>"
                                               "\n        <pt x='0' y='1' z='0.5'/>"
                                               "\n      </NodeList>"
                                               "\n      <ElementList>"
                                               "\n        <elem type='1'>1,2,3</elem>"
                                               "\n        <elem type='1' length='0.1' czm='3'>1,3,4</elem>"
                                               "\n      </ElementList>"
                                               "\n    </Mesh></CrackList>"));

    // A 3D crack with one keypoint and no facets still writes a mesh, with an empty element list.
    CrackInput bare(nullptr, 2.0, 3.0);
    bare.setThreeDandZ(4.0, QStringLiteral("only"));
    EXPECT_EQ(crackList(bare), QStringLiteral("<CrackList>\n    <Mesh>\n      <NodeList>\n        <pt x='2' y='3' z='4'/>"
                                              "\n      </NodeList>\n      <ElementList>\n      </ElementList>\n    </Mesh>"
                                              "</CrackList>"));
}
