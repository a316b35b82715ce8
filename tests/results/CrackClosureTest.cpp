// Crack closure on small hand-made FEA meshes whose energy release rates are worked out in the
// comments: linear and quadratic elements, equal and unequal crack-face lengths, a symmetry
// plane, tractions on the faces, the search over adjacent nodes, every failure the meshes can
// show, display units that must not change the answer, and the sheet's report.
#include "ResultsFixtures.h"

#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <map>
#include <tuple>

namespace {

/// Two rows of quadrilaterals, y from -1 to 0 and 0 to 1, over the columns between `xs`, with
/// the tip node at (0, 0) and a crack along y = 0 for x < 0 (the lower and the upper row have
/// their own nodes there). Elements are numbered column by column, lower row first; every
/// outline runs counter-clockwise. Quadratic meshes get a midside node on every edge.
struct CrackMesh
{
    std::vector<double> xs = {-1.0, 0.0, 1.0};
    bool quadratic = false;
    /// Replaces the midside node of the edge between two corners (positions of corners).
    std::map<std::pair<QString, QString>, Point3> midsides;
    int np = 1;
    double thickness = 1.0;
    /// Only the upper row (a symmetry model).
    bool upperOnly = false;

    // Filled by build().
    ResultsFixture fixture;
    std::map<QString, int> nodeOf; ///< "x,y" with "+" for the upper crack face copy
    std::vector<std::vector<int>> elementNodes;

    static QString key(double x, double y, bool upper = false)
    {
        return QString::asprintf("%g,%g%s", x, y, upper && y == 0.0 && x < 0.0 ? "+" : "");
    }
    int node(double x, double y, bool upper = false) const { return nodeOf.at(key(x, y, upper)); }

    void build()
    {
        fixture = ResultsFixture{};
        fixture.np = np;
        nodeOf.clear();
        elementNodes.clear();
        const auto add = [&](const QString &k, double x, double y) {
            if (nodeOf.count(k))
                return nodeOf[k];
            fixture.nodes.push_back({x, y});
            return nodeOf[k] = int(fixture.nodes.size());
        };
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            for (const bool upper : {false, true}) {
                if (upperOnly && !upper)
                    continue;
                const double x0 = xs[i], x1 = xs[i + 1], y0 = upper ? 0.0 : -1.0, y1 = upper ? 1.0 : 0.0;
                const double cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
                std::vector<int> corners;
                QString keys[4];
                for (int c = 0; c < 4; ++c) {
                    keys[c] = key(cx[c], cy[c], upper);
                    corners.push_back(add(keys[c], cx[c], cy[c]));
                }
                if (quadratic) {
                    for (int c = 0; c < 4; ++c) {
                        const int d = (c + 1) % 4;
                        Point3 mid = Point3FromXY((cx[c] + cx[d]) / 2.0, (cy[c] + cy[d]) / 2.0);
                        const auto moved = midsides.find({keys[c], keys[d]});
                        const auto back = midsides.find({keys[d], keys[c]});
                        if (moved != midsides.end())
                            mid = moved->second;
                        else if (back != midsides.end())
                            mid = back->second;
                        const QString k = keys[c] < keys[d] ? keys[c] + u'|' + keys[d] : keys[d] + u'|' + keys[c];
                        corners.push_back(add(k, mid.x, mid.y));
                    }
                }
                elementNodes.push_back(corners);
                fixture.elements.push_back({quadratic ? 3 : 2, corners, 1, 0.0, thickness});
            }
        }
    }
};

/// The results text of a mesh with nodal displacements and element forces (local node order).
QString resultsText(const CrackMesh &mesh, const std::map<int, Point3> &displacements,
                    const std::map<int, std::map<int, Point3>> &forces)
{
    ResultsFixture fixture = mesh.fixture;
    QStringList rows;
    for (const auto &[node, d] : displacements)
        rows << QString::asprintf("%5d %.10g %.10g", node, d.x, d.y);
    QString sections = ResultsFixture::section("NODAL DISPLACEMENTS", " Node  x-displacement  y-displacement", rows);
    sections += QStringLiteral("\n***** 9. NODAL FORCES\n\nForces at the nodes of each element\n");
    for (size_t e = 0; e < mesh.elementNodes.size(); ++e) {
        sections += QStringLiteral("Elem  Node  Fx  Fy\n------------------\n");
        const auto found = forces.find(int(e) + 1);
        for (size_t n = 0; n < mesh.elementNodes[e].size(); ++n) {
            Point3 f = Point3Zero();
            if (found != forces.end() && found->second.count(int(n)))
                f = found->second.at(int(n));
            sections += n == 0 ? QString::asprintf("%5d %5d %.10g %.10g\n", int(e) + 1, 1, f.x, f.y)
                               : QString::asprintf("      %5d %.10g %.10g\n", int(n) + 1, f.x, f.y);
        }
    }
    fixture.moreSections = sections;
    return fixture.text();
}

