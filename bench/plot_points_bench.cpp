// A results plot's worker appends its points to a data set one by one; the plot then needs the
// set's extent. Both over 10,000,000 points, beside the same in python: appending to typed arrays
// (array.array, amortised growth like ours) and numpy's min and max of the filled buffers.
// numpy runs in Debian's python3 (python3-numpy); without it that benchmark reports an error.
#include "xyplot/PlotArray.h"

#include <QCoreApplication>
#include <QList>

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 10'000'000;
constexpr int kPythonRounds = 3;

double xAt(int i)
{
    return i * 0.001;
}

double yAt(int i)
{
    return (i % 1000) * 0.5 - 100;
}

void BM_AppendPoints(benchmark::State &state)
{
    for (auto _ : state) {
        PlotArray set;
        for (int i = 0; i < kPoints; ++i)
            set.addPtX(xAt(i), yAt(i));
        benchmark::DoNotOptimize(set.range().ymax);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_AppendPointsAndExtent(benchmark::State &state)
{
    for (auto _ : state) {
        PlotArray set;
        for (int i = 0; i < kPoints; ++i)
            set.addPtX(xAt(i), yAt(i));
        double lo = 0, hi = 0, bottom = 0, top = 0;
        PlotArray::dataRange(set.xData(), set.xplus(), set.xminus(), &lo, &hi);
        PlotArray::dataRange(set.yData(), set.yplus(), set.yminus(), &bottom, &top);
        benchmark::DoNotOptimize(lo + hi + bottom + top);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

/// The same in python, timed inside the interpreter so that its start-up is not counted.
void BM_PythonAppendNumpyExtent(benchmark::State &state)
{
    const QString script = QStringLiteral(
        "import time\n"
        "from array import array\n"
        "import numpy as np\n"
        "for _ in range(%1):\n"
        "    start = time.perf_counter()\n"
        "    xs = array('d'); ys = array('d')\n"
        "    for i in range(%2):\n"
        "        xs.append(i * 0.001); ys.append((i % 1000) * 0.5 - 100)\n"
        "    x = np.frombuffer(xs); y = np.frombuffer(ys)\n"
        "    extent = (x.min(), x.max(), y.min(), y.max())\n"
        "    print(time.perf_counter() - start)\n")
                               .arg(kPythonRounds)
                               .arg(kPoints);
    if (!runPythonRounds(state, script, {}, QStringLiteral("numpy")))
        return;
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(BM_AppendPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AppendPointsAndExtent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PythonAppendNumpyExtent)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPythonRounds);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
