/*
 * Provides what the results plot documents share: the link to the results, the option sheet, the
 * progress bar, the worker thread and the flag that scripts poll. A request normally goes from
 * addTwoDPlot through the sheet to plotNow, then beginRequest, the computation and resumePlotting.
 * m_inPlotThread stays true throughout; m_requestLock guards the waiting mark and the serial
 * number that decide who may clear it. Waiting for a worker delivers posted events, so other
 * methods of this document can run in the middle of startWorker and stopWorker.
 */
#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include "mesh/MaterialPoint.h"
#include "platform/DocumentController.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "results/ResultsDocument.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/ResultsPlotCurve.h"
#include "xyplot/resultsplots/window/AddWzPlotPanel.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <exception>
#include <utility>

TwoDPlotDocument::TwoDPlotDocument(QObject *parent)
    : PlotDocument(parent)
{
}

TwoDPlotDocument::~TwoDPlotDocument()
{
    // Unregistered first, so the results document cannot call stopPlotWork on an object that is
    // being destroyed.
    if (m_resDocAlive)
        m_resDoc->removeResultsReader(this);
    stopWorker();
    NotificationCenter::defaultCenter().removeObserver(this);
    delete m_addPlot.data();
}

void TwoDPlotDocument::close()
{
    // Set before the wait: calls served inside stopWorker then find startWorker and
    // startWaitingRequest refusing new work.
    m_closing = true;
    stopWorker();
    if (m_addPlot && m_addPlot->isVisible())
        m_addPlot->hide();
    PlotDocument::close();
}

// ---- opening and linking

void TwoDPlotDocument::setResDoc(ResultsDocument *document)
{
    // The old results document must drop its callback before the pointer is replaced. m_resDoc is
    // used only while m_resDocAlive holds.
    if (m_resDocAlive)
        m_resDoc->removeResultsReader(this);
    if (document)
        document->addResultsReader(this, [this] { stopPlotWork(); });
    m_resDoc = document;
    m_resDocAlive = document;
    m_mainController = nullptr;
    // Remembered so that nowCloseDocument can tell this results window's closing from another's.
    if (document && document->resControl())
        m_mainController = document->resControl()->windowObject();
}

ResultsDocument *TwoDPlotDocument::resDoc() const
{
    return m_resDocAlive ? m_resDoc : nullptr;
}

PlotRequestProperties TwoDPlotDocument::takeProperties()
{
    // Copy, then reset: a second call without new options returns the defaults.
    PlotRequestProperties pending = m_properties;
    m_properties = PlotRequestProperties();
    return pending;
}

// ---- window and sheet

void TwoDPlotDocument::windowControllerDidLoadNib(PlotWindow *window)
{
    PlotDocument::windowControllerDidLoadNib(window);
    m_expression = QString();
    m_expressionTitle = QString();
    // Raised before any sheet is shown, so a script that polls right after opening sees the
    // request as under way.
    m_inPlotThread = true;
    NotificationCenter::defaultCenter().addObserver(this, ResultsDocument::ResultsClosingNotification, nullptr,
                                                    [this](const Notification &n) { nowCloseDocument(n.object); });
    // Deferred so that the opener can link the results and set its options first.
    QTimer::singleShot(0, this, [this] { addTwoDPlot(); });
}

void TwoDPlotDocument::addTwoDPlot()
{
}

void TwoDPlotDocument::plotNow(int)
{
}

bool TwoDPlotDocument::validateMenuString(const QString &) const
{
    return true;
}

void TwoDPlotDocument::importAndPlot(const QString &path)
{
    QFile file(path);
    QVariantMap info;
    if (!file.open(QIODevice::ReadOnly) || !readTable(QString::fromLatin1(file.readAll()), info)) {
        // A null pointer tells badImportFile that nothing was learned about the file, as when it
        // could not be opened.
        QTimer::singleShot(0, this, [this, info] { badImportFile(info.isEmpty() ? nullptr : &info); });
        return;
    }
    updateChangeCount(ChangeDone);
}

// ---- request flag

void TwoDPlotDocument::setInPlotThread(bool value)
{
    if (value) {
        m_inPlotThread = true;
        return;
    }
    {
        // The test and the clearing share one lock; otherwise a script request queued between them
        // would lose its flag.
        std::lock_guard lock(m_requestLock);
        if (!m_scriptRequestWaiting) {
            m_inPlotThread = false;
            return;
        }
    }
    // A script request is waiting, so the flag stays true and passes to that request without a gap
    // the script could see.
    QTimer::singleShot(0, this, [this] { startWaitingRequest(); });
}

