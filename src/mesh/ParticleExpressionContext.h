// A particle expression plot (PlotComponent 35) for one computation: the parsed expression, the
// table of the variables it uses and the particle quantity behind each. One plot computation
// makes one and passes it to MaterialPoint::loadForPlot; a parallel loader gives every slice its
// own copy, so no state is shared between threads.
#pragma once

#include "mesh/PlotExpression.h"

class MaterialPoint;
class MaterialPointDocument;
struct ArchiveFormat;

class VariableTable;

class ParticleExpressionContext : public PlotExpression
{
public:
    /// The 105 particle variables in the order they are looked for.
    static std::span<const Variable> variables();

    /// Sets up `expression`: the variables it uses, "#PI", and the particle quantity of each
    /// particle variable among them.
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
    using PlotExpression::evaluate;
};
