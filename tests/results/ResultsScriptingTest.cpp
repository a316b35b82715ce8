// What scripts read from a results document: columns of the global results file, the node
// nearest to a point, sections, and the control-script attributes.
#include "ResultsFixtures.h"

#include "language/ISListType.h"
#include "language/RunServerInterface.h"
#include "results/ResultsDocument.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

/// Reads atoms as they stand and records the errors it is asked to report.
class RecordingSender : public RunServerInterface
{
public:
    QStringList errors;
    void outputError(const QString &message, const QStringList *) override { errors << message; }
    bool isThreeD() const override { return false; }
    bool isAxisymmetric() const override { return false; }
    // Past the last atom it gives a null string, so an attribute asked for without its argument,
    // as {"section"} is below, meets a null name and no read outside the list.
    QString grabAtom(const QStringList &atoms, qsizetype index) const override
    {
        return index < atoms.size() ? atoms.at(index) : QString();
    }
};

/// A list of column lists written as "title: v1 v2 ..." lines, so a table of cases can name it.
QString shown(const QVariantList &columns)
{
    QStringList lines;
    for (const QVariant &column : columns) {
        QStringList items;
        // Strings are put in quotes and other items are not, so '0' the text and 0 the number come
        // out differently. Without that the asString cases would look the same as the numeric
        // ones.
        for (const QVariant &item : column.toList())
            items << (item.typeId() == QMetaType::QString ? u'\'' + item.toString() + u'\'' : item.toString());
        lines << items.join(u' ');
    }
    return lines.join(u'\n');
}

} // namespace

TEST(ResultsScripting, GlobalResultsColumns)
{
    struct Case
    {
        const char *name;
        const char *file;
        const char *column; ///< null: every column
        bool asString;
        const char *expected;
    };
    // The title row names the first column "#setName"; the values under it are the x values.
    const char *table = "#setColor\tred\n#setName\tKE\t\"Work\"\n0\t1\t2\n1\t3\t4\n";
    // A result that is not empty starts with the x column, even when another column was asked for.
    // For "Work" in the table above the lists are the x values 0 and 1 and the third fields 2 and
    // 4, each headed by its title; the #setColor line before the title row adds nothing.
    const Case cases[] = {
        {"quoted titles lose their quotes", table, "Work", false, "'#setName' 0 1\n'Work' 2 4"},
        {"every column", table, nullptr, false, "'#setName' 0 1\n'KE' 1 3\n'Work' 2 4"},
        {"a missing title gives nothing", table, "PE", false, ""},
        {"texts of numbers", table, "KE", true, "'#setName' '0' '1'\n'KE' '1' '3'"},
        {"a word is no number", "#setName\tv\n0\tfast\n", "v", false, ""},
        {"a word reads as nan in texts", "#setName\tv\n0\tfast\n", "v", true, "'#setName' '0'\n'v' 'nan'"},
        {"a single field row is skipped", "#setName\tv\n7\n0\t5\n", "v", false, "'#setName' 0\n'v' 5"},
        {"a short row empties the result", "#setName\tv\tw\n0\t5\n", "v", false, ""},
        {"two columns of the name: the later one's values, the third keeps its title",
         "#setName\tv\tv\n0\t5\t6\n", "v", false, "'#setName' 0\n'v' 6\n'v'"},
        {"no title row", "0\t1\n", nullptr, false, ""},
        {"a title row without tabs and a name", "#setName\n0\t1\n", "v", false, ""},
        {"a title row without tabs, every column", "#setName\n0\t1\n", nullptr, false, "'#setName' 0"},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        // The cases overwrite one file, but each gets a new document, so nothing read for one case
        // can answer the next.
        const QString path = ResultsFixtures::writeFile(folder.path(), QStringLiteral("global.txt"), c.file);
        ResultsDocument document;
        document.setGlobalPath(path);
        // A null name asks for every column. It must stay apart from a name that is not in the
        // title row, such as "PE", which gives an empty list.
        const QString column = c.column ? QString::fromLatin1(c.column) : QString();
        EXPECT_EQ(shown(document.readGlobalColumn(column, c.asString)), QLatin1String(c.expected)) << c.name;
    }

    ResultsDocument document;
    EXPECT_TRUE(document.scriptReadGlobal({{"colName", "KE"}}).isEmpty()) << "no global results file";
    document.setGlobalPath(ResultsFixtures::writeFile(folder.path(), QStringLiteral("global.txt"), table));
    // With no word on strings in the arguments the script call gives numbers, hence the unquoted
    // values.
    EXPECT_EQ(shown(document.scriptReadGlobal({{"colName", "KE"}})), "'#setName' 0 1\n'KE' 1 3");
    // A path to a file that does not exist gives an empty list, as having no path does, and
    // nothing of the table read just before remains.
    document.setGlobalPath(folder.path() + QStringLiteral("/missing.txt"));
    EXPECT_TRUE(document.readGlobalColumn(QString(), false).isEmpty());
}

