#include "engine/LoudnessMeter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#if TALVENOR_BENCH_WITH_EBUR128
 #include <ebur128.h>
#endif

// Costs of the loudness meter, as ratios to real time at 48 kHz stereo.
namespace
{
    constexpr double sampleRate = 48000.0;

    // Ten seconds of stereo noise whose level steps every 700 ms, looped for longer runs.
    struct ProgrammeLoop
    {
        std::vector<float> left, right, interleaved;

        ProgrammeLoop()
        {
            juce::Random random (42);
            const auto length = (std::size_t) (sampleRate * 10.0);
            left.resize (length);
            right.resize (length);
            interleaved.resize (length * 2);

            for (std::size_t i = 0; i < length; ++i)
            {
                const auto gain = std::pow (10.0f, -(float) ((i / 33600) % 7) * 5.0f / 20.0f);
                left[i] = gain * (random.nextFloat() * 2.0f - 1.0f);
                right[i] = gain * (random.nextFloat() * 2.0f - 1.0f);
                interleaved[2 * i] = left[i];
                interleaved[2 * i + 1] = right[i];
            }
        }

        std::size_t size() const { return left.size(); }
    };

    const ProgrammeLoop& programme()
    {
        static const ProgrammeLoop loop;
        return loop;
    }

    // Feeds numSamples of the looped programme in host blocks; with worstBlockSeconds, also
    // times every block and keeps the longest.
    void feedMeter (LoudnessMeter& meter, std::size_t numSamples, int hostBlock, double* worstBlockSeconds = nullptr)
    {
        const auto& loop = programme();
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
// The same ten minutes of stereo audio at 48 kHz in 512-sample blocks through this meter
// and through libebur128 in modes M, S, I and LRA (which computes its integrated value and
// range only when asked, here once at the end; this meter updates them every second). The
// integrated values agree; the ranges differ on this stepped programme because libebur128
// takes a short-term value for the range once a second, this meter every 100 ms.
static void LoudnessMeterAgainstLibebur128TenMinutes (benchmark::State& state)
{
    constexpr std::size_t tenMinutes = (std::size_t) (sampleRate * 600.0);
    constexpr int hostBlock = 512;
    const auto& loop = programme();
    double ourSeconds = 0.0, theirSeconds = 0.0;
    float ourIntegrated = 0.0f, ourRange = 0.0f;
    double theirIntegrated = 0.0, theirRange = 0.0;

    for (auto _ : state)
    {
        {
            const auto start = std::chrono::steady_clock::now();
            LoudnessMeter meter;
            meter.prepare (sampleRate);
            feedMeter (meter, tenMinutes, hostBlock);
            ourIntegrated = meter.getIntegratedLufs();
            ourRange = meter.getLoudnessRange();
            ourSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }

        {
            const auto start = std::chrono::steady_clock::now();
            auto* ebur = ebur128_init (2, (unsigned long) sampleRate, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA);
            std::size_t position = 0;

            for (std::size_t done = 0; done < tenMinutes;)
            {
                const auto count = std::min ({ (std::size_t) hostBlock, tenMinutes - done, loop.size() - position });
                ebur128_add_frames_float (ebur, loop.interleaved.data() + 2 * position, count);
                done += count;
                position = (position + count) % loop.size();
            }

            ebur128_loudness_global (ebur, &theirIntegrated);
            ebur128_loudness_range (ebur, &theirRange);
            ebur128_destroy (&ebur);
            theirSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }
    }

    const double audioSeconds = 600.0 * (double) state.iterations();
    state.counters["ours_xRealTime"] = audioSeconds / ourSeconds;
    state.counters["libebur128_xRealTime"] = audioSeconds / theirSeconds;
    state.counters["speedRatio"] = theirSeconds / ourSeconds;
    state.counters["ours_I"] = ourIntegrated;
    state.counters["libebur128_I"] = theirIntegrated;
    state.counters["ours_LRA"] = ourRange;
    state.counters["libebur128_LRA"] = theirRange;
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
