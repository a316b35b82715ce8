// The plot document text: written from the display list and applied back to it.
#include "xyplot/PlotHeader.h"

#include "language/StringHelpers.h"
#include "platform/Alerts.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotObject.h"
#include "xyplot/PlotTable.h"
#include "xyplot/PlotText.h"

#include <QRegularExpression>

namespace {

const QString kBegin = QStringLiteral("#beginClass::");

/// A comment line that would read as a block start is written with one more leading backslash,
/// and read back with one less, so comments can hold any text.
const QRegularExpression &escapedStart()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\\\*)#beginClass::"));
    return pattern;
}

QString escapeComments(const QString &comments)
{
    QStringList lines = comments.split(u'\n');
    for (QString &line : lines) {
        if (escapedStart().match(line).hasMatch())
            line.prepend(u'\\');
    }
    return lines.join(u'\n');
}

QString unescapeCommentLine(const QString &line)
{
    const QRegularExpressionMatch match = escapedStart().match(line);
    return match.hasMatch() && match.capturedLength(1) > 0 ? line.mid(1) : line;
}

/// The class label's kind for the objects that exist before reading; -1 for the others.
int basicKind(const QString &label)
{
    static const QHash<QString, int> kinds{{QStringLiteral("ZVPlotFrame"), PlotObject::FrameKind},
                                           {QStringLiteral("ZVPlotLabelX"), PlotObject::XAxisTitleKind},
                                           {QStringLiteral("ZVPlotLabelY"), PlotObject::YAxisTitleKind},
                                           {QStringLiteral("ZVXAxisLabels"), PlotObject::XAxisScaleKind},
                                           {QStringLiteral("ZVYAxisLabels"), PlotObject::YAxisScaleKind}};
    return kinds.value(label, -1);
}

/// The command lines of a block after its class label (all of them, or those of one word).
void applyCommands(PlotObject &object, const QStringList &lines, const QString &only = QString())
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (only.isNull() || lines.at(i).startsWith(only + u'\t'))
            object.applyCommandLine(lines.at(i));
    }
}

} // namespace

QString PlotHeader::documentText(const QByteArray &printArchive) const
{
    QString text = QStringLiteral("#BrixholtJ Document\n#version\t%1\n").arg(fileVersion);
    text += kBegin + QStringLiteral("ZVPlotComments\n") + escapeComments(zvq_removeWhiteTail(m_plotComments)) + u'\n';
    for (const auto &object : m_objects)
        text += object->textRepresentation(fileVersion, true);
    if (!printArchive.isEmpty()) {
        text += kBegin + QStringLiteral("NSPrintInfo\n");
        const QByteArray base64 = printArchive.toBase64();
        for (qsizetype at = 0; at < base64.size(); at += 64)
            text += QString::fromLatin1(base64.mid(at, 64)) + QStringLiteral("\r\n");
        text += u'\n';
    }
    return text;
}

std::optional<QByteArray> PlotHeader::loadTextRepresentation(const QString &text)
{
    // Blocks start at the beginning of a line only: a label or comment may mention the marker.
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(kBegin); at >= 0; at = text.indexOf(kBegin, at + 1)) {
        if (at > 0 && text[at - 1] != u'\n')
            continue;
        pieces << text.mid(start, at - start);
        start = at + kBegin.size();
    }
    pieces << text.mid(start);

    const QStringList header = pieces.first().split(u'\n');
    const QStringList versionParts = header.value(1).split(u'\t');
    const int version = versionParts.size() > 1 ? versionParts.at(1).trimmed().toInt() : 0;
    if (version > fileVersion) {
        Alerts::runModal(AlertRequest{
            localized(QStringLiteral("The opening file's version (%1) is newer then supported by this application"))
                .arg(version),
            localized(QStringLiteral("It will likely plot OK, but you should update Brixholt to get the latest features.")),
            {},
            AlertStyle::Informational});
    }

    std::optional<QByteArray> printArchive;
    std::vector<std::pair<PlotObject *, QStringList>> axisBlocks;
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        QStringList lines = pieces.at(p).split(u'\n');
        const QString label = lines.first().trimmed();
        if (label == u"ZVPlotArray" || label == u"ZVPlotArrow") {
            const qsizetype firstLine = pieces.at(p).indexOf(u'\n');
            const PlotTable table = PlotTable::wholeTable(firstLine < 0 ? QByteArray() : pieces.at(p).mid(firstLine + 1).toUtf8());
            if (table.rowCount() > table.commandRows())
                importTable(table, 0, table.commandRows(), nullptr);
        } else if (label == u"ZVPlotComments") {
            lines.removeFirst();
            if (!lines.isEmpty())
                lines.removeLast();
            QString comments;
            for (const QString &line : std::as_const(lines))
                comments += unescapeCommentLine(line) + u'\n';
            setPlotComments(comments);
        } else if (label == u"NSPrintInfo") {
            lines.removeFirst();
            printArchive = QByteArray::fromBase64(lines.join(QString()).toLatin1());
        } else if (const int kind = basicKind(label); kind >= 0) {
            if (PlotObject *object = findPlotElement(kind)) {
                applyCommands(*object, lines);
                if (kind == PlotObject::XAxisScaleKind || kind == PlotObject::YAxisScaleKind)
                    axisBlocks.emplace_back(object, lines);
            }
        } else if (label == u"ZVPlotText") {
            auto textLabel = std::make_shared<PlotText>(localized(QStringLiteral("Text")));
            addPlotElement(textLabel);
            applyCommands(*textLabel, lines);
        }
    }
    // A bar chart's table turns the y axis's include-zero on; the axis block written with it
    // knows what the user chose.
    for (const auto &[object, lines] : axisBlocks)
        applyCommands(*object, lines, QStringLiteral("#setOptions"));
    return printArchive;
}
