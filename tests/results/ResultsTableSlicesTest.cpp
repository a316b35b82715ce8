// The node and element tables are read in slices on several threads when large: on the same
// texts, good, damaged and cut short, the model and the message are those of a single pass.
#include "ResultsFixtures.h"

#include "mesh/Element.h"
#include "mesh/PhysicalCoreCount.h"
#include "results/ResultsDocument.h"
#include "results/ResultsTableSlices.h"

#include "support/TestEnvironment.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

/// Everything a parse of the mesh tables leaves in the document, as text to compare.
std::string snapshot(const ResultsDocument &document, const QString &message)
{
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart, so equal snapshots mean
    // equal numbers and not just equal roundings.
    out.precision(17);
    // A null message stands for success. The flag is written too because null and empty messages
    // would print the same text.
    out << "message " << message.toStdString() << " null " << message.isNull() << '\n';
    out << "counts " << document.nnodes() << ' ' << document.nelems() << " interface " << document.arch().feaResults[5]
        << '\n';
    const Rect3 &box = document.meshBounds();
    out << "box " << box.origin.x << ' ' << box.origin.y << ' ' << box.origin.z << ' ' << box.size.x << ' '
        << box.size.y << ' ' << box.size.z << '\n';
    // Nodes and elements are written in the order the document holds them, so slices joined in the
    // wrong order change the snapshot even if each entry is right.
    for (const NodalPoint &node : document.nodes())
        out << "node " << node.index() << ' ' << node.pt().x << ' ' << node.pt().y << ' ' << node.pt().z << ' '
            << node.hasFEAStorage() << '\n';
    for (const auto &element : document.elements()) {
        out << "element " << element->index() << " type " << element->elementType() << " nodes";
        // The loop includes numnds() itself, so the entry after the last node is compared as well.
        for (int i = 0; i <= element->numnds(); ++i)
            out << ' ' << element->node(i);
        out << " mat " << element->material() << ' ' << element->angle() << ' ' << element->thickness() << " fea "
            << element->hasFEAStorage();
        const Rect3 &extent = element->extent();
        out << " extent " << extent.origin.x << ' ' << extent.origin.y << ' ' << extent.size.x << ' ' << extent.size.y;
        // An element without an outline does not even print the word, so it can't pass for one
        // that has an outline.
        if (const std::optional<ElementOutline> outline = element->elemPath()) {
            out << " outline";
            for (int i = 0; i < outline->count(); ++i)
                out << ' ' << outline->point(i).x() << ',' << outline->point(i).y();
        }
        out << '\n';
    }
    return out.str();
}

/// The parse of `text` in one slice and in as many as the tables allow, each as a snapshot.
std::pair<std::string, std::string> bothWays(const QString &text, const QString &path = QString())
{
    std::string results[2];
    // The first size, 2 to the power 40 bytes, is larger than any text here and leaves one slice.
    // The second, 16 bytes, is about the length of a short table line and forces many. The cast
    // comes before the shift because a 32-bit int can't hold the result.
    const qsizetype sizes[2] = {qsizetype(1) << 40, 16};
    for (int way = 0; way < 2; ++way) {
        // The slice size belongs to the class and not to a document, so it has to be set before
        // decodeResults runs and stays in force afterwards.
        ResultsTableSlices::setSliceBytes(sizes[way]);
        ResultsDocument document;
        // The path goes in before the text is decoded, since a table that names a side file needs
        // the folder of the results file.
        if (!path.isNull())
            document.setFilePath(path);
        document.setResults(text);
        const QString message = document.decodeResults(false);
        // The snapshot is also taken after a failed parse, so what was read before the stop must
        // agree as well as the message.
        results[way] = snapshot(document, message);
    }
    return {results[0], results[1]};
}

