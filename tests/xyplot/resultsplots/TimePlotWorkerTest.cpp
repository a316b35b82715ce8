// A time plot request on its own thread: the plot's calls arrive on the main thread, and the
// request flag is cleared however the request ends.
#include "MPMResultsFolder.h"

#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/TimePlotWorker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

MPMResultsFolder velocitySteps()
{
    MPMResultsFolder results;
    for (int s = 0; s < 4; ++s)
        results.steps.append(MPMResultsFolder::simpleStep(10 * (s + 1), 0.5 * (s + 1)));
    return results;
}

/// Runs the main thread's events until the flag clears (at most 20 s).
bool waitForFlag(const std::atomic<bool> &flag)
{
    QElapsedTimer timer;
    timer.start();
    while (flag && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !flag;
}

} // namespace

TEST(TimePlotWorker, callsArriveOnTheMainThreadAndTheFlagClears)
{
    const MPMResultsFolder results = velocitySteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    QObject context;

    struct Case
    {
        int code;
        bool stopFirst;
        size_t points;
        bool unavailable;
    };
    const Case cases[] = {
        {19, false, 4, false},
        {1, false, 0, true}, // stress is not archived
        {19, true, 0, false},
    };
    for (const Case &c : cases) {
        std::atomic<bool> inPlotThread{false};
        int progress = 0, finished = 0;
        bool allOnMain = true;
        TimePlotWorker::Result got;
        TimePlotSettings settings;
        settings.code = c.code;
        TimePlotWorker worker(doc, settings, inPlotThread, &context);
        worker.setProgress([&] {
            allOnMain = allOnMain && QThread::currentThread() == context.thread();
            ++progress;
        });
        worker.setFinished([&](const TimePlotWorker::Result &r) {
            allOnMain = allOnMain && QThread::currentThread() == context.thread();
            // The flag stays set until the curve is in the plot.
            EXPECT_TRUE(inPlotThread.load());
            ++finished;
            got = r;
        });
        if (c.stopFirst)
            worker.stop();
        worker.start();
        EXPECT_TRUE(inPlotThread.load());
        ASSERT_TRUE(waitForFlag(inPlotThread)) << c.code;
        EXPECT_TRUE(allOnMain);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(got.points.size(), c.points);
        EXPECT_EQ(got.unavailable, c.unavailable);
        EXPECT_EQ(progress, c.stopFirst || c.unavailable ? 0 : 4);
        if (!c.stopFirst) {
            EXPECT_EQ(got.name, doc.plotLabel(c.code) + QStringLiteral(" (pt 1)"));
        }
    }
}

TEST(TimePlotWorker, destroyedWhileRunningStopsAndClearsTheFlag)
{
    const MPMResultsFolder results = velocitySteps();
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    QObject context;
    std::atomic<bool> inPlotThread{false};
    int progress = 0;
    {
        TimePlotSettings settings;
        settings.code = 19;
        TimePlotWorker worker(doc, settings, inPlotThread, &context);
        // The first archive's progress call blocks the worker until the main thread runs it.
        worker.setProgress([&] { ++progress; });
        worker.start();
        QThread::msleep(20);
    }
    EXPECT_FALSE(inPlotThread.load());
    EXPECT_LE(progress, 1);
}
