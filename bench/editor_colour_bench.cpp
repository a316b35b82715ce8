// Colouring a commands file in the commands editor: setting a whole file, which colours every
// line, and typing into a long file, which recolours only the lines an edit touches.
// The editor header names the window and the document it serves; their accessors need them whole.
#include "language/window/TextController.h"
#include "language/window/TextViewWithHelpMenu.h"
#include "platform/Document.h"

#include <QApplication>
#include <QFile>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

/// A commands text of about `lines` lines made of the MPM example, repeated.
QString commandsText(int lines)
{
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/MPMExample.kvcmd"));
    file.open(QIODevice::ReadOnly);
    const QString example = QString::fromUtf8(file.readAll());
    const int exampleLines = std::max<int>(1, int(example.count(u'\n')));
    QString text;
    for (int i = 0; i < lines / exampleLines + 1; ++i)
        text += example;
    return text;
}

void BM_SetWholeFile(benchmark::State &state)
{
    const QString text = commandsText(int(state.range(0)));
    TextViewWithHelpMenu editor;
    editor.setCommandColors(false);
    for (auto _ : state) {
        editor.setString(text);
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
    state.counters["lines/s"] = benchmark::Counter(double(editor.document()->blockCount()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetWholeFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TypeInLongFile(benchmark::State &state)
{
    TextViewWithHelpMenu editor;
    editor.setCommandColors(false);
    editor.setString(commandsText(int(state.range(0))));
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, editor.document()->blockCount() / 2);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
    }
}
BENCHMARK(BM_TypeInLongFile)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
