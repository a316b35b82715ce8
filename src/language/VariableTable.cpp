#include "language/VariableTable.h"

#include "language/StringHelpers.h"

const QString *VariableTable::find(QStringView key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

QString VariableTable::value(QStringView key) const
{
    const QString *found = find(key);
    return found ? *found : QString();
}

bool VariableTable::contains(QStringView key) const
{
    return m_values.find(key) != m_values.end();
}

void VariableTable::setValue(const QString &key, const QString &value)
{
    const auto it = m_values.find(QStringView(key));
    if (it != m_values.end())
        it->second = value;
    else
        m_values.emplace(key, value);
}

void VariableTable::setNumber(QStringView key, double number)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        it = m_values.emplace(key.toString(), QString()).first;
    zvq_setDouble(it->second, number);
}

bool VariableTable::remove(QStringView key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

void VariableTable::clear()
{
    m_values.clear();
}

QStringList VariableTable::keys() const
{
    QStringList result;
    result.reserve(count());
    for (const auto &entry : m_values)
        result << entry.first;
    return result;
}
