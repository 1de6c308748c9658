#pragma once
// The size of a bench's run. DOORWARD_BENCH_DIVISOR=N divides the data sets of every bench by N
// and runs each benchmark once, so that the test run can see that every bench still runs (in its
// sanitizer build, where only the exit counts); unset, each bench runs at its own sizes. A bench
// reads its sizes, runs and least times through these.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace DoorwardBench {

inline int SizeDivisor()
{
    static const int divisor = [] {
        const char* text = std::getenv("DOORWARD_BENCH_DIVISOR");
        const int n = text ? std::atoi(text) : 1;
        return n > 1 ? n : 1;
    }();
    return divisor;
}

// A run at a small size, which checks that the bench runs and gives no figures worth reading.
inline bool SmallRun()
{
    return SizeDivisor() > 1;
}

// A size of the full run, divided in a small one, never below least.
inline int Sized(int64_t full, int64_t least = 1)
{
    return static_cast<int>(std::max<int64_t>(least, full / SizeDivisor()));
}

// The runs of a benchmark: one in a small run.
inline benchmark::IterationCount Runs(benchmark::IterationCount full)
{
    return SmallRun() ? 1 : full;
}

// The least time a benchmark runs for: a millisecond in a small run (one pass of anything slower).
inline double MinSeconds(double full)
{
    return SmallRun() ? 0.001 : full;
}

} // namespace DoorwardBench
