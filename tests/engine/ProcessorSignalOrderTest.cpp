#include "engine/TalvenorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/HostLikePrepare.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The views show the input as it arrives; the DSP object works on the block after them.
TEST (ProcessorSignalOrder, ViewsReceiveTheBlockBeforeTheDsp)
{
    TalvenorAudioProcessor processor;
    SinkCallLog log;
    RecordingSink sink (log, 1);
    processor.addAudioDataSink (&sink);

    processor.dsp.setGainDb (-20.0f);
    prepareLikeAHost (processor, 48000.0, 256);

    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 256);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, 256);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.removeAudioDataSink (&sink);

    const auto calls = log.snapshot();
    const auto audio = std::find_if (calls.begin(), calls.end(), [] (const SinkCall& c) { return c.kind == SinkCall::Kind::audio; });
    ASSERT_NE (audio, calls.end());
    EXPECT_EQ (audio->firstSample, 0.5f);
    EXPECT_EQ (audio->numSamples, 256);

    EXPECT_NEAR (buffer.getSample (0, 0), 0.05f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 255), 0.05f, 1.0e-6f);
    EXPECT_NEAR (processor.getMidPeakDb(), 20.0f * std::log10 (0.5f), 1.0e-3f);
}

// The whole block road with the DSP object busy (transient split, both auditions gliding,
// gain moving) stays off the heap after a warm-up block.
TEST (ProcessorSignalOrder, BusyDspKeepsTheBlockRoadAllocationFree)
{
    TalvenorAudioProcessor processor;
    processor.dsp.setChannelMode (2);
    prepareLikeAHost (processor, 44100.0, 512);

    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 512);
    juce::MidiBuffer midi;
    juce::Random random (9);

    const auto fill = [&]
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);
    };

    fill();
    processor.processBlock (buffer, midi);

    size_t allocations = 0, releases = 0;
    {
        const ScopedAllocationCount count;

        for (int block = 0; block < 200; ++block)
        {
            processor.setFrequencyAudition (true, 200.0f + 50.0f * (float) block, 4.0f);
            processor.setBandAudition (block % 2 == 0, 1300.0f, 0.9286f);
            processor.dsp.setGainDb (-(float) (block % 12));
            fill();
            processor.processBlock (buffer, midi);
        }

        allocations = count.allocations();
        releases = count.releases();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (releases, 0u);
    EXPECT_TRUE (std::isfinite (buffer.getSample (0, 511)));
}
