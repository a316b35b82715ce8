// The main of a benchmark that needs a Qt application object (main-thread events, widgets).
#pragma once

#include <benchmark/benchmark.h>

template <class Application>
int runBenchmarksWith(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
