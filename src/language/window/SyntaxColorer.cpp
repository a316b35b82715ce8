/*
 * Colours a line in passes over an array with one owner per character. setComponents() first
 * prepares the keyword and character lookups, index for index with the component list. colorLine()
 * then locates the strings of the whole line, lets each component in list order write its index
 * over the characters it claims, and joins equal neighbours into spans. A later component
 * therefore wins simply by writing last, and nothing is kept from one line to the next.
 */
#include "language/window/SyntaxColorer.h"

#include <QVarLengthArray>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

/// What may follow a command word: it must stand alone before its arguments.
bool endsCommand(QChar c)
{
    return isBlank(c) || c == u',' || c == u'\r' || c == u'\n';
}

/// What stands around a keyword anywhere on a line.
bool separatesKeyword(QChar c)
{
    return endsCommand(c) || c == u':';
}

using Owners = QVarLengthArray<qint16, 256>;

// Claims the half-open range from..to; an empty range, as when no keyword matched, writes nothing.
void mark(Owners &owners, qsizetype from, qsizetype to, int component)
{
    for (qsizetype k = from; k < to; ++k)
        owners[k] = qint16(component);
}

/// The strings of one String component, left to right. A string whose end marker is missing
/// stops the search: what follows it would otherwise pair quotes the wrong way round.
struct Found
{
    int component;
    qsizetype from;
    qsizetype to;
};

void findStrings(QStringView line, const SyntaxComponent &c, int component, std::vector<Found> &out)
{
    if (c.start.isEmpty() || c.end.isEmpty())
        return;
    qsizetype p = 0;
    while (true) {
        const qsizetype s = line.indexOf(c.start, p);
        if (s < 0)
            return;
        qsizetype e = line.indexOf(c.end, s + c.start.size());
        // An end marker right after the escape text is passed over. With quotes as markers and a
        // backslash as escape, "a\"b" has quotes at 0, 3 and 5: the one at 3 follows the backslash
        // at 2, so the string runs from 0 up to 6. The lower bound on e keeps the escape text from
        // overlapping the start marker.
        while (e >= 0 && !c.escapeChar.isEmpty() && e >= s + c.start.size() + c.escapeChar.size()
               && line.mid(e - c.escapeChar.size(), c.escapeChar.size()) == c.escapeChar)
            e = line.indexOf(c.end, e + 1);
        if (e < 0)
            return;
        p = e + c.end.size();
        out.push_back({component, s, p});
    }
}

} // namespace

void SyntaxColorer::setComponents(const QList<SyntaxComponent> &components)
{
    m_components = components;
    // Fresh entries drop all that was prepared for the former list, and the equal size lets both
    // lists share an index.
    m_prepared.assign(size_t(components.size()), Prepared{});
    for (qsizetype i = 0; i < components.size(); ++i) {
        const SyntaxComponent &c = components[i];
        Prepared &p = m_prepared[size_t(i)];
        for (const QString &word : c.keywords) {
            const QString lower = word.toLower();
            if (lower.contains(u' ') || lower.contains(u'\t'))
                p.phrases.append(lower);
            else if (!lower.isEmpty())
                p.words.insert(lower);
        }
        // Only codes below 128 have a slot in the table; inCharSet() looks up the others in the
        // component's own string.
        for (QChar ch : c.charSet) {
            if (ch.unicode() < 128)
                p.asciiSet[ch.unicode()] = true;
        }
    }
}

bool SyntaxColorer::inCharSet(const Prepared &prepared, const SyntaxComponent &component, QChar c) const
{
    return c.unicode() < 128 ? prepared.asciiSet[c.unicode()] : component.charSet.contains(c);
}

