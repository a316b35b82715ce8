/*
 * Gives scripts a list value whose items live in a ScriptList held by shared pointer. An object
 * made from such a pointer works on the caller's list, so a change through either is seen by both,
 * while the copying factories start from a separate list. The constructor and setList replace a
 * null pointer with a new empty list, which lets the other methods use m_list without testing it.
 */
#include "language/ISListType.h"

#include <QLatin1StringView>

#include <algorithm>

namespace {

std::shared_ptr<ScriptList> newEmptyList()
{
    auto list = std::make_shared<ScriptList>();
    list->reserve(200);
    return list;
}

} // namespace

ISListType::ISListType(std::shared_ptr<ScriptList> list) : m_list(list ? std::move(list) : newEmptyList()) {}

std::shared_ptr<ISListType> ISListType::listWithList(std::shared_ptr<ScriptList> list)
{
    return initWithList(std::move(list));
}

std::shared_ptr<ISListType> ISListType::listWithList(const ScriptList &list)
{
    return initWithCopiedList(&list);
}

std::shared_ptr<ISListType> ISListType::initWithList(std::shared_ptr<ScriptList> list)
{
    return std::make_shared<ISListType>(std::move(list));
}

std::shared_ptr<ISListType> ISListType::initWithCopiedList(const ScriptList *list)
{
    // A null source is passed on as null, which the constructor turns into an empty list.
    return std::make_shared<ISListType>(list ? std::make_shared<ScriptList>(*list) : nullptr);
}

bool ISListType::supportsCommand(QStringView word)
{
    static constexpr QLatin1StringView commands[] = {
        QLatin1StringView("addobject"), QLatin1StringView("addstring"), QLatin1StringView("insertobject"),
        QLatin1StringView("insertstring"), QLatin1StringView("get"), QLatin1StringView("sort"),
        QLatin1StringView("join"), QLatin1StringView("remove"), QLatin1StringView("addlist"),
        QLatin1StringView("sublist"), QLatin1StringView("pop"),
    };
    return std::any_of(std::begin(commands), std::end(commands),
        [word](QLatin1StringView command) { return word.compare(command, Qt::CaseInsensitive) == 0; });
}

void ISListType::wqis_addObject(const ScriptValue &value)
{
    m_list->push_back(value);
}

bool ISListType::wqis_insertObject(const ScriptValue &value, qsizetype index)
{
    // An index equal to the count is allowed and appends: a list of three takes 0 to 3, whereas
    // removal takes only 0 to 2.
    if (index < 0 || index > count())
        return false;
    m_list->insert(m_list->begin() + index, value);
    return true;
}

bool ISListType::wqis_removeObjectAtIndex(qsizetype index)
{
    if (index < 0 || index >= count())
        return false;
    removeObjectAtIndex(index);
    return true;
}

void ISListType::wqis_sort()
{
    // each item's text form is made once, not once per comparison
    std::vector<std::pair<QString, ScriptValue>> keyed;
    keyed.reserve(m_list->size());
    // std::move only marks the item; it is moved from inside emplace_back, after textForm() has
    // been read. Until the last loop refills them, the list's slots hold moved-from values.
    for (ScriptValue &item : *m_list)
        keyed.emplace_back(item.textForm(), std::move(item));
    // Stable, so items equal apart from case keep their order. Items without a text form compare
    // as empty and come first.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        (*m_list)[i] = std::move(keyed[i].second);
}

QString ISListType::wqis_join(const QString &separator) const
{
    QString joined;
    for (size_t i = 0; i < m_list->size(); ++i) {
        if (i > 0)
            joined += separator;
        // An item without a text form adds nothing but keeps its separators: "a", such an item and
        // "b" joined by "," give "a,,b".
        joined += (*m_list)[i].textForm();
    }
    return joined;
}

ScriptValue ISListType::getRemoveLastObject()
{
    // back() and pop_back() need at least one item, so an empty list answers with no value.
    if (m_list->empty())
        return ScriptValue();
    ScriptValue last = std::move(m_list->back());
    m_list->pop_back();
    return last;
}

void ISListType::setList(std::shared_ptr<ScriptList> list)
{
    // Switches to another list instead of changing the old one, so other holders of the old list
    // keep its items.
    m_list = list ? std::move(list) : newEmptyList();
}

QString ISListType::wqis_getAttribute(const QStringList &, qsizetype, RunServerInterface &)
{
    return QString();
}
