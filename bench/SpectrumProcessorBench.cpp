// Cost of the spectrum analysis: one second of stereo audio through the whole road (FIFO,
// rings, frame scheduling, frames) as a ratio to real time, and the frame itself beside the
// bare JUCE transform and, where the benchmark was built with it, FFTW.
#include "ui/views/AudioFifo.h"
#include "ui/views/SpectrumFrameScheduler.h"
#include "ui/views/SpectrumProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#if TALVENOR_BENCH_FFTW
 #include <fftw3.h>
#endif

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int overlapFactor = 4;
    constexpr int tickSamples = 768;

    std::vector<float> noise (int size, juce::int64 seed)
    {
        juce::Random random (seed);
        std::vector<float> values ((size_t) size);

        for (auto& v : values)
            v = random.nextFloat() * 2.0f - 1.0f;

        return values;
    }

    void configure (SpectrumProcessor& processor, int order)
    {
        processor.setFftOrder (order, -70.0f);
        processor.setSampleRate (sampleRate);
        processor.setSmoothing (1);
        processor.setSlope (4.5f);
        processor.setDecay (0.95f);
    }

    double secondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

   #if TALVENOR_BENCH_FFTW
    // Two real transforms and their magnitudes, as directly as FFTW does them.
    struct FftwMagnitudes
    {
        explicit FftwMagnitudes (int n)
            : size (n),
              input (fftwf_alloc_real ((size_t) n)),
              output (fftwf_alloc_complex ((size_t) n / 2 + 1)),
              plan (fftwf_plan_dft_r2c_1d (n, input, output, FFTW_MEASURE)),
              magnitudes ((size_t) n / 2 + 1)
        {
        }

        ~FftwMagnitudes()
        {
            fftwf_destroy_plan (plan);
            fftwf_free (output);
            fftwf_free (input);
        }

        void run (const float* source)
        {
            std::copy (source, source + size, input);
            fftwf_execute (plan);

            for (size_t k = 0; k < magnitudes.size(); ++k)
                magnitudes[k] = std::hypot (output[k][0], output[k][1]);
        }

        int size;
        float* input;
        fftwf_complex* output;
        fftwf_plan plan;
        std::vector<float> magnitudes;
    };
   #endif
}

// One second of stereo audio in 16 ms blocks: push, pull, scheduling and every frame due.
static void BM_SpectrumRoadPerSecondOfAudio (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    SpectrumProcessor processor;
    configure (processor, order);

    const auto n = processor.getFftSize();
    AudioFifo fifo (32768, SpectrumFrameScheduler::historySizeFor (n, 2 * n));
    fifo.resetFifo (2 * n);
    SpectrumFrameScheduler scheduler;
    scheduler.setHopSize (SpectrumFrameScheduler::hopSizeFor (n, overlapFactor));

    std::vector<float> primary ((size_t) processor.getNumBins(), -70.0f), secondary (primary);
    const auto left = noise ((int) sampleRate, 1);
    const auto right = noise ((int) sampleRate, 2);
    auto frames = 0;

    for (auto _ : state)
    {
        for (int offset = 0; offset + tickSamples <= (int) sampleRate; offset += tickSamples)
        {
            fifo.push (left.data() + offset, right.data() + offset, tickSamples);
            const auto pulled = fifo.pullToHistory();

            frames += scheduler.schedule (pulled, fifo.getHistoryWriteIndex(), fifo.getHistorySize(), n,
                                          [&] (int start)
                                          {
                                              processor.processFrame (fifo.getHistoryLeft(), fifo.getHistoryRight(),
                                                                      start, primary, secondary);
                                          });
        }

        benchmark::DoNotOptimize (primary.data());
    }

    // Seconds of computing per second of audio.
    state.counters["realtimeRatio"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
    state.counters["framesPerSecond"] = benchmark::Counter ((double) frames, benchmark::Counter::kAvgIterations);
}

BENCHMARK (BM_SpectrumRoadPerSecondOfAudio)->DenseRange (11, 13)->Unit (benchmark::kMicrosecond);

// One main frame (mid/side, tilt, 1/3 octave) beside the same two magnitude transforms done
// bare with JUCE (as the frame calls it, and without the negative half) and with FFTW.
// Measured in turns on the same input; the iteration time is the frame's.
static void BM_SpectrumFrameAgainstBareTransforms (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    SpectrumProcessor processor;
    configure (processor, order);

    const auto n = processor.getFftSize();
    const auto left = noise (n, 3);
    const auto right = noise (n, 4);
    std::vector<float> primary ((size_t) processor.getNumBins(), -70.0f), secondary (primary);

    juce::dsp::FFT fft (order);
    std::vector<float> work ((size_t) n * 2);
    double frameSeconds = 0.0, juceSeconds = 0.0, juceHalfSeconds = 0.0, fftwSeconds = 0.0;

    const auto bareJuce = [&] (bool ignoreNegative)
    {
        for (const auto* channel : { &left, &right })
        {
            std::copy (channel->begin(), channel->end(), work.begin());
            std::fill (work.begin() + n, work.end(), 0.0f);
            fft.performFrequencyOnlyForwardTransform (work.data(), ignoreNegative);
            benchmark::DoNotOptimize (work.data());
        }
    };

   #if TALVENOR_BENCH_FFTW
    FftwMagnitudes fftw (n);
   #endif

    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        processor.processFrame (left, right, 0, primary, secondary);
        benchmark::DoNotOptimize (primary.data());
        const auto frameTime = secondsSince (start);
        state.SetIterationTime (frameTime);
        frameSeconds += frameTime;

        start = std::chrono::steady_clock::now();
        bareJuce (false);
        juceSeconds += secondsSince (start);

        start = std::chrono::steady_clock::now();
        bareJuce (true);
        juceHalfSeconds += secondsSince (start);

       #if TALVENOR_BENCH_FFTW
        start = std::chrono::steady_clock::now();
        fftw.run (left.data());
        fftw.run (right.data());
        benchmark::DoNotOptimize (fftw.magnitudes.data());
        fftwSeconds += secondsSince (start);
       #endif
    }

    const auto iterations = (double) state.iterations();
    const auto framesPerSecond = sampleRate / SpectrumFrameScheduler::hopSizeFor (n, overlapFactor);

    state.counters["juceFft_us"] = juceSeconds / iterations * 1.0e6;
    state.counters["juceFftHalf_us"] = juceHalfSeconds / iterations * 1.0e6;
    state.counters["frameRealtimeRatio"] = frameSeconds / iterations * framesPerSecond;
    state.counters["frameOverJuceFft"] = frameSeconds / juceSeconds;
   #if TALVENOR_BENCH_FFTW
    state.counters["fftw_us"] = fftwSeconds / iterations * 1.0e6;
    state.counters["juceFftOverFftw"] = juceSeconds / fftwSeconds;
    state.counters["frameOverFftw"] = frameSeconds / fftwSeconds;
   #else
    juce::ignoreUnused (fftwSeconds);
   #endif
}

BENCHMARK (BM_SpectrumFrameAgainstBareTransforms)->DenseRange (11, 13)->UseManualTime()->Unit (benchmark::kMicrosecond);
