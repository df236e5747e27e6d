#include "ui/views/RealTransform.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

TEST (RealTransformConcurrency, TransformsPlannedOnSeveralThreadsAtOnceAllWork)
{
    // FFTW's planner is not safe to call from two threads by itself; the editor's views plan
    // on the message thread while a host may plan elsewhere (JUCE's FFT here, under a lock of
    // its own that ours does not share).
    constexpr int threadsPerKind = 3;
    std::atomic<int> ready { 0 };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < threadsPerKind; ++t)
    {
        threads.emplace_back ([&]
        {
            ++ready;

            while (ready.load() < 2 * threadsPerKind)
                std::this_thread::yield();

            for (const auto order : { 11, 12, 13 })
            {
                RealTransform transform (order);
                const auto n = transform.getSize();

                // A cosine on bin 5: bin 5 holds N/2, bin 4 nothing.
                for (int i = 0; i < n; ++i)
                    transform.getInput()[i] = (float) std::cos (2.0 * juce::MathConstants<double>::pi * 5.0 * i / n);

                transform.perform();
                const auto* bins = transform.getBins();

                if (std::abs (bins[10] - (float) n / 2.0f) > 0.01f * (float) n || std::abs (bins[8]) > 0.01f)
                    ++wrong;
            }
        });

        threads.emplace_back ([&]
        {
            ++ready;

            while (ready.load() < 2 * threadsPerKind)
                std::this_thread::yield();

            for (const auto order : { 13, 12, 11, 10 })
            {
                const juce::dsp::FFT fft (order);
                std::vector<float> data ((size_t) fft.getSize() * 2, 0.0f);
                data[0] = 1.0f;
                fft.performRealOnlyForwardTransform (data.data(), true);

                if (std::abs (data[2] - 1.0f) > 1.0e-6f)
                    ++wrong;
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrong.load(), 0);
}
