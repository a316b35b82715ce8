/*
 * Collects a subroutine's parameter names in order, refusing invalid variable names.
 */
#include "language/SubroutineDef.h"

#include "language/Expression.h"

bool SubroutineDef::addVariable(const QString &name)
{
    if (!Expression::validVarname(name))
        return false;
    m_subVars.append(name);
    return true;
}
