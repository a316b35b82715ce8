// A commands window for the benchmarks that drive the interpreter back end: it shows nothing,
// keeps the first error and notes the end of the run.
#pragma once

#include "BenchmarkMain.h"

#include "commands/InterpretController.h"
#include "commands/RunServer.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <benchmark/benchmark.h>

class QuietWindow : public InterpretController
{
public:
    void clear() override {}
    void appendString(const QString &) override {}
    void startString(const QString &) override {}
    void handleError(const QString &message, const QString &, qsizetype) override { error = message; }
    void doneProcessing(int) override { done = true; }
    void setColorByName(const QString &) override {}
    void setNumProcessors(int) override {}
    bool runningScript() const override { return false; }
    int postInterpretOption() const override { return 0; }
    Document *scriptDocument() const override { return nullptr; }
    void displayWindow() override {}

    bool done = false;
    QString error;
};

/// Interprets `text` on the back end's worker thread and waits for the end of the run; an error
/// marks the benchmark as failed.
inline void interpretQuietly(const QString &text, benchmark::State &state)
{
    QuietWindow window;
    std::shared_ptr<RunServer> server = RunServer::initWithController(&window);
    server->doAnalysisThread(text);
    while (!window.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (server.use_count() > 1)
        QThread::yieldCurrentThread();
    if (!window.error.isNull())
        state.SkipWithError(window.error.toUtf8().constData());
}

/// The main of a benchmark that runs the interpreter: the worker's window calls arrive as
/// main-thread events, so there must be an application.
inline int runBenchmarksWithApplication(int argc, char **argv)
{
    return runBenchmarksWith<QCoreApplication>(argc, argv);
}
