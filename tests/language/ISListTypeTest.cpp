/*
 * Exercises the script list from the outside: items go in through a small builder or the insert
 * calls, and the joined text then shows content and order together. The tests also fix who shares
 * storage with whom, since a list can wrap an existing item vector or take its own copy of it.
 * Calls with a bad index or on an empty list report failure or an absent value and leave the list
 * as it was.
 */
#include "RunServerStub.h"

#include "language/ISDictType.h"
#include "language/ISListType.h"
#include "language/ISNoneType.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<ISListType> listOf(std::initializer_list<ScriptValue> items)
{
    auto list = ISListType::initWithList();
    for (const ScriptValue &item : items)
        list->wqis_addObject(item);
    return list;
}

} // namespace

TEST(ISListType, InsertAndRemoveCheckTheirIndex)
{
    auto list = listOf({u"a"_s, u"b"_s, u"c"_s});
    // With three items the valid insert positions are 0 to 3, where 3 appends; 4 would leave a
    // gap.
    EXPECT_FALSE(list->wqis_insertObject(u"x"_s, 4));
    EXPECT_FALSE(list->wqis_insertObject(u"x"_s, -1));
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(list->wqis_insertObject(u"d"_s, 3));
    EXPECT_TRUE(list->wqis_insertObject(u"first"_s, 0));
    EXPECT_EQ(list->wqis_join(u","_s), u"first,a,b,c,d"_s);

    // Five items now, so removal accepts 0 to 4: unlike insertion, the count itself is out of
    // range.
    EXPECT_FALSE(list->wqis_removeObjectAtIndex(5));
    EXPECT_FALSE(list->wqis_removeObjectAtIndex(-1));
    EXPECT_TRUE(list->wqis_removeObjectAtIndex(4));
    EXPECT_TRUE(list->wqis_removeObjectAtIndex(0));
    EXPECT_EQ(list->wqis_join(u","_s), u"a,b,c"_s);
}

TEST(ISListType, PopSortAndJoin)
{
    auto list = listOf({u"b"_s, 2.5, u"A"_s, ISDictType::initDict(), u"c"_s});
    // The dictionary adds an empty piece but keeps its separators, hence the two dashes between
    // "A" and "c".
    EXPECT_EQ(list->wqis_join(u"-"_s), u"b-2.5-A--c"_s);
    list->wqis_sort();
    // an object has no text form and sorts as an empty text
    EXPECT_TRUE(list->objectAtIndex(0).dict());
    EXPECT_EQ(list->wqis_join(QString()), u"2.5Abc"_s);

    EXPECT_EQ(list->getRemoveLastObject().text(), u"c"_s);
    EXPECT_EQ(list->count(), 4);
    auto empty = ISListType::initWithList();
    EXPECT_TRUE(empty->getRemoveLastObject().isAbsent());
    EXPECT_EQ(empty->wqis_join(u","_s), u""_s);
}

TEST(ISListType, SharedAndCopiedLists)
{
    auto items = std::make_shared<ScriptList>(ScriptList{u"a"_s});
    // Passing the shared pointer shares the vector; the reference and raw pointer forms below copy
    // it. The later push_back on the original therefore shows only in the shared list, giving
    // counts 2, 1 and 1.
    auto shared = ISListType::listWithList(items);
    auto copied = ISListType::listWithList(*items);
    auto alsoCopied = ISListType::initWithCopiedList(items.get());
    items->push_back(u"b"_s);
    EXPECT_EQ(shared->count(), 2);
    EXPECT_EQ(copied->count(), 1);
    EXPECT_EQ(alsoCopied->count(), 1);
    EXPECT_EQ(ISListType::initWithCopiedList(nullptr)->count(), 0);
    EXPECT_EQ(ISListType::listWithList(std::shared_ptr<ScriptList>())->count(), 0);
    EXPECT_GE(ISListType::initWithList()->list().capacity(), 200u);

    // one list under two names: a change through one shows through the other
    const ScriptValue first = shared;
    const ScriptValue second = first;
    second.list()->wqis_addObject(u"c"_s);
    EXPECT_EQ(first.list()->count(), 3);
}

TEST(ISListType, CommandWordsAndAttributes)
{
    // Command words match whatever their case, but only as whole words: "pops" and "add" are
    // refused below.
    for (const char *word : {"addobject", "AddString", "insertobject", "insertstring", "get", "sort", "join", "remove",
             "addlist", "subList", "POP"})
        EXPECT_TRUE(ISListType::supportsCommand(QString::fromUtf8(word))) << word;
    for (const char *word : {"count", "pops", "", "add"})
        EXPECT_FALSE(ISListType::supportsCommand(QString::fromUtf8(word))) << word;

    RunServerStub server;
    auto list = listOf({u"a"_s});
    EXPECT_TRUE(list->wqis_getAttribute({u"@l"_s, u"class"_s}, 1, server).isNull());
    EXPECT_TRUE(list->wqis_getObjectAttribute(u"allKeys"_s, server).isAbsent());
}