void TwoDPlotDocument::queueScriptRequest()
{
    {
        std::lock_guard lock(m_requestLock);
        m_scriptRequestWaiting = true;
        // Disowns a worker already running: one started at serial 4 finds 5 when it ends and
        // leaves the flag up for this request.
        ++m_requestSerial;
        m_inPlotThread = true;
    }
    QTimer::singleShot(0, this, [this] { startWaitingRequest(); });
}

void TwoDPlotDocument::startWaitingRequest()
{
    // Still busy: the request that holds the plot ends through setInPlotThread(false), which
    // comes back here.
    if (m_closing || sheetIsShown() || requestComputing())
        return;
    {
        std::lock_guard lock(m_requestLock);
        // Both queueScriptRequest and setInPlotThread may have scheduled a call; the first to get
        // here takes the request and later ones find nothing waiting.
        if (!m_scriptRequestWaiting)
            return;
        m_scriptRequestWaiting = false;
        // Raised again because a worker may have started after the request was queued and so hold
        // the queued serial; its ending must not clear the flag of the request that starts now.
        ++m_requestSerial;
    }
    addTwoDPlot();
}

bool TwoDPlotDocument::sheetIsShown() const
{
    return m_addPlot && m_addPlot->isVisible();
}

AddWzPlotPanel *TwoDPlotDocument::addPlot() const
{
    return m_addPlot.data();
}

void TwoDPlotDocument::setAddPlot(std::unique_ptr<AddWzPlotPanel> sheet)
{
    // This document owns the sheet: a replaced one is deleted here and the last one in the
    // destructor.
    delete m_addPlot.data();
    m_addPlot = sheet.release();
}

// ---- toolbar

QStringList TwoDPlotDocument::toolbarAllowedItemIdentifiers() const
{
    // A results plot adds its curves by computing them, not through the data set sheet.
    QStringList allowed = PlotDocument::toolbarAllowedItemIdentifiers();
    allowed.removeAll(QStringLiteral("AddPlotTool"));
    allowed.removeAll(QStringLiteral("ImportPlot"));
    allowed << QStringLiteral("AddPlot") << QStringLiteral("PlottingProgress");
    return allowed;
}

QStringList TwoDPlotDocument::toolbarDefaultItemIdentifiers() const
{
    return {QStringLiteral("MouseLocation"),     QStringLiteral("AddPlot"),
            QStringLiteral("AddTextLabel"),      QStringLiteral("AddArrow"),
            QStringLiteral("NSToolbarFlexibleSpaceItem"), QStringLiteral("PlottingProgress"),
            QStringLiteral("NSToolbarFlexibleSpaceItem"), QStringLiteral("ShowInspector")};
}

bool TwoDPlotDocument::setCustomItem(QToolBar *toolBar, const QString &identifier)
{
    // False tells a derived class's caller that the item was not made; the AddPlot button is left
    // to the derived classes.
    if (identifier != u"PlottingProgress")
        return false;
    // Called first because it creates the view that progressBarView() returns on the next line.
    QProgressBar *progress = plotProgress();
    QWidget *view = progressBarView();
    view->setToolTip(QString());
    view->setFixedSize(view->frameGeometry().size().isEmpty() ? QSize(160, 16) : view->frameGeometry().size());
    m_progressItem = toolBar->addWidget(view);
    m_progressItem->setObjectName(identifier);
    showProgress(false);
    Q_UNUSED(progress)
    return true;
}

QProgressBar *TwoDPlotDocument::plotProgress()
{
    if (!m_plotProgress) {
        auto *progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("plotProgress"));
        progress->setTextVisible(false);
        progress->setRange(0, 100);
        progress->setValue(0);
        progress->resize(160, 16);
        m_plotProgress = progress;
        m_progressBarView = progress;
        // Without a window the indicator has no owner but this document.
        connect(this, &QObject::destroyed, progress, [progress] {
            if (!progress->parent())
                delete progress;
        });
    }
    return m_plotProgress;
}

void TwoDPlotDocument::showProgress(bool shown)
{
    // A widget inside a toolbar is shown and hidden through its action; calling setVisible on the
    // widget itself would not last.
    if (m_progressItem)
        m_progressItem->setVisible(shown);
    else if (m_plotProgress)
        m_plotProgress->setVisible(shown);
}

bool TwoDPlotDocument::progressShown() const
{
    if (m_progressItem)
        return m_progressItem->isVisible();
    // isHidden() reports only an explicit hide, so the answer does not depend on whether the
    // window is on screen.
    return m_plotProgress && !m_plotProgress->isHidden();
}

