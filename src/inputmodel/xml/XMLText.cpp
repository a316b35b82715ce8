#include "inputmodel/xml/XMLText.h"

#include "language/StringHelpers.h"

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Entity names follow the XML name rules; every character past ASCII is let through, since the
// names are the user's own (Entity commands) and a name the parser rejects was broken already.
bool isNameStart(char16_t c)
{
    return isAsciiLetter(c) || c == u'_' || c == u':' || c >= 0x80;
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || isDigit(c) || c == u'-' || c == u'.';
}

// Whether the '&' at `at` begins "&name;", "&#digits;" or "&#xhex;".
bool beginsReference(const QString &text, qsizetype at)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    if (i < n && text[i] == u'#') {
        ++i;
        const bool hex = i < n && text[i] == u'x';
        if (hex)
            ++i;
        const qsizetype first = i;
        while (i < n && (hex ? isHexDigit(text[i].unicode()) : isDigit(text[i].unicode())))
            ++i;
        return i > first && i < n && text[i] == u';';
    }
    if (i >= n || !isNameStart(text[i].unicode()))
        return false;
    ++i;
    while (i < n && isNameChar(text[i].unicode()))
        ++i;
    return i < n && text[i] == u';';
}

// What a character is written as, or null when it stays as it is.
const char16_t *escapeOf(const QString &text, qsizetype at)
{
    switch (text[at].unicode()) {
    case u'\'':
        return u"&apos;";
    case u'"':
        return u"&quot;";
    case u'<':
        return u"&lt;";
    case u'&':
        return beginsReference(text, at) ? nullptr : u"&amp;";
    default:
        return nullptr;
    }
}

} // namespace

QString xmlNumberText(double value)
{
    return zvq_DbleToString(value);
}

QString xmlEscapedText(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !escapeOf(text, first))
        ++first;
    if (first == n)
        return text;

    QString out;
    out.reserve(n + 16);
    out += QStringView(text).left(first);
    for (qsizetype i = first; i < n; ++i) {
        if (const char16_t *escape = escapeOf(text, i))
            out += QStringView(escape);
        else
            out += text[i];
    }
    return out;
}
