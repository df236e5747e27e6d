#include "engine/TalvenorDSP.h"
#include "support/AllocationCounter.h"
#include "support/DspTestSignals.h"
#include "support/ObservedStrategy.h"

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
    StrategyLog log;
    TalvenorDSP dsp (observingFactory (log));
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
        mostLive = juce::jmax (mostLive, log.live.load());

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
    EXPECT_EQ (log.live.load(), 2); // current and pending, nothing leaked

    // Long enough for the gain and mix ramps to settle, then L/R with the right channel off.
    juce::AudioBuffer<float> tone (2, 9600);
    fillSine (tone, 440.0, 48000.0, 0.5f);
    processInBlocks (dsp, tone, { 64 });
    EXPECT_NEAR (peak (tone, 0, 4800, 4800), 0.5f, 1.0e-3f);
    EXPECT_EQ (peak (tone, 1, 0, 9600), 0.0f);
}

// The audio thread retires the strategy it replaces into a slot that the message thread
// empties. Here the audio thread takes a waiting strategy while the message thread is in
// the middle of publishing the next one, so the slot is still full when that next one
// arrives: it has to wait, or the strategy in the slot would be lost and never freed.
TEST (StrategyHandOver, RetiredStrategyIsNeverOverwrittenWhileAudioRuns)
{
    StrategyLog log;
    std::atomic<ObservedStrategy*> newest { nullptr };
    TalvenorDSP dsp (observingFactory (log, &newest));
    dsp.prepare (makeSpec (48000.0, 16));

    std::atomic<bool> stop { false };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 1);

        while (! stop.load())
        {
            buffer.setSample (0, 0, 0.25f);
            buffer.setSample (1, 0, -0.25f);
            dsp.process (buffer);
            ++blocksProcessed;
        }
    });

    // While the next strategy is built, wait until the audio thread has taken the one
    // published just before and has started a new block. The slot may still hold one that
    // the audio thread retired late, which only this thread empties: then give up after a
    // number of blocks.
    ObservedStrategy* waiting = nullptr;

    log.whileBuilding = [&]
    {
        if (waiting == nullptr)
            return;

        const auto start = blocksProcessed.load();

        while (! waiting->heard.load())
        {
            if (blocksProcessed.load() - start > 1000)
                return;

            std::this_thread::yield();
        }

        const auto blocks = blocksProcessed.load();

        while (blocksProcessed.load() == blocks)
            std::this_thread::yield();
    };

    auto mostLive = 0;

    for (int change = 0; change < 3000; ++change)
    {
        waiting = nullptr;
        dsp.setChannelMode (change % 3);
        waiting = newest.load();
        dsp.setChannelMode ((change + 1) % 3);
        mostLive = juce::jmax (mostLive, log.live.load());
    }

    log.whileBuilding = nullptr;
    stop = true;
    audio.join();

    EXPECT_LE (mostLive, 3);

    // Settle: one block takes the waiting strategy, the next change frees the one it replaced.
    dsp.setChannelMode (1);
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    dsp.process (buffer);
    dsp.setChannelMode (1);
    EXPECT_EQ (log.live.load(), 2); // current and pending: nothing was lost
}
