// How fast the interpreter back end runs a commands text on its worker thread: a long generated
// text of assignments and dispatched commands, and a long repeat loop. Items are commands, so
// the figures are commands per second; the sizes show that time grows linearly with the text.
#include "BenchmarkMain.h"

#include "commands/InterpretController.h"
#include "commands/RunServer.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

/// A window that shows nothing and only notes the end of the run.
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

void interpret(const QString &text, benchmark::State &state)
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

QString generatedText(int lines)
{
    static const char *const kinds[] = {
        "#a = #a + 1",
        "#b = 2*#a - (#a/4)",
        "#name = \"part\" & #a",
        "If #a > 0",
        "Dump off",
        "EndIf",
        "x += 1",
        "Dump off ! a comment",
    };
    QString text = QStringLiteral("#a = 0\nx = 0\n");
    text.reserve(qsizetype(lines) * 20);
    for (int i = 0; i < lines; ++i) {
        text += QString::fromUtf8(kinds[i % 8]);
        text += u'\n';
    }
    return text;
}

void BM_GeneratedCommands(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString text = generatedText(lines);
    for (auto _ : state)
        interpret(text, state);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_GeneratedCommands)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepeatLoop(benchmark::State &state)
{
    const int passes = int(state.range(0));
    const QString text =
        QStringLiteral("#s = 0\nRepeat \"#i\", 1, %1\n#s += #i\nIf #s < 0\nEndIf\nEndRepeat\n").arg(passes);
    for (auto _ : state)
        interpret(text, state);
    // every pass: the assignment, If, EndIf (read by the reader) and EndRepeat
    state.SetItemsProcessed(state.iterations() * passes * 4);
}
BENCHMARK(BM_RepeatLoop)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The worker's window calls arrive as main-thread events, so there must be an application.
    return runBenchmarksWith<QCoreApplication>(argc, argv);
}
