#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

// Times a benchmark's loop from construction to report() against the duration of the audio
// it processed, and sets
//   budget_percent: processing time as a percentage of the audio's duration (100 = real time).
class RealtimeBudget
{
public:
    RealtimeBudget() : start (std::chrono::steady_clock::now()) {}

    // Returns the loop's time in seconds per iteration.
    double report (benchmark::State& state, double audioSecondsPerIteration) const
    {
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        const auto perIteration = elapsed / (double) std::max<benchmark::IterationCount> (1, state.iterations());
        state.counters["budget_percent"] = 100.0 * perIteration / audioSecondsPerIteration;
        return perIteration;
    }

private:
    std::chrono::steady_clock::time_point start;
};
