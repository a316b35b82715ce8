// How fast a results text becomes a mesh: a generated FEA results text of up to a million nodes
// and a million 4-node elements, cut into sections and parsed. The sizes double so that the
// reported complexity shows whether the time grows linearly with the text.
#include "results/ResultsDocument.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <map>

namespace {

void appendNumber(QByteArray &text, double value, int width)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8).ptr;
    const int length = int(end - buffer);
    text.append(qMax(1, width - length), ' ');
    text.append(buffer, length);
}

void appendInteger(QByteArray &text, qint64 value, int width)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const int length = int(end - buffer);
    text.append(qMax(1, width - length), ' ');
    text.append(buffer, length);
}

/// A plane-strain FEA results text with `count` nodes on a 1000-column grid and `count`
/// elements over its cells (cells are reused when there are fewer cells than elements).
QByteArray generatedResults(qint64 count)
{
    const qint64 columns = 1000;
    const qint64 rows = (count + columns - 1) / columns;
    const qint64 cells = (columns - 1) * (rows - 1);
    QByteArray text;
    text.reserve(count * 110);
    text += "TarvekFEA version 3\n\nUnits: mm-g-ms\n\n***** 1. ANALYSIS DESCRIPTION\n\nTitle: benchmark\nUser: bench\n";
    text += "\n***** 2. NODES AND ELEMENTS\n\nNodes: " + QByteArray::number(count) +
            "  Elements: " + QByteArray::number(count) + "\nDOF per node: 2  2D Plane Strain FEA Analysis\n";
    text += "\n***** 3. NODAL POINT COORDINATES (in mm)\n\n Node               x               y\n";
    text += "-----------------------------------------\n";
    for (qint64 n = 0; n < count; ++n) {
        appendInteger(text, n + 1, 7);
        appendNumber(text, 0.125 * double(n % columns) + 1e-3, 16);
        appendNumber(text, 0.125 * double(n / columns) - 2e-3, 16);
        text += '\n';
    }
    text += "\n***** 4. ELEMENT DEFINITIONS\n\n  No. Type  Mat           Angle       Thickness  Nodes\n";
    text += "-----------------------------------------------------\n";
    for (qint64 e = 0; e < count; ++e) {
        const qint64 cell = e % cells;
        const qint64 first = (cell / (columns - 1)) * columns + cell % (columns - 1) + 1;
        appendInteger(text, e + 1, 7);
        text += "    2    1";
        appendNumber(text, 0.0, 16);
        appendNumber(text, 1.0, 16);
        appendInteger(text, first, 8);
        appendInteger(text, first + 1, 8);
        appendInteger(text, first + 1 + columns, 8);
        appendInteger(text, first + columns, 8);
        text += '\n';
    }
    // Results without materials do not parse.
    text += "\n***** 5. DEFINED MATERIALS\n\nMaterial 1: steel\nIsotropic\nE= 200000 nu= 0.3\nalpha= 12\n";
    text += "\n***** TarvekFEA RUN COMPLETED\n";
    return text;
}

const QByteArray &resultsOfSize(qint64 count)
{
    static std::map<qint64, QByteArray> texts;
    auto found = texts.find(count);
    if (found == texts.end())
        found = texts.emplace(count, generatedResults(count)).first;
    return found->second;
}

/// Parses the document's sections; false, with the benchmark stopped, when the parse fails.
bool parsed(ResultsDocument &document, benchmark::State &state)
{
    const QString failure = document.decodeResults(false);
    if (!failure.isNull()) {
        state.SkipWithError(qPrintable(failure));
        return false;
    }
    benchmark::DoNotOptimize(document.elements().size());
    return true;
}

void report(benchmark::State &state, qint64 bytes, qint64 count)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["nodes/s"] = benchmark::Counter(double(state.iterations() * count), benchmark::Counter::kIsRate);
    state.SetComplexityN(count);
}

/// Sections and tables from the text already in memory.
void BM_ParseResultsText(benchmark::State &state)
{
    const qint64 count = state.range(0);
    const QByteArray &bytes = resultsOfSize(count);
    const QString text = QString::fromLatin1(bytes);
    for (auto _ : state) {
        ResultsDocument document;
        document.setResults(text);
        if (!parsed(document, state))
            break;
    }
    report(state, bytes.size(), count);
}
BENCHMARK(BM_ParseResultsText)->Arg(125'000)->Arg(250'000)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

/// The whole road from the file (in the page cache after the first round): reading, UTF-8
/// decoding, sections and tables.
void BM_ReadAndParseResults(benchmark::State &state)
{
    const qint64 count = state.range(0);
    const QByteArray &bytes = resultsOfSize(count);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/bench.fea");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the results file");
        return;
    }
    file.close();
    for (auto _ : state) {
        ResultsDocument document;
        if (!document.readFromFile(path, ResultsDocument::FEAResultsType).isNull()) {
            state.SkipWithError("cannot read the results file");
            break;
        }
        if (!parsed(document, state))
            break;
    }
    report(state, bytes.size(), count);
}
BENCHMARK(BM_ReadAndParseResults)->Arg(125'000)->Arg(250'000)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
