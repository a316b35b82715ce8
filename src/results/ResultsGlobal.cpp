// The services scripts ask of a results document: a section's text, a column of the global
// results file, the node nearest to a point, and the attributes of the control-script object.
#include "results/ResultsDocument.h"

#include "language/ISListType.h"
#include "language/LocalizedMessage.h"
#include "language/RunServerInterface.h"
#include "language/StringHelpers.h"

#include <QFile>
#include <QFileInfo>

// Reads the whole file on each call and returns one list per column, each opening with its title
// and followed by the values in row order. A null name asks for all columns; otherwise the first
// column comes with the named one. When the file, the title line or the column is not found, or a
// row cannot be used, the result is empty, not a partial table.
QVariantList ResultsDocument::readGlobalColumn(const QString &name, bool asString) const
{
    QFile file(m_globalPath);
    if (m_globalPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));

    qsizetype titleLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].size() >= 8 && lines[i].startsWith(QLatin1String("#setName"))) {
            titleLine = i;
            break;
        }
    }
    if (titleLine < 0)
        return {};

    // The wanted columns and, for each, its position in the rows.
    QStringList titles = lines[titleLine].split(QLatin1Char('\t'));
    for (QString &title : titles) {
        // Two characters are the least that can hold an opening and a closing quote, so a title
        // that is a lone quote stays as it is.
        if (title.size() >= 2 && title.startsWith(QLatin1Char('"')) && title.endsWith(QLatin1Char('"')))
            title = title.mid(1, title.size() - 2);
    }
    std::vector<QVariantList> columns;
    std::vector<qsizetype> fields;
    // Null and empty differ here: an empty but non-null name is looked up as a title.
    if (name.isNull()) {
        for (qsizetype c = 0; c < titles.size(); ++c) {
            columns.push_back({titles[c]});
            fields.push_back(c);
        }
    } else {
        columns.push_back({titles[0]});
        fields.push_back(0);
        qsizetype named = -1;
        // Column 0 is already in both lists, so the search for the name starts at 1.
        for (qsizetype c = 1; c < titles.size(); ++c) {
            if (titles[c] == name) {
                columns.push_back({titles[c]});
                named = c;
            }
        }
        if (named < 0)
            return {};
        // Every column of that title is listed, but only the last one's values are read, into
        // the second list.
        fields.push_back(named);
    }

    for (qsizetype i = titleLine + 1; i < lines.size(); ++i) {
        const QStringList row = lines[i].split(QLatin1Char('\t'));
        // This passes over blank lines, including the empty piece that split leaves after a final
        // newline.
        if (row.size() < 2)
            continue;
        // Fields are taken by title position, so a shorter row could be indexed past its end. With
        // four titles, one row of three fields empties the whole result.
        if (row.size() < titles.size())
            return {};
        for (size_t w = 0; w < fields.size(); ++w) {
            const QString &field = row[fields[w]];
            bool isNumber = false;
            const double value = field.toDouble(&isNumber);
            if (asString)
                columns[w].append(isNumber ? field : QStringLiteral("nan"));
            else if (isNumber)
                columns[w].append(value);
            else
                return {};
        }
    }

    QVariantList result;
    // The QVariant wrapper keeps each column a list of its own; appending the bare QVariantList
    // would join its values onto the result.
    for (const QVariantList &column : columns)
        result.append(QVariant(column));
    return result;
}

// Returns the 1-based number of the nearest node in the x-y plane, ignoring z, or 0 when there is
// none. Squared distances suffice for comparing: from (1, 2) to (4, 6) gives 9 + 16 = 25. On a tie
// the lower number wins, because only a strictly smaller distance replaces the last one.
int ResultsDocument::LocateNodeNearX(double x, double y) const
{
    if (m_nnodes < 1)
        return 0;
    double nearest = 1e50;
    int found = 0;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Point3 &p = m_nodes[i].pt();
        const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d < nearest) {
            nearest = d;
            found = int(i) + 1;
        }
    }
    return found;
}

QString ResultsDocument::scriptFindSection(const QVariantMap &arguments) const
{
    return resultsSection(arguments.value(QStringLiteral("secName")).toString());
}

// A missing colName becomes a null name, which readGlobalColumn takes as a request for all
// columns. Values are asked for as numbers, so one field that is no number in a wanted column
// empties the result.
QVariantList ResultsDocument::scriptReadGlobal(const QVariantMap &arguments) const
{
    if (m_globalPath.isEmpty())
        return {};
    const QVariant name = arguments.value(QStringLiteral("colName"));
    return readGlobalColumn(name.isValid() ? name.toString() : QString(), false);
}

// Answers 0, which is no node's number, when the argument is missing, is not a list or does not
// start with two numbers. Entries after the second are ignored.
int ResultsDocument::scriptFindNode(const QVariantMap &arguments) const
{
    const QVariant coordinates = arguments.value(QStringLiteral("coordinates"));
    if (coordinates.typeId() != QMetaType::QVariantList)
        return 0;
    const QVariantList xy = coordinates.toList();
    bool xOk = false, yOk = false;
    const double x = xy.size() >= 2 ? xy[0].toDouble(&xOk) : 0.0;
    const double y = xy.size() >= 2 ? xy[1].toDouble(&yOk) : 0.0;
    // Fewer than two numbers name no point.
    if (!xOk || !yOk)
        return 0;
    // readNodes stores coordinates multiplied by this scale, so the script's point needs the same
    // factor before distances are compared.
    const double scale = m_units.lengthScale();
    return LocateNodeNearX(x * scale, y * scale);
}

void ResultsDocument::scriptCloseDocNoSave()
{
    close();
}

// The atom at index selects the attribute by exact match, and section also takes the next atom as
// its argument. An unknown attribute gives a null string, while path and folder of a document
// without a file give an empty one that is not null.
QString ResultsDocument::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    const QString attribute = sender.grabAtom(atoms, index);
    if (attribute == QLatin1String("energy"))
        return zvq_DbleToString(m_totalEnergy);
    if (attribute == QLatin1String("section")) {
        const QString section = sender.grabAtom(atoms, index + 1);
        if (section.isNull()) {
            sender.outputError(LocalizedMessage("section property missing the section name."), nullptr);
            return {};
        }
        return resultsSection(zvq_unquote(section));
    }
    if (attribute == QLatin1String("name"))
        return filePath().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath()).fileName();
    if (attribute == QLatin1String("path"))
        return filePath().isEmpty() ? QStringLiteral("") : filePath();
    if (attribute == QLatin1String("folder"))
        return filePath().isEmpty() ? QStringLiteral("") : QFileInfo(filePath()).path();
    if (attribute == QLatin1String("class"))
        return QStringLiteral("ResultsDocument");
    return {};
}

// Only archives is answered; other names give an empty value. The list is built anew on each call,
// in the order of m_archives.
ScriptValue ResultsDocument::wqis_getObjectAttribute(const QString &name, RunServerInterface &sender)
{
    Q_UNUSED(sender);
    if (name != QLatin1String("archives"))
        return {};
    ScriptList list;
    list.reserve(m_archives.size());
    for (const std::shared_ptr<MPMArchive> &archive : m_archives)
        list.emplace_back(archive);
    return ScriptValue(ISListType::listWithList(list));
}
