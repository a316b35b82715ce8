/*
 * Supplies the default object-property lookup, which answers every name with an absent value.
 */
#include "language/ScriptObject.h"

#include "language/ScriptValue.h"

ScriptValue ScriptObject::wqis_getObjectAttribute(const QString &, RunServerInterface &)
{
    return ScriptValue();
}
