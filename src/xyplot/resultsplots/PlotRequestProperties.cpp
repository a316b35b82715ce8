/*
 * Looks up plot options without regard to case, hands them to a sheet's setters in a fixed order,
 * and converts loosely typed script values. The map itself distinguishes case, so the lookups
 * compare keys one by one or lower them first. Three keys go ahead of the rest, which then follow
 * in the map's sorted order. Setters get the raw value and can use the conversions to read it.
 */
#include "xyplot/resultsplots/PlotRequestProperties.h"

#include <array>

QVariant PlotRequestProperties::value(const QString &key) const
{
    // If a key was stored in several spellings, the first in sorted order wins.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

void PlotRequestProperties::applyTo(const Setters &setters) const
{
    static const std::array<QString, 3> first = {QStringLiteral("menutext"), QStringLiteral("plotindex"),
                                                 QStringLiteral("component")};
    // The setter map is searched exactly, so the key must already be in lower case.
    const auto apply = [&setters](const QString &key, const QVariant &value) {
        const auto setter = setters.find(key);
        if (setter != setters.end())
            setter->second(value);
    };
    for (const QString &key : first) {
        const QVariant v = value(key);
        // An invalid value stored under one of these three keys counts as absent; the loop below
        // skips it as well.
        if (v.isValid())
            apply(key, v);
    }
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QString key = it.key().toLower();
        // The three leading keys are skipped in any spelling, so their setters run at most once.
        // Another key stored in two spellings runs its setter for each, and the later one
        // prevails.
        if (std::find(first.begin(), first.end(), key) == first.end())
            apply(key, it.value());
    }
}

int PlotRequestProperties::toInt(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Read as a double so that a text such as "2.9" gives 2 rather than failing; text that is
        // no number gives 0.
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? int(d) : 0;
    }
    // Going through double truncates 2.9 to 2, where QVariant::toInt would round it to 3.
    return int(value.toDouble());
}

float PlotRequestProperties::toFloat(const QVariant &value)
{
    return float(toDouble(value));
}

double PlotRequestProperties::toDouble(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toDouble();
    return value.toDouble();
}

bool PlotRequestProperties::toBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        // Any other text is true just when it reads as a nonzero number, so "no" and "0.0" are
        // false; QVariant::toBool would take both as true.
        return text.toDouble() != 0.0;
    }
    return value.toBool();
}

QString PlotRequestProperties::toText(const QVariant &value)
{
    return value.toString();
}
