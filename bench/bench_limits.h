#pragma once
// The quick mode of the benchmarks (PELKO_BENCH_QUICK=1, as CI runs them): one
// repetition of one iteration over small inputs, so that a benchmark that hangs
// or crashes fails within a minute. Its figures mean nothing.
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace pelko_bench {

inline bool quick()
{
    return qEnvironmentVariableIntValue("PELKO_BENCH_QUICK") != 0;
}

// Applied last to every benchmark.
inline void limits(benchmark::internal::Benchmark *b)
{
    if (quick())
        b->Iterations(1)->Repetitions(1);
}

// The full size of an input, or the small one in quick mode.
inline int size(int full, int small)
{
    return quick() ? small : full;
}

} // namespace pelko_bench