struct Parsed
{
    std::unique_ptr<ResultsDocument> document = std::make_unique<ResultsDocument>();
    explicit Parsed(const QString &text)
    {
        document->setResults(text);
        const QString message = document->decodeResults(false);
        EXPECT_TRUE(message.isNull()) << qPrintable(message);
        EXPECT_TRUE(document->hasNodalDisplacements());
    }
};

double value(const QVariantMap &result, const char *key)
{
    EXPECT_TRUE(result.contains(QLatin1String(key))) << key;
    return result.value(QLatin1String(key)).toDouble();
}

QString errorOf(const QVariantMap &result)
{
    return result.value(QStringLiteral("ERROR")).toString();
}

/// The linear cracked square: E1 lower-left (the face reached from the element below the edge
/// ahead), E2 upper-left, E3 lower-right, E4 upper-right. The element below the edge ahead runs
/// it from the adjacent node to the tip, so it is the top element; the edge ahead then points
/// from (1, 0) to the tip, an angle of pi: tangential = -x, normal = -y.
struct LinearCrack
{
    CrackMesh mesh;
    int tip = 0, ahead = 0, lowerFace = 0, upperFace = 0;
    std::map<int, Point3> displacements;
    std::map<int, std::map<int, Point3>> forces;

    LinearCrack(double faceX = -1.0, double thickness = 2.0)
    {
        mesh.xs = {faceX, 0.0, 1.0};
        mesh.thickness = thickness;
        mesh.build();
        tip = mesh.node(0, 0);
        ahead = mesh.node(1, 0);
        lowerFace = mesh.node(faceX, 0);
        upperFace = mesh.node(faceX, 0, true);
        displacements = {{lowerFace, Point3FromXY(0.001, -0.002)}, {upperFace, Point3FromXY(-0.0005, 0.003)}};
        // E3 (lower-right) at the tip (local 3) and E1 (lower-left) at the tip (local 2): the
        // tip force of the lower side is (4, -14), in crack axes (-4, 14).
        forces = {{3, {{3, Point3FromXY(3.0, -10.0)}}}, {1, {{2, Point3FromXY(1.0, -4.0)}}}};
    }
    QString text() const { return resultsText(mesh, displacements, forces); }
};

} // namespace

