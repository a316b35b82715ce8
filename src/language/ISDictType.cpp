/*
 * Keeps a script's keys and values in the order the keys were first stored, with lookup by hash.
 * The pairs live in m_entries, and m_index maps each key to its position there, so the two must
 * change together. Storing appends to both or overwrites a value in place, and removing renumbers
 * the positions behind the gap. The object attributes are answered with new lists built from the
 * entries, so changing such a list leaves the dictionary's entries as they are.
 */
#include "language/ISDictType.h"

#include "language/ISListType.h"
#include "language/RunServerInterface.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cmath>

ISDictType::ISDictType()
{
    m_entries.reserve(200);
    m_index.reserve(200);
}

std::shared_ptr<ISDictType> ISDictType::initDict()
{
    return std::make_shared<ISDictType>();
}

void ISDictType::wqis_setObject(const ScriptValue &value, const QString &key)
{
    // Because an absent value is never stored, wqis_objectForKey returning no value means the key
    // is missing.
    if (value.isAbsent()) {
        wqis_removeValueForKey(key);
        return;
    }
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        // Only the value is replaced, so the key keeps its place in the order.
        m_entries[size_t(found.value())].second = value;
        return;
    }
    // The size before the append is the position the new entry will get, so this must come before
    // emplace_back.
    m_index.insert(key, qsizetype(m_entries.size()));
    m_entries.emplace_back(key, value);
}

ScriptValue ISDictType::wqis_objectForKey(QStringView key) const
{
    const auto found = m_index.constFind(key.toString());
    return found == m_index.constEnd() ? ScriptValue() : m_entries[size_t(found.value())].second;
}

void ISDictType::wqis_removeValueForKey(QStringView key)
{
    const auto found = m_index.find(key.toString());
    if (found == m_index.end())
        return;
    // The position is read first because erasing invalidates the iterator.
    const qsizetype at = found.value();
    m_index.erase(found);
    m_entries.erase(m_entries.begin() + at);
    // Entries behind the gap moved down by one. After removing position 1 of four, the former
    // positions 2 and 3 are indexed as 1 and 2.
    for (qsizetype i = at; i < count(); ++i)
        m_index[m_entries[size_t(i)].first] = i;
}

QString ISDictType::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    const QString name = sender.grabAtom(atoms, index);
    if (name == QLatin1StringView("count"))
        return QString::number(count());
    if (name == QLatin1StringView("class"))
        return QStringLiteral("dictionary");
    return QString();
}

bool ISDictType::wqis_setAttribute(const QString &, const ScriptValue &, RunServerInterface &)
{
    return false;
}

template <class Rank, class Less>
ScriptValue ISDictType::keysSortedBy(Rank rank, Less less) const
{
    using Ranked = std::pair<decltype(rank(m_entries.front().second)), const QString *>;
    // Each value is ranked once, not once per comparison. The key pointers stay valid because
    // m_entries does not change while the list is built.
    std::vector<Ranked> ranked;
    ranked.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        ranked.emplace_back(rank(entry.second), &entry.first);
    std::stable_sort(ranked.begin(), ranked.end(), [&less](const Ranked &a, const Ranked &b) { return less(a.first, b.first); });
    auto keys = ISListType::initWithList();
    for (const Ranked &item : ranked)
        keys->wqis_addObject(*item.second);
    return keys;
}

ScriptValue ISDictType::wqis_getObjectAttribute(const QString &name, RunServerInterface &)
{
    const bool allKeys = name == QLatin1StringView("allKeys");
    if (allKeys || name == QLatin1StringView("sortedKeys")) {
        auto keys = ISListType::initWithList();
        for (const Entry &entry : m_entries)
            keys->wqis_addObject(entry.first);
        // wqis_sort ignores case, so keys that differ only in case stay in the dictionary's order.
        if (!allKeys)
            keys->wqis_sort();
        return keys;
    }
    if (name == QLatin1StringView("keysSortedByNumericValues")) {
        // values that are not numbers come first; a not-a-number value counts as one of them,
        // which keeps the order strict
        return keysSortedBy(
            [](const ScriptValue &value) {
                const bool number = value.isNumber() && !std::isnan(value.number());
                // The flag is compared before the number, and false sorts first: the values 3, "a"
                // and -1 put the key of "a" first, then that of -1, then that of 3.
                return std::pair<bool, double>(number, number ? value.number() : 0);
            },
            std::less<std::pair<bool, double>>());
    }
    if (name == QLatin1StringView("keysSortedByStringValues")) {
        // values without a text form count as missing and come first
        return keysSortedBy([](const ScriptValue &value) { return value.textForm(); },
            [](const QString &a, const QString &b) {
                // Two missing texts compare as equal, as a strict order needs, and so keep the
                // dictionary's order.
                if (a.isNull() || b.isNull())
                    return a.isNull() && !b.isNull();
                return QString::localeAwareCompare(a, b) < 0;
            });
    }
    if (name == QLatin1StringView("allValues")) {
        // The values come in the same order as "allKeys", so equal positions in the two lists
        // belong together while the dictionary is unchanged.
        auto values = ISListType::initWithList();
        for (const Entry &entry : m_entries)
            values->wqis_addObject(entry.second);
        return values;
    }
    return ScriptValue();
}