QWidget *TwoDPlotDocument::progressBarView() const
{
    return m_progressBarView;
}

// ---- one request

void TwoDPlotDocument::beginRequest(int progressMaximum)
{
    // Paired with resumeDrawing in resumePlotting, which each request must reach.
    if (PlotView *view = plotView())
        view->suspendDrawing();
    QProgressBar *progress = plotProgress();
    // At least 1, because QProgressBar treats a range of 0 to 0 as a busy indicator without steps.
    progress->setRange(0, std::max(progressMaximum, 1));
    progress->setValue(0);
    showProgress(true);
}

bool TwoDPlotDocument::startWorker(std::function<void()> work)
{
    if (m_closing)
        return false;
    if (m_worker) {
        // The last request is ending (or, asked for twice, still running): it ends first, its
        // calls to this thread being served meanwhile. What runs meanwhile may close this
        // document or start another request.
        QThread *previous = std::exchange(m_worker, nullptr);
        while (!previous->wait(10))
            QCoreApplication::sendPostedEvents();
        delete previous;
        // A call served during the wait closed the document or started its own worker; this
        // request gives way to it.
        if (m_closing || m_worker)
            return false;
    }
    // Reset only after the previous thread has ended, so a stop meant for that thread is not
    // withdrawn early.
    m_stop = false;
    m_inPlotThread = true;
    quint64 serial = 0;
    {
        std::lock_guard lock(m_requestLock);
        // The worker keeps this number to find out at its end whether a newer script request has
        // taken over the flag.
        serial = m_requestSerial;
    }
    m_worker = QThread::create([this, serial, work = std::move(work)] {
        // Cleared on every way out, so that a polling script never waits for ever; but not
        // under a request that came meanwhile, which clears it when its own curve is in.
        struct ClearFlag
        {
            TwoDPlotDocument &document;
            quint64 serial;
            ~ClearFlag()
            {
                std::lock_guard lock(document.m_requestLock);
                if (!document.m_scriptRequestWaiting && document.m_requestSerial == serial)
                    document.m_inPlotThread = false;
            }
        } clear{*this, serial};
        try {
            work();
        } catch (const std::exception &e) {
            const QString message = QString::fromLocal8Bit(e.what());
            // Alerts and widgets belong to the main thread. The worker blocks until the call
            // returns, so this document must not be destroyed before the thread has ended.
            onMainThread([this, message] { resumePlotting(message); });
        }
    });
    m_worker->start();
    return true;
}

bool TwoDPlotDocument::workerRunning() const
{
    return m_worker && m_worker->isRunning();
}

void TwoDPlotDocument::stopWorker()
{
    // A loop, because a call served during the wait may start another worker, which also resets
    // m_stop.
    while (m_worker) {
        m_stop = true;
        QThread *running = std::exchange(m_worker, nullptr);
        // The worker may be waiting for a call on this thread: run such calls while waiting.
        while (!running->wait(10))
            QCoreApplication::sendPostedEvents();
        delete running;
    }
}

void TwoDPlotDocument::onMainThread(const std::function<void()> &call)
{
    // Returns only when the call has run, so a worker may pass references to its local data.
    if (call)
        MainThread::performAndWait(this, call);
}

void TwoDPlotDocument::incrementProgress()
{
    if (m_plotProgress)
        m_plotProgress->setValue(std::min(m_plotProgress->value() + 1, m_plotProgress->maximum()));
}

void TwoDPlotDocument::setProgress(double f)
{
    // f is a fraction of the whole: 0.25 with a maximum of 80 sets 20, and the product is cut, not
    // rounded.
    if (m_plotProgress)
        m_plotProgress->setValue(int(f * m_plotProgress->maximum()));
}

void TwoDPlotDocument::resumePlotting(const QString &message)
{
    // Null means no error; an empty but non-null text still brings up the alert.
    if (!message.isNull())
        infoAlert(localized(QStringLiteral("No data was found for the selected plot.")), message, window());
    if (m_plotProgress) {
        m_plotProgress->setValue(0);
        showProgress(false);
    }
    if (PlotView *view = plotView())
        view->resumeDrawing();
    // Last, so a polling script is released only after the curve is in and drawing has resumed.
    setInPlotThread(false);
}

void TwoDPlotDocument::optionError(const QString &message, const QString &details)
{
    // The alert may be answered after the document has gone, hence the guarded pointer.
    QPointer<TwoDPlotDocument> self(this);
    // A script waits for this request: it ends here.
    setInPlotThread(false);
    simpleOKAlert(message, details, window(), 2, [self](int code) {
        if (self)
            self->plotErrorDidDismiss(code);
    });
}

