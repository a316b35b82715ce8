/*
 * Connects the mesh window to the element value loader. A preference change reloads through
 * didChangeData() and ends in a repaint. A frame export calls only loadFrameValues(), on its
 * worker, and the exporter hands component and range to the view later, on the main thread.
 */
#include "meshplots/window/MPM2DMeshMovie.h"

#include "meshplots/window/MeshValues.h"
#include "meshplots/window/TrackingGraphView.h"
#include "results/ResultsDocument.h"

#include <QTimer>

MPM2DMeshMovie::MPM2DMeshMovie(ResultsDocument *document)
    : MPMMovie(document, PlotMPMMesh2D)
{
}

void MPM2DMeshMovie::windowDidLoad()
{
    MPMMovie::windowDidLoad();
    observe(QStringLiteral("ChangeDensity"), nullptr, [this] { didChangeData(); });
    observe(QStringLiteral("ChangeContoursMesh"), nullptr, [this] { didChangeData(); });
    // The zero timer waits for the event loop, so the check runs after this set-up has returned.
    QTimer::singleShot(0, this, [this] { trackingView()->reloadIfClipped(); });
}

void MPM2DMeshMovie::loadMoviePlotData()
{
    ResultsDocument *doc = resultsDocument();
    if (!doc || loadWaitsForExport())
        return;
    MeshValues::load(*doc, *this);
    trackingView()->setPlotComponent(plotComp());
    trackingView()->setDataMax(dataMax());
    trackingView()->update();
}

ParticleLoadResult MPM2DMeshMovie::loadFrameValues()
{
    MeshValues::load(*resultsDocument(), *this, frameContourOptions());
    return ParticleLoadResult();
}
