// What building a RealTransform costs the thread that builds it, the first one of a size in
// the process and a later one, in ms and as a share of a 16 ms frame; beside it, planning the
// same transform by FFTW_MEASURE, and RealTransform's transform over the measured plan's.
#include "ui/views/RealTransform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#if TALVENOR_BENCH_FFTW
 #include <fftw3.h>

namespace
{
    using Clock = std::chrono::steady_clock;

    double secondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double> (Clock::now() - start).count();
    }

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    }

    // Seconds per run, the best of a few batches.
    template <typename Run>
    double transformSeconds (Run&& run, int size)
    {
        const auto count = std::max (1, (1 << 22) / size);
        auto best = 1.0e9;

        for (int batch = 0; batch < 5; ++batch)
        {
            const auto start = Clock::now();

            for (int i = 0; i < count; ++i)
                run();

            best = std::min (best, secondsSince (start) / count);
        }

        return best;
    }

    void BM_RealTransformPlanning (benchmark::State& state)
    {
        const auto order = (int) state.range (0);
        const auto size = 1 << order;
        std::vector<double> cold, warm, unlimited, speed;

        for (auto _ : state)
        {
            fftwf_forget_wisdom();

            auto start = Clock::now();
            RealTransform first (order);
            cold.push_back (secondsSince (start));

            start = Clock::now();
            RealTransform second (order);
            warm.push_back (secondsSince (start));

            auto* in = fftwf_alloc_real ((size_t) size);
            auto* out = fftwf_alloc_complex ((size_t) size / 2 + 1);
            start = Clock::now();
            auto* plan = fftwf_plan_dft_r2c_1d (size, in, out, FFTW_MEASURE);
            unlimited.push_back (secondsSince (start));

            std::fill (in, in + size, 0.5f);
            std::fill (first.getInput(), first.getInput() + size, 0.5f);
            speed.push_back (transformSeconds ([&] { first.perform(); }, size)
                             / transformSeconds ([&] { fftwf_execute (plan); }, size));

            fftwf_destroy_plan (plan);
            fftwf_free (out);
            fftwf_free (in);
            state.SetIterationTime (cold.back());
        }

        state.counters["firstBuild_ms"] = median (cold) * 1.0e3;
        state.counters["firstBuildShareOf16ms"] = median (cold) / 0.016;
        state.counters["laterBuild_ms"] = median (warm) * 1.0e3;
        state.counters["unlimitedMeasure_ms"] = median (unlimited) * 1.0e3;
        state.counters["transformOverUnlimitedPlan"] = median (speed);
    }
}

BENCHMARK (BM_RealTransformPlanning)->DenseRange (11, 13)->UseManualTime()->Iterations (5)
    ->Unit (benchmark::kMillisecond);
#endif
