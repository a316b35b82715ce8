/*
 * Goes through a text line by line and swaps the leading blanks for one indent per open block. A
 * line's first word, in lower case, is looked up in a table, and its code moves a running level
 * that carries over to the lines below. Words and line ends are copied as they stand. Openers and
 * closers are not matched by name, just counted.
 */
#include "language/window/CommandIndenter.h"

#include <QHash>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool endsWord(QChar c)
{
    return isBlank(c) || c == u',' || isLineEnd(c);
}

/// The end of the word that starts at `from`.
qsizetype wordEnd(const QString &text, qsizetype from)
{
    while (from < text.size() && !endsWord(text[from]))
        ++from;
    return from;
}

} // namespace

const CommandIndenter::KeywordTable &CommandIndenter::blockKeywords()
{
    // Built at the first call and shared afterwards. No word here has NextWordDecides, which
    // serves tables passed in by a caller.
    static const KeywordTable table = [] {
        KeywordTable t;
        for (const char *w : {"if", "ifstr", "ifdef", "ifndef", "ifnum", "sub", "repeat", "material", "region",
                              "bmpregion", "hole", "area", "path", "fixline", "fixpoint", "loadarc", "loadbox",
                              "movearc", "movebox", "loadline", "moveline", "loadrect", "gridbc", "particlebc"})
            t.insert(QString::fromLatin1(w), Opens);
        t.insert(QStringLiteral("else"), Else);
        for (const char *w : {"endif", "endsub", "endrepeat", "done", "endregion", "endhole", "endarea", "endpath",
                              "endfixline", "endfixpoint", "endloadarc", "endloadbox", "endmovearc", "endmovebox",
                              "endloadline", "endmoveline", "endloadrect", "endgridbc", "endparticlebc"})
            t.insert(QString::fromLatin1(w), Closes);
        for (const char *w : {"xmldata", "header"})
            t.insert(QString::fromLatin1(w), OpensVerbatim);
        for (const char *w : {"endxmldata", "endheader"})
            t.insert(QString::fromLatin1(w), ClosesVerbatim);
        return t;
    }();
    return table;
}

QString CommandIndenter::indent(const QString &text, const QString &indent, const KeywordTable &table)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    int level = 0;
    bool verbatim = false;
    const qsizetype n = text.size();
    qsizetype m = 0;
    while (m < n) {
        qsizetype o = m;
        while (o < n && isBlank(text[o]))
            ++o;
        // Blanks that run to the end of the text are copied without an indent.
        if (o == n) {
            out += QStringView(text).mid(m);
            break;
        }
        qsizetype end = wordEnd(text, o);
        int code = table.value(text.mid(o, end - o).toLower(), NotBlock);
        if (code == NextWordDecides) {
            qsizetype next = end;
            while (next < n && (isBlank(text[next]) || text[next] == u','))
                ++next;
            end = wordEnd(text, next);
            code = table.value(text.mid(next, end - next).toLower(), NotBlock);
        }
        // An else steps back for its own line and forward again below; a closer without an opener
        // stays at level 0. With "if", "x", "endif" the lines stand at 0, 1 and 0.
        if (code == Else || code == Closes)
            level = qMax(0, level - 1);
        // The flag is set after this test, so the opening line of a verbatim block is still
        // indented.
        if (code == ClosesVerbatim || !verbatim) {
            for (int i = 0; i < level; ++i)
                out += indent;
            verbatim = false;
        } else {
            out += QStringView(text).mid(m, o - m);
        }
        if (code == OpensVerbatim)
            verbatim = true;
        if (code == Opens || code == Else)
            ++level;
        end = o;
        while (end < n && !isLineEnd(text[end]))
            ++end;
        // Taking the whole run keeps CR LF together and passes empty lines on without an indent.
        while (end < n && isLineEnd(text[end]))
            ++end;
        out += QStringView(text).mid(o, end - o);
        m = end;
    }
    return out;
}
