// The dictionary value of control scripts: key texts to texts, numbers, lists, dictionaries,
// documents or none values.
#pragma once

#include "language/ScriptObject.h"
#include "language/ScriptValue.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

class ISDictType : public ScriptObject
{
public:
    using Entry = std::pair<QString, ScriptValue>;

    ISDictType();
    /// initDict: a new empty dictionary value.
    static std::shared_ptr<ISDictType> initDict();

    /// Stores the value under the key, replacing what was there; storing no value removes it.
    void wqis_setObject(const ScriptValue &value, const QString &key);
    /// The value under the key; no value when absent.
    ScriptValue wqis_objectForKey(QStringView key) const;
    /// Removes the key; a missing key does nothing.
    void wqis_removeValueForKey(QStringView key);

    qsizetype count() const { return qsizetype(m_entries.size()); }
    /// The entries in the dictionary's own order, which is the order the keys were first stored.
    const std::vector<Entry> &dict() const { return m_entries; }

    /// The atom at `index`, read through the sender: "count" gives the number of keys, "class"
    /// gives "dictionary"; any other name gives none.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;
    /// No attribute can be set.
    bool wqis_setAttribute(const QString &name, const ScriptValue &value, RunServerInterface &sender);
    /// A new list for "allKeys", "sortedKeys", "keysSortedByNumericValues",
    /// "keysSortedByStringValues" and "allValues"; no value for any other name.
    ScriptValue wqis_getObjectAttribute(const QString &name, RunServerInterface &sender) override;

private:
    /// Keys ordered by a rank of their values (stable, so equal ranks keep the dictionary's order).
    template <class Rank, class Less>
    ScriptValue keysSortedBy(Rank rank, Less less) const;

    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_index; ///< key -> position in m_entries
};
