// What the plot-expression panel needs of the window in front: the movie windows and the
// results x-y plot documents plot an expression of particle or node values.
#pragma once

#include <QString>

/// Implemented by a plot window (or the document behind it). The panel finds the holder of a
/// window as the window itself, else the object the window names in its "document" property.
class PlotExpressionHolder
{
public:
    virtual ~PlotExpressionHolder() = default;

    /// The expression text the window plots; null when it has none.
    virtual QString expression() const = 0;
    virtual QString expressionTitle() const = 0;
    /// True while the window's plotted quantity is the expression.
    virtual bool isPlottingExpression() const = 0;
    /// The window checks the expression, takes it with its title and redraws; a holder that
    /// rejects it shows its own alert.
    virtual void replotExpression(const QString &expression, const QString &title) = 0;
};
