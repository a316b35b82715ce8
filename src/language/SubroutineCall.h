// One active gosub call: where reading resumes and which loops belong to the caller.
#pragma once

#include <QString>

class SubroutineCall
{
public:
    /// initWithLoc: a call made from `location` (just after the gosub line) while
    /// `loopCount` loops were open, to the subroutine `name`.
    SubroutineCall(qsizetype location, qsizetype loopCount, const QString &name)
        : m_returnLoc(location), m_startRepeats(loopCount), m_subName(name)
    {
    }

    qsizetype returnLoc() const { return m_returnLoc; }
    /// The loops open when the call was made; the subroutine cannot leave or step them.
    qsizetype startRepeats() const { return m_startRepeats; }
    const QString &subName() const { return m_subName; }

private:
    qsizetype m_returnLoc;
    qsizetype m_startRepeats;
    QString m_subName;
};
