#include "results/ResultSection.h"

#include "language/StringHelpers.h"
#include "results/Utf8Bytes.h"

namespace {

/// The length of `bytes` without its trailing blanks, tabs and line ends (as zvq_isWhite).
qsizetype trimmedLength(const char *bytes, qsizetype length)
{
    while (length > 0) {
        const char c = bytes[length - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
        --length;
    }
    return length;
}

} // namespace

ResultSection::ResultSection()
    : m_name(QStringLiteral("Unknown"))
    , m_content(QLatin1String(""))
    , m_made(true)
{
}

ResultSection::ResultSection(const QString &name, QStringView content)
    : m_name(name)
    , m_content(content.left(zvq_lastNotWhite(content) + 1).toString())
    , m_made(true)
{
    m_bytes = m_content.toUtf8();
    m_length = m_bytes.size();
}

ResultSection::ResultSection(const QString &name, const QByteArray &text, qsizetype from, qsizetype length)
    : m_name(name)
    , m_bytes(text)
    , m_from(from)
    , m_length(trimmedLength(text.constData() + from, length))
{
}

const QString &ResultSection::content() const
{
    if (!m_made) {
        m_content = contentOnce();
        m_made = true;
    }
    return m_content;
}

QString ResultSection::contentOnce() const
{
    if (m_made)
        return m_content;
    // The empty content is an empty, not a null, text, as a cut text always was.
    if (m_length == 0)
        return QLatin1String("");
    return Utf8Bytes::decode(utf8());
}
