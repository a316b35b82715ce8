// The plot windows a results document opens: one window class per PlotType, an open window of
// the asked type brought to the front instead of a second one, and the hooks through which the
// results document starts and closes them.
#pragma once

#include "meshplots/window/MovieController.h"

class ResultsDocument;

namespace MeshPlotWindows {

/// Installs the results document's plot hooks and the services the windows ask of the
/// application.
void install(MovieController::Services services);
/// The document's window of `type`, made, loaded and shown when there is none, else brought
/// to the front. Null, after saying so, when the 3D window cannot open (no display).
MovieController *showPlotWindow(ResultsDocument &document, int type);
/// The document's open plot windows.
QList<MovieController *> plotWindowsOf(const ResultsDocument &document);
/// Closes the document's plot windows.
void closePlotWindows(ResultsDocument &document);

} // namespace MeshPlotWindows
