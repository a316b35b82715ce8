// What the results document starts and enables for its plots: the mesh plot and movie windows
// and the results x-y plot documents (made by the plot layer through the hooks it installs), the
// validation of their menu and toolbar items, and the labels of plotted components.
#include "results/ResultsDocument.h"

#include "commands/ResultsPlotService.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

namespace {

ResultsDocument::PlotHooks &plotHooks()
{
    static ResultsDocument::PlotHooks hooks;
    return hooks;
}

const QString kTimePlotType = QStringLiteral("VKSTimePlotDocument");
const QString kMesh2DPlotType = QStringLiteral("VKSMesh2DPlotDocument");

ResultsDocument::PlotRequest mesh2DRequest(const QString &contour, int variable)
{
    ResultsDocument::PlotRequest request;
    request.kind = ResultsDocument::PlotRequest::Mesh2DPlot;
    request.documentType = kMesh2DPlotType;
    request.contour = contour;
    request.variable = variable;
    return request;
}

/// The axisymmetric name of an axis letter: x is R, y is Z and z is θ; 0 for any other.
QChar axisymmetricAxis(QChar c)
{
    switch (c.unicode()) {
    case 'x': return u'R';
    case 'y': return u'Z';
    case 'z': return QChar(0x03B8);
    default: return QChar(0);
    }
}

} // namespace

void ResultsDocument::setPlotHooks(PlotHooks hooks)
{
    plotHooks() = std::move(hooks);
}

void ResultsDocument::closePlotWindows()
{
    if (plotHooks().closePlotWindows)
        plotHooks().closePlotWindows(*this);
}

void ResultsDocument::startPlot(const PlotRequest &request)
{
    if (plotHooks().start) {
        plotHooks().start(*this, request);
        return;
    }
    Alerts::beginSheet({LocalizedMessage("These plots are not available yet."), QString(), {},
                        AlertStyle::Informational},
                       m_resControl ? m_resControl->windowObject() : nullptr);
}

QObject *ResultsDocument::handlePlotVsTimeScriptCommand(const QVariantMap &arguments)
{
    ResultsPlotService *plots = ResultsPlotService::shared();
    if (!plots)
        return nullptr;
    return plots->openPlot(this, kTimePlotType, arguments.value(QStringLiteral("properties")).toMap(), false);
}

QObject *ResultsDocument::handlePlotVsXYScriptCommand(const QVariantMap &arguments)
{
    ResultsPlotService *plots = ResultsPlotService::shared();
    if (!plots)
        return nullptr;
    return plots->openPlot(this, kMesh2DPlotType, arguments.value(QStringLiteral("properties")).toMap(), false);
}

void ResultsDocument::beginMovie(const QString &senderIdentifier, const QString &senderTitle)
{
    PlotRequest request;
    const bool meshPlot = senderIdentifier == QLatin1String("MeshPlotsItem") || senderTitle == QLatin1String("Mesh Plots");
    if (meshPlot)
        request.plotType = isFEAAnalysis() ? 2 : 1;
    else
        request.plotType = is3D() ? 3 : 0;
    startPlot(request);
}

void ResultsDocument::showProblem()
{
    // Nobody asked for this plot: the end of a check run opens it. Without a plot layer an
    // alert would interrupt the user for nothing, so the output view says it instead.
    if (!plotHooks().start) {
        if (m_resControl)
            m_resControl->appendOutput(QLatin1Char('\n') + LocalizedMessage("The check plot is not available yet.")
                                       + QLatin1Char('\n'));
        return;
    }
    // The Analyze menu's item for the results kind: particles for MPM, the mesh for FEA.
    beginMovie(QString(), isMPMAnalysis() ? QStringLiteral("Particle Plots") : QStringLiteral("Mesh Plots"));
}

void ResultsDocument::beginTimePlot()
{
    PlotRequest request;
    request.kind = PlotRequest::TimePlot;
    request.documentType = kTimePlotType;
    startPlot(request);
}

void ResultsDocument::particleTimePlot(const QString &senderTitle)
{
    PlotRequest request;
    request.kind = PlotRequest::TimePlot;
    request.documentType = kTimePlotType;
    request.initialPoint = zvq_getLastWord(senderTitle).toInt();
    startPlot(request);
}

void ResultsDocument::beginMesh2DPlot()
{
    startPlot(mesh2DRequest(QString(), -1));
}

void ResultsDocument::verticalGridPlot(const QString &senderTitle)
{
    startPlot(mesh2DRequest(zvq_getLastWord(senderTitle), 0));
}

void ResultsDocument::horizontalGridPlot(const QString &senderTitle)
{
    startPlot(mesh2DRequest(zvq_getLastWord(senderTitle), 1));
}

void ResultsDocument::verticalGridParticlePlot(const QString &senderTitle)
{
    startPlot(mesh2DRequest(zvq_getLastWord(senderTitle), 4));
}

void ResultsDocument::horizontalGridParticlePlot(const QString &senderTitle)
{
    startPlot(mesh2DRequest(QStringLiteral("0,") + zvq_getLastWord(senderTitle), 4));
}

void ResultsDocument::scalePlots()
{
    if (m_resControl)
        m_resControl->scalePlots();
}

bool ResultsDocument::validateMenuString(const QString &title) const
{
    const bool particlePlots = title == QLatin1String("Particle Plots");
    const bool timePlot = title == QLatin1String("New Time Plot Window");
    const bool meshPlots = title == QLatin1String("Mesh Plots");
    const bool meshContour = title == QLatin1String("New Mesh Contour Plot Window");
    const bool hasArchives = !m_archives.empty();
    if (isFEAAnalysis()) {
        if (particlePlots || timePlot)
            return false;
        if (meshPlots || meshContour)
            return !m_nodes.empty() && !m_elements.empty();
        return true;
    }
    if (is3D()) {
        if (meshPlots)
            return false;
        if (particlePlots || timePlot || meshContour)
            return hasArchives;
        return true;
    }
    // Mesh x-y plots and histograms of particles read an archive too.
    if (particlePlots || timePlot || meshPlots || meshContour || title == QLatin1String("New 2D Mesh Plot Window"))
        return hasArchives;
    return true;
}

QString ResultsDocument::plotLabel(int component) const
{
    QString label = MPMArchive::plotLabel(component, m_hasPorePressure);
    if (!isAxisymmetric() || label.isEmpty())
        return label;
    const qsizetype last = label.size() - 1;
    const QChar before = last > 0 ? label.at(last - 1) : QChar(0);
    const QChar lastAxis = axisymmetricAxis(label.at(last));
    // A 'y' after a small letter other than an axis letter ends a word ("Energy", "History",
    // "Density"), not an axis name.
    if (label.at(last) == u'y' && before.isLower() && axisymmetricAxis(before).isNull())
        return label;
    if (lastAxis.isNull())
        return label;
    label[last] = lastAxis;
    if (const QChar beforeAxis = axisymmetricAxis(before); !beforeAxis.isNull())
        label[last - 1] = beforeAxis;
    return label;
}