TEST(CrackClosure, LinearElementsOfEqualLength)
{
    const LinearCrack crack;
    Parsed parsed(crack.text());
    ASSERT_DOUBLE_EQ(parsed.document->units().ccForceScale(), 1.0);
    ASSERT_DOUBLE_EQ(parsed.document->units().ccLengthScale(), 1.0);

    // u3 = lower face minus upper face in crack axes: (-(0.001) + (-0.0005), 0.002 + 0.003) =
    // (-0.0015, 0.005); F3 = (-4, 14); a1 = 1, t = 2, r = 1, k = 1; T = (shear 0.5, normal 2).
    // GI  = 1000*14*0.005/(2*1*2) - 1000*2*0.005/2 = 17.5 - 5 = 12.5
    // GII = 1000*(-4)*(-0.0015)/4 - 1000*0.5*(-0.0015)/2 = 1.5 + 0.375 = 1.875
    const QVariantMap result =
        parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3FromXY(0.5, 2.0));
    ASSERT_FALSE(result.contains("ERROR")) << qPrintable(errorOf(result));
    EXPECT_NEAR(value(result, "GI"), 12.5, 1e-9);
    EXPECT_NEAR(value(result, "GII"), 1.875, 1e-9);
    EXPECT_NEAR(value(result, "Gtot"), 14.375, 1e-9);
    EXPECT_DOUBLE_EQ(value(result, "angle"), M_PI);
    EXPECT_DOUBLE_EQ(value(result, "length"), 1.0);
    EXPECT_DOUBLE_EQ(value(result, "thickness"), 2.0);
    EXPECT_NEAR(value(result, "dn3"), 0.005, 1e-12);
    EXPECT_NEAR(value(result, "dt3"), -0.0015, 1e-12);
    EXPECT_NEAR(value(result, "fn3p"), 14.0, 1e-12);
    EXPECT_NEAR(value(result, "ft3p"), -4.0, 1e-12);
    EXPECT_EQ(value(result, "elem0"), 3);
    EXPECT_EQ(value(result, "elem1"), 4);
    EXPECT_EQ(value(result, "elem2"), 1);
    EXPECT_EQ(value(result, "elem3"), 2);
    for (const char *absent : {"length2", "dn2", "fn2p", "fn1p"})
        EXPECT_FALSE(result.contains(QLatin1String(absent))) << absent;

    // Without tractions the traction terms vanish: GI = 17.5, GII = 1.5.
    const QVariantMap bare = parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3Zero());
    EXPECT_NEAR(value(bare, "GI"), 17.5, 1e-9);
    EXPECT_NEAR(value(bare, "GII"), 1.5, 1e-9);

    // The search over adjacent nodes finds the same edge, and so does the scripting command.
    const QVariantMap searched = parsed.document->crackClosureNode_traction(crack.tip, Point3FromXY(0.5, 2.0));
    EXPECT_NEAR(value(searched, "GI"), 12.5, 1e-9);
    const QVariantMap scripted = parsed.document->scriptCrackClosure(
        {{"tipNode", crack.tip}, {"adjNode", crack.ahead}, {"normTract", 2.0}, {"shearTract", 0.5}});
    EXPECT_NEAR(value(scripted, "GII"), 1.875, 1e-9);
    const QVariantMap scriptedSearch = parsed.document->scriptCrackClosure({{"tipNode", crack.tip}});
    EXPECT_NEAR(value(scriptedSearch, "GI"), 17.5, 1e-9);
}

TEST(CrackClosure, DisplayUnitsDoNotChangeTheAnswer)
{
    const LinearCrack crack;
    Parsed parsed(crack.text());
    const double mm = value(parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead,
                                                                              Point3FromXY(0.5, 2.0)),
                            "GI");
    parsed.document->units().setLengthScaleIndex(3); // cm
    ASSERT_TRUE(parsed.document->decodeResults(false).isNull());
    const QVariantMap cm =
        parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3FromXY(0.5, 2.0));
    EXPECT_NEAR(value(cm, "GI"), mm, 1e-9);
    EXPECT_NEAR(value(cm, "length"), 1.0, 1e-12) << "lengths are reported in mm";
}

TEST(CrackClosure, AxisymmetricThicknessAndTractionFactor)
{
    // The radius is x. The edge ahead, from (1, 0) to the tip at (0, 0), has the mean radius
    // 0.5, so t = 2*pi*0.5 = pi, and the radial extent -1 gives k = -1/(2*0.5) + 1 = 0: the
    // traction term drops out. GI = 1000*14*0.005/(2*1*pi) = 35/pi.
    LinearCrack crack;
    crack.mesh.np = 2;
    crack.mesh.build();
    Parsed parsed(crack.text());
    ASSERT_TRUE(parsed.document->isAxisymmetric());
    const QVariantMap result =
        parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3FromXY(0.5, 2.0));
    ASSERT_FALSE(result.contains("ERROR")) << qPrintable(errorOf(result));
    EXPECT_NEAR(value(result, "GI"), 35.0 / M_PI, 1e-9);
    EXPECT_FALSE(result.contains("thickness"));
}

TEST(CrackClosure, LongerCrackFaceElement)
{
    // The faces end at x = -2: a2 = 2, r = 2 (m = 1, linear: the equal-length formula over r).
    // GI = 1000*14*0.005/(2*1*2*2) - 1000*2*0.005/(2*2) = 8.75 - 2.5 = 6.25
    // GII = 1000*(-4)*(-0.0015)/8 + 1000*0.5*0.0015/4 = 0.75 + 0.1875 = 0.9375
    const LinearCrack crack(-2.0);
    Parsed parsed(crack.text());
    const QVariantMap result =
        parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3FromXY(0.5, 2.0));
    ASSERT_FALSE(result.contains("ERROR")) << qPrintable(errorOf(result));
    EXPECT_NEAR(value(result, "GI"), 6.25, 1e-9);
    EXPECT_NEAR(value(result, "GII"), 0.9375, 1e-9);
    EXPECT_DOUBLE_EQ(value(result, "length2"), 2.0);
}

