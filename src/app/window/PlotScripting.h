// System scripting of plot documents: their data sets, text labels and shapes as elements with
// their properties, the axis titles, scales and frame, the plot size, and the commands that plot
// a table or an expression, add labels and shapes, export a PDF and close without saving.
#pragma once

#include <QString>

namespace PlotScripting {

/// The kind of plot documents in scripting addresses ("plots:1").
extern const QString PlotsKind;

/// Registers the plot document kind and its commands with the shared registry.
void install();

} // namespace PlotScripting
