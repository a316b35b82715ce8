// What the particle and the mesh expression plots share: the parsed expression, the table of
// the variables it uses and the plotted quantity behind each known variable. One is made per
// computation, so computations running at once never share one.
#pragma once

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class PlotExpression
{
public:
    /// One variable: its name (with "#") and the PlotComponent it stands for.
    struct Variable
    {
        const char *name;
        int code;
    };

    /// The value of an expression that cannot be evaluated.
    static constexpr double FailedValue = -1e-20;

    /// The known variables the expression uses, in the order of the table, and their codes.
    const QStringList &keys() const { return m_keys; }
    const std::vector<int> &codes() const { return m_codes; }
    const Expression &expression() const { return m_expression; }

    /// Writes the value of key `i` before evaluate().
    void setValue(qsizetype i, double value) { m_variables.setNumber(m_keys.at(i), value); }
    /// The expression against the values set; FailedValue when it fails, 0 for a result that
    /// is no number.
    double evaluate();

protected:
    /// Sets up `text` (white space outside quotes removed, tokenized) with "#PI" and every
    /// variable of `known` that it uses. A bad expression is not refused here: it shows up at
    /// evaluation, as FailedValue.
    PlotExpression(const QString &text, std::span<const Variable> known);

private:
    Expression m_expression;
    VariableTable m_variables;
    QStringList m_keys;
    /// Grows with the names used, so an expression may use every variable of its table.
    std::vector<int> m_codes;
};
