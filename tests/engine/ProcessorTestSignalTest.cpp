#include "engine/TalvenorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/HostLikePrepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;

    // Keeps a copy of the last block the views were given, in storage sized up front.
    class CapturingSink : public IAudioDataSink
    {
    public:
        explicit CapturingSink (int maximumBlockSize) : last (2, maximumBlockSize) {}

        void pushAudio (const juce::AudioBuffer<float>& buffer) override
        {
            numSamples = buffer.getNumSamples();

            for (int c = 0; c < juce::jmin (2, buffer.getNumChannels()); ++c)
                last.copyFrom (c, 0, buffer, c, 0, numSamples);
        }

        void setSampleRate (double) override {}

        juce::AudioBuffer<float> last;
        int numSamples = 0;
    };

    class TestSignalThroughProcessor : public ::testing::Test
    {
    protected:
        void setReal (const char* identifier, float value)
        {
            auto* parameter = processor.parameters.getParameter (identifier);
            ASSERT_NE (parameter, nullptr);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        juce::AudioBuffer<float> inputBlock (int numSamples, float value = 0.25f)
        {
            juce::AudioBuffer<float> buffer (2, numSamples);
            buffer.clear();

            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);

            return buffer;
        }

        void process (juce::AudioBuffer<float>& buffer)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        // A 4096-sample block of the 1 kHz sine at -18 dBFS in both channels, as the views
        // were shown it and as the DSP object put it out at its defaults.
        void expectTheTestSineInViewsAndOutput (const juce::AudioBuffer<float>& block)
        {
            ASSERT_EQ (sink.numSamples, 4096);

            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_NEAR (sink.last.getMagnitude (channel, 0, 4096), 0.12589f, 2e-5f);
                EXPECT_NEAR (block.getMagnitude (channel, 0, 4096), 0.12589f, 2e-5f);

                for (int n = 0; n + 48 < 4096; ++n)
                    ASSERT_NEAR (sink.last.getSample (channel, n + 48), sink.last.getSample (channel, n), 1e-6f);

                for (int n = 0; n < 4096; ++n)
                    ASSERT_NEAR (block.getSample (channel, n), sink.last.getSample (channel, n), 1e-5f);
            }
        }

        TalvenorAudioProcessor processor;
        CapturingSink sink { 4096 };
    };
}

TEST_F (TestSignalThroughProcessor, SineReplacesTheInputForTheViewsAndTheDsp)
{
    prepareLikeAHost (processor, sampleRate, 4800);
    processor.addAudioDataSink (&sink);
    setReal ("testSignalEnable", 1.0f);
    setReal ("testSignalType", 0.0f);
    setReal ("testSignalFreq", 1000.0f);
    setReal ("testSignalLevelDb", -18.0f);
    setReal ("testSignalStereoMode", 0.0f);

    auto block = inputBlock (4096, 0.9f);
    process (block);

    expectTheTestSineInViewsAndOutput (block);

    processor.removeAudioDataSink (&sink);
}

TEST_F (TestSignalThroughProcessor, EnableParameterActsFromTheNextBlock)
{
    prepareLikeAHost (processor, sampleRate, 512);
    processor.addAudioDataSink (&sink);
    setReal ("testSignalType", 4.0f); // "Silence" makes the switch easy to see

    struct Step { float enable; float expectedFirstSample; };
    const Step steps[] = { { 0.0f, 0.25f }, { 1.0f, 0.0f }, { 1.0f, 0.0f }, { 0.0f, 0.25f } };

    for (const auto& step : steps)
    {
        setReal ("testSignalEnable", step.enable);
        auto block = inputBlock (512);
        process (block);
        EXPECT_FLOAT_EQ (sink.last.getSample (0, 0), step.expectedFirstSample) << step.enable;
        EXPECT_FLOAT_EQ (sink.last.getSample (1, 511), step.expectedFirstSample) << step.enable;
    }

    processor.removeAudioDataSink (&sink);
}

