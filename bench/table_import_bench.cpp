// Data tables in and out of a plot: importing a table file (1,000,000 rows of three columns, and
// 1,000 columns of 1,000 and 2,000 rows), Export Data of the same plots written to a file, and
// opening a plot document of 100,000 data set blocks. Beside them in the same run, Debian's
// python3 (python3-numpy): numpy.loadtxt and numpy.savetxt of the same tables, and python's csv
// reader splitting the same plot document. Every round reads its file from disk.
#include "BenchmarkMain.h"
#include "PythonPeer.h"

#include "platform/UserDefaults.h"
#include "platform/WholeFileRead.h"
#include "xyplot/PlotBatch.h"
#include "xyplot/PlotDataExport.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPythonRounds = 5;
constexpr int kBlocks = 100'000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QString error;
    return WholeFileRead::readAll(file, QThread::idealThreadCount(), &error);
}

/// A table file of `rows` rows: x and `columns` - 1 y columns, tab-separated.
QString tablePath(int rows, int columns)
{
    static QHash<QPair<int, int>, QString> paths;
    const QPair<int, int> shape(rows, columns);
    if (paths.contains(shape))
        return paths.value(shape);
    const QString path = folder().filePath(QStringLiteral("table-%1x%2.txt").arg(rows).arg(columns));
    QByteArray text;
    text.reserve(qsizetype(rows) * columns * 10);
    for (int i = 0; i < rows; ++i) {
        text += QByteArray::number(i * 0.001, 'g', 8);
        for (int c = 1; c < columns; ++c)
            text += '\t' + QByteArray::number(((i + 7 * c) % 1000) * 0.5 - 100 + c * 1.25e-3, 'g', 8);
        text += '\n';
    }
    writeFile(path, text);
    paths.insert(shape, path);
    return path;
}

/// A plot document of the basic blocks and `blocks` data sets of two points each.
QString documentPath()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("plot.wzltj"));
        QByteArray text = "#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotComments\nbench\n"
                          "#beginClass::ZVPlotLabelX\n#setText\tTime\n#setObjColor\tblack\n";
        for (int i = 0; i < kBlocks; ++i) {
            text += "#beginClass::ZVPlotArray\n#setName\tS" + QByteArray::number(i) + '\n' + QByteArray::number(i) + "\t1\n"
                    + QByteArray::number(i + 1) + "\t2\n\n";
        }
        writeFile(p, text);
        return p;
    }();
    return path;
}

void registerDefaults()
{
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    UserDefaults::standard().registerDefaults(registration);
}

void setCells(benchmark::State &state, int rows, int columns)
{
    state.SetItemsProcessed(state.iterations() * qint64(rows) * columns);
    state.counters["cells"] = double(rows) * columns;
}

void BM_ImportTable(benchmark::State &state)
{
    registerDefaults();
    const int rows = int(state.range(0));
    const int columns = int(state.range(1));
    const QString path = tablePath(rows, columns);
    for (auto _ : state) {
        PlotHeader plot;
        plot.addBasicObjects();
        QVariantMap info;
        if (!plot.readTable(readFile(path), &info) || plot.numDataObjects() != columns - 1)
            state.SkipWithError("the table did not import");
        benchmark::DoNotOptimize(plot.dataRange());
    }
    setCells(state, rows, columns);
}

/// Export Data of the imported table, written to a file as the window writes it.
void BM_ExportTable(benchmark::State &state)
{
    registerDefaults();
    const int rows = int(state.range(0));
    const int columns = int(state.range(1));
    PlotHeader plot;
    plot.addBasicObjects();
    QVariantMap info;
    if (!plot.readTable(readFile(tablePath(rows, columns)), &info)) {
        state.SkipWithError("the table did not import");
        return;
    }
    const QString out = folder().filePath(QStringLiteral("export.txt"));
    for (auto _ : state)
        writeFile(out, PlotDataExport::exportData(plot).toUtf8());
    setCells(state, rows, columns);
}

void BM_OpenPlotDocument(benchmark::State &state)
{
    registerDefaults();
    const QString path = documentPath();
    for (auto _ : state) {
        PlotHeader plot;
        plot.addBasicObjects();
        QString error;
        if (!PlotBatch::readPlotText(readFile(path), plot, &error, nullptr) || plot.numDataObjects() != kBlocks)
            state.SkipWithError("the document did not open");
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

/// numpy.loadtxt, timed inside the interpreter so that its start-up is not counted.
void BM_NumpyLoadtxt(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int columns = int(state.range(1));
    const QString script = QStringLiteral(
                               "import time, sys\n"
                               "import numpy as np\n"
                               "for _ in range(%1):\n"
                               "    start = time.perf_counter()\n"
                               "    data = np.loadtxt(sys.argv[1])\n"
                               "    print(time.perf_counter() - start)\n")
                               .arg(kPythonRounds);
    if (runPythonRounds(state, script, {tablePath(rows, columns)}, QStringLiteral("numpy")))
        setCells(state, rows, columns);
}

/// numpy.savetxt of the same table with the export's number format.
void BM_NumpySavetxt(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int columns = int(state.range(1));
    const QString script = QStringLiteral(
                               "import time, sys\n"
                               "import numpy as np\n"
                               "data = np.loadtxt(sys.argv[1])\n"
                               "for _ in range(%1):\n"
                               "    start = time.perf_counter()\n"
                               "    np.savetxt(sys.argv[2], data, fmt='%.8g', delimiter='\\t')\n"
                               "    print(time.perf_counter() - start)\n")
                               .arg(kPythonRounds);
    if (runPythonRounds(state, script, {tablePath(rows, columns), folder().filePath(QStringLiteral("numpy.txt"))},
                        QStringLiteral("numpy")))
        setCells(state, rows, columns);
}

/// python's csv reader splitting every line of the same plot document at its tabs.
void BM_PythonCsvDocument(benchmark::State &state)
{
    const QString script = QStringLiteral(
                               "import time, sys, csv\n"
                               "for _ in range(%1):\n"
                               "    start = time.perf_counter()\n"
                               "    with open(sys.argv[1], newline='') as f:\n"
                               "        rows = list(csv.reader(f, delimiter='\\t'))\n"
                               "    print(time.perf_counter() - start)\n")
                               .arg(kPythonRounds);
    if (runPythonRounds(state, script, {documentPath()}, QStringLiteral("csv")))
        state.SetItemsProcessed(state.iterations() * kBlocks);
}

void tableShapes(benchmark::internal::Benchmark *b)
{
    b->Args({500'000, 3})->Args({1'000'000, 3})->Args({1'000, 1'000})->Args({2'000, 1'000});
}

} // namespace

BENCHMARK(BM_ImportTable)->Apply(tableShapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpyLoadtxt)->Apply(tableShapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);
BENCHMARK(BM_ExportTable)->Apply(tableShapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpySavetxt)->Apply(tableShapes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);
BENCHMARK(BM_OpenPlotDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PythonCsvDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);

int main(int argc, char **argv)
{
    return runBenchmarksWith<QCoreApplication>(argc, argv);
}