// Takes the word up to the next separator, then lets a longer phrase replace it. With the keywords
// "else" and "else if", the text "else if x" first gives 4, then 7, because a blank stands at
// position 7.
int SyntaxColorer::keywordAt(QStringView line, qsizetype at, const Prepared &prepared, bool commandSeparators) const
{
    auto separates = [commandSeparators](QChar c) { return commandSeparators ? endsCommand(c) : separatesKeyword(c); };
    const qsizetype n = line.size();
    int found = 0;
    qsizetype w = at;
    while (w < n && !separates(line[w]))
        ++w;
    if (w > at && prepared.words.contains(line.mid(at, w - at).toString().toLower()))
        found = int(w - at);
    for (const QString &phrase : prepared.phrases) {
        const qsizetype end = at + phrase.size();
        if (end <= n && phrase.size() > found && line.mid(at, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0
            && (end == n || separates(line[end])))
            found = int(phrase.size());
    }
    return found;
}

std::vector<SyntaxColorer::Span> SyntaxColorer::colorLine(QStringView line) const
{
    const qsizetype n = line.size();
    Owners owners(n);
    // The value -1 marks plain text and yields no span at the end.
    std::fill(owners.begin(), owners.end(), qint16(-1));

    // Markers inside strings start nothing, so every string is known before anything else.
    std::vector<Found> strings;
    for (qsizetype i = 0; i < m_components.size(); ++i) {
        if (m_components[i].type == SyntaxComponent::String)
            findStrings(line, m_components[i], int(i), strings);
    }
    QVarLengthArray<bool, 256> inString(n);
    std::fill(inString.begin(), inString.end(), false);
    for (const Found &f : strings)
        std::fill(inString.begin() + f.from, inString.begin() + f.to, true);

    for (qsizetype i = 0; i < m_components.size(); ++i) {
        const SyntaxComponent &c = m_components[i];
        const Prepared &prepared = m_prepared[size_t(i)];
        const int index = int(i);
        switch (c.type) {
        case SyntaxComponent::String:
            for (const Found &f : strings) {
                if (f.component == index)
                    mark(owners, f.from, f.to, index);
            }
            break;
        case SyntaxComponent::Command: {
            // Only the first non-blank position is tried. A colon does not end a command here,
            // though it does end a keyword, so "set:" does not match the command "set".
            qsizetype o = 0;
            while (o < n && isBlank(line[o]))
                ++o;
            if (o < n)
                mark(owners, o, o + keywordAt(line, o, prepared, true), index);
            break;
        }
        case SyntaxComponent::Keyword:
            for (qsizetype p = 0; p < n;) {
                // A keyword may start only at the line start or after a separator; otherwise the
                // tail of a longer word would be coloured.
                if (separatesKeyword(line[p]) || (p > 0 && !separatesKeyword(line[p - 1])) || inString[p]) {
                    ++p;
                    continue;
                }
                const int length = keywordAt(line, p, prepared, false);
                mark(owners, p, p + length, index);
                // A length of 0 still moves on by one character, or the loop would never end.
                p += qMax(length, 1);
            }
            break;
        case SyntaxComponent::Expression: {
            if (c.start.isEmpty())
                break;
            qsizetype p = 0;
            qsizetype s;
            while ((s = line.indexOf(c.start, p)) >= 0) {
                if (inString[s]) {
                    p = s + 1;
                    continue;
                }
                qsizetype r = s + c.start.size();
                // The run may be empty, leaving just the marker coloured. With the marker # and
                // the digits as set, "#12+#3" gives 0 to 3 and 4 to 6.
                while (r < n && inCharSet(prepared, c, line[r]))
                    ++r;
                mark(owners, s, r, index);
                p = r;
            }
            break;
        }
        case SyntaxComponent::OneLineComment: {
            if (c.start.isEmpty())
                break;
            qsizetype p = 0;
            qsizetype s;
            while ((s = line.indexOf(c.start, p)) >= 0) {
                // Moving past the marker before the test lets a rejected one be skipped. With the
                // marker # and the escape text !, "#!a #b" is coloured from position 4 only.
                p = s + c.start.size();
                if (inString[s] || (!c.escapeChar.isEmpty() && line.mid(p).startsWith(c.escapeChar)))
                    continue;
                mark(owners, s, n, index);
                break;
            }
            break;
        }
        case SyntaxComponent::Unknown:
            break;
        }
    }

    std::vector<Span> spans;
    // Owners -1, 0, 0, 2 become a span of length 2 at 1 for component 0 and one of length 1 at 3
    // for component 2.
    for (qsizetype k = 0; k < n;) {
        const qint16 owner = owners[k];
        qsizetype e = k + 1;
        while (e < n && owners[e] == owner)
            ++e;
        if (owner >= 0)
            spans.push_back({int(k), int(e - k), owner});
        k = e;
    }
    return spans;
}