/// The elements whose kept outline or extent differ from those made from the document's nodes
/// again, as text; empty when all agree.
std::string outlinesMadeAgainDiffer(const ResultsDocument &document)
{
    std::ostringstream out;
    out.precision(17);
    for (const auto &element : document.elements()) {
        // Copied before makeElemPath is called. For an element without an outline the extent is
        // read again after that call, and the check compares the two.
        const Rect3 kept = element->extent();
        const std::optional<ElementOutline> keptOutline = element->elemPath();
        const std::optional<ElementOutline> outline = element->makeElemPath(document.nodes(), false);
        bool same = bool(keptOutline) == bool(outline);
        float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
        for (int i = 0; same && outline && i < outline->count(); ++i) {
            // The counts are compared before the points, so point(i) of the kept outline is not
            // asked for past its end; the loop ends at the first difference.
            same = keptOutline->count() == outline->count() && keptOutline->point(i) == outline->point(i);
            const float x = float(outline->point(i).x()), y = float(outline->point(i).y());
            // The first point seeds the limits. Starting from 0 would stretch the box of an
            // element lying between x = 5 and 6 back to the origin.
            minX = i == 0 ? x : std::min(minX, x);
            maxX = i == 0 ? x : std::max(maxX, x);
            minY = i == 0 ? y : std::min(minY, y);
            maxY = i == 0 ? y : std::max(maxY, y);
        }
        // Classes without an outline keep the extent their outline call gives.
        const Rect3 made = outline ? Rect3Make(minX, minY, 0.0, double(maxX) - double(minX),
                                               double(maxY) - double(minY), 0.0)
                                   : element->extent();
        same = same && kept.origin.x == made.origin.x && kept.origin.y == made.origin.y
               && kept.size.x == made.size.x && kept.size.y == made.size.y;
        if (!same)
            out << "element " << element->index() << " type " << element->elementType() << '\n';
    }
    return out.str();
}

/// An FEA mesh of `columns` x `rows` nodes and 4-node elements over its cells, with slanted
/// coordinates so that every node is its own.
ResultsFixture grid(int columns, int rows)
{
    ResultsFixture fixture = ResultsFixture::feaMesh(0);
    fixture.nodes.clear();
    fixture.elements.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            fixture.nodes.push_back({c + 0.01 * r, r - 0.25 * c});
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // Nodes are numbered from 1 along the rows. With 30 columns, row 10 and column 0 give
            // first = 301 and the corners 301, 302, 332, 331, taken around the cell; the damaged
            // cases look for these very numbers.
            const int first = r * columns + c + 1;
            // Material, angle and thickness vary with the column and row, so an element that lands
            // in the wrong place shows up.
            fixture.elements.push_back({2, {first, first + 1, first + 1 + columns, first + columns}, 1 + c % 2,
                                        2.5 * r, 0.5 + c});
        }
    return fixture;
}

/// Restores the slice size and the core count after each test.
class ResultsTableSlicesTest : public ::testing::Test
{
protected:
    // Eight cores are claimed whatever the machine has, so that the sliced reading does not depend
    // on where the tests run. The exchange returns the former count for TearDown.
    void SetUp() override { m_cores = PhysicalCoreCount.exchange(8); }
    void TearDown() override
    {
        PhysicalCoreCount = m_cores;
        // Puts back a fixed 1 MiB and not a saved value. The tests leave 16 bytes behind, which
        // would otherwise carry over to later tests in the same process.
        ResultsTableSlices::setSliceBytes(1 << 20);
    }

private:
    int m_cores = 1;
};

} // namespace