TEST(ResultsScripting, NearestNode)
{
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    // Nodes 3 and 7 equally far from (1, 5); node 7 comes later and loses the tie.
    fixture.nodes = {{0, 0}, {3, 0}, {0, 5}, {9, 9}, {8, 8}, {7, 7}, {2, 5}};
    // Nodes 4, 5 and 6 belong to no element, yet node 4 must be found below: the search covers all
    // nodes and not just the corners of elements.
    fixture.elements = {{2, {1, 2, 7, 3}}};
    ResultsDocument document;
    document.setResults(fixture.text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    EXPECT_EQ(document.LocateNodeNearX(1.0, 5.0), 3);
    EXPECT_EQ(document.LocateNodeNearX(2.9, 0.1), 2);
    // Node numbers start at 1, which leaves 0 free to mean that no node was found. The squared
    // distance from (8.9, 9.2) is 0.05 to node 4 at (9, 9) and 2.25 to node 5 at (8, 8).
    EXPECT_EQ(document.scriptFindNode({{"coordinates", QVariantList{8.9, 9.2}}}), 4);
    EXPECT_EQ(document.scriptFindNode({{"coordinates", 3.0}}), 0) << "not a list";
    EXPECT_EQ(document.scriptFindNode({{"coordinates", QVariantList{1.0}}}), 0) << "one number";
    EXPECT_EQ(ResultsDocument().LocateNodeNearX(0.0, 0.0), 0) << "no nodes";

    // Coordinates in the file's unit are scaled to the display unit first: nodes 1 and 2 are
    // shown at 0 and 30 mm, and the point (2.9, 0) cm is 29 mm.
    fixture.units = QStringLiteral("cm-g-s");
    document.setResults(fixture.text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    ASSERT_DOUBLE_EQ(document.units().lengthScale(), 10.0);
    // The point must be scaled as well as the nodes. Left at 2.9 against nodes at 0 and 30, it
    // would be nearer to node 1.
    EXPECT_EQ(document.scriptFindNode({{"coordinates", QVariantList{2.9, 0.0}}}), 2);
}

TEST(ResultsScripting, SectionsAndAttributes)
{
    ResultsFixture fixture = ResultsFixture::feaMesh(1);
    ResultsDocument document;
    document.setResults(fixture.text());
    ASSERT_TRUE(document.decodeResults(false).isNull());
    const QString nodes = document.resultsSection(u"NODAL POINT");
    // Checked first because the comparisons with this text would also hold if both sides were
    // empty.
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_EQ(document.scriptFindSection({{"secName", "NODAL POINT"}}), nodes);

    struct Case
    {
        QStringList atoms;
        QString expected; ///< null: none
    };
    // The quotes around the section name are part of the atom, since the sender hands atoms out as
    // they stand, and the section must still be found.
    const Case cases[] = {
        {{"energy"}, QString::asprintf("%.8g", document.totalEnergy())},
        {{"section", "\"NODAL POINT\""}, nodes},
        {{"name"}, QStringLiteral("Untitled")},
        {{"path"}, QStringLiteral("")},
        {{"folder"}, QStringLiteral("")},
        {{"class"}, QStringLiteral("ResultsDocument")},
        {{"colour"}, QString()},
    };
    RecordingSender sender;
    for (const Case &c : cases) {
        const QString value = document.wqis_getAttribute(c.atoms, 0, sender);
        // QString's == takes a null and an empty string as equal, so this separate check is what
        // tells the empty path and folder from the unknown "colour".
        EXPECT_EQ(value.isNull(), c.expected.isNull()) << qPrintable(c.atoms.join(u'.'));
        EXPECT_EQ(value, c.expected) << qPrintable(c.atoms.join(u'.'));
    }
    // An unknown attribute gives null without a report, while the known "section" without its
    // name, asked for next, gives null and one error.
    EXPECT_TRUE(sender.errors.isEmpty());
    EXPECT_TRUE(document.wqis_getAttribute({"section"}, 0, sender).isNull());
    EXPECT_EQ(sender.errors, QStringList{"section property missing the section name."});

    // Until a path is set, the same three attributes were "Untitled" and two empty strings, as in
    // the cases above.
    document.setFilePath(QStringLiteral("/r/plate.fea"));
    EXPECT_EQ(document.wqis_getAttribute({"name"}, 0, sender), "plate.fea");
    EXPECT_EQ(document.wqis_getAttribute({"path"}, 0, sender), "/r/plate.fea");
    EXPECT_EQ(document.wqis_getAttribute({"folder"}, 0, sender), "/r");

    // A document without archives still answers with a list, of length zero, so that a script can
    // tell it from an attribute that is absent, such as "nodes". The list pointer is asserted
    // because the next line goes through it.
    const ScriptValue archives = document.wqis_getObjectAttribute(QStringLiteral("archives"), sender);
    ASSERT_TRUE(archives.list());
    EXPECT_EQ(archives.list()->count(), 0);
    EXPECT_TRUE(document.wqis_getObjectAttribute(QStringLiteral("nodes"), sender).isAbsent());
}
