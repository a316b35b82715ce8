#include "commands/PrintedOutput.h"

namespace {

constexpr char16_t replacement = 0xFFFD;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

/// The characters XML 1.0 allows, for one UTF-16 unit; surrogates are judged in pairs by the
/// caller.
bool isXmlChar(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

QString PrintedOutput::commentSafe(const QString &text)
{
    if (text.isEmpty())
        return text;
    m_any = true;

    // Most printed texts need nothing: find the first unit that does before copying.
    const qsizetype n = text.size();
    char16_t previous = m_last;
    qsizetype first = 0;
    for (; first < n; ++first) {
        const char16_t c = text[first].unicode();
        if ((c == u'-' && previous == u'-') || !isXmlChar(c) || isHighSurrogate(c) || isLowSurrogate(c))
            break;
        previous = c;
    }
    if (first == n) {
        m_last = previous;
        return text;
    }

    QString out;
    out.reserve(n + 8);
    out += QStringView(text).left(first);
    for (qsizetype i = first; i < n; ++i) {
        char16_t c = text[i].unicode();
        if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
            previous = text[i].unicode();
            continue;
        }
        if (!isXmlChar(c) || isHighSurrogate(c) || isLowSurrogate(c))
            c = replacement;
        if (c == u'-' && previous == u'-')
            out += u' ';
        out += QChar(c);
        previous = c;
    }
    m_last = previous;
    return out;
}

QString PrintedOutput::opening() const
{
    return m_any ? QStringLiteral("<!--\n") : QString();
}

QString PrintedOutput::closing() const
{
    if (!m_any)
        return QString();
    // A line end of its own also keeps a last "-" from running into the "-->".
    return m_last == u'\n' ? QStringLiteral("-->\n") : QStringLiteral("\n-->\n");
}