void TwoDPlotDocument::plotErrorDidDismiss(int)
{
    // A plot that already holds more than its basic elements survives a failed request; otherwise
    // the window has nothing to show and closes.
    if (!plotObjects()->beyondBasic())
        closeLater();
}

void TwoDPlotDocument::closeOnError()
{
    DocumentController::shared().closeDocument(this);
}

void TwoDPlotDocument::closeLater()
{
    QPointer<TwoDPlotDocument> self(this);
    // Closing waits for the event loop so that the methods now on the call stack can return before
    // the document goes away.
    QTimer::singleShot(0, this, [self] {
        if (self)
            DocumentController::shared().closeDocument(self);
    });
}

// ---- styling

void TwoDPlotDocument::styleNewCurve(PlotArray &curve, const QString &name, const QString &xTitle,
                                     const QString &yTitle)
{
    ResultsPlotCurve::styleCurve(*plotObjects(), curve, name, xTitle, yTitle);
}

std::shared_ptr<PlotArray> TwoDPlotDocument::addCurve(const std::vector<QPointF> &points, const QString &name,
                                                      const QString &xTitle, const QString &yTitle)
{
    std::shared_ptr<PlotArray> curve = ResultsPlotCurve::addCurve(*plotObjects(), points, name, xTitle, yTitle);
    // Marks the document as edited, which later keeps it open when its results window closes.
    updateChangeCount(ChangeDone);
    return curve;
}

void TwoDPlotDocument::removeCurve(const std::shared_ptr<PlotArray> &curve)
{
    // The curve may have been removed from the plot since it was added, so membership is checked
    // first.
    if (curve && plotObjects()->contains(curve.get()))
        plotObjects()->removeRestorePlotElement(curve);
}

// ---- plot expression

void TwoDPlotDocument::replotExpression(const QString &expression, const QString &title)
{
    const ResultsDocument *results = resDoc();
    // Without linked results the expression counts as MPM and goes unchecked.
    const bool mpm = !results || results->isMPMAnalysis();
    if (results && mpm && !MaterialPoint::checkExpression(expression, results->arch())) {
        const QString message = localized(QStringLiteral("MPM expression is not valid"));
        const QString detail =
            localized(QStringLiteral("The expression references a variable that was not archived in these results."));
        // While the sheet is up the alert is run on its own instead of being attached to the plot
        // window.
        if (sheetIsShown())
            runCriticalAlert(message, detail);
        else
            infoAlert(message, detail, window());
        return;
    }
    // Stored only after the check, so a rejected expression leaves the previous one in place for
    // the next plot.
    m_expression = expression;
    m_expressionTitle = title;
    if (sheetIsShown()) {
        m_addPlot->plotExpressionNext(mpm);
        QPointer<AddWzPlotPanel> sheet(m_addPlot);
        // OK is pressed on a later turn of the event loop; by then the sheet may have been
        // cancelled or deleted, so both are checked.
        QTimer::singleShot(0, this, [sheet] {
            if (sheet && sheet->isVisible())
                sheet->okButton();
        });
        return;
    }
    // Without a sheet the request starts directly, with code 35 for MPM or unlinked results and
    // 1022 for the others.
    plotNow(mpm ? 35 : 1022);
}

// ---- closing with the results window

void TwoDPlotDocument::nowCloseDocument(const void *closingWindow)
{
    // The observer is registered without a particular sender, so closings of other results windows
    // arrive too and are dropped here.
    if (!resDoc() || !closingWindow || closingWindow != m_mainController.data())
        return;
    // The sheet offers choices from results that are going away, so it is cancelled before the
    // plot's own fate is decided.
    if (sheetIsShown())
        m_addPlot->cancelButton();
    // A plot with unsaved changes is the user's work: it stays, no longer linked to the
    // results that go (a new run closes them without asking). Its curves are its own data.
    if (isDocumentEdited() && !inPlotThread()) {
        // Unlinking also removes the reader callback. An edited plot that is still computing does
        // not get here and closes with its results.
        setResDoc(nullptr);
        return;
    }
    closeLater();
}

// ---- scripting

QVariantMap TwoDPlotDocument::objectSpecifier() const
{
    // A saved plot is named by its file, without the folder; one never saved goes by its display
    // name.
    const QString name = filePath().isEmpty() ? displayName() : QFileInfo(filePath()).fileName();
    return {{QStringLiteral("container"), QStringLiteral("application")},
            {QStringLiteral("element"), QStringLiteral("orderedPlots")},
            {QStringLiteral("name"), name}};
}