TEST(CrackClosure, SymmetryPlaneWithTheUpperHalfOnly)
{
    CrackMesh mesh;
    mesh.upperOnly = true;
    mesh.thickness = 2.0;
    mesh.build();
    const int tip = mesh.node(0, 0), ahead = mesh.node(1, 0), face = mesh.node(-1, 0, true);
    // Only the upper row: E1 upper-left, E2 upper-right. E2 runs the edge ahead from the tip,
    // so it is the bottom element and the angle is again pi. The opening is -2 times the face
    // node's normal displacement: -2*(-0.003) = 0.006, with no tangential part. The forces at
    // the tip, E2 (2, 5) and E1 (1, 3), sum to (3, 8), in crack axes (-3, -8), negated (3, 8).
    // GI = 1000*8*0.006/(2*1*2) = 12, GII = 0.
    const std::map<int, std::map<int, Point3>> forces = {{2, {{0, Point3FromXY(2.0, 5.0)}}},
                                                          {1, {{1, Point3FromXY(1.0, 3.0)}}}};
    Parsed parsed(resultsText(mesh, {{face, Point3FromXY(0.004, 0.003)}}, forces));
    const QVariantMap result = parsed.document->crackClosureNode_toNode_traction(tip, ahead, Point3Zero());
    ASSERT_FALSE(result.contains("ERROR")) << qPrintable(errorOf(result));
    EXPECT_NEAR(value(result, "GI"), 12.0, 1e-9);
    EXPECT_EQ(value(result, "GII"), 0.0);
    EXPECT_NEAR(value(result, "dn3"), 0.006, 1e-12);
    EXPECT_EQ(value(result, "elem1"), 2);
    EXPECT_EQ(value(result, "elem2"), 1);
    EXPECT_EQ(value(result, "elem3"), 1);
    EXPECT_FALSE(result.contains("elem0"));

    Parsed closed(resultsText(mesh, {}, forces));
    EXPECT_EQ(errorOf(closed.document->crackClosureNode_toNode_traction(tip, ahead, Point3Zero())),
              "Mode I crack on symmetry plane not opened or zero energy release rate");
}

TEST(CrackClosure, QuadraticElements)
{
    CrackMesh mesh;
    mesh.quadratic = true;
    mesh.build();
    const int tip = mesh.node(0, 0), ahead = mesh.node(1, 0);
    const int lowerCorner = mesh.node(-1, 0), upperCorner = mesh.node(-1, 0, true);
    const auto midside = [&](const QString &a, const QString &b) { return mesh.nodeOf.at(a < b ? a + u'|' + b : b + u'|' + a); };
    const int lowerMid = midside(CrackMesh::key(-1, 0), CrackMesh::key(0, 0));
    const int upperMid = midside(CrackMesh::key(-1, 0, true), CrackMesh::key(0, 0));
    // Openings in crack axes (normal = -y): u3 = 0.002 + 0.002 = 0.004, u2 = 0.001 + 0.001 = 0.002.
    const std::map<int, Point3> displacements = {{lowerCorner, Point3FromXY(0, -0.002)},
                                                 {upperCorner, Point3FromXY(0, 0.002)},
                                                 {lowerMid, Point3FromXY(0, -0.001)},
                                                 {upperMid, Point3FromXY(0, 0.001)}};
    // E3 (lower-right): tip at local 3, the midside ahead at local 6; E1 (lower-left): tip at
    // local 2. F3 = 20 + 4 = 24, F2 = 8 (normal components).
    const std::map<int, std::map<int, Point3>> forces = {
        {3, {{3, Point3FromXY(0, -20.0)}, {6, Point3FromXY(0, -8.0)}}}, {1, {{2, Point3FromXY(0, -4.0)}}}};
    Parsed parsed(resultsText(mesh, displacements, forces));
    // GI = 1000*(8*0.002 + 24*0.004)/(2*1*1) - 1000*1*(0.004 + 2*0.002)/6 = 56 - 4/3
    const QVariantMap result = parsed.document->crackClosureNode_toNode_traction(tip, ahead, Point3FromXY(0, 1.0));
    ASSERT_FALSE(result.contains("ERROR")) << qPrintable(errorOf(result));
    EXPECT_NEAR(value(result, "GI"), 56.0 - 4.0 / 3.0, 1e-9);
    EXPECT_NEAR(value(result, "GII"), 0.0, 1e-12);
    EXPECT_NEAR(value(result, "dn2"), 0.002, 1e-12);
    EXPECT_NEAR(value(result, "fn2p"), 8.0, 1e-12);
    EXPECT_FALSE(result.contains("fn1p"));
}

