#include "Libebur128Reference.h"
#include "StereoPinkNoise.h"
#include "engine/LoudnessMeter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

// Costs of the loudness meter, as ratios to real time at 48 kHz stereo, on stereo pink noise.
namespace
{
    constexpr double sampleRate = StereoPinkNoise::sampleRate;

    // Feeds numSamples of the looped programme in host blocks; with worstBlockSeconds, also
    // times every block and keeps the longest.
    void feedMeter (LoudnessMeter& meter, std::size_t numSamples, int hostBlock, double* worstBlockSeconds = nullptr)
    {
        const auto& loop = StereoPinkNoise::get();
        juce::AudioBuffer<float> block;
        std::size_t position = 0;

        for (std::size_t done = 0; done < numSamples;)
        {
            const auto count = std::min ({ (std::size_t) hostBlock, numSamples - done, loop.size() - position });
            float* channels[] = { const_cast<float*> (loop.left.data() + position),
                                  const_cast<float*> (loop.right.data() + position) };
            block.setDataToReferTo (channels, 2, (int) count);

            if (worstBlockSeconds != nullptr)
            {
                const auto start = std::chrono::steady_clock::now();
                meter.process (block);
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                *worstBlockSeconds = std::max (*worstBlockSeconds, elapsed.count());
            }
            else
            {
                meter.process (block);
            }

            done += count;
            position = (position + count) % loop.size();
        }
    }
}

// One second of stereo audio at 48 kHz in 512-sample blocks. "xRealTime" is seconds of
// audio metered per second of processing.
static void LoudnessMeterOneSecondStereo48k (benchmark::State& state)
{
    LoudnessMeter meter;
    meter.prepare (sampleRate);
    feedMeter (meter, (std::size_t) sampleRate * 60, 512);  // rings and stores well filled

    for (auto _ : state)
    {
        feedMeter (meter, (std::size_t) sampleRate, 512);
        benchmark::DoNotOptimize (meter.getShortTermLufs());
    }

    state.counters["xRealTime"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (LoudnessMeterOneSecondStereo48k)->Unit (benchmark::kMicrosecond);

#if TALVENOR_BENCH_WITH_EBUR128
// Ten minutes of stereo pink noise at 48 kHz in 512-sample blocks through this meter and
// through libebur128 with the same measurements (M, S, I, LRA, sample peak), timed in turn
// (neither's setup is timed).
//   speedRatio: libebur128's time over this meter's (how many times as fast this meter is)
//   ours_I / libebur128_I, ours_LRA / libebur128_LRA: the results, which agree
static void LoudnessMeterAgainstLibebur128TenMinutes (benchmark::State& state)
{
    constexpr std::size_t tenMinutes = (std::size_t) (sampleRate * 600.0);
    constexpr int hostBlock = 512;
    double ourSeconds = 0.0, theirSeconds = 0.0;
    float ourIntegrated = 0.0f, ourRange = 0.0f, ourPeak = 0.0f;
    Libebur128Reference theirs;

    for (auto _ : state)
    {
        LoudnessMeter meter;
        meter.prepare (sampleRate);
        const auto start = std::chrono::steady_clock::now();
        feedMeter (meter, tenMinutes, hostBlock);
        ourIntegrated = meter.getIntegratedLufs();
        ourRange = meter.getLoudnessRange();
        ourPeak = meter.getMaxPeakDb();
        ourSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        theirs = Libebur128Reference::run (tenMinutes, hostBlock);
        theirSeconds += theirs.seconds;
    }

    const double audioSeconds = 600.0 * (double) state.iterations();
    state.counters["ours_xRealTime"] = audioSeconds / ourSeconds;
    state.counters["libebur128_xRealTime"] = audioSeconds / theirSeconds;
    state.counters["speedRatio"] = theirSeconds / ourSeconds;
    state.counters["ours_I"] = ourIntegrated;
    state.counters["libebur128_I"] = theirs.integrated;
    state.counters["ours_LRA"] = ourRange;
    state.counters["libebur128_LRA"] = theirs.range;
    state.counters["ours_peakDb"] = ourPeak;
    state.counters["libebur128_peakDb"] = 20.0 * std::log10 (theirs.samplePeak);
}
BENCHMARK (LoudnessMeterAgainstLibebur128TenMinutes)->Iterations (3)->Unit (benchmark::kMillisecond);
#endif

// The worst single 64-sample block once the stores are full (an hour of audio fed first),
// over ten seconds that include ten integrated and ten range updates, against the 1.33 ms
// that a 64-sample block lasts at 48 kHz.
static void LoudnessMeterWorstBlockWithFullStores (benchmark::State& state)
{
    constexpr int hostBlock = 64;
    const double budgetSeconds = hostBlock / sampleRate;
    double worst = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        LoudnessMeter meter;
        meter.prepare (sampleRate);
        feedMeter (meter, (std::size_t) (sampleRate * 3600.0), 4800);
        state.ResumeTiming();

        feedMeter (meter, (std::size_t) (sampleRate * 10.0), hostBlock, &worst);
    }

    state.counters["worstBlock_us"] = worst * 1.0e6;
    state.counters["budget_us"] = budgetSeconds * 1.0e6;
    state.counters["worstShareOfBudget"] = worst / budgetSeconds;
}
BENCHMARK (LoudnessMeterWorstBlockWithFullStores)->Iterations (1)->Unit (benchmark::kMillisecond);