TEST_F(ResultsTableSlicesTest, GoodAndDamagedTablesReadAsInOnePass)
{
    // 30 x 20 nodes make 600 nodes and 29 x 19 = 551 elements, the true counts that the cases
    // below announce or miss by one.
    const ResultsFixture large = grid(30, 20);
    const QString text = large.text();
    auto withCounts = [&](int nodes, int elements) {
        ResultsFixture f = large;
        f.announcedNodes = nodes;
        f.announcedElements = elements;
        return f.text();
    };
    // The text with the first `from` after the heading `table` replaced.
    auto changed = [&](const char *table, const QString &from, const QString &to) {
        // The search starts at the heading, because the same run of numbers could appear in an
        // earlier table.
        const qsizetype at = text.indexOf(from, text.indexOf(QLatin1String(table)));
        // A pattern that is not found would leave a case without its damage, so a miss is
        // reported.
        EXPECT_GE(at, 0) << from.toStdString();
        return QString(text).replace(at, from.size(), to);
    };
    // The number is padded to the width of its column and tied to the line start, so nodeLine(300)
    // is a newline, two spaces, "300" and a space, and does not match digits inside a coordinate.
    auto nodeLine = [](int n) { return QStringLiteral("\n%1 ").arg(n, 5); };
    auto elementNodes = [](int a, int b, int c, int d) {
        return QStringLiteral(" %1 %2 %3 %4\n").arg(a, 6).arg(b, 6).arg(c, 6).arg(d, 6);
    };
    const char *nodes = "NODAL POINT COORDINATES";
    const char *elements = "ELEMENT DEFINITIONS";
    ResultsFixture mpm3D = ResultsFixture::mpmMesh(12);
    ResultsFixture interface = ResultsFixture::feaMesh(2);
    // Its six nodes run 1, 2, 3 and back over the same three, which adds an element type other
    // than the grid's to the comparison.
    interface.elements.push_back({6, {1, 2, 3, 3, 2, 1}});
    // The order matters: cases 11 and 14 are picked by position after the loop, so a new case
    // belongs at the end.
    const QString cases[] = {
        text,
        QString(text).replace(u'\n', QStringLiteral("\r\n")),
        QString(text).replace(u'\n', QChar(0x2028)),
        QString(text).replace(QStringLiteral("\n"), QStringLiteral("\n\n \t\n")),
        withCounts(600, 551),
        withCounts(599, 551),
        withCounts(601, 551),
        withCounts(600, 550),
        withCounts(600, 552),
        withCounts(0, 0),
        withCounts(-3, 551),
        changed(nodes, nodeLine(2), QStringLiteral("\n    2 x ")),
        changed(nodes, nodeLine(300), QStringLiteral("\n  300 1.5.2 ")),
        changed(nodes, nodeLine(599), QStringLiteral("\n  599 \n")),
        changed(elements, elementNodes(560, 561, 591, 590), elementNodes(560, 561, 591, 0)),
        changed(elements, elementNodes(301, 302, 332, 331), elementNodes(301, 302, 332, 6000)),
        changed(elements, QStringLiteral("\n    2    2    2 "), QStringLiteral("\n    2    9    2 ")),
        changed(elements, QStringLiteral("\n    2    2    2 "), QStringLiteral("\n    2    2    x ")),
        changed(elements, QStringLiteral("\n    3    2    1 "), QStringLiteral("\n    3  2.5    1 ")),
        mpm3D.text(),
        ResultsFixture::mpmMesh(11).text(),
        interface.text(),
        ResultsFixture::feaMesh(2).text(),
    };
    int index = 0;
    for (const QString &c : cases) {
        const auto [once, sliced] = bothWays(c);
        EXPECT_EQ(once, sliced) << "case " << index;
        ++index;
    }
    // Some cases must have stopped in the middle of a table, or the comparison shows little.
    EXPECT_NE(bothWays(cases[11]).first.find("could not be read"), std::string::npos);
    // Case 14 has 0 as an element's last node, while valid numbers run from 1 to 600.
    EXPECT_NE(bothWays(cases[14]).first.find("which is not in the mesh"), std::string::npos);
}

TEST_F(ResultsTableSlicesTest, TextsCutShortAndDamagedReadAsInOnePass)
{
    ResultsFixture interface = ResultsFixture::feaMesh(2);
    interface.elements.push_back({6, {1, 2, 3, 3, 2, 1}});
    const QString texts[] = {grid(6, 4).text(), interface.text(), ResultsFixture::mpmMesh(12).text()};
    for (const QString &text : texts) {
        // Every third length is tried, from the empty text on, so cuts fall inside headings,
        // numbers and line ends. Each is parsed twice, which is why these texts are small.
        for (qsizetype length = 0; length <= text.size(); length += 3) {
            const auto [once, sliced] = bothWays(text.left(length));
            ASSERT_EQ(once, sliced) << "cut at " << length;
        }
    }
    static const char alphabet[] = " 0123456789.-+e\nx*:(\t";
    // The seed is fixed, so a round that fails can be run again with the same damage.
    QRandomGenerator random(25);
    const QString large = grid(12, 10).text();
    for (int round = 0; round < 150; ++round) {
        QString copy = large;
        // One to seven characters are overwritten, as the upper bound is excluded, and n is drawn
        // once per round. The length stays the same, but a newline may appear or vanish, which
        // splits or joins lines. The -1 keeps the string's closing zero out of the alphabet.
        for (int k = 0, n = int(random.bounded(1, 8)); k < n; ++k)
            copy[qsizetype(random.bounded(int(copy.size())))] =
                QLatin1Char(alphabet[random.bounded(int(sizeof alphabet - 1))]);
        const auto [once, sliced] = bothWays(copy);
        ASSERT_EQ(once, sliced) << "round " << round;
    }
}

