// Importing a data table file of 1,000,000 rows and three columns (x and two y columns) into a
// plot, beside numpy.loadtxt of the same file in Debian's python3 (python3-numpy); both read the
// file from disk on every round.
#include "BenchmarkMain.h"
#include "PythonPeer.h"

#include "platform/UserDefaults.h"
#include "platform/WholeFileRead.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kPythonRounds = 5;

const QString &tablePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("table.txt"));
        QByteArray text;
        text.reserve(kRows * 32);
        for (int i = 0; i < kRows; ++i)
            text += QByteArray::number(i * 0.001, 'g', 8) + '\t' + QByteArray::number((i % 1000) * 0.5 - 100, 'g', 8)
                    + '\t' + QByteArray::number(i * 1.25e-3 + 7, 'g', 8) + '\n';
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return p;
    }();
    return path;
}

void BM_ImportTableFile(benchmark::State &state)
{
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    UserDefaults::standard().registerDefaults(registration);
    const QString path = tablePath();
    for (auto _ : state) {
        PlotHeader plot;
        plot.addBasicObjects();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QVariantMap info;
        QString error;
        if (!plot.readTable(WholeFileRead::readAll(file, QThread::idealThreadCount(), &error), &info)
            || plot.numDataObjects() != 2)
            state.SkipWithError("the table did not import");
        benchmark::DoNotOptimize(plot.dataRange());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

/// numpy.loadtxt, timed inside the interpreter so that its start-up is not counted.
void BM_NumpyLoadtxt(benchmark::State &state)
{
    const QString script = QStringLiteral(
                               "import time, sys\n"
                               "import numpy as np\n"
                               "for _ in range(%1):\n"
                               "    start = time.perf_counter()\n"
                               "    data = np.loadtxt(sys.argv[1])\n"
                               "    print(time.perf_counter() - start)\n")
                               .arg(kPythonRounds);
    if (!runPythonRounds(state, script, {tablePath()}, QStringLiteral("numpy")))
        return;
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_ImportTableFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NumpyLoadtxt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);

int main(int argc, char **argv)
{
    return runBenchmarksWith<QCoreApplication>(argc, argv);
}
