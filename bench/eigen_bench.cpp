// Eigen decomposition of symmetric 3x3 tensors, as the particle plots do once per particle:
// the closed-form eigenvalues, then the QL eigenvectors.
#include "mesh/Matrix3.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kTensors = 10'000'000;
// A pool of distinct tensors that fits in cache is cycled, so the figure is the solver's cost
// rather than that of streaming 10 million tensors from memory.
constexpr int kPool = 4096;

std::vector<Matrix3> makeTensors()
{
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> entry(-0.3, 0.3);
    std::vector<Matrix3> tensors(kPool);
    for (Matrix3 &b : tensors) {
        // A stretch-like tensor B = F·Fᵀ of a deformation gradient near the identity.
        Matrix3 f;
        f.set3D(1 + entry(random), entry(random), entry(random), entry(random), 1 + entry(random),
                entry(random), entry(random), entry(random), 1 + entry(random));
        b = f;
        b.times(f.Transpose());
    }
    return tensors;
}

void BM_Eigen3x3(benchmark::State &state)
{
    const std::vector<Matrix3> tensors = makeTensors();
    Matrix3 vectors;
    for (auto _ : state) {
        for (int i = 0; i < kTensors; ++i) {
            const Matrix3 &b = tensors[i & (kPool - 1)];
            Point3 values = b.Eigenvalues();
            b.Eigenvectors(vectors, values);
            benchmark::DoNotOptimize(values);
            benchmark::DoNotOptimize(vectors);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTensors);
}

void BM_Eigenvalues3x3(benchmark::State &state)
{
    const std::vector<Matrix3> tensors = makeTensors();
    for (auto _ : state) {
        for (int i = 0; i < kTensors; ++i) {
            Point3 values = tensors[i & (kPool - 1)].Eigenvalues();
            benchmark::DoNotOptimize(values);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTensors);
}

} // namespace

BENCHMARK(BM_Eigen3x3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eigenvalues3x3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
