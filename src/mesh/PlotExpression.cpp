#include "mesh/PlotExpression.h"

PlotExpression::PlotExpression(const QString &text, std::span<const Variable> known)
{
    QString bare = text;
    m_expression.setString(Expression::removeWhiteSpaces(bare));
    m_expression.tokenizeExpr();
    m_variables = m_expression.usedVariables();
    m_variables.setValue(QStringLiteral("#PI"), QStringLiteral("3.141592653589793"));
    for (const Variable &v : known) {
        const QString name = QString::fromLatin1(v.name);
        if (m_variables.contains(name)) {
            m_keys.append(name);
            m_codes.push_back(v.code);
        }
    }
}

double PlotExpression::evaluate()
{
    if (!m_expression.evaluateWith(m_variables).isNull())
        return FailedValue;
    double result = 0.0;
    // A result text that is no number reads as 0, as every caller of the evaluator reads it.
    return m_expression.numericValue(&result) ? result : 0.0;
}
