// How fast the commands reader hands over commands: a long generated commands text read from
// start to end, and a long repeat loop driven the way the statement handlers drive it.
#include "language/CommandParcer.h"
#include "language/VariableTable.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Cycles through the eight line kinds by `i % 8`, so a million lines hold 125,000 of each, blank
// and comment-only ones included.
QString generatedText(int lines)
{
    static const char *const kinds[] = {
        "Write 1, 2, #x, \"a text with blanks\"",
        "#x = #x + 1 ! count",
        "if #x >= 3 ! a comment",
        "Region \"body\", (1, 2)",
        "",
        "   ! only a comment",
        "endif",
        "Rect 0, 10, 0, 5",
    };
    QString text;
    // The kinds average 18.25 characters with their newline, so 24 a line spares the text from
    // growing while it is filled.
    text.reserve(qsizetype(lines) * 24);
    for (int i = 0; i < lines; ++i) {
        text += QString::fromUtf8(kinds[i % 8]);
        text += u'\n';
    }
    return text;
}

void BM_ReadMillionLines(benchmark::State &state)
{
    const QString text = generatedText(1'000'000);
    // Summed over every iteration, so it goes to SetItemsProcessed without multiplying by the
    // iterations.
    qint64 commands = 0;
    for (auto _ : state) {
        // The loop below drains the reader, so each iteration needs a new one; its construction is
        // timed too.
        CommandParcer parce(text);
        while (const std::optional<QStringList> command = parce.nextCommand()) {
            benchmark::DoNotOptimize(command->size());
            ++commands;
        }
    }
    state.SetItemsProcessed(commands);
    state.SetLabel("commands");
}
BENCHMARK(BM_ReadMillionLines)->Unit(benchmark::kMillisecond);

void BM_RepeatLoopOfThreeCommands(benchmark::State &state)
{
    // The bounds 1 and 100000 are repeated by hand in the handler call below; change both
    // together.
    const QString text = QStringLiteral("repeat \"#i\",1,100000\n  #x = #i\n  Write #x\nendrepeat\n");
    qint64 commands = 0;
    for (auto _ : state) {
        CommandParcer parce(text);
        VariableTable variables;
        while (const std::optional<QStringList> command = parce.nextCommand()) {
            ++commands;
            const QString &word = command->first();
            // The comparison is case-sensitive, so the text above must keep these words in lower
            // case. The assignment and Write are only counted, not carried out.
            if (word == u"repeat")
                parce.repeatCmd_from_to_step_variables(QStringLiteral("#i"), 1, 100000, 1, variables);
            else if (word == u"endrepeat")
                parce.continueCmd(variables, true);
        }
    }
    state.SetItemsProcessed(commands);
    state.SetLabel("commands");
}
BENCHMARK(BM_RepeatLoopOfThreeCommands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
