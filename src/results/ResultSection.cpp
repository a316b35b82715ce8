#include "results/ResultSection.h"

#include "language/StringHelpers.h"

ResultSection::ResultSection()
    : m_name(QStringLiteral("Unknown"))
    , m_content(QLatin1String(""))
{
}

ResultSection::ResultSection(const QString &name, QStringView content)
    : m_name(name)
    , m_content(content.left(zvq_lastNotWhite(content) + 1).toString())
{
}
