// A mesh expression plot (PlotComponent 1022) for one load: the parsed expression, the table of
// the variables it uses and the mesh quantity behind each. Made per load and handed to the value
// loaders, so a frame export and a mesh x-y plot computing at once stay apart.
#pragma once

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class MeshExpressionContext
{
public:
    struct Variable
    {
        const char *name;
        int code;
    };
    /// The 39 mesh variables in the order they are looked for.
    static std::span<const Variable> variables();

    /// The node value of an expression that cannot be evaluated.
    static constexpr double FailedValue = -1e-20;

    /// Sets up `expression` (white space outside quotes removed, tokenized) with "#PI" and the
    /// mesh quantity of each mesh variable it uses.
    explicit MeshExpressionContext(const QString &expression);

    const QStringList &keys() const { return m_keys; }
    const std::vector<int> &codes() const { return m_codes; }

    /// Writes the value of key `i` before evaluate().
    void setValue(qsizetype i, double value) { m_variables.setNumber(m_keys.at(i), value); }
    /// The expression against the values set; FailedValue when it fails.
    double evaluate();

private:
    Expression m_expression;
    VariableTable m_variables;
    QStringList m_keys;
    std::vector<int> m_codes;
};
