// The main of a benchmark that needs a Qt application object (main-thread events, widgets).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

/// `atEnd` runs after the benchmarks, while the application object still exists (windows
/// close there).
template <class Application>
int runBenchmarksWith(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
