#include "engine/TalvenorDSP.h"
#include "support/AllocationCounter.h"
#include "support/DspTestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace dsptest;

// The message thread changes the channel mode as fast as it can while an audio thread
// processes blocks and a host thread automates the parameters. The strategies never pile
// up (at most current, pending and retired live), the audio thread neither allocates nor
// frees, and once things calm down the last mode chosen is the one heard.
TEST (StrategyHandOver, ChannelModeChangesWhileAudioRuns)
{
    TalvenorDSP dsp;
    dsp.setSecondaryOutputEnabled (false);
    dsp.prepare (makeSpec (48000.0, 64));

    std::atomic<bool> stop { false };
    std::atomic<size_t> audioAllocations { 0 }, audioReleases { 0 };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        fillNoise (buffer, 0.5f, 3);
        dsp.process (buffer); // warm-up

        const ScopedAllocationCount count;

        while (! stop.load())
        {
            fillNoise (buffer, 0.5f, blocksProcessed.load());
            dsp.process (buffer);
            ++blocksProcessed;
        }

        audioAllocations = count.allocations();
        audioReleases = count.releases();
    });

    std::thread host ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            dsp.setGainDb (-(float) (i % 24));
            dsp.setDryWetMix ((float) (i % 5) * 0.25f);
            dsp.setTransientLengthMs (0.1f + (float) (i % 10));
            std::this_thread::yield();
        }
    });

    while (blocksProcessed.load() == 0)
        std::this_thread::yield();

    auto mostLive = 0;

    for (int change = 0; change < 100000; ++change)
    {
        dsp.setChannelMode (change % 3);
        dsp.setFrequencyAudition (change % 4 != 0, 200.0f + (float) (change % 1000), 1.0f + (float) (change % 7));
        mostLive = juce::jmax (mostLive, dsp.getLiveStrategyCount());

        if (change % 64 == 0)
            std::this_thread::yield();
    }

    stop = true;
    audio.join();
    host.join();

    EXPECT_GT (blocksProcessed.load(), 0);
    EXPECT_EQ (audioAllocations.load(), 0u);
    EXPECT_EQ (audioReleases.load(), 0u);
    EXPECT_LE (mostLive, 3);

    // Settle: choose left/right, let one block take it, choose it again.
    dsp.setFrequencyAudition (false, 1000.0f, 1.0f);
    dsp.setGainDb (0.0f);
    dsp.setDryWetMix (1.0f);
    dsp.setChannelMode (1);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    dsp.process (buffer);
    dsp.setChannelMode (1);
    EXPECT_EQ (dsp.getLiveStrategyCount(), 2); // current and pending, nothing leaked

    // Long enough for the gain and mix ramps to settle, then L/R with the right channel off.
    juce::AudioBuffer<float> tone (2, 9600);
    fillSine (tone, 440.0, 48000.0, 0.5f);
    processInBlocks (dsp, tone, { 64 });
    EXPECT_NEAR (peak (tone, 0, 4800, 4800), 0.5f, 1.0e-3f);
    EXPECT_EQ (peak (tone, 1, 0, 9600), 0.0f);
}
