#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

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
