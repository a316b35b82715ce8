// The common base of the plot documents whose curves are computed from one results document: the
// link to that document and its results window, the pending request options for the option
// sheet, the request flag a control script polls, one worker thread per request whose effects on
// the plot run on the main thread, the progress indicator in the toolbar, the styling of new
// curves, the plot expression and the document's scripting answers.
#pragma once

#include "mesh/PlotExpressionHolder.h"
#include "xyplot/resultsplots/PlotRequestProperties.h"
#include "xyplot/window/PlotDocument.h"

#include <QPointer>
#include <QPointF>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AddWzPlotPanel;
class QAction;
class PlotArray;
class QProgressBar;
class QThread;
class ResultsDocument;

class TwoDPlotDocument : public PlotDocument, public PlotExpressionHolder
{
    Q_OBJECT
public:
    explicit TwoDPlotDocument(QObject *parent = nullptr);
    /// Stops a running request and waits for it; releases the sheet.
    ~TwoDPlotDocument() override;

    // ---- opening and linking (main thread, by the opener)

    /// Links the results document (not owned) and finds its main window, whose closing closes
    /// this document.
    void setResDoc(ResultsDocument *document);
    ResultsDocument *resDoc() const;
    /// The results window (its controller's window object); none when not linked.
    QObject *mainController() const { return m_mainController; }
    /// One pending request option, applied to the sheet the next time it opens.
    void setProperty(const QString &key, const QVariant &value) { m_properties.set(key, value); }
    void setProperties(const PlotRequestProperties &properties) { m_properties = properties; }
    const PlotRequestProperties &properties() const { return m_properties; }
    /// The pending options, handed to the sheet and replaced by none.
    PlotRequestProperties takeProperties();

    // ---- window and sheet

    /// The base set-up: expression and title emptied, the request flag set, the results window
    /// watched, and addTwoDPlot queued for the next turn of the event loop. Subclasses reset
    /// their pending values first and then call this.
    void windowControllerDidLoadNib(PlotWindow *window) override;
    /// Opens the option sheet; the base does nothing.
    virtual void addTwoDPlot();
    /// Starts the computation of one curve of a PlotComponent code; the base does nothing.
    virtual void plotNow(int code);
    /// Whether a menu or toolbar item of this title may be used; the base answers true.
    virtual bool validateMenuString(const QString &title) const;
    bool validateMenuItem(const QString &title) const { return validateMenuString(title); }
    /// Imports the data tables of an ASCII text file into the plot; a bad file gets the
    /// bad-import alert.
    void importAndPlot(const QString &path);
    /// The option sheet (owned), once a subclass made it.
    AddWzPlotPanel *addPlot() const;
    /// Whether the option sheet is shown on the plot window.
    bool sheetIsShown() const;

    // ---- toolbar

    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    /// "PlottingProgress": the progress indicator; subclasses add "AddPlot" and call this.
    bool setCustomItem(QToolBar *toolBar, const QString &identifier) override;
    /// The progress indicator (made with the toolbar, or on first use without a window).
    QProgressBar *plotProgress();
    /// Whether the indicator is shown (in the toolbar, when there is one).
    bool progressShown() const;
    QWidget *progressBarView() const;

    // ---- one request (main thread)

    /// Drawing suspended, the indicator's maximum set and the indicator shown.
    void beginRequest(int progressMaximum);
    /// Runs `work` on a new worker thread; the request flag is set first and cleared when the
    /// work ends however it ends (finished, thrown or stopped). `work` reaches the plot only
    /// through onMainThread. One request at a time: an earlier one still running is waited for
    /// first. False, starting nothing, once the document closes.
    bool startWorker(std::function<void()> work);
    /// Whether the worker should end early (the document closes).
    bool stopRequested() const { return m_stop.load(); }
    bool workerRunning() const;

    // ---- from the worker (each runs on the main thread and is waited for)

