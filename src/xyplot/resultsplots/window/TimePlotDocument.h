// A plot of one quantity of an MPM results set against time, one point per archive file: at a
// particle, averaged or summed over particles or one material, at a crack's end or over a whole
// crack, or the columns of the solver's global results file. Each request adds one curve,
// computed on its own thread from the archive files themselves.
#pragma once

#include "xyplot/resultsplots/window/TwoDPlotDocument.h"

#include <QPointer>

#include <memory>

class AddPlotController;
class QAction;
class TimePlotWorker;

class TimePlotDocument : public TwoDPlotDocument
{
    Q_OBJECT
public:
    /// "VKSTimePlotDocument".
    static const QString TypeName;

    explicit TimePlotDocument(QObject *parent = nullptr);
    ~TimePlotDocument() override;

    /// Empty pending properties, then the base set-up.
    void windowControllerDidLoadNib(PlotWindow *window) override;
    /// "Add Time Plot" needs a linked results document.
    bool validateMenuString(const QString &title) const override;
    /// "AddPlot": the "Add Time Plot" button.
    bool setCustomItem(QToolBar *toolBar, const QString &identifier) override;
    void addTwoDPlot() override;
    /// Opens the sheet (made on first use) with the pending properties.
    void addTimePlot();
    /// Global results (52) are imported as a table; every other code is computed on a worker.
    void plotNow(int code) override;
    /// An informational alert on the plot window.
    void reportPlotError(const QString &message, const QString &details);

    AddPlotController *sheet() const;

    void close() override;

protected:
    /// Stops the running request and waits for it; it ends without a curve.
    void stopPlotWork() override;

private:
    void plotGlobalResults();
    std::unique_ptr<TimePlotWorker> m_worker;
    QPointer<QAction> m_addPlotItem;
    /// From the start of a request until its curve (or its alert) is in the plot.
    bool m_requestRunning = false;
};
