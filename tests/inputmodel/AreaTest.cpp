/*
 * Builds small meshes from shared keypoints and paths and checks two things about an area: the
 * message from acceptableArea, which is null when the area is acceptable, and the exact XML that
 * addToNode writes. The helpers build from the bottom up, keypoints into paths and paths into
 * areas, and Square keeps one connected set for the tests to share. Materials stands in for the
 * document and answers which element types and materials are of the interface kind. Sharing
 * matters, because a four-path area is judged by keypoint objects and not by coordinates.
 */
#include "inputmodel/Area.h"
#include "inputmodel/AreaCheckContext.h"
#include "inputmodel/xml/XMLElement.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first two codes lie outside the set that Materials::isInterfaceElement accepts, and the last
// two are exactly that set, so a change here needs the same change there. The numbers also appear
// as type='2', '3' and '6' in the expected XML.
constexpr qint32 quad4 = 2;
constexpr qint32 quad8 = 3;
constexpr qint32 interface4 = 5;
constexpr qint32 interface6 = 6;

// Materials 1 to 3: a solid, an interface material and a verbatim XML material.
class Materials : public AreaCheckContext
{
public:
    bool isInterfaceElement(int type) const override { return type == 5 || type == 6; }
    // Gives three answers: true, false, or no value when the kind can't be told. Materials count
    // from 1, so material 2 reads slot 1. Numbers outside the list, such as 0 for no material and
    // 9 in the table below, count as not being an interface material.
    std::optional<bool> isInterfaceMaterial(int material) const override
    {
        // The lower bound must be checked before the subtraction below: 0 would become a huge
        // unsigned index and read outside the vector.
        if (material < 1 || material > int(m_answers.size()))
            return false;
        return m_answers[size_t(material) - 1];
    }

private:
    // Slot order must follow the three constants below. The empty third answer lets the XML
    // material pass both for a four-path and for a two-path area, where a definite answer would
    // rule one of them out.
    std::vector<std::optional<bool>> m_answers{false, true, std::nullopt};
};
constexpr qint32 solid = 1;
constexpr qint32 interfaceMaterial = 2;
constexpr qint32 xmlMaterial = 3;

std::shared_ptr<Keypoint> key(const char *name, double x, double y)
{
    return std::make_shared<Keypoint>(QString::fromUtf8(name), x, y);
}

// The order of the keys gives the path its direction, which the end point checks and the written
// keypt elements both depend on. A ratio of 1 leaves the ratio attribute out of the XML, as L2 and
// L4 show.
std::shared_ptr<Path> path(const char *name, qint32 intervals, double ratio, std::initializer_list<std::shared_ptr<Keypoint>> keys)
{
    auto p = std::make_shared<Path>(QString::fromUtf8(name), intervals, ratio);
    for (const auto &k : keys)
        p->addKeypoint(k);
    return p;
}

// A unit square: four keypoints and the four paths around it, and a facing copy of the
// bottom path running the other way for interface elements.
struct Square
{
    // Keypoints are declared before the paths because members are initialized in declaration order
    // and the paths take these pointers. Neighbouring paths share the same objects at their
    // corners.
    std::shared_ptr<Keypoint> p1 = key("P1", 0, 0), p2 = key("P2", 1, 0), p3 = key("P3", 1, 1), p4 = key("P4", 0, 1);
    // These lie on P1 and P2 but are separate objects, so the two sides of an interface match by
    // position without being joined.
    std::shared_ptr<Keypoint> q1 = key("Q1", 0, 0), q2 = key("Q2", 1, 0);
    std::shared_ptr<Path> bottom = path("L1", 4, 2, {p1, p2});
    std::shared_ptr<Path> right = path("L2", 3, 1, {p2, p3});
    std::shared_ptr<Path> top = path("L3", 4, 0.5, {p3, p4});
    std::shared_ptr<Path> left = path("L4", 3, 1, {p4, p1});
    // Runs from (1,0) back to (0,0), so its ratio is the inverse of the 2 on the bottom path. The
    // top path has the same 4 intervals and ratio 0.5, so when the table refuses bottom with top,
    // the position is what differs.
    std::shared_ptr<Path> facing = path("L5", 4, 0.5, {q2, q1});
};

// Thickness is fixed at 1 and the angle is a null string, meaning not set. Paths are added in list
// order, which decides which are first and last.
std::shared_ptr<Area> area(qint32 material, qint32 type, std::initializer_list<std::shared_ptr<Path>> paths)
{
    auto a = std::make_shared<Area>(material, 1, QString());
    a->setType(type);
    for (const auto &p : paths)
        a->addPath(p);
    return a;
}

