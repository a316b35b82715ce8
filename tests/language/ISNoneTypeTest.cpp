/*
 * Two separately obtained none values are both recognised by asking the value itself, and the
 * object behind one answers "none" as its class and nothing for other attributes.
 */
#include "RunServerStub.h"

#include "language/ISNoneType.h"
#include "language/ScriptValue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ISNoneType, NoneValuesAreKnownByTheirKind)
{
    RunServerStub server;
    const ScriptValue a = ISNoneType::none();
    const ScriptValue b = ISNoneType::none();
    EXPECT_TRUE(a.isNone() && b.isNone());
    EXPECT_EQ(a.object()->wqis_getAttribute({u"@None"_s, u"class"_s}, 1, server), u"none"_s);
    EXPECT_TRUE(a.object()->wqis_getAttribute({u"@None"_s, u"name"_s}, 1, server).isNull());
    EXPECT_TRUE(a.object()->wqis_getObjectAttribute(u"allKeys"_s, server).isAbsent());
}
