#include "RunServerStub.h"

#include "language/ISListType.h"
#include "language/ISNoneType.h"
#include "language/ScriptValue.h"

#include <QObject>

#include <gtest/gtest.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

/// Stands in for a document: owned by the application, answering one property.
class OwnedObject : public QObject, public ScriptObject
{
public:
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override
    {
        return sender.grabAtom(atoms, index) == u"name" ? u"doc"_s : QString();
    }
};

} // namespace

TEST(ScriptValue, KindsAndTextForms)
{
    const ScriptValue absent;
    const ScriptValue nullText = QString();
    const ScriptValue empty = u""_s;
    const ScriptValue number = 0.1;
    const ScriptValue list = ISListType::initWithList();
    EXPECT_TRUE(absent.isAbsent());
    EXPECT_TRUE(nullText.isAbsent());
    EXPECT_TRUE(empty.isText());
    EXPECT_EQ(number.textForm(), u"0.1"_s);
    EXPECT_TRUE(list.textForm().isNull());
    EXPECT_TRUE(list.list() && !list.dict() && !list.isNone());
    EXPECT_EQ(ScriptValue(std::shared_ptr<ISListType>()).kind(), ScriptValue::Kind::Absent);
    EXPECT_EQ(absent.object(), nullptr);
}

TEST(ScriptValue, AClosedDocumentReadsAsNone)
{
    RunServerStub server;
    auto *document = new OwnedObject;
    const ScriptValue value = ScriptValue::guarded(document);
    auto list = ISListType::initWithList();
    list->wqis_addObject(value);
    ASSERT_FALSE(value.isNone());
    EXPECT_EQ(value.object()->wqis_getAttribute({u"@d"_s, u"name"_s}, 1, server), u"doc"_s);

    delete document;
    const ScriptValue &held = list->objectAtIndex(0);
    EXPECT_TRUE(held.isObject());
    EXPECT_TRUE(held.isNone());
    ASSERT_NE(held.object(), nullptr);
    EXPECT_EQ(held.object()->wqis_getAttribute({u"@d"_s, u"class"_s}, 1, server), u"none"_s);
    EXPECT_EQ(ScriptValue::guarded<OwnedObject>(nullptr).kind(), ScriptValue::Kind::Absent);
}

TEST(ScriptValue, AGuardedDocumentIsNotReadToTellItsKind)
{
    // The worker thread asks every value whether it is a list, a dictionary or none while the
    // main thread may be deleting a document, whose memory a new list may then take. That is
    // staged here by giving the document's script part a list's type for a moment: an answer
    // read from the document would call it a list.
    auto *document = new OwnedObject;
    const ScriptValue value = ScriptValue::guarded(document);
    const auto list = ISListType::initWithList();
    ScriptObject *part = document;
    void *own = nullptr;
    void *listType = nullptr;
    std::memcpy(&own, static_cast<void *>(part), sizeof own);
    std::memcpy(&listType, static_cast<const void *>(static_cast<ScriptObject *>(list.get())), sizeof listType);
    std::memcpy(static_cast<void *>(part), &listType, sizeof listType);
    const bool readAsList = value.list() != nullptr;
    const bool readAsNone = value.isNone();
    std::memcpy(static_cast<void *>(part), &own, sizeof own);
    EXPECT_FALSE(readAsList);
    EXPECT_FALSE(readAsNone);
    EXPECT_FALSE(value.dict());
    delete document;
    EXPECT_TRUE(value.isNone());
    EXPECT_FALSE(value.list());
}
