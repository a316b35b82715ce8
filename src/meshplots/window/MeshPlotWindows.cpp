/*
 * Opens, finds and closes the plot windows of a results document and registers these actions as
 * the document's plot hooks. A plot request reaches the start hook set by install(), which sends
 * movie windows to showPlotWindow() and everything else to ResultsPlotWindows. No window list is
 * kept here: each lookup filters the document's open windows afresh, so a closed window needs no
 * bookkeeping.
 */
#include "meshplots/window/MeshPlotWindows.h"

#include "language/LocalizedMessage.h"
#include "meshplots/window/FEA2DMeshPlot.h"
#include "meshplots/window/MPM2DMeshMovie.h"
#include "meshplots/window/MPM2DParticleMovie.h"
#include "meshplots/window/MPM3DParticleMovie.h"
#include "meshplots/window/GlutRuntime.h"
#include "platform/Alerts.h"
#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/window/ResultsPlotWindows.h"

namespace MeshPlotWindows {

namespace {

QObject *resultsWindow(ResultsDocument &document)
{
    return document.resControl() ? document.resControl()->windowObject() : nullptr;
}

// Null for an unknown type as well as for the 3D type without a display, so the caller must test
// the result.
MovieController *makeWindow(ResultsDocument &document, int type)
{
    switch (type) {
    case PlotMPMParticles2D: return new MPM2DParticleMovie(&document);
    case PlotMPMMesh2D: return new MPM2DMeshMovie(&document);
    case PlotFEAMesh2D: return new FEA2DMeshPlot(&document);
    // The 3D view draws with freeglut, which needs a display.
    case PlotMPMParticles3D: return GlutRuntime::ready() ? new MPM3DParticleMovie(&document) : nullptr;
    default: return nullptr;
    }
}

} // namespace

QList<MovieController *> plotWindowsOf(const ResultsDocument &document)
{
    QList<MovieController *> windows;
    for (DocumentWindow *window : DocumentWindow::windowsOf(&document)) {
        if (auto *movie = qobject_cast<MovieController *>(window))
            windows.append(movie);
    }
    return windows;
}

MovieController *showPlotWindow(ResultsDocument &document, int type)
{
    for (MovieController *window : plotWindowsOf(document)) {
        if (window->plotType() == type) {
            window->show();
            window->raise();
            window->activateWindow();
            return window;
        }
    }
    MovieController *window = makeWindow(document, type);
    if (!window) {
        Alerts::beginSheet({LocalizedMessage("3D plots need a display."), QString(), {},
                            AlertStyle::Informational},
                           resultsWindow(document));
        return nullptr;
    }
    // Loading is a step of its own because a virtual call in the constructor would not reach the
    // window class's overrides. It comes before show(), whose first show event fits the zoom to
    // the loaded plot.
    window->windowDidLoad();
    if (MovieController::services().installMenus)
        MovieController::services().installMenus(window);
    window->show();
    window->raise();
    return window;
}

void closePlotWindows(ResultsDocument &document)
{
    // plotWindowsOf() returns its own list, so windows that leave the document while closing do
    // not disturb this loop.
    for (MovieController *window : plotWindowsOf(document))
        window->closeWithoutAsking();
}

void install(MovieController::Services services)
{
    MovieController::setServices(std::move(services));
    ResultsDocument::PlotHooks hooks;
    hooks.start = [](ResultsDocument &document, const ResultsDocument::PlotRequest &request) {
        if (request.kind == ResultsDocument::PlotRequest::MovieWindow) {
            showPlotWindow(document, request.plotType);
            return;
        }
        // start() answers whether it took the request; the message below appears only when it did
        // not.
        if (ResultsPlotWindows::start(document, request))
            return;
        Alerts::beginSheet({LocalizedMessage("These plots are not available yet."), QString(), {},
                            AlertStyle::Informational},
                           resultsWindow(document));
    };
    hooks.closePlotWindows = [](ResultsDocument &document) { closePlotWindows(document); };
    ResultsDocument::setPlotHooks(std::move(hooks));
}

} // namespace MeshPlotWindows
