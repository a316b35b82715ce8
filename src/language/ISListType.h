// The list value of control scripts: texts, numbers, lists, dictionaries, documents and none
// values in order, indexed from 0.
#pragma once

#include "language/ScriptObject.h"
#include "language/ScriptValue.h"

#include <QStringView>

#include <memory>
#include <vector>

using ScriptList = std::vector<ScriptValue>;

class ISListType : public ScriptObject
{
public:
    /// Wraps `list`, or a new empty list (room for 200 items) when it is null.
    explicit ISListType(std::shared_ptr<ScriptList> list = nullptr);

    /// A new list value sharing the given mutable list (a new empty one when it is null).
    static std::shared_ptr<ISListType> listWithList(std::shared_ptr<ScriptList> list);
    /// A new list value over a copy of a list that must not change under it.
    static std::shared_ptr<ISListType> listWithList(const ScriptList &list);
    static std::shared_ptr<ISListType> initWithList(std::shared_ptr<ScriptList> list = nullptr);
    /// A new list value holding the items of `list` (none: empty).
    static std::shared_ptr<ISListType> initWithCopiedList(const ScriptList *list);

    /// Whether the word, in any case, is one of the eleven list commands.
    static bool supportsCommand(QStringView word);

    void wqis_addObject(const ScriptValue &value);
    /// Inserts at 0 to count (count appends); false and no change outside that range.
    bool wqis_insertObject(const ScriptValue &value, qsizetype index);
    /// Removes the item at 0 to count-1; false and no change outside that range.
    bool wqis_removeObjectAtIndex(qsizetype index);
    /// Sorts in place by case-insensitive comparison of the items' text forms; items without
    /// one (objects) compare as empty texts. Equal items keep their order.
    void wqis_sort();
    /// The items' text forms joined with the separator (an object adds an empty text).
    QString wqis_join(const QString &separator) const;

    qsizetype count() const { return qsizetype(m_list->size()); }
    /// Plain access: the index must be valid.
    const ScriptValue &objectAtIndex(qsizetype index) const { return (*m_list)[size_t(index)]; }
    void removeObjectAtIndex(qsizetype index) { m_list->erase(m_list->begin() + index); }
    /// Removes and returns the last item; no value when the list is empty.
    ScriptValue getRemoveLastObject();

    ScriptList &list() { return *m_list; }
    const ScriptList &list() const { return *m_list; }
    const std::shared_ptr<ScriptList> &sharedList() const { return m_list; }
    /// Wraps another list (a new empty one when null).
    void setList(std::shared_ptr<ScriptList> list);

    /// Always none: the script's "@" words answer count, length, class and elements of lists.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;

private:
    std::shared_ptr<ScriptList> m_list;
};