TEST_F(ResultsTableSlicesTest, KeptOutlinesAreThoseMadeFromTheNodesAgain)
{
    // Elements keep their outline points themselves; on good, damaged and cut texts, read in one
    // slice or many, what they answer is what the nodes give.
    ResultsFixture interface = ResultsFixture::feaMesh(2);
    interface.elements.push_back({6, {1, 2, 3, 3, 2, 1}});
    const QString good = grid(30, 20).text();
    const QString texts[] = {good, interface.text(), ResultsFixture::mpmMesh(12).text(),
                             ResultsFixture::mpmMesh(11).text(), good.left(good.size() * 3 / 4),
                             QString(good).replace(QStringLiteral("    301    302    332    331\n"),
                                                   QStringLiteral("    301    302    332   6000\n"))};
    for (const qsizetype sliceBytes : {qsizetype(1) << 40, qsizetype(16)}) {
        ResultsTableSlices::setSliceBytes(sliceBytes);
        int index = 0;
        for (const QString &text : texts) {
            ResultsDocument document;
            document.setResults(text);
            // The message is ignored because the cut and damaged texts are meant to fail; the
            // elements read before the stop are what is checked.
            document.decodeResults(false);
            // With no elements the comparison below would find no difference and prove nothing.
            EXPECT_FALSE(document.elements().empty()) << "text " << index;
            // The cut and the damaged texts stop within the element table.
            if (index >= 4) {
                // 551 is the full count of the 30 x 20 grid. In the damaged text the bad line is
                // element 10 x 29 + 1 = 291.
                EXPECT_LT(document.elements().size(), 551u) << "text " << index;
            }
            EXPECT_EQ(outlinesMadeAgainDiffer(document), "") << "text " << index << " slices of " << sliceBytes;
            ++index;
        }
    }
}

TEST_F(ResultsTableSlicesTest, SideFileTablesReadAsInOnePass)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const ResultsFixture large = grid(20, 10);
    QByteArray nodes;
    for (size_t n = 0; n < large.nodes.size(); ++n)
        nodes += QByteArray::number(qulonglong(n + 1)) + ' ' + QByteArray::number(large.nodes[n].x) + ' '
                 + QByteArray::number(large.nodes[n].y) + (n % 7 ? "\n" : "\r\n");
    ResultsFixtures::writeFile(folder, "nodes.txt", nodes);
    // A Latin-1 side file: its byte 0xA0 is a character like any other, and no line end.
    QByteArray damaged = nodes;
    damaged.replace("\n101 ", "\n101\xA0");
    // Makes sure that the line of node 101 was found and altered; otherwise the second file would
    // only repeat the first.
    EXPECT_NE(damaged, nodes);
    ResultsFixtures::writeFile(folder, "damaged.txt", damaged);
    // The file is empty because the results text is handed over directly; its path only tells in
    // which folder the side files are.
    const QString results = ResultsFixtures::writeFile(folder, "run.fea", QByteArray());
    for (const char *name : {"nodes.txt", "damaged.txt"}) {
        const QString text = large.text().replace(" Node               x               y\n",
                                                  QStringLiteral("File: %1\n Node               x               y\n")
                                                      .arg(QLatin1String(name)));
        const auto [once, sliced] = bothWays(text, results);
        EXPECT_EQ(once, sliced) << name;
        // Node 100 stands just before the altered line, so it must have been read from either
        // file. Without this check two equally empty readings would pass.
        EXPECT_NE(once.find("node 100 "), std::string::npos) << name;
    }
}
