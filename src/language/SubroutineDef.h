// One subroutine found among the sub blocks at the start of a commands text.
#pragma once

#include <QString>
#include <QStringList>

class SubroutineDef
{
public:
    /// initWithLoc: a subroutine whose body starts at `location`, without parameters yet.
    explicit SubroutineDef(qsizetype location = 0) : m_subStart(location) {}

    /// Adds a parameter; false, adding nothing, when the name is not a valid variable name.
    bool addVariable(const QString &name);
    qsizetype numberOfArgs() const { return m_subVars.size(); }
    const QString &argAtIndex(qsizetype index) const { return m_subVars.at(index); }
    /// Location of the first command of the body (just after the sub line).
    qsizetype subStart() const { return m_subStart; }

private:
    qsizetype m_subStart;
    QStringList m_subVars;
};
