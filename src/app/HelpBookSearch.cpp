/*
 * Answers word queries over a folder of HTML pages held in memory as plain text. Both find and
 * pageCount go through load, which on its first call walks the folder and has readPage reduce each
 * file to a title and its running text. find then splits the query with words, adds up the
 * occurrences of each word per page, drops pages that lack one of them and sorts the rest.
 * Matching ignores case and works on substrings, so "mat" also counts inside "material".
 */
#include "app/HelpBookSearch.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

HelpBookSearch::HelpBookSearch(const QString &folder)
    : m_folder(folder)
{
}

// simplified turns tabs and line breaks into single blanks first, so splitting on the blank is
// enough. A query of blanks alone gives an empty list, which find answers with no hits.
QStringList HelpBookSearch::words(const QString &query)
{
    return query.simplified().split(u' ', Qt::SkipEmptyParts);
}

int HelpBookSearch::pageCount()
{
    load();
    return int(m_pages.size());
}

void HelpBookSearch::load()
{
    if (m_loaded)
        return;
    // Set before the walk, so a missing or empty folder is not walked again on each call. Files
    // added to the folder later stay unknown to this object.
    m_loaded = true;
    QDirIterator files(m_folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // A file that cannot be opened is left out, so pageCount does not include it.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Page page = readPage(QString::fromUtf8(file.readAll()));
        if (page.title.isEmpty())
            page.title = QFileInfo(path).completeBaseName();
        page.path = path;
        m_pages.append(std::move(page));
    }
}

HelpBookSearch::Page HelpBookSearch::readPage(const QString &html)
{
    // A plain pass over the tags: making a text document of every page takes a good part of a
    // second for the whole book, which the first search would wait for.
    static const char16_t *const blocks[] = {u"p", u"br", u"tr", u"td", u"th", u"li", u"pre", u"div",
                                             u"h1", u"h2", u"h3", u"h4", u"table"};
    Page page;
    QString text;
    text.reserve(html.size());
    QString heading;
    QString title;
    bool inHead = false;
    bool inTitle = false;
    bool inHeading = false;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html[i] == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            // A "<" without a later ">" ends the pass; what was collected up to there is still
            // used.
            if (end < 0)
                break;
            const QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
            const bool closing = tag.startsWith(u'/');
            QStringView name = closing ? tag.mid(1) : tag;
            qsizetype length = 0;
            // The name stops at the first character that is no letter or digit: "p class=x" gives
            // "p" and "br/" gives "br".
            while (length < name.size() && name[length].isLetterOrNumber())
                ++length;
            name = name.left(length);
            auto is = [name](QStringView n) { return name.compare(n, Qt::CaseInsensitive) == 0; };
            if (is(u"head")) {
                inHead = !closing;
            } else if (is(u"title")) {
                inTitle = !closing;
            } else if (is(u"h1")) {
                // The first h1 with visible text wins: its closing tag sets the title, and a title
                // that is set keeps later headings from being collected.
                if (closing && inHeading)
                    page.title = heading.simplified();
                inHeading = !closing && page.title.isEmpty();
            }
            // Blocks and cells stand apart on the page; the words of a line run on.
            for (const char16_t *block : blocks) {
                if (is(block)) {
                    // Without this blank, two cells "a" and "b" would read as the one word "ab".
                    // Inline tags add none, so a word that is partly bold stays whole.
                    text += u' ';
                    break;
                }
            }
            i = end + 1;
            continue;
        }
        QString piece;
        const qsizetype semicolon = html[i] == u'&' ? html.indexOf(u';', i) : -1;
        if (semicolon > i)
            piece = decodeEntity(QStringView(html).mid(i + 1, semicolon - i - 1));
        // Null covers both an ordinary character and an "&" that starts no known entity. Either is
        // taken literally and the pass moves on by one character.
        if (piece.isNull()) {
            piece = html[i];
            ++i;
        } else {
            i = semicolon + 1;
        }
        if (inTitle) {
            title += piece;
        } else if (!inHead) {
            // Heading words go into the text as well, because find demands each query word there
            // before it looks at the title.
            text += piece;
            if (inHeading)
                heading += piece;
        }
    }
    page.text = text.simplified();
    // The title element is only the fallback. Its words are not part of the text, so they can
    // raise a page's rank but cannot make it a hit.
    if (page.title.isEmpty())
        page.title = title.simplified();
    return page;
}

QString HelpBookSearch::decodeEntity(QStringView entity)
{
    static const struct
    {
        const char16_t *name;
        char16_t character;
    } named[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
    for (const auto &n : named) {
        if (entity == QStringView(n.name))
            return QString(QChar(n.character));
    }
    // "#39" is read as decimal 39 and "#x27" as hexadecimal 27, which is the same character. Zero,
    // numbers beyond the Unicode range and unreadable digits fall through to null.
    if (entity.size() > 1 && entity[0] == u'#') {
        bool ok = false;
        const bool hex = entity[1] == u'x' || entity[1] == u'X';
        const uint code = entity.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    return {};
}

QList<HelpBookSearch::Hit> HelpBookSearch::find(const QString &query)
{
    const QStringList needles = words(query);
    if (needles.isEmpty())
        return {};
    load();
    struct Ranked
    {
        Hit hit;
        bool inTitle;
    };
    QList<Ranked> found;
    for (const Page &page : std::as_const(m_pages)) {
        int count = 0;
        bool inTitle = true;
        for (const QString &word : needles) {
            const int n = int(page.text.count(word, Qt::CaseInsensitive));
            // One missing word rules the page out, whatever the others scored: counts of 3 and 2
            // give 5, counts of 3 and 0 give no hit.
            if (n == 0) {
                count = 0;
                break;
            }
            count += n;
            inTitle = inTitle && page.title.contains(word, Qt::CaseInsensitive);
        }
        if (count > 0)
            found.append({{page.path, page.title, count}, inTitle});
    }
    // A page with all the words in its title and a count of 2 comes before one with a count of 9
    // that lacks them there. Equal counts are ordered by title as the locale sorts it.
    std::sort(found.begin(), found.end(), [](const Ranked &a, const Ranked &b) {
        if (a.inTitle != b.inTitle)
            return a.inTitle;
        if (a.hit.count != b.hit.count)
            return a.hit.count > b.hit.count;
        return a.hit.title.localeAwareCompare(b.hit.title) < 0;
    });
    QList<Hit> hits;
    hits.reserve(found.size());
    for (const Ranked &r : std::as_const(found))
        hits.append(r.hit);
    return hits;
}