TEST_F (TestSignalThroughProcessor, ChoiceParametersPickTheTypeAndStereoMode)
{
    prepareLikeAHost (processor, sampleRate, 1024);
    processor.addAudioDataSink (&sink);
    setReal ("testSignalEnable", 1.0f);
    setReal ("testSignalType", 2.0f);       // "White Noise"
    setReal ("testSignalStereoMode", 3.0f); // "R Only"

    auto block = inputBlock (1024);
    process (block);

    EXPECT_EQ (sink.last.getMagnitude (0, 0, 1024), 0.0f);
    EXPECT_GT (sink.last.getRMSLevel (1, 0, 1024), 0.03f);

    processor.removeAudioDataSink (&sink);
}

TEST_F (TestSignalThroughProcessor, ReplacesNonFiniteInputWithAFiniteSignal)
{
    prepareLikeAHost (processor, sampleRate, 256);
    setReal ("testSignalEnable", 1.0f);
    setReal ("testSignalType", 3.0f); // "Pink Noise"

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto block = inputBlock (256, bad);
        process (block);

        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < 256; ++n)
                ASSERT_TRUE (std::isfinite (block.getSample (c, n)));
    }
}

TEST_F (TestSignalThroughProcessor, FollowsASampleRateChange)
{
    setReal ("testSignalEnable", 1.0f);

    for (const auto rate : { 44100.0, 96000.0 })
    {
        prepareLikeAHost (processor, rate, 4096);
        auto block = inputBlock (4096);
        process (block);

        // Whole periods of 1 kHz: 44.1 samples at 44.1 kHz (so 441 for ten), 96 at 96 kHz.
        const auto period = rate == 44100.0 ? 441 : 96;

        for (int n = 0; n + period < 4096; ++n)
            ASSERT_NEAR (block.getSample (0, n + period), block.getSample (0, n), 1e-5f) << rate;
    }
}

TEST_F (TestSignalThroughProcessor, RenderingAllocatesNothing)
{
    prepareLikeAHost (processor, sampleRate, 4096);
    processor.addAudioDataSink (&sink);
    setReal ("testSignalEnable", 1.0f);

    auto warmUp = inputBlock (4096);
    process (warmUp);

    juce::AudioBuffer<float> blocks[] = { inputBlock (1), inputBlock (17), inputBlock (512), inputBlock (4096) };
    juce::MidiBuffer midi;
    size_t allocations = 0;

    for (int type = 0; type < 5; ++type)
    {
        for (int mode = 0; mode < 6; ++mode)
        {
            setReal ("testSignalType", (float) type);
            setReal ("testSignalStereoMode", (float) mode);

            const ScopedAllocationCount count;

            for (auto& block : blocks)
                processor.processBlock (block, midi);

            allocations += count.allocations();
        }
    }

    EXPECT_EQ (allocations, 0u);
    processor.removeAudioDataSink (&sink);
}

// With the reference switch and the test signal both on, the test signal wins: it is
// written after the sidechain has replaced the input, for the views and the DSP alike.
TEST_F (TestSignalThroughProcessor, TestSignalIsWrittenAfterTheReferenceSubstitution)
{
    ASSERT_TRUE (enableStereoSidechain (processor));
    prepareLikeAHost (processor, sampleRate, 4096);
    processor.addAudioDataSink (&sink);
    processor.referenceActive = true;
    setReal ("testSignalEnable", 1.0f);
    setReal ("testSignalType", 0.0f);
    setReal ("testSignalFreq", 1000.0f);
    setReal ("testSignalLevelDb", -18.0f);
    setReal ("testSignalStereoMode", 0.0f);

    juce::AudioBuffer<float> block (4, 4096);
    const float values[] = { 0.9f, 0.9f, -0.7f, -0.7f }; // main input, then the sidechain

    for (int c = 0; c < 4; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), values[c], 4096);

    process (block);
    expectTheTestSineInViewsAndOutput (block);

    processor.removeAudioDataSink (&sink);
}

TEST_F (TestSignalThroughProcessor, ResetAllocatesNothing)
{
    prepareLikeAHost (processor, sampleRate, 512);
    setReal ("testSignalEnable", 1.0f);
    setReal ("testSignalType", 3.0f);
    processor.dsp.setChannelMode (2);
    processor.setBandAudition (true, 1000.0f, 2.0f);

    auto block = inputBlock (512);
    process (block);

    ScopedAllocationCount allocations;
    processor.reset();
    EXPECT_EQ (allocations.allocations(), 0u);
    EXPECT_EQ (allocations.releases(), 0u);
}
