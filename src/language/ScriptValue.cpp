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

ISListType *ScriptValue::list() const
{
    return objectAs<ISListType>();
}

ISDictType *ScriptValue::dict() const
{
    return objectAs<ISDictType>();
}

bool ScriptValue::isNone() const
{
    return objectAs<ISNoneType>() != nullptr;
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
