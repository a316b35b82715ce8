/*
 * Advances a loop's counter by its step and writes it into the loop's variable. The variable's
 * table entry is remembered between passes, so the lookup is not repeated each time.
 */
#include "language/RepeatObject.h"

#include "language/StringHelpers.h"

RepeatObject::RepeatObject(const QString &name, double min, double max, double step)
    : m_repeatVar(name), m_rmax(max), m_rstep(step), m_current(min)
{
}

bool RepeatObject::incrementValue()
{
    if (m_repeatVar.isNull())
        return true;
    m_current += m_rstep;
    // A zero step satisfies neither side, so a named loop then ends at its first increment.
    return (m_rstep > 0 && m_current <= m_rmax) || (m_rstep < 0 && m_current >= m_rmax);
}

QString RepeatObject::currentValue() const
{
    return zvq_DbleToString(m_current);
}

void RepeatObject::storeValue(VariableTable &variables)
{
    // A changed stamp means the remembered entry can no longer be relied on.
    if (!m_entry || m_table != &variables || m_stamp != variables.stamp()) {
        m_entry = variables.entryFor(m_repeatVar);
        m_table = &variables;
        m_stamp = variables.stamp();
    }
    variables.setNumber(m_entry, m_current);
}
