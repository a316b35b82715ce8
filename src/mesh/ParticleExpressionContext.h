// A particle expression plot (PlotComponent 35) for one computation: the parsed expression, the
// table of the variables it uses and the particle quantity behind each. One plot computation
// makes one and passes it to MaterialPoint::loadForPlot; a parallel loader gives every slice its
// own copy, so no state is shared between threads.
#pragma once

#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class MaterialPoint;
class MaterialPointDocument;
struct ArchiveFormat;

class ParticleExpressionContext
{
public:
    /// One particle variable: its name (with "#") and the PlotComponent it stands for.
    struct Variable
    {
        const char *name;
        int code;
    };
    /// The 105 particle variables in the order they are looked for.
    static std::span<const Variable> variables();

    /// The value a particle gets when the expression cannot be evaluated for it.
    static constexpr double FailedValue = -1e-20;

    /// Sets up `expression` (white space outside quotes removed, tokenized): the variables it
    /// uses, "#PI", and the particle quantity of each particle variable among them. A bad
    /// expression shows up at evaluation, as FailedValue for every particle.
    explicit ParticleExpressionContext(const QString &expression);
    /// A private copy for another thread: the copies share the parsed tokens only.
    ParticleExpressionContext(const ParticleExpressionContext &other) = default;
    ParticleExpressionContext &operator=(const ParticleExpressionContext &other) = default;

    /// Whether the archive feeds every particle variable `expression` uses; the check works on
    /// its own objects and may run at any time.
    static bool checkExpression(const QString &expression, const ArchiveFormat &arch);
    /// False when `used` names a variable whose data the format marks as not archived.
    static bool checkVariables(const VariableTable &used, const ArchiveFormat &arch);
    /// The alert of an expression the archive cannot feed: "MPM expression is not valid" and its
    /// informative text.
    static QString notArchivedMessage();
    static QString notArchivedInformation();

    /// The expression's value for `point`: every used particle variable is computed as
    /// loadForPlot computes it (same angle, format, analysis type, time and document), then the
    /// expression is evaluated. FailedValue when the evaluation fails.
    double evaluate(MaterialPoint &point, double angle, const ArchiveFormat &arch, int np, double time,
                    const MaterialPointDocument &doc);

    /// The particle variables the expression uses, in the order of variables(), and their codes.
    const QStringList &keys() const { return m_keys; }
    const std::vector<int> &codes() const { return m_codes; }
    const Expression &expression() const { return m_expression; }

private:
    Expression m_expression;
    VariableTable m_variables;
    QStringList m_keys;
    std::vector<int> m_codes;
};
