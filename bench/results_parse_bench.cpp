// How fast a results text becomes a mesh: a generated FEA results text of up to a million nodes
// and a million 4-node elements, cut into sections and parsed. The sizes double so that the
// reported complexity shows whether the time grows linearly with the text. Beside it, on the
// file of a million nodes and elements: numpy.loadtxt of the same two tables (Debian's python3
// with python3-numpy), and the whole `corvanta --batch FILE.fea` process with its peak memory.
//
//   results_parse_bench --write-results=PATH   writes that file and exits
#include "BenchmarkMain.h"
#include "PythonPeer.h"

#include "mesh/PhysicalCoreCount.h"
#include "platform/SystemInfo.h"
#include "results/ResultsDocument.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>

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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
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
    if (!writeFile(path, bytes)) {
        state.SkipWithError("cannot write the results file");
        return;
    }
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

constexpr qint64 kFileCount = 1'000'000;
constexpr int kNumpyRounds = 5;

/// The results file of a million nodes and elements on disk, written once for the comparisons,
/// with the first line of each table (0-based line numbers).
struct FileOnDisk
{
    QTemporaryDir folder;
    QString path;
    qint64 size = 0;
    qint64 nodeLine = 0;
    qint64 elementLine = 0;
    bool written = false;
};

/// The 0-based line number of the line after the underline that follows `heading`.
qint64 firstRowAfter(const QByteArray &text, const char *heading)
{
    const qsizetype at = text.indexOf(heading);
    const qsizetype underline = text.indexOf('\n', at + 1) + 1;
    const qsizetype row = text.indexOf('\n', underline) + 1;
    return qint64(std::count(text.constData(), text.constData() + row, '\n'));
}

FileOnDisk &fileOnDisk()
{
    static const std::unique_ptr<FileOnDisk> file = [] {
        auto made = std::make_unique<FileOnDisk>();
        const QByteArray &bytes = resultsOfSize(kFileCount);
        made->path = made->folder.filePath(QStringLiteral("bench.fea"));
        made->size = bytes.size();
        made->nodeLine = firstRowAfter(bytes, "\n Node ");
        made->elementLine = firstRowAfter(bytes, "\n  No. ");
        made->written = writeFile(made->path, bytes);
        return made;
    }();
    return *file;
}

/// numpy.loadtxt of the node table and of the element table of the same file, timed inside
/// python (one start of the interpreter for all rounds, so that its start-up is not counted).
void BM_NumpyLoadtxt(benchmark::State &state)
{
    FileOnDisk &file = fileOnDisk();
    if (!file.written) {
        state.SkipWithError("cannot write the results file");
        return;
    }
    const QString script = QStringLiteral(
        "import sys, time\n"
        "import numpy as np\n"
        "for _ in range(%1):\n"
        "    start = time.perf_counter()\n"
        "    nodes = np.loadtxt(sys.argv[1], skiprows=%2, max_rows=%4)\n"
        "    elements = np.loadtxt(sys.argv[1], skiprows=%3, max_rows=%4)\n"
        "    elapsed = time.perf_counter() - start\n"
        "    assert nodes.shape == (%4, 3) and elements.shape == (%4, 9)\n"
        "    print(elapsed)\n")
        .arg(kNumpyRounds)
        .arg(file.nodeLine)
        .arg(file.elementLine)
        .arg(kFileCount);
    if (!runPythonRounds(state, script, {file.path}, QStringLiteral("numpy")))
        return;
    report(state, file.size, kFileCount);
}

/// The same file read and parsed in this process, beside numpy.
void BM_ReadAndParseFile(benchmark::State &state)
{
    FileOnDisk &file = fileOnDisk();
    if (!file.written) {
        state.SkipWithError("cannot write the results file");
        return;
    }
    for (auto _ : state) {
        ResultsDocument document;
        if (!document.readFromFile(file.path, ResultsDocument::FEAResultsType).isNull()) {
            state.SkipWithError("cannot read the results file");
            break;
        }
        if (!parsed(document, state))
            break;
    }
    report(state, file.size, kFileCount);
}

/// `corvanta --batch FILE.fea` as a whole process: start-up, reading, parsing, listing the
/// sections and ending. "peak_MB" is the process's largest resident size and "peak/file" that
/// size over the file's.
void BM_BatchProcess(benchmark::State &state)
{
    FileOnDisk &file = fileOnDisk();
    if (!file.written) {
        state.SkipWithError("cannot write the results file");
        return;
    }
    const QByteArray program = QByteArrayLiteral(CORVANTA_EXECUTABLE);
    const QByteArray path = file.path.toLocal8Bit();
    long peakKilobytes = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(program.constData(), program.constData(), "--batch", path.constData(), static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage {};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("corvanta --batch did not parse the file");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, usage.ru_maxrss);
    }
    report(state, file.size, kFileCount);
    state.counters["peak_MB"] = double(peakKilobytes) / 1024.0;
    state.counters["peak/file"] = double(peakKilobytes) * 1024.0 / double(file.size);
}

BENCHMARK(BM_NumpyLoadtxt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kNumpyRounds);
BENCHMARK(BM_ReadAndParseFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kNumpyRounds);
BENCHMARK(BM_BatchProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kNumpyRounds);

} // namespace

int main(int argc, char **argv)
{
    PhysicalCoreCount = SystemInfo::physicalCoreCount();
    for (int i = 1; i < argc; ++i) {
        static constexpr char Write[] = "--write-results=";
        if (std::strncmp(argv[i], Write, sizeof Write - 1) == 0) {
            const bool ok = writeFile(QString::fromLocal8Bit(argv[i] + sizeof Write - 1), resultsOfSize(kFileCount));
            return ok ? 0 : 1;
        }
    }
    return runBenchmarksWith<QCoreApplication>(argc, argv);
}
