#include "language/ScriptValue.h"

#include "language/ISDictType.h"
#include "language/ISListType.h"
#include "language/ISNoneType.h"
#include "language/StringHelpers.h"

ScriptObject *ScriptValue::object() const
{
    if (m_kind != Kind::Object)
        return nullptr;
    if (m_owned)
        return m_owned.get();
    if (!m_guard.isNull())
        return m_guarded;
    // none values carry no state, so one serves every gone object
    static ISNoneType gone;
    return &gone;
}

// The script's worker thread asks these of every value, while the main thread may be deleting
// a guarded object (a document): between a look at the guard and a cast the object could go.
// Lists, dictionaries and none values are always the script's own, so a guarded object is
// never read here.

ISListType *ScriptValue::list() const
{
    return m_owned ? dynamic_cast<ISListType *>(m_owned.get()) : nullptr;
}

ISDictType *ScriptValue::dict() const
{
    return m_owned ? dynamic_cast<ISDictType *>(m_owned.get()) : nullptr;
}

bool ScriptValue::isNone() const
{
    if (m_kind != Kind::Object)
        return false;
    if (m_owned)
        return dynamic_cast<ISNoneType *>(m_owned.get()) != nullptr;
    return m_guard.isNull();
}

QString ScriptValue::textForm() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Number:
        return zvq_DbleToString(m_number);
    default:
        return QString();
    }
}
