// A mesh expression plot (PlotComponent 1022) for one load, handed to the value loaders, so a
// frame export and a mesh x-y plot computing at once stay apart.
#pragma once

#include "mesh/PlotExpression.h"

class MeshExpressionContext : public PlotExpression
{
public:
    /// The 39 mesh variables in the order they are looked for.
    static std::span<const Variable> variables();

    explicit MeshExpressionContext(const QString &expression);
};
