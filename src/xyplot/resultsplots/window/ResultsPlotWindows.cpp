/*
 * Routes plot requests to results plot documents and answers later questions about them. A new
 * plot goes through openFor, which creates the document, links the results and sets the options in
 * one call, before the document's deferred sheet opens. A superposed request reuses an open plot
 * of the same type and results and queues itself there. The remaining calls take a plain QObject
 * and cast it, so a null or foreign object gives false, an empty list or no action.
 */
#include "xyplot/resultsplots/window/ResultsPlotWindows.h"

#include "platform/DocumentController.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include <typeinfo>

namespace {

ResultsPlotWindows &service()
{
    // Built on the first call and kept until the program ends, so the address handed to
    // ResultsPlotService stays valid.
    static ResultsPlotWindows plots;
    return plots;
}

TwoDPlotDocument *plotOf(QObject *plot)
{
    return qobject_cast<TwoDPlotDocument *>(plot);
}

} // namespace

void ResultsPlotWindows::install()
{
    ResultsPlotService::install(&service());
}

TwoDPlotDocument *ResultsPlotWindows::openFor(ResultsDocument &results, const QString &documentType,
                                             const QVariantMap &request)
{
    DocumentController &documents = DocumentController::shared();
    QString error;
    Document *made = documents.makeUntitledDocumentOfType(documentType, true, &error);
    auto *plot = qobject_cast<TwoDPlotDocument *>(made);
    if (!plot) {
        // A type name that yields another kind of document leaves that document open, so it is
        // closed before null is returned.
        if (made)
            documents.closeDocument(made);
        return nullptr;
    }
    // The window has loaded; its sheet opens on the next turn of the event loop and takes these.
    plot->setResDoc(&results);
    for (auto it = request.begin(); it != request.end(); ++it)
        plot->setProperty(it.key(), it.value());
    return plot;
}

bool ResultsPlotWindows::start(ResultsDocument &results, const ResultsDocument::PlotRequest &request)
{
    if (request.kind == ResultsDocument::PlotRequest::Mesh2DPlot) {
        auto *plot = qobject_cast<Mesh2DPlotDocument *>(openFor(results, request.documentType, {}));
        // A negative variable means no line kind was chosen; the document then keeps its own -1
        // and empty contour.
        if (plot && request.variable >= 0) {
            plot->setContour(request.contour);
            plot->setVariable(request.variable);
        }
        // True says the kind is handled here, whether or not a document could be made.
        return true;
    }
    if (request.kind != ResultsDocument::PlotRequest::TimePlot)
        return false;
    QVariantMap properties;
    if (request.initialPoint)
        properties.insert(QStringLiteral("initialpoint"), *request.initialPoint);
    openFor(results, request.documentType, properties);
    return true;
}

QObject *ResultsPlotWindows::openPlot(ScriptObject *target, const QString &documentType, const QVariantMap &request,
                                      bool superpose)
{
    auto *results = dynamic_cast<ResultsDocument *>(target);
    if (!results)
        return nullptr;
    if (superpose) {
        for (Document *document : DocumentController::shared().documents()) {
            auto *plot = plotOf(document);
            // An unlinked plot has a null resDoc() and so cannot match; the first match in the
            // controller's order is used.
            if (!plot || plot->fileType() != documentType || plot->resDoc() != results)
                continue;
            PlotDocument::showWindowFor(plot);
            for (auto it = request.begin(); it != request.end(); ++it)
                plot->setProperty(it.key(), it.value());
            // The script polls at once: the request counts as under way from here, and waits
            // for the user's sheet or a running request to end first.
            plot->queueScriptRequest();
            return plot;
        }
    }
    return openFor(*results, documentType, request);
}

bool ResultsPlotWindows::isPlotting(QObject *plot)
{
    const TwoDPlotDocument *document = plotOf(plot);
    // False for an object that is no results plot, so a script polling it stops waiting.
    return document && document->inPlotThread();
}

QVariantList ResultsPlotWindows::selectedData(QObject *plot)
{
    const TwoDPlotDocument *document = plotOf(plot);
    if (!document)
        return {};
    const PlotHeader &objects = *document->plotObjects();
    const PlotObject *selected = objects.selectedObject();
    // The exact type counts: a selected object of a class derived from PlotArray is passed over,
    // and the last data set is taken instead.
    const PlotArray *set = selected && typeid(*selected) == typeid(PlotArray) ? static_cast<const PlotArray *>(selected)
                                                                              : nullptr;
    if (!set) {
        const std::vector<PlotArray *> sets = objects.dataSets();
        set = sets.empty() ? nullptr : sets.back();
    }
    if (!set)
        return {};
    QVariantList x, y;
    for (double value : set->xData())
        x.append(value);
    for (double value : set->yData())
        y.append(value);
    // Two lists, x first: points (0, 5) and (1, 7) come back as {0, 1} and {5, 7}.
    return {QVariant(x), QVariant(y)};
}

void ResultsPlotWindows::closePlot(QObject *plot)
{
    if (TwoDPlotDocument *document = plotOf(plot))
        DocumentController::shared().closeDocument(document);
}
