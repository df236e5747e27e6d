// Cost of the spectrum analysis: one second of stereo audio through the whole road (FIFO,
// rings, frame scheduling, frames) as a ratio to real time, and the frame itself beside two
// bare FFTW real-to-complex transforms of the same size.
#include "ui/views/AudioFifo.h"
#include "ui/views/SpectrumFrameScheduler.h"
#include "ui/views/SpectrumProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
    // A bare real-to-complex transform: FFTW_MEASURE, single precision, out of place, on
    // FFTW's own aligned buffers; nothing copied, no magnitudes.
    struct FftwRealTransform
    {
        explicit FftwRealTransform (const std::vector<float>& samples)
            : size ((int) samples.size()),
              input (fftwf_alloc_real (samples.size())),
              output (fftwf_alloc_complex (samples.size() / 2 + 1)),
              plan (fftwf_plan_dft_r2c_1d (size, input, output, FFTW_MEASURE))
        {
            // Planning with FFTW_MEASURE overwrites the input.
            std::copy (samples.begin(), samples.end(), input);
        }

        ~FftwRealTransform()
        {
            fftwf_destroy_plan (plan);
            fftwf_free (output);
            fftwf_free (input);
        }

        void run() noexcept     { fftwf_execute (plan); }

        int size;
        float* input;
        fftwf_complex* output;
        fftwf_plan plan;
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

// One main frame (mid/side, tilt, 1/3 octave) beside two bare FFTW real transforms of the
// same size. The machine may be busy, so each repetition times a batch of frames and a batch
// of transform pairs back to back, alternating which goes first, and the figures are the
// medians over the repetitions. The iteration time is the frame's.
static void BM_SpectrumFrameAgainstBareTransforms (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    SpectrumProcessor processor;
    configure (processor, order);

    const auto n = processor.getFftSize();
    const auto left = noise (n, 3);
    const auto right = noise (n, 4);
    std::vector<float> primary ((size_t) processor.getNumBins(), -70.0f), secondary (primary);
    constexpr int batch = 20;
    std::vector<double> frameTimes, referenceTimes;

    const auto timeFrames = [&]
    {
        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < batch; ++i)
        {
            processor.processFrame (left, right, 0, primary, secondary);
            benchmark::DoNotOptimize (primary.data());
        }

        return secondsSince (start) / batch;
    };

   #if TALVENOR_BENCH_FFTW
    FftwRealTransform fftwLeft (left), fftwRight (right);

    const auto timeReference = [&]
    {
        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < batch; ++i)
        {
            fftwLeft.run();
            fftwRight.run();
            benchmark::DoNotOptimize (fftwRight.output);
        }

        return secondsSince (start) / batch;
    };
   #else
    const auto timeReference = [] { return 0.0; };
   #endif

    for (auto _ : state)
    {
        double frameTime, referenceTime;

        if (frameTimes.size() % 2 == 0)
        {
            frameTime = timeFrames();
            referenceTime = timeReference();
        }
        else
        {
            referenceTime = timeReference();
            frameTime = timeFrames();
        }

        frameTimes.push_back (frameTime);
        referenceTimes.push_back (referenceTime);
        state.SetIterationTime (frameTime);
    }

    const auto median = [] (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    };

    const auto frame = median (frameTimes);
    const auto framesPerSecond = sampleRate / SpectrumFrameScheduler::hopSizeFor (n, overlapFactor);
    state.counters["frame_us"] = frame * 1.0e6;
    state.counters["frameShareOf16ms"] = frame / 0.016;
    state.counters["frameRealtimeRatio"] = frame * framesPerSecond;
   #if TALVENOR_BENCH_FFTW
    const auto reference = median (referenceTimes);
    state.counters["twoFftwR2c_us"] = reference * 1.0e6;
    state.counters["frameOverTwoFftwR2c"] = frame / reference;
   #endif
}

BENCHMARK (BM_SpectrumFrameAgainstBareTransforms)->DenseRange (11, 13)->UseManualTime()->Iterations (31)
    ->Unit (benchmark::kMicrosecond);
