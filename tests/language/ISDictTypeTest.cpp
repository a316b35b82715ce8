/*
 * Checks a script dictionary by filling it through its setters and reading it back by key, by
 * attribute and as joined lists. The key lists come out of the object attributes, which need a
 * back end as an argument, so a stub is passed along. Plain key and value lists keep insertion
 * order, while the sorted ones are ordered by key, by number or by text. Text attributes such as
 * the count are asked for through an atom list and the index of the attribute's name.
 */
#include "RunServerStub.h"

#include "language/ISDictType.h"
#include "language/ISListType.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Joins the list an attribute gives, so that one comparison checks both content and order. An
// attribute that gives no list reads as "(none)", which keeps it apart from an empty list, whose
// join is an empty text.
QString keysOf(ISDictType &dict, const char *attribute)
{
    RunServerStub server;
    const ScriptValue keys = dict.wqis_getObjectAttribute(QString::fromUtf8(attribute), server);
    return keys.list() ? keys.list()->wqis_join(u","_s) : u"(none)"_s;
}

} // namespace

TEST(ISDictType, StoreReadAndRemove)
{
    ISDictType dict;
    dict.wqis_setObject(u"one"_s, u"b"_s);
    dict.wqis_setObject(2.0, u"a"_s);
    dict.wqis_setObject(u"three"_s, u"c"_s);
    dict.wqis_setObject(u"ONE"_s, u"b"_s); // replacing keeps the key's place
    EXPECT_EQ(dict.count(), 3);
    EXPECT_EQ(dict.wqis_objectForKey(u"b").text(), u"ONE"_s);
    EXPECT_EQ(dict.wqis_objectForKey(u"a").number(), 2.0);
    // Keys differ by case: "b" is stored, "B" is not.
    EXPECT_TRUE(dict.wqis_objectForKey(u"B").isAbsent());
    EXPECT_EQ(keysOf(dict, "allKeys"), u"b,a,c"_s);

    dict.wqis_removeValueForKey(u"missing");
    dict.wqis_removeValueForKey(u"b");
    EXPECT_TRUE(dict.wqis_objectForKey(u"b").isAbsent());
    EXPECT_EQ(dict.wqis_objectForKey(u"c").text(), u"three"_s);
    EXPECT_EQ(keysOf(dict, "allKeys"), u"a,c"_s);
    dict.wqis_setObject(ScriptValue(), u"a"_s); // storing no value removes the key
    EXPECT_EQ(keysOf(dict, "allValues"), u"three"_s);
}

TEST(ISDictType, SortedKeyLists)
{
    ISDictType byName;
    for (const char *key : {"b", "A", "c"})
        byName.wqis_setObject(u"x"_s, QString::fromUtf8(key));
    EXPECT_EQ(keysOf(byName, "sortedKeys"), u"A,b,c"_s);

    ISDictType byNumber;
    byNumber.wqis_setObject(3.0, u"three"_s);
    byNumber.wqis_setObject(1.0, u"one"_s);
    byNumber.wqis_setObject(u"text"_s, u"word"_s);
    // The text "text" holds no number and sorts even before -1.5; were it counted as 0, "word"
    // would stand between "minus" and "one".
    byNumber.wqis_setObject(-1.5, u"minus"_s);
    EXPECT_EQ(keysOf(byNumber, "keysSortedByNumericValues"), u"word,minus,one,three"_s);

    ISDictType byText;
    byText.wqis_setObject(u"pear"_s, u"p"_s);
    byText.wqis_setObject(10.0, u"ten"_s);
    byText.wqis_setObject(ISListType::initWithList(), u"list"_s);
    byText.wqis_setObject(u"apple"_s, u"a"_s);
    // the list has no text form and comes first; the number counts by its text "10"
    EXPECT_EQ(keysOf(byText, "keysSortedByStringValues"), u"list,ten,a,p"_s);

    ISDictType empty;
    EXPECT_EQ(keysOf(empty, "keysSortedByNumericValues"), u""_s);
    EXPECT_EQ(keysOf(empty, "values"), u"(none)"_s);
}

TEST(ISDictType, Attributes)
{
    RunServerStub server;
    ISDictType dict;
    EXPECT_EQ(dict.wqis_getAttribute({u"@d"_s, u"count"_s}, 1, server), u"0"_s);
    dict.wqis_setObject(u"v"_s, u"k"_s);
    EXPECT_EQ(dict.wqis_getAttribute({u"@d"_s, u"count"_s}, 1, server), u"1"_s);
    EXPECT_EQ(dict.wqis_getAttribute({u"@d"_s, u"class"_s}, 1, server), u"dictionary"_s);
    EXPECT_TRUE(dict.wqis_getAttribute({u"@d"_s, u"Count"_s}, 1, server).isNull());
    // Index 1 lies past the single atom, so there is no attribute name to answer and the result is
    // a null text.
    EXPECT_TRUE(dict.wqis_getAttribute({u"@d"_s}, 1, server).isNull());
    EXPECT_FALSE(dict.wqis_setAttribute(u"count"_s, u"3"_s, server));
}
