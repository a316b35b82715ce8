// One time plot request on its own thread: the curve is computed there, and everything that
// touches the plot (the progress, the new curve or the alert) is handed to the main thread and
// waited for. The request flag that the command interpreter polls is set while the request
// runs and cleared however it ends: finished, failed or stopped.
#pragma once

#include "xyplot/resultsplots/TimePlotCurve.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

class TimePlotWorker
{
public:
    /// What a finished request hands to the main thread.
    struct Result
    {
        std::vector<QPointF> points;
        /// The curve name (quantity title and suffix).
        QString name;
        /// Why there is no curve, or why it ended early; null when it is whole.
        QString message;
        /// The archives do not hold the quantity: nothing was read.
        bool unavailable = false;
        /// Stopped before the end: the points are not the whole curve.
        bool stopped = false;
    };

    /// Made on the main thread, which also judges there whether the archives hold the quantity.
    /// `context` lives on the main thread; the calls below run there. The document, the flag
    /// and the context must outlive the worker.
    TimePlotWorker(const ResultsDocument &doc, const TimePlotSettings &settings, std::atomic<bool> &inPlotThread,
                   QObject *context);
    /// Stops the request and waits for its thread, running the main-thread calls it waits for.
    ~TimePlotWorker();
    TimePlotWorker(const TimePlotWorker &) = delete;
    TimePlotWorker &operator=(const TimePlotWorker &) = delete;

    /// Main thread, once per archive visited.
    void setProgress(std::function<void()> advance) { m_advance = std::move(advance); }
    /// Main thread, once at the end, before the flag is cleared.
    void setFinished(std::function<void(const Result &)> finished) { m_finished = std::move(finished); }

    /// Sets the flag and starts the thread.
    void start();
    /// Asks the computation to end after the archive being read.
    void stop() { m_stop = true; }
    bool isRunning() const;

private:
    void run();
    /// Runs `call` on the main thread and waits; skipped once the context is gone.
    void onMainThread(const std::function<void()> &call);

    std::atomic<bool> &m_inPlotThread;
    QPointer<QObject> m_context;
    std::unique_ptr<TimePlotCurve> m_curve;
    QString m_name;
    QString m_unavailable;
    std::function<void()> m_advance;
    std::function<void(const Result &)> m_finished;
    std::atomic<bool> m_stop{false};
    QThread *m_thread = nullptr;
};
