// The audio thread feeding both inputs while the message thread ticks, changes the order,
// freezes and resets: nothing torn, every curve finite and of the current size.
#include "SpectrumAnalyzerRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST (SpectrumAnalyzerConcurrency, OrderChangesFreezesAndResetsWhileAudioRuns)
{
    SpectrumAnalyzerRig rig (400, 200);
    auto& a = rig.analyzer;
    a.setPeakHold (true);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> main (2, 256), ghost (1, 97);
        juce::Random random (3);

        while (running.load())
        {
            for (int i = 0; i < main.getNumSamples(); ++i)
                main.setSample (i % 2, i, random.nextFloat() - 0.5f);

            ghost.setSample (0, 0, random.nextFloat());
            a.pushAudio (main);
            a.pushGhostAudio (ghost);
            blocks.fetch_add (1);
            std::this_thread::yield();
        }
    });

    const int orders[] { 11, 12, 13 };

    while (blocks.load() == 0)
        std::this_thread::yield();

    // At least 120 ticks, and on until the audio thread has delivered a good many blocks.
    for (int t = 0; t < 120 || blocks.load() < 400; ++t)
    {
        if (t % 15 == 0)
            a.setFftOrder (orders[(t / 15) % 3]);

        if (t % 7 == 0)
            a.setFrozen (! a.isFrozen());

        if (t % 11 == 0)
            a.resetDisplay();

        a.timerCallback();
    }

    running = false;
    audio.join();
    a.setFrozen (false);
    a.timerCallback();

    for (const auto* curve : { &a.getPrimaryCurve(), &a.getSecondaryCurve(), &a.getGhost().primaryDb, &a.getPeakHold().mainPrimary })
    {
        ASSERT_EQ ((int) curve->size(), a.getNumBins());

        for (const auto v : *curve)
            ASSERT_TRUE (std::isfinite (v));
    }
}
