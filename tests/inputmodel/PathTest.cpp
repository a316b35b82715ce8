/*
 * Checks Path through its end and middle keypoints, its test for being parallel to another path,
 * and the XML it writes under a parent element. Two helpers build the keypoints and paths, and
 * three of the tests then run a table of cases whose name is printed when a case fails. Paths hold
 * shared pointers to keypoints, so one keypoint can serve several paths and be compared by
 * address.
 */
#include "inputmodel/Path.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<Keypoint> key(const char *name, double x, double y)
{
    return std::make_shared<Keypoint>(QString::fromUtf8(name), x, y);
}

// Keypoints are added in the order of the list, which gives the path its direction. An empty list
// leaves a path without keypoints.
std::shared_ptr<Path> pathThrough(const char *name, qint32 intervals, double ratio,
    std::initializer_list<std::shared_ptr<Keypoint>> keys)
{
    auto path = std::make_shared<Path>(QString::fromUtf8(name), intervals, ratio);
    for (const auto &k : keys)
        path->addKeypoint(k);
    return path;
}

} // namespace

TEST(Path, EndAndMiddleKeypointsAndAcceptance)
{
    const auto a = key("A", 0, 0);
    const auto b = key("B", 1, 0);
    const auto c = key("C", 2, 0);
    const auto d = key("D", 3, 0);
    struct Case
    {
        const char *name;
        std::shared_ptr<Path> path;
        // These are borrowed from the shared keypoints above, which live as long as the table, so
        // the checks compare identity and not position.
        const Keypoint *first, *middle, *last;
        bool acceptable;
    };
    // A middle keypoint exists for exactly three keypoints: two or four give null. A path becomes
    // acceptable at two keypoints, and with a single one the first and last are the same object.
    const Case cases[] = {
        {"empty", pathThrough("L", 4, 1, {}), nullptr, nullptr, nullptr, false},
        {"one keypoint", pathThrough("L", 4, 1, {a}), a.get(), nullptr, a.get(), false},
        {"two keypoints", pathThrough("L", 4, 1, {a, b}), a.get(), nullptr, b.get(), true},
        {"three keypoints", pathThrough("L", 4, 1, {a, b, c}), a.get(), b.get(), c.get(), true},
        {"four keypoints have no middle", pathThrough("L", 4, 1, {a, b, c, d}), a.get(), nullptr, d.get(), true},
    };
    for (const Case &t : cases) {
        EXPECT_EQ(t.path->firstKeypoint(), t.first) << t.name;
        EXPECT_EQ(t.path->middleKeypoint(), t.middle) << t.name;
        EXPECT_EQ(t.path->lastKeypoint(), t.last) << t.name;
        EXPECT_EQ(t.path->acceptablePath(), t.acceptable) << t.name;
    }
}

TEST(Path, ParallelWhenFacingPathsMatchCountsAndRatiosInTheirDirection)
{
    // The lower side of an interface, and copies of it at the same places for the upper side.
    const auto a = key("A", 0, 0);
    const auto b = key("B", 1, 0);
    const auto c = key("C", 2, 0);
    // The copies are different objects at equal coordinates, so a match has to come from position
    // and not from the pointer.
    const auto a2 = key("A2", 0, 0);
    const auto b2 = key("B2", 1, 0);
    const auto c2 = key("C2", 2, 0);
    const auto off = key("X", 0, 1);
    // Walked backwards, a ratio of 2 becomes 1/2. That is why the reversed path below matches with
    // 0.5 and fails with 2, the opposite of the path in the same direction.
    const auto lower = pathThrough("lower", 4, 2, {a, b, c});
    struct Case
    {
        const char *name;
        std::shared_ptr<Path> other;
        bool parallel;
    };
    const Case cases[] = {
        {"same direction, same ratio", pathThrough("u", 4, 2, {a2, b2, c2}), true},
        {"same direction, ratio within tolerance", pathThrough("u", 4, 2 * (1 + 1e-9), {a2, b2, c2}), true},
        {"same direction, other ratio", pathThrough("u", 4, 0.5, {a2, b2, c2}), false},
        {"reversed with the inverse ratio", pathThrough("u", 4, 0.5, {c2, b2, a2}), true},
        {"reversed with the same ratio", pathThrough("u", 4, 2, {c2, b2, a2}), false},
        {"other interval count", pathThrough("u", 5, 2, {a2, b2, c2}), false},
        {"other keypoint count", pathThrough("u", 4, 2, {a2, c2}), false},
        {"starts elsewhere", pathThrough("u", 4, 2, {off, b2, c2}), false},
        {"empty", pathThrough("u", 4, 2, {}), false},
    };
    for (const Case &t : cases) {
        EXPECT_EQ(lower->isParallel(*t.other), t.parallel) << t.name;
    }
    // The table has the empty path as the argument; here it is the object asked, so neither side
    // may rely on having a first keypoint.
    EXPECT_FALSE(pathThrough("empty", 4, 2, {})->isParallel(*lower));
}

// Only a ratio of exactly 1 is left out: 1.0000001 is still written. Eight significant digits are
// kept, so 1/3 becomes 0.33333333.
TEST(Path, WritesRatioOnlyWhenNotOne)
{
    struct Case
    {
        const char *name;
        qint32 intervals;
        double ratio;
        const char *xml;
    };
    const Case cases[] = {
        {"even intervals", 4, 1.0,
            "\n    <Path id='L1' intervals='4'>\n      <keypt id='P1'/>\n      <keypt id='P2'/>\n    </Path>"},
        {"barely uneven", 10, 1.0000001,
            "\n    <Path id='L1' intervals='10' ratio='1.0000001'>\n      <keypt id='P1'/>\n      <keypt id='P2'/>\n    </Path>"},
        {"inverse ratio", 3, 1.0 / 3.0,
            "\n    <Path id='L1' intervals='3' ratio='0.33333333'>\n      <keypt id='P1'/>\n      <keypt id='P2'/>\n    </Path>"},
        {"negative intervals pass as given", -2, 2,
            "\n    <Path id='L1' intervals='-2' ratio='2'>\n      <keypt id='P1'/>\n      <keypt id='P2'/>\n    </Path>"},
    };
    for (const Case &c : cases) {
        XMLElement mesh(QStringLiteral("Mesh"));
        // The path and its keypoints are temporaries that end with this statement, so the element
        // must not depend on them when it is turned into text on the next line.
        pathThrough("L1", c.intervals, c.ratio, {key("P1", 0, 0), key("P2", 1, 0)})->addToNode(&mesh);
        EXPECT_EQ(mesh.xmlString(), QStringLiteral("<Mesh>") + QString::fromUtf8(c.xml) + QStringLiteral("</Mesh>")) << c.name;
    }
}

// Attributes are quoted with apostrophes, so an apostrophe in a name would end the value early
// unless escaped. The characters < and & are escaped too, while > stays as it is.
TEST(Path, NamesOfPathAndKeypointsAreKeptSafeForMarkup)
{
    XMLElement mesh(QStringLiteral("Mesh"));
    pathThrough("a'b", 2, 1, {key("<k>", 0, 0), key("k&1", 1, 0)})->addToNode(&mesh);
    EXPECT_EQ(mesh.xmlString(),
        QStringLiteral("<Mesh>\n    <Path id='a&apos;b' intervals='2'>\n      <keypt id='&lt;k>'/>"
                       "\n      <keypt id='k&amp;1'/>\n    </Path></Mesh>"));
}
