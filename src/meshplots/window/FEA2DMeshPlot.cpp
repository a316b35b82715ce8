/*
 * Runs the FEA mesh window on top of MovieController: it opens with the last FEA component, and
 * each load hands the settings to the tracking view, computes the mesh values and redraws. The
 * first load happens once the base window is set up.
 */
#include "meshplots/window/FEA2DMeshPlot.h"

#include "meshplots/window/MeshValues.h"
#include "meshplots/window/TrackingGraphView.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "results/ResultsDocument.h"

FEA2DMeshPlot::FEA2DMeshPlot(ResultsDocument *document)
    : MovieController(document, PlotFEAMesh2D)
{
    setPlotComp(LastFeaPlotComponent);
}

void FEA2DMeshPlot::windowDidLoad()
{
    MovieController::windowDidLoad();
    // Density and contour changes take the same path as changed data.
    observe(QStringLiteral("ChangeDensity"), nullptr, [this] { didChangeData(); });
    observe(QStringLiteral("ChangeContoursMesh"), nullptr, [this] { didChangeData(); });
    loadMoviePlotData();
}

void FEA2DMeshPlot::setupToolBar()
{
    setupToolBarItems(QStringLiteral("FEAToolBar"),
                      {QStringLiteral("DisplayPosition"), QStringLiteral("DisplayElement"),
                       QStringLiteral("ShowOptions"), QStringLiteral("ToolBarHelpItem")},
                      {QStringLiteral("DisplayPosition"), QStringLiteral("DisplayElement"),
                       ToolbarItemSet::flexibleSpaceId, QStringLiteral("ShowOptions")});
}

void FEA2DMeshPlot::loadMoviePlotData()
{
    ResultsDocument *doc = resultsDocument();
    if (!doc)
        return;
    trackingView()->setPlotComponent(plotComp());
    trackingView()->readSettings();
    MeshValues::load(*doc, *this);
    // Read after the load, which is given this window and may change its range.
    trackingView()->setDataMax(dataMax());
    trackingView()->update();
}
