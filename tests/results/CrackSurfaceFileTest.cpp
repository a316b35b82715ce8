// The crack-surface side file of a 3D step: which crack gets which facets, and what a damaged
// file costs (never more than facets, and never a write outside a crack's facets).
#include "results/CrackSurfaceFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

/// Cracks of 3, 4 and 2 segments; segment k of crack c lies at x = 10 c + k.
CrackList threeCracks()
{
    CrackList cracks(3);
    const int segments[] = {3, 4, 2};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < segments[c]; ++k)
            cracks[size_t(c)].addSegment(CrackSegment(Point3FromXYZ(10.0 * c + k, 0.0, 0.0), 1));
    }
    return cracks;
}

CrackList read(const QByteArray &text)
{
    CrackList cracks = threeCracks();
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    CrackSurfaceFile::readFacets(buffer, cracks);
    return cracks;
}

/// x of the first corner of every facet of a crack, which names the corner's segment.
std::vector<double> firstCorners(const CrackHeader &crack)
{
    std::vector<double> xs;
    for (int f = 0; f < crack.numFacets(); ++f)
        xs.push_back(double(crack.facets(0)[9 * f]));
    return xs;
}

const QByteArray kHead = "Crack surfaces at step 100\nCrackNum  Facets  Unused\n";
const QByteArray kVertices = "Vertices of the facets\n";

} // namespace

TEST(CrackSurfaceFile, FacetsGoToTheirCracks)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        std::vector<std::vector<double>> corners; // per crack
    };
    const Case cases[] = {
        // Crack 2 is listed first; the facet lines still fill crack 1 first.
        {"cracks in any order", kHead + "2 2 0\n1 3 0\n3 1 0\n" + kVertices + "0 1 2\n1 1 1\n2 0 0\n0 1 2\n3 2 1\n1 0 1\n",
         {{0, 1, 2}, {10, 13}, {21}}},
        {"a crack without facets is passed over", kHead + "1 0 0\n2 1 0\n3 1 0\n" + kVertices + "3 0 0\n0 1 1\n",
         {{}, {13}, {20}}},
        {"line ends of another system", "x\r\nCrackNum  Facets\r\n1 1 0\r\n2 0 0\r\n3 0 0\r\nVertices:\r\n2 1 0\r\n",
         {{2}, {}, {}}},
        {"no CrackNum line: no facets", "Crack surfaces\n1 1 0\n", {{}, {}, {}}},
        {"no facet total: nothing to read", kHead + "1 0 0\n2 0 0\n3 0 0\n" + kVertices, {{}, {}, {}}},
    };
    for (const Case &c : cases) {
        const CrackList cracks = read(c.text);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(firstCorners(cracks[k]), c.corners[k]) << c.name << ", crack " << k + 1;
    }
}

TEST(CrackSurfaceFile, DamagedFilesCostFacetsOnly)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        std::vector<int> facets; // per crack afterwards
    };
    const QByteArray good = "1 1 0\n2 2 0\n3 1 0\n";
    const Case cases[] = {
        {"a crack never named: too few crack lines", kHead + "1 1 0\n3 1 0\n" + kVertices + "0 0 0\n0 0 0\n", {0, 0, 0}},
        {"a crack named twice", kHead + "1 1 0\n1 2 0\n3 1 0\n" + kVertices + "0 0 0\n0 0 0\n0 0 0\n0 0 0\n", {0, 0, 0}},
        {"a crack number beyond the cracks", kHead + "1 1 0\n4 2 0\n3 1 0\n" + kVertices + "0 0 0\n", {0, 0, 0}},
        {"a negative facet count", kHead + "1 -1 0\n2 2 0\n3 1 0\n" + kVertices, {0, 0, 0}},
        {"more facets than the file can hold", kHead + "1 100000 0\n2 2 0\n3 1 0\n" + kVertices + "0 0 0\n", {0, 0, 0}},
        {"a crack line of letters", kHead + "1 1 0\nsome text\n3 1 0\n" + kVertices, {0, 0, 0}},
        {"the vertex heading among the crack lines", kHead + "1 1 0\n" + kVertices + "0 0 0\n", {0, 0, 0}},
        {"an empty crack line", kHead + "1 1 0\n\n3 1 0\n" + kVertices, {0, 0, 0}},
        {"the text ends at a crack line", kHead + "1 1 0\n2 2 0\n3 1 0", {0, 0, 0}},
        {"no vertex heading", kHead + good + "0 0 0\n0 0 0\n", {0, 0, 0}},
        // Crack 1's facets are cut short by a line of letters: its and every later crack's go.
        {"crack 1 cut short", kHead + "1 3 0\n2 1 0\n3 1 0\n" + kVertices + "0 1 2\n0 0 0\nend\n", {0, 0, 0}},
        {"a bad facet of crack 2", kHead + good + kVertices + "0 0 0\n1 1 1\nx\n", {1, 0, 0}},
        {"a corner beyond the crack's segments", kHead + good + kVertices + "0 0 0\n0 0 0\n3 4 0\n0 0 0\n", {1, 0, 0}},
        {"a negative corner", kHead + good + kVertices + "0 0 0\n0 0 0\n0 0 0\n0 -1 0\n", {1, 2, 0}},
        {"the facets run out", kHead + good + kVertices + "0 0 0\n0 0 0\n", {1, 0, 0}},
    };
    for (const Case &c : cases) {
        const CrackList cracks = read(c.text);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(cracks[k].numFacets(), c.facets[k]) << c.name << ", crack " << k + 1;
    }
}