bool wellFormed(const QString &xml)
{
    QXmlStreamReader reader(xml);
    // A parse error also makes atEnd true, so the loop ends on bad input too and the error state
    // is read afterwards.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

TEST(Area, AcceptanceByPathCountElementMaterialAndGeometry)
{
    const Square s;
    // The same places as the square's corners, but other keypoint objects.
    const auto lookAlike = path("L6", 3, 1, {key("R4", 0, 1), key("R1", 0, 0)});
    // Starts at P1 instead of ending there. Together with the next path it shows that either end
    // of the last path may meet either end of the first.
    const auto lastReversed = path("L7", 3, 1, {s.p1, s.p4});
    const auto meetsAtFirstEnd = path("L8", 3, 1, {s.p2, s.p4});
    struct Case
    {
        const char *name;
        std::shared_ptr<Area> area;
        const char *reason; // null when acceptable
    };
    // Rows with two faults fix the order of the checks: material 0 with quad4 on two paths reports
    // the element, not the material. The row with the left path three times passes because left
    // ends at P1, where bottom starts, although the middle paths don't connect.
    const Case cases[] = {
        {"four paths around the square", area(solid, quad4, {s.bottom, s.right, s.top, s.left}), nullptr},
        {"four paths without a material", area(0, quad8, {s.bottom, s.right, s.top, s.left}), nullptr},
        {"four paths of an XML material", area(xmlMaterial, quad4, {s.bottom, s.right, s.top, s.left}), nullptr},
        {"last path run the other way", area(solid, quad4, {s.bottom, s.right, s.top, lastReversed}), nullptr},
        {"first path's end meets the last path", area(solid, quad4, {s.bottom, s.right, s.top, meetsAtFirstEnd}), nullptr},
        {"only first and last are compared", area(solid, quad4, {s.bottom, s.left, s.left, s.left}), nullptr},
        {"four paths meeting only by coordinates", area(solid, quad4, {s.bottom, s.right, s.top, lookAlike}),
            "Path end point does not meet path start point"},
        {"four paths of interface elements", area(solid, interface4, {s.bottom, s.right, s.top, s.left}),
            "Elements for an area cannot be an interface element"},
        {"four paths of an interface material", area(interfaceMaterial, quad4, {s.bottom, s.right, s.top, s.left}),
            "Material for an area cannot be an interface material"},
        {"no paths", area(solid, quad4, {}), "Unacceptable number of paths"},
        {"one path", area(solid, quad4, {s.bottom}), "Unacceptable number of paths"},
        {"three paths", area(solid, quad4, {s.bottom, s.right, s.top}), "Unacceptable number of paths"},
        {"five paths", area(solid, quad4, {s.bottom, s.right, s.top, s.left, s.bottom}), "Unacceptable number of paths"},
        {"two facing paths", area(interfaceMaterial, interface4, {s.bottom, s.facing}), nullptr},
        {"two facing paths of an XML material", area(xmlMaterial, interface6, {s.bottom, s.facing}), nullptr},
        {"two paths of solid elements, before the material", area(0, quad4, {s.bottom, s.facing}),
            "Element for 2-path elements must be an interface element"},
        {"two paths without a material", area(0, interface4, {s.bottom, s.facing}),
            "Material for 2-path elements must be an interface material"},
        {"two paths of a solid material", area(solid, interface4, {s.bottom, s.facing}),
            "Material for 2-path elements must be an interface material"},
        {"two paths of a position beyond the list", area(9, interface4, {s.bottom, s.facing}),
            "Material for 2-path elements must be an interface material"},
        {"two paths that do not face", area(interfaceMaterial, interface4, {s.bottom, s.top}),
            "Paths for interface elements must overlap"},
    };
    for (const Case &c : cases) {
        const QString reason = c.area->acceptableArea(Materials());
        // Null is the sign of acceptance, so the test asks isNull; an empty but non-null string
        // would fail here.
        if (c.reason == nullptr)
            EXPECT_TRUE(reason.isNull()) << c.name << ": " << reason.toStdString();
        else
            EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.name;
    }
}

// The angle attribute depends on whether the string is null, not on whether it has text. Two paths
// of solid elements would be refused by acceptableArea, yet they are written, so writing doesn't
// depend on acceptance.
TEST(Area, WritesAngleOnlyWhenSetAndFlipAsZeroOrOne)
{
    const Square s;
    struct Case
    {
        const char *name;
        QString angle;
        bool flip;
        const char *start;
    };
    const Case cases[] = {
        {"no angle", QString(), false, "<Area mat='1' thick='2.5' type='2' flip='0'>"},
        {"number angle, flipped", QStringLiteral("30"), true, "<Area mat='1' thick='2.5' angle='30' type='2' flip='1'>"},
        {"expression angle", QStringLiteral("#x<'2'"), false, "<Area mat='1' thick='2.5' angle='#x&lt;&apos;2&apos;' type='2' flip='0'>"},
        {"empty angle is set", QStringLiteral(""), false, "<Area mat='1' thick='2.5' angle='' type='2' flip='0'>"},
    };
    for (const Case &c : cases) {
        Area a(1, 2.5, c.angle);
        a.setType(quad4);
        a.setFlip(c.flip);
        a.addPath(s.bottom);
        a.addPath(s.right);
        XMLElement mesh(QStringLiteral("Mesh"));
        a.addToNode(&mesh);
        // A child brings its own leading line end and indent, but nothing is added before the
        // parent's closing tag, hence the joined </Area></Mesh>.
        EXPECT_EQ(mesh.xmlString(),
            QStringLiteral("<Mesh>\n    ") + QString::fromUtf8(c.start)
                + QStringLiteral("\n      <path id='L1'/>\n      <path id='L2'/>\n    </Area></Mesh>"))
            << c.name;
    }
}

// A whole mesh as the solver input lays it out: the keypoints, the paths and a four-path area
// of quadrilaterals beside a two-path area of interface elements along its bottom side.
TEST(Area, MeshOfKeypointsPathsAndBothKindsOfAreaIsExactAndWellFormed)
{
    const Square s;
    const auto solidArea = area(solid, quad8, {s.bottom, s.right, s.top, s.left});
    Area interfaceArea(interfaceMaterial, 0.5, QStringLiteral("45"));
    interfaceArea.setType(interface6);
    interfaceArea.setFlip(true);
    interfaceArea.addPath(s.bottom);
    interfaceArea.addPath(s.facing);
    // Checks that both areas are acceptable before their XML is compared, so the expected text
    // describes a mesh the rules allow.
    ASSERT_TRUE(solidArea->acceptableArea(Materials()).isNull());
    ASSERT_TRUE(interfaceArea.acceptableArea(Materials()).isNull());

    XMLElement root(QStringLiteral("ZVQFEAInput"));
    root.addWhitespace(QStringLiteral("\n  "));
    // The root owns the new element; the returned pointer is used to fill it while the root is
    // alive.
    XMLElement *mesh = root.addNode(std::make_unique<XMLElement>(QStringLiteral("Mesh")));
    mesh->addWhitespace(QStringLiteral("\n    "));
    XMLElement *keypoints = mesh->addNode(std::make_unique<XMLElement>(QStringLiteral("Keypoints")));
    for (const auto &k : {s.p1, s.p2, s.p3, s.p4, s.q1, s.q2})
        k->addToNode(keypoints);
    keypoints->addWhitespace(QStringLiteral("\n    "));
    // This break is followed by the first path's own line end and indent, which gives the line of
    // four spaces in the expected text. The break after the paths does the same before the areas.
    mesh->addWhitespace(QStringLiteral("\n    "));
    for (const auto &p : {s.bottom, s.right, s.top, s.left, s.facing})
        p->addToNode(mesh);
    mesh->addWhitespace(QStringLiteral("\n    "));
    solidArea->addToNode(mesh);
    interfaceArea.addToNode(mesh);
    mesh->addWhitespace(QStringLiteral("\n  "));
    root.addWhitespace(QStringLiteral("\n"));

    const QString expected = QStringLiteral(
        "<ZVQFEAInput>\n"
        "  <Mesh>\n"
        "    <Keypoints>\n"
        "      <pt x='0' y='0' id='P1'/>\n"
        "      <pt x='1' y='0' id='P2'/>\n"
        "      <pt x='1' y='1' id='P3'/>\n"
        "      <pt x='0' y='1' id='P4'/>\n"
        "      <pt x='0' y='0' id='Q1'/>\n"
        "      <pt x='1' y='0' id='Q2'/>\n"
        "    </Keypoints>\n"
        "    \n"
        "    <Path id='L1' intervals='4' ratio='2'>\n"
        "      <keypt id='P1'/>\n"
        "      <keypt id='P2'/>\n"
        "    </Path>\n"
        "    <Path id='L2' intervals='3'>\n"
        "      <keypt id='P2'/>\n"
        "      <keypt id='P3'/>\n"
        "    </Path>\n"
        "    <Path id='L3' intervals='4' ratio='0.5'>\n"
        "      <keypt id='P3'/>\n"
        "      <keypt id='P4'/>\n"
        "    </Path>\n"
        "    <Path id='L4' intervals='3'>\n"
        "      <keypt id='P4'/>\n"
        "      <keypt id='P1'/>\n"
        "    </Path>\n"
        "    <Path id='L5' intervals='4' ratio='0.5'>\n"
        "      <keypt id='Q2'/>\n"
        "      <keypt id='Q1'/>\n"
        "    </Path>\n"
        "    \n"
        "    <Area mat='1' thick='1' type='3' flip='0'>\n"
        "      <path id='L1'/>\n"
        "      <path id='L2'/>\n"
        "      <path id='L3'/>\n"
        "      <path id='L4'/>\n"
        "    </Area>\n"
        "    <Area mat='2' thick='0.5' angle='45' type='6' flip='1'>\n"
        "      <path id='L1'/>\n"
        "      <path id='L5'/>\n"
        "    </Area>\n"
        "  </Mesh>\n"
        "</ZVQFEAInput>");
    EXPECT_EQ(root.xmlString(), expected);
    EXPECT_TRUE(wellFormed(root.xmlString()));
}
