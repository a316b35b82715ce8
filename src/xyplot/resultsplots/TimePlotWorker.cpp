/*
 * Runs one curve computation on a thread of its own and returns the outcome to the main thread.
 * start() raises the shared flag and launches run(), which packs the points, the name and any
 * message into a Result for the finished callback. Progress and finish calls both go through
 * onMainThread(), which blocks the computing thread until the call is done, so the destructor has
 * to serve such calls while it waits.
 */
#include "xyplot/resultsplots/TimePlotWorker.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>

TimePlotWorker::TimePlotWorker(const ResultsDocument &doc, const TimePlotSettings &settings,
                               std::atomic<bool> &inPlotThread, QObject *context)
    : m_inPlotThread(inPlotThread)
    , m_context(context)
    , m_curve(std::make_unique<TimePlotCurve>(doc, settings))
    , m_name(TimePlotCurve::curveName(settings, doc))
    , m_unavailable(m_curve->unavailableMessage())
{
}

TimePlotWorker::~TimePlotWorker()
{
    if (!m_thread)
        return;
    m_stop = true;
    // The worker may be waiting for a call on this thread: run such calls while waiting.
    while (!m_thread->wait(10))
        QCoreApplication::sendPostedEvents();
    delete m_thread;
}

void TimePlotWorker::start()
{
    // The pointer is kept after the thread ends, so a worker serves one request and a later
    // start() does nothing.
    if (m_thread)
        return;
    // Raised before the thread exists, so that a poll right after start() already sees the
    // request.
    m_inPlotThread = true;
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

bool TimePlotWorker::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void TimePlotWorker::onMainThread(const std::function<void()> &call)
{
    QObject *context = m_context.data();
    if (!context || !call)
        return;
    MainThread::performAndWait(context, call);
}

void TimePlotWorker::run()
{
    // Cleared on every way out, so that a polling script never waits for ever.
    struct ClearFlag
    {
        std::atomic<bool> &flag;
        ~ClearFlag() { flag = false; }
    } clear{m_inPlotThread};

    Result result;
    try {
        TimePlotCurve &curve = *m_curve;
        result.name = m_name;
        result.message = m_unavailable;
        result.unavailable = !result.message.isNull();
        if (!result.unavailable) {
            curve.setStopFlag(&m_stop);
            curve.setProgress([this] { onMainThread(m_advance); });
            curve.compute();
            result.stopped = m_stop.load();
            if (!result.stopped) {
                result.points = curve.points();
                result.message = curve.message();
            }
        }
    } catch (const std::exception &e) {
        result.points.clear();
        result.message = QStringLiteral("The time plot failed: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    // The result can be passed by reference because the call is waited for; the flag stays set
    // until run() returns.
    if (m_finished)
        onMainThread([this, &result] { m_finished(result); });
}