TEST(CrackClosure, CorrectionsThatUseTheSecondElementAhead)
{
    // Three columns, x from faceX to 0, 0 to 1 and 1 to 2: E1/E2 the faces, E3/E4 ahead, E5/E6
    // the second elements ahead. In crack axes (normal = -y) the forces are: at the tip E3 20
    // and E1 4 (F3 = 24); at the midside ahead E3 8 (F2 = 8); at the node ahead E3 6 and E5 2
    // (F1 = 8). Openings u3 = 0.004, u2 = 0.002; normal traction 1, t = 1, a1 = 1, a3 = 1.
    // The expected values were worked out from the formulas separately:
    // - quarter-point tip (N = 1): GI = 59.542986313304404, F3 reported uncorrected;
    // - quadratic, faces of 0.5 (m = 2, L = 1, K = 2): F3 = 24 - 1/6, GI = 114.98950731089458;
    // - linear, faces of 0.5 (m = 2): F3 = 24 - 1/2, GI = 130.20220665932277.
    struct Case
    {
        const char *name;
        bool quadratic;
        bool quarterPoint;
        double faceX;
        double GI;
        double fn3p;
        bool reportsF1;
    };
    const Case cases[] = {
        {"quarter-point elements", true, true, -1.0, 59.542986313304404, 24.0, true},
        {"quadratic, shorter faces", true, false, -0.5, 114.98950731089458, 24.0 - 1.0 / 6.0, false},
        {"linear, shorter faces", false, false, -0.5, 130.20220665932277, 23.5, false},
    };
    for (const Case &c : cases) {
        CrackMesh mesh;
        mesh.xs = {c.faceX, 0.0, 1.0, 2.0};
        mesh.quadratic = c.quadratic;
        const QString tipKey = CrackMesh::key(0, 0);
        if (c.quarterPoint) {
            mesh.midsides[{tipKey, CrackMesh::key(1, 0)}] = Point3FromXY(0.25, 0.0);
            mesh.midsides[{tipKey, CrackMesh::key(-1, 0)}] = Point3FromXY(-0.25, 0.0);
            mesh.midsides[{tipKey, CrackMesh::key(-1, 0, true)}] = Point3FromXY(-0.25, 0.0);
        }
        mesh.build();
        std::map<int, Point3> displacements = {{mesh.node(c.faceX, 0), Point3FromXY(0, -0.002)},
                                               {mesh.node(c.faceX, 0, true), Point3FromXY(0, 0.002)}};
        if (c.quadratic) {
            const auto midside = [&](const QString &a) {
                return mesh.nodeOf.at(a < tipKey ? a + u'|' + tipKey : tipKey + u'|' + a);
            };
            displacements[midside(CrackMesh::key(c.faceX, 0))] = Point3FromXY(0, -0.001);
            displacements[midside(CrackMesh::key(c.faceX, 0, true))] = Point3FromXY(0, 0.001);
        }
        const std::map<int, std::map<int, Point3>> forces = {
            {3, {{3, Point3FromXY(0, -20.0)}, {6, Point3FromXY(0, -8.0)}, {2, Point3FromXY(0, -6.0)}}},
            {1, {{2, Point3FromXY(0, -4.0)}}},
            {5, {{3, Point3FromXY(0, -2.0)}}}};
        Parsed parsed(resultsText(mesh, displacements, forces));
        const QVariantMap result =
            parsed.document->crackClosureNode_toNode_traction(mesh.node(0, 0), mesh.node(1, 0), Point3FromXY(0, 1.0));
        ASSERT_FALSE(result.contains("ERROR")) << c.name << ": " << qPrintable(errorOf(result));
        EXPECT_NEAR(value(result, "GI"), c.GI, 1e-9) << c.name;
        EXPECT_NEAR(value(result, "GII"), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(value(result, "fn3p"), c.fn3p, 1e-12) << c.name;
        EXPECT_EQ(result.contains("fn1p"), c.reportsF1) << c.name;
        if (c.reportsF1) {
            EXPECT_NEAR(value(result, "fn1p"), 8.0, 1e-12) << c.name;
        }
        EXPECT_EQ(result.contains("length2"), c.faceX != -1.0) << c.name;
    }
}

TEST(CrackClosure, MeshesThatAreNoCrackTip)
{
    struct Case
    {
        const char *name;
        std::function<void(LinearCrack &)> change;
        int tip; ///< 0: the crack tip
        int toNode; ///< 0: the node ahead
        const char *message;
    };
    const Case cases[] = {
        {"no element has the edge", {}, 0, -1, "Cannot find any crack tip element with entered nodes"},
        {"two elements run the edge the same way",
         [](LinearCrack &c) {
             // E4 (upper-right) clockwise.
             auto &nodes = c.mesh.fixture.elements[3].nodes;
             std::swap(nodes[0], nodes[1]);
             std::swap(nodes[2], nodes[3]);
         },
         0, 0, "Crack tip element arrangement undecipherable"},
        {"different thicknesses ahead", [](LinearCrack &c) { c.mesh.fixture.elements[3].thickness = 3.0; }, 0, 0,
         "Elements ahead of crack tip are not the same thickness."},
        {"face thicker than the element ahead", [](LinearCrack &c) { c.mesh.fixture.elements[0].thickness = 3.0; },
         0, 0, "Thickness of element on top of crack surface differs from that ahead of the crack tip."},
        {"no crack",
         [](LinearCrack &c) {
             // The upper-left element on the lower face's node.
             std::replace(c.mesh.fixture.elements[1].nodes.begin(), c.mesh.fixture.elements[1].nodes.end(),
                          c.upperFace, c.lowerFace);
         },
         0, 0, "The elements along the crack surfaces are joined (i.e. there is no crack)."},
        {"edge from the tip upward, no face on the left", {}, 0, -2, "Bottom element on crack surface not found."},
    };
    for (const Case &c : cases) {
        LinearCrack crack;
        if (c.change)
            c.change(crack);
        Parsed parsed(crack.text());
        const int tip = c.tip ? c.tip : crack.tip;
        const int toNode = c.toNode == 0 ? crack.ahead : c.toNode == -1 ? crack.mesh.node(-1, -1) : crack.mesh.node(0, 1);
        const QVariantMap result = parsed.document->crackClosureNode_toNode_traction(tip, toNode, Point3Zero());
        EXPECT_EQ(errorOf(result), QLatin1String(c.message)) << c.name;
        EXPECT_EQ(result.size(), 1) << c.name;
    }
}

TEST(CrackClosure, MidsideNodesThatDoNotFit)
{
    // Quadratic meshes of three columns (faces from faceX to 0); the midside nodes of the edge
    // ahead and of the two face edges are placed at the given x on y = 0.
    struct Case
    {
        const char *name;
        double faceX;
        double ahead, lowerFace, upperFace;
        int np;
        const char *message;
    };
    const Case cases[] = {
        {"quarter point ahead only", -1.0, 0.25, -0.5, -0.5, 1,
         "Some, but not all crack tip elements are quarter point elements."},
        {"quarter points behind only", -1.0, 0.5, -0.25, -0.25, 1,
         "Some, but not all crack tip elements are quarter point elements."},
        {"face midside near its far end", -1.0, 0.5, -0.75, -0.5, 1,
         "Midside node on top of crack surface is neither in the middle nor at the correct 1/4 point."},
        {"midside ahead near the node ahead", -1.0, 0.75, -0.5, -0.5, 1,
         "Element edge ahead of crack tip not straight or midside node not in middle or at the correct 1/4 point."},
        {"quarter points with shorter faces", -0.5, 0.25, -0.125, -0.125, 1,
         "Element edge on top of crack surface is not the same length as the edge ahead of crack tip (required for "
         "some element types)."},
        {"axisymmetric quarter points along r", -1.0, 0.25, -0.25, -0.25, 2,
         "Axisymmetric quarter point elements can only be used for cracks in the z direction."},
    };
    for (const Case &c : cases) {
        CrackMesh mesh;
        mesh.xs = {c.faceX, 0.0, 1.0, 2.0};
        mesh.quadratic = true;
        mesh.np = c.np;
        const QString tipKey = CrackMesh::key(0, 0);
        mesh.midsides[{tipKey, CrackMesh::key(1, 0)}] = Point3FromXY(c.ahead, 0.0);
        mesh.midsides[{tipKey, CrackMesh::key(c.faceX, 0)}] = Point3FromXY(c.lowerFace, 0.0);
        mesh.midsides[{tipKey, CrackMesh::key(c.faceX, 0, true)}] = Point3FromXY(c.upperFace, 0.0);
        mesh.build();
        Parsed parsed(resultsText(mesh, {{mesh.node(c.faceX, 0, true), Point3FromXY(0, 0.001)}}, {}));
        EXPECT_EQ(errorOf(parsed.document->crackClosureNode_toNode_traction(mesh.node(0, 0), mesh.node(1, 0),
                                                                            Point3Zero())),
                  QLatin1String(c.message))
            << c.name;
    }
}

TEST(CrackClosure, UnequalLinearLengthsNeedTheSecondElementAhead)
{
    // Faces of length 0.5 behind an edge ahead of length 1 (m = 2); no element lies beyond the
    // node ahead.
    const LinearCrack crack(-0.5);
    Parsed parsed(crack.text());
    EXPECT_EQ(errorOf(parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3Zero())),
              "Second element ahead of crack tip on top surface not found.");
}

