// One open repeat loop of a commands text.
#pragma once

#include "language/VariableTable.h"

#include <QString>

#include <cstdint>

class RepeatObject
{
public:
    /// initFor: a loop from `min` to `max` by `step` over the variable key `name`; a null
    /// name makes an endless loop. The current value starts at `min`.
    RepeatObject(const QString &name, double min, double max, double step);

    /// Steps the loop; true while it goes on. An endless loop always goes on. The value is
    /// accumulated by repeated addition, so a loop from 0 to 1 by 0.1 ends where the sums do.
    bool incrementValue();
    /// The current value as "%.8g" text.
    QString currentValue() const;

    /// The variable key, or null for an endless loop.
    const QString &repeatVar() const { return m_repeatVar; }
    /// Location of the first command of the body.
    qsizetype loopStart() const { return m_loopStart; }
    void setLoopStart(qsizetype location) { m_loopStart = location; }
    /// Location just after the loop's endrepeat line; 0 until an endrepeat of it has run.
    qsizetype loopEnd() const { return m_loopEnd; }
    void setLoopEnd(qsizetype location) { m_loopEnd = location; }

    /// Stores the current value in the loop's variable (a named loop only).
    void storeValue(VariableTable &variables);

private:
    QString m_repeatVar;
    /// Where the variable was stored last, while the table's stamp is the one noted.
    const VariableTable::Entry *m_entry = nullptr;
    const VariableTable *m_table = nullptr;
    std::uint64_t m_stamp = 0;
    double m_rmax;
    double m_rstep;
    double m_current;
    qsizetype m_loopStart = 0;
    qsizetype m_loopEnd = 0;
};
