/*
 * Runs time plot requests: the sheet collects the options, plotNow starts a TimePlotWorker, and
 * the worker's finished call adds the curve or shows an alert. Code 52 skips the worker and reads
 * the global results table at once on the calling thread. m_requestRunning admits one worker
 * request at a time, while the base class's plot flag tells scripts when a request is over. Each
 * path that begins a request therefore has to end in resumePlotting or setInPlotThread(false).
 */
#include "xyplot/resultsplots/window/TimePlotDocument.h"

#include "results/ResultsDocument.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/ResultsPlotCurve.h"
#include "xyplot/resultsplots/TimePlotWorker.h"
#include "xyplot/resultsplots/window/AddPlotController.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QAction>
#include <QFile>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

const QString TimePlotDocument::TypeName = QStringLiteral("VKSTimePlotDocument");

TimePlotDocument::TimePlotDocument(QObject *parent)
    : TwoDPlotDocument(parent)
{
    setFileType(TypeName);
}

TimePlotDocument::~TimePlotDocument()
{
    // The worker calls into this document while it runs.
    m_worker.reset();
}

void TimePlotDocument::close()
{
    // The worker goes before the base class closes, since its callbacks use the window, the
    // progress bar and the plot.
    m_worker.reset();
    TwoDPlotDocument::close();
}

void TimePlotDocument::stopPlotWork()
{
    m_worker.reset();
}

void TimePlotDocument::windowControllerDidLoadNib(PlotWindow *window)
{
    // Runs while the document is being made, before an opener sets its options, so it cannot wipe
    // them.
    setProperties(PlotRequestProperties());
    TwoDPlotDocument::windowControllerDidLoadNib(window);
}

bool TimePlotDocument::validateMenuString(const QString &title) const
{
    if (title == u"Add Time Plot")
        return resDoc() != nullptr;
    return true;
}

bool TimePlotDocument::setCustomItem(QToolBar *toolBar, const QString &identifier)
{
    if (identifier != u"AddPlot")
        return TwoDPlotDocument::setCustomItem(toolBar, identifier);
    QAction *item = toolBar->addAction(toolBar->style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                       tr("Add Time Plot"));
    item->setObjectName(identifier);
    item->setToolTip(tr("Add time plot"));
    // Enabled once a results document is linked, which happens after the window loaded.
    item->setEnabled(validateMenuString(item->text()));
    m_addPlotItem = item;
    connect(item, &QAction::triggered, this, [this] { addTimePlot(); });
    return true;
}

AddPlotController *TimePlotDocument::sheet() const
{
    // The cast holds because addTimePlot installs an AddPlotController as this document's sheet.
    return static_cast<AddPlotController *>(addPlot());
}

void TimePlotDocument::addTwoDPlot()
{
    addTimePlot();
}

void TimePlotDocument::addTimePlot()
{
    // Evaluated again here because the button was made before any results document was linked.
    if (m_addPlotItem)
        m_addPlotItem->setEnabled(validateMenuString(m_addPlotItem->text()));
    if (!resDoc()) {
        // Nothing to plot from: a script waiting for this request goes on.
        setInPlotThread(false);
        return;
    }
    // The plot flag is left alone: it belongs to the running request, whose resumePlotting ends
    // it.
    if (m_requestRunning)
        return;
    if (!addPlot())
        setAddPlot(std::make_unique<AddPlotController>());
    // Taking the properties empties them, so the next opening does not repeat this request's
    // options.
    addPlot()->setInitialProperties(takeProperties());
    addPlot()->beginSheet(window(), this);
}

void TimePlotDocument::reportPlotError(const QString &message, const QString &details)
{
    infoAlert(message, details, window());
}

void TimePlotDocument::plotGlobalResults()
{
    // Not checked for null here: plotNow has already turned away a request without linked results.
    const ResultsDocument *results = resDoc();
    if (PlotView *view = plotView())
        view->suspendDrawing();
    QFile file(results->globalPath());
    QVariantMap info;
    if (!file.open(QIODevice::ReadOnly) || !readTable(QString::fromLatin1(file.readAll()), info)) {
        QPointer<TimePlotDocument> self(this);
        // The alert waits for the event loop, so the axis titles are set and drawing has resumed
        // by then. info is copied because this method has returned when the alert shows.
        QTimer::singleShot(0, this, [self, info] {
            if (self)
                self->badImportFile(info.isEmpty() ? nullptr : &info);
        });
    } else {
        updateChangeCount(ChangeDone);
    }
    if (auto *x = dynamic_cast<PlotLabels *>(plotObjects()->findPlotElement(PlotObject::XAxisTitleKind)))
        x->setLabel(QStringLiteral("Time (%1)").arg(results->units().globalTimeUnits()));
    if (auto *y = dynamic_cast<PlotLabels *>(plotObjects()->findPlotElement(PlotObject::YAxisTitleKind)))
        y->setLabel(QStringLiteral("Global Quantity"));
    // Reached after success and failure alike; it undoes suspendDrawing and ends the request.
    resumePlotting();
}

void TimePlotDocument::plotNow(int code)
{
    const ResultsDocument *results = resDoc();
    // One request at a time; the running one keeps its flag.
    if (m_requestRunning)
        return;
    // The request ends here, so the flag must drop or a polling script would go on waiting.
    if (!results || !sheet()) {
        setInPlotThread(false);
        return;
    }
    if (code == 52) {
        plotGlobalResults();
        return;
    }
    TimePlotSettings settings = sheet()->settings(expression(), expressionTitle());
    settings.code = code;
    // The bar's range is the archive count, so 40 archives give 0 to 40.
    beginRequest(int(results->archives().size()));
    // The last request has ended; its thread may still be on its way out. Set first: what runs
    // while it is waited for must not start another request.
    m_requestRunning = true;
    m_worker.reset();
    m_worker = std::make_unique<TimePlotWorker>(*results, settings, inPlotThreadFlag(), this);
    m_worker->setProgress([this] { incrementProgress(); });
    // Both titles are made now and captured by value, so the finished call does not need the
    // results document to be still linked.
    const QString xTitle = ResultsPlotCurve::timeAxisTitle(*results);
    const QString yTitle = ResultsPlotCurve::quantityAxisTitle(settings, *results);
    m_worker->setFinished([this, xTitle, yTitle](const TimePlotWorker::Result &result) {
        const QString noData = localized(QStringLiteral("No data was found for the selected time plot quantity."));
        if (result.stopped) {
            // Stopped (closing, or its results are being cleared): no curve and no alert.
        } else if (result.points.empty()) {
            const QString details = result.message.isNull()
                                        ? localized(QStringLiteral(
                                              "Particle, crack, or material does not exist or some other problem."))
                                        : result.message;
            reportPlotError(noData, details);
        } else {
            addCurve(result.points, result.name, xTitle, yTitle);
            // The curve ended early: the points before the unreadable archive stay.
            if (!result.message.isNull())
                reportPlotError(localized(QStringLiteral("The time plot ended early.")), result.message);
        }
        // Cleared before resumePlotting, which may schedule a waiting script request; addTimePlot
        // would turn that request away while this is set.
        m_requestRunning = false;
        resumePlotting();
    });
    m_worker->start();
}
