#include "language/VariableTable.h"

#include "language/NumericStart.h"
#include "language/StringHelpers.h"

#include <atomic>

namespace {

std::uint64_t nextStamp()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

VariableTable::VariableTable() : m_stamp(nextStamp()) {}

VariableTable::VariableTable(const VariableTable &other) : m_values(other.m_values), m_stamp(nextStamp()) {}

VariableTable &VariableTable::operator=(const VariableTable &other)
{
    if (this != &other) {
        m_values = other.m_values;
        renewStamp();
    }
    return *this;
}

VariableTable::VariableTable(VariableTable &&other) noexcept : m_values(std::move(other.m_values)), m_stamp(nextStamp())
{
    other.renewStamp();
}

VariableTable &VariableTable::operator=(VariableTable &&other) noexcept
{
    if (this != &other) {
        m_values = std::move(other.m_values);
        renewStamp();
        other.renewStamp();
    }
    return *this;
}

void VariableTable::renewStamp()
{
    m_stamp = nextStamp();
}

const QString *VariableTable::find(QStringView key) const
{
    const Entry *entry = findEntry(key);
    return entry ? &entry->text : nullptr;
}

const VariableTable::Entry *VariableTable::findEntry(QStringView key) const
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

const VariableTable::Entry *VariableTable::entryFor(const QString &key)
{
    const auto it = m_values.find(QStringView(key));
    if (it != m_values.end())
        return &it->second;
    renewStamp();
    Entry &entry = m_values.emplace(key, Entry()).first->second;
    entry.text = QStringLiteral("");
    return &entry;
}

void VariableTable::setValue(const Entry *entry, const QString &value, bool numeric, double number, bool whole)
{
    // The entry is this table's own.
    Entry &target = const_cast<Entry &>(*entry);
    if (!target.text.isSharedWith(value))
        target.text = value;
    target.numeric = numeric;
    target.number = number;
    target.whole = whole;
}

void VariableTable::swapValue(const Entry *entry, QString &value, bool numeric, double number, bool whole)
{
    Entry &target = const_cast<Entry &>(*entry);
    target.text.swap(value);
    target.numeric = numeric;
    target.number = number;
    target.whole = whole;
}

void VariableTable::setRounded(const Entry *entry, const zvq_RoundedDouble &rounded)
{
    Entry &target = const_cast<Entry &>(*entry);
    zvq_setRounded(target.text, rounded);
    target.number = rounded.readBack;
    target.numeric = true;
    target.whole = true;
}

void VariableTable::setValue(const QString &key, const QString &value)
{
    double number = 0;
    qsizetype end = 0;
    const bool numeric = zvq_numericStart(value, &number, &end);
    setValue(key, value, numeric, numeric ? number : 0, numeric && zvq_isAllWhite(QStringView(value).mid(end)));
}

void VariableTable::setValue(const QString &key, const QString &value, bool numeric, double number, bool whole)
{
    setValue(entryFor(key), value, numeric, number, whole);
}

void VariableTable::setNumber(QStringView key, double number)
{
    setRounded(key, zvq_roundDouble(number));
}

void VariableTable::setRounded(QStringView key, const zvq_RoundedDouble &rounded)
{
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        renewStamp();
        it = m_values.emplace(key.toString(), Entry()).first;
    }
    setRounded(&it->second, rounded);
}

bool VariableTable::remove(QStringView key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    renewStamp();
    return true;
}

void VariableTable::clear()
{
    m_values.clear();
    renewStamp();
}

QStringList VariableTable::keys() const
{
    QStringList result;
    result.reserve(count());
    for (const auto &entry : m_values)
        result << entry.first;
    return result;
}
