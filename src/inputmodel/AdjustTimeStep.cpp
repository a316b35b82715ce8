/*
 * Collects name and value pairs as texts, in the order they are set, and later hands the list over
 * for writing into an XML element.
 */
#include "inputmodel/AdjustTimeStep.h"

#include "inputmodel/xml/XMLText.h"
#include "language/NumericStart.h"

AdjustTimeStep::AdjustTimeStep()
    : CustomTask(QStringLiteral("AdjustTimeStep"))
{
}

// The three listed names match in any case, are stored in their fixed spelling and refuse an empty
// value with false. Other names except "verbose" keep their own spelling and may be empty. Setting
// a name again adds a second entry.
bool AdjustTimeStep::setParameter(const QString &name, const QString &value, MaterialIDLookup &)
{
    static const struct
    {
        const char16_t *key;
        const char16_t *name;
    } required[] = {{u"adjusttime", u"adjustTime"}, {u"velocitycfl", u"velocityCFL"}, {u"maxincrease", u"maxIncrease"}};

    const QString lower = name.toLower();
    for (const auto &entry : required) {
        if (lower == QStringView(entry.key)) {
            if (value.isEmpty())
                return false;
            m_params.push_back({QString::fromUtf16(entry.name), xmlNumberText(zvq_numericStartOrZero(value))});
            return true;
        }
    }
    if (lower == u"verbose")
        m_params.push_back({QStringLiteral("verbose"), xmlNumberText(zvq_numericStartOrZero(value))});
    else if (value.isEmpty())
        m_params.push_back({name, QStringLiteral("")});
    else
        m_params.push_back({name, xmlNumberText(zvq_numericStartOrZero(value))});
    return true;
}

void AdjustTimeStep::addParameters(XMLElement *element) const
{
    addParameterList(element, m_params);
}
