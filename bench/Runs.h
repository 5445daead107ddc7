#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace norvel::bench {

/// The iterations of a case that fixes them, or of its warm-up: `iterations`, or one where the test command runs every
/// case once to see that it still measures.
inline benchmark::IterationCount Runs(benchmark::IterationCount iterations) {
    return std::getenv("NORVEL_BENCH_ONCE") ? 1 : iterations;
}

} // namespace norvel::bench
