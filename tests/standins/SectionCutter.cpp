/*
 * Cuts a results text at its heading lines, which carry five asterisks, and looks up the pieces by
 * name. Each heading closes the section before it and names the next, so a section is stored only
 * when the following heading or the end of the text is reached. A completion line is stored at
 * once and ends the cutting.
 */
#include "SectionCutter.h"

namespace {

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\n' || text[end - 1] == u'\r'))
        --end;
    return text.left(end);
}

} // namespace

QList<ResultsSection> cutSections(const QString &text)
{
    QList<ResultsSection> sections;
    if (text.isEmpty())
        return sections;
    QString pending = QStringLiteral("HEADER");
    qsizetype start = 0, search = 0;
    for (;;) {
        const qsizetype p = text.indexOf(QLatin1String("*****"), search);
        if (p < 0) {
            sections.append({pending, trimmedEnd(text.mid(start))});
            break;
        }
        sections.append({pending, trimmedEnd(text.mid(start, p - start))});

        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), p) + 1;
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), p);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QString line = text.mid(lineStart, lineEnd - lineStart);
        QString name;
        // "***** 3. NODES" meets the period first and gives "NODES". "***** TarvekMPM RUN
        // COMPLETED" meets the T first and leaves name empty, which ends the loop below.
        for (qsizetype i = 6; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'T' || c == u'D' || c == u'C' || c == u'J') {
                sections.append({line.mid(i), line});
                break;
            }
            if (c == u'.') {
                name = line.mid(i + 2);
                break;
            }
        }
        if (name.isEmpty())
            break;
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        // Drops a closing remark and the space before it: "FORCES (N)" becomes "FORCES".
        if (paren > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(paren - 1);
        start = p;
        search = p + 5;
        if (search >= text.size())
            break;
        pending = name;
    }
    return sections;
}

QStringList sectionNames(const QList<ResultsSection> &sections)
{
    QStringList names;
    for (const ResultsSection &s : sections)
        names.append(s.name);
    return names;
}

ResultsSection findSection(const QList<ResultsSection> &sections, const QString &key)
{
    for (const ResultsSection &s : sections) {
        if (s.name.startsWith(key))
            return s;
    }
    return {};
}