    /// Runs `call` on the main thread and waits; at once on the main thread itself.
    void onMainThread(const std::function<void()> &call);
    /// Advances the indicator by 1.
    void incrementProgress();
    /// The indicator's value becomes f times its maximum.
    void setProgress(double f);
    /// Ends a request: with a message the alert "No data was found for the selected plot.";
    /// then the indicator is reset and hidden, drawing resumes and the request flag is cleared.
    void resumePlotting(const QString &message = QString());
    /// A critical alert on the plot window; its dismissal closes an empty plot. Also clears the
    /// request flag, so that a script waiting for this request goes on.
    void optionError(const QString &message, const QString &details = QString());
    /// An empty plot (nothing beyond the basic objects) closes on the next turn.
    void plotErrorDidDismiss(int code);
    /// Closes the document (offered; nothing calls it).
    void closeOnError();
    /// Closes the document on the next turn of the event loop.
    void closeLater();

    // ---- styling of a new curve (main thread)

    /// The data set's colour and, for the first curve, both axis titles; its name.
    void styleNewCurve(PlotArray &curve, const QString &name, const QString &xTitle, const QString &yTitle);
    /// Appends a data set of the points, styled; answers it.
    std::shared_ptr<PlotArray> addCurve(const std::vector<QPointF> &points, const QString &name,
                                        const QString &xTitle, const QString &yTitle);
    /// The undoable removal of a curve that got no data.
    void removeCurve(const std::shared_ptr<PlotArray> &curve);

    // ---- plot expression

    QString expression() const override { return m_expression; }
    void setExpression(const QString &expression) { m_expression = expression; }
    QString expressionTitle() const override { return m_expressionTitle; }
    void setExpressionTitle(const QString &title) { m_expressionTitle = title; }
    /// Always false: the expression panel never replots these documents by itself.
    bool isPlottingExpression() const override { return false; }
    void replotExpression(const QString &expression, const QString &title) override;

    // ---- request flag (read by a control script's thread)

    bool inPlotThread() const { return m_inPlotThread.load(); }
    /// True: a request is under way. False: the request under way ended; a script's request
    /// that waited for it starts on the next turn of the event loop and keeps the flag set.
    void setInPlotThread(bool value);
    std::atomic<bool> &inPlotThreadFlag() { return m_inPlotThread; }
    /// A script's request whose options were just handed over (main thread): it starts on the
    /// next turn of the event loop, or, while the user's sheet is open or another request
    /// computes, when that one ends. The flag stays set until its own curve is in, so the
    /// script never reads the curve of another request.
    void queueScriptRequest();

    // ---- scripting

    /// The document inside the application's element "orderedPlots", by its file name.
    QVariantMap objectSpecifier() const;
    QString docType() const { return QStringLiteral("Plot"); }

    /// The results window closing: cancels a shown sheet and closes this document.
    void nowCloseDocument(const void *closingWindow);

    void close() override;

protected:
    /// Made by a subclass on its first request; owned from then on.
    void setAddPlot(std::unique_ptr<AddWzPlotPanel> sheet);
    /// Stops the running worker, if any, and waits for it (main thread).
    void stopWorker();
    /// Stops and waits for whatever computes from the linked results; the results run it
    /// before they are cleared. The base stops the worker.
    virtual void stopPlotWork() { stopWorker(); }
    /// Whether a request of the subclass computes (its curve is not in yet, its end still to
    /// come on the main thread); the base has none.
    virtual bool requestComputing() const { return false; }

private:
    ResultsDocument *m_resDoc = nullptr;
    /// The same document, for noticing that it is gone.
    QPointer<QObject> m_resDocAlive;
    QPointer<QObject> m_mainController;
    /// Shown as a sheet of the plot window, whose children go with it.
    QPointer<AddWzPlotPanel> m_addPlot;
    PlotRequestProperties m_properties;
    std::atomic<bool> m_inPlotThread{false};
    /// Guards the two below, which a worker's exit reads: it clears the flag only while no
    /// script's request waits and no request started after its own.
    std::mutex m_requestLock;
    bool m_scriptRequestWaiting = false;
    quint64 m_requestSerial = 0;
    void startWaitingRequest();
    QString m_expression;
    QString m_expressionTitle;
    QPointer<QProgressBar> m_plotProgress;
    QPointer<QWidget> m_progressBarView;
    /// The toolbar item of the indicator: a toolbar shows or hides its widgets through it.
    QPointer<QAction> m_progressItem;
    void showProgress(bool shown);
    QThread *m_worker = nullptr;
    std::atomic<bool> m_stop{false};
    bool m_closing = false;
};