TEST(CrackClosure, AdjacentNodeSearchReportsEveryNodeTried)
{
    const LinearCrack crack;
    Parsed parsed(crack.text());
    EXPECT_EQ(errorOf(parsed.document->crackClosureNode_traction(99, Point3Zero())),
              "Node 99 is not at a crack tip. It is not at the corner of any element.");
    // The lower-right corner belongs to E3 only: its edges lead to free edges on both sides.
    const int corner = crack.mesh.node(1, -1);
    const QString expected =
        QStringLiteral("Node %1 is not at a crack tip. The following adjacent nodes were tried:\n\n"
                       "To node %2: Top element on crack surface not found.\n"
                       "To node %3: Bottom element on crack surface not found.\n")
            .arg(corner)
            .arg(crack.mesh.node(0, -1))
            .arg(crack.ahead);
    EXPECT_EQ(errorOf(parsed.document->crackClosureNode_traction(corner, Point3Zero())), expected);
}

TEST(CrackClosure, SheetReport)
{
    const LinearCrack crack(-2.0);
    Parsed parsed(crack.text());
    const QVariantMap result =
        parsed.document->crackClosureNode_toNode_traction(crack.tip, crack.ahead, Point3FromXY(0.5, 2.0));
    const QString report = ResultsDocument::crackClosureReport(result, 2.0, 0.5);
    const QString expected = QString::fromUtf8(
        "Crack tip elements: |      3      |      1      |\n"
        "                    |             |  ___________|\n"
        "                    1'---- 2'---- 3'/     2     3\n"
        "                    |             | \\___________\n"
        "                    |      4      |      2      |\n"
        "   lengths (\u2206a',\u2206a): (1,2) mm\n"
        "   angle: 180 degrees\n"
        "   thickness: 2 mm\n"
        "   norm traction: 2 MPa\n"
        "   shear traction: 0.5 MPa\n"
        "\n"
        "Forces (N) and Opening Displacements (mm)\n"
        "Item     Normal       Tangential\n"
        "----------------------------------\n"
        "F(3')  1.400000e+01 -4.000000e+00\n"
        "\u2206u(3)  5.000000e-03 -1.500000e-03\n"
        "\n"
        "GI  = 6.25 J/m^2\n"
        "GII = 0.9375 J/m^2\n"
        "Gtot= 7.1875 J/m^2");
    EXPECT_EQ(report, expected);
    EXPECT_EQ(ResultsDocument::crackClosureReport({{"ERROR", "Node 3 is not at a crack tip."}}, 0, 0),
              "Node 3 is not at a crack tip.");
}
