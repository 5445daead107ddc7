// A benchmark with a case that stops instead of measuring, so that the test command shows that such a case fails the
// test of its program however the program words it.

#include <benchmark/benchmark.h>

namespace {

void Measures(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(Measures)->Iterations(1);

void Stops(benchmark::State& state) {
    for (auto _ : state)
        state.SkipWithError("it has nothing to measure");
}
BENCHMARK(Stops)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
