#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/FakePlayHead.h"
#include "support/HostLikePrepare.h"
#include "support/RealtimeScope.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <mutex>
#include <vector>

// The processor's own processBlock, called in-process as a host's audio thread would, runs
// under RealtimeSanitizer: an allocation, lock or blocking call anywhere beneath it ends
// this binary with the offending stack.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr std::array<int, 4> blockSizes { 1, 17, 512, 4096 };
    constexpr int callsPerBlock = 5; // two sinks' audio and transport, one ghost

    enum class Input { noise, silence, nonFinite };

    class RealtimeProcessBlock : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (enableStereoSidechain (processor));
            playHead.setPlaying (124.0, 16.0);
            processor.setPlayHead (&playHead);

            prepareLikeAHost (processor, sampleRate, blockSizes.back());
            processor.addAudioDataSink (&first);
            processor.addAudioDataSink (&second);
            processor.setGhostDataSink (&ghost);
            processor.referenceActive = true;

            // The generator replaces the input once its parameter exists.
            if (auto* enable = processor.parameters.getParameter ("testSignalEnable"))
                enable->setValueNotifyingHost (1.0f);

            const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());

            for (size_t i = 0; i < blockSizes.size(); ++i)
                blocks[i].setSize (channels, blockSizes[i]);

            fill (Input::noise);
            processor.processBlock (blocks.back(), midi); // warm-up
        }

        void TearDown() override
        {
            processor.setPlayHead (nullptr);
        }

        void fill (Input input)
        {
            for (auto& block : blocks)
            {
                for (int c = 0; c < block.getNumChannels(); ++c)
                {
                    auto* samples = block.getWritePointer (c);

                    for (int i = 0; i < block.getNumSamples(); ++i)
                    {
                        switch (input)
                        {
                            case Input::noise:     samples[i] = random.nextFloat() * 2.0f - 1.0f; break;
                            case Input::silence:   samples[i] = 0.0f; break;
                            case Input::nonFinite: samples[i] = (i % 2 == 0) ? std::numeric_limits<float>::quiet_NaN()
                                                                             : std::numeric_limits<float>::infinity(); break;
                        }
                    }
                }
            }
        }

        // One block of every size, inside the real-time scope.
        void runBlocks (const juce::String& what, Input input = Input::noise)
        {
            std::cerr << "[ realtime ] " << what << std::endl; // shows which case a report belongs to
            fill (input);
            log.clear();

            {
                const RealtimeScope realtime;

                for (auto& block : blocks)
                    processor.processBlock (block, midi);
            }

            EXPECT_EQ (log.snapshot().size(), blockSizes.size() * callsPerBlock) << what;
        }

        TalvenorAudioProcessor processor;
        FakePlayHead playHead;
        SinkCallLog log;
        RecordingSink first { log, 1 }, second { log, 2 }, ghost { log, 3 };
        std::array<juce::AudioBuffer<float>, blockSizes.size()> blocks;
        juce::MidiBuffer midi;
        juce::Random random { 1234 };
    };
}

TEST_F (RealtimeProcessBlock, NoiseSilenceAndNonFiniteInputAtOddBlockSizes)
{
    runBlocks ("full-scale noise", Input::noise);
    runBlocks ("silence", Input::silence);
    runBlocks ("NaN and infinity", Input::nonFinite);
    runBlocks ("noise after NaN", Input::noise);
}

// Every choice of a discrete parameter (each generator type and stereo mode), both ends and
// the default of a continuous one.
TEST_F (RealtimeProcessBlock, EveryParameterValueOrBothEndsAndDefault)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);

        const auto before = ranged->getValue();
        const auto steps = ranged->getNumSteps();
        std::vector<float> values { 0.0f, 1.0f, ranged->getDefaultValue() };

        if (ranged->isDiscrete() && steps > 1 && steps <= 64)
        {
            values.clear();

            for (int step = 0; step < steps; ++step)
                values.push_back ((float) step / (float) (steps - 1));
        }

        for (const auto value : values)
        {
            ranged->setValueNotifyingHost (value);
            runBlocks (ranged->getParameterID() + " = " + ranged->getCurrentValueAsText());
        }

        ranged->setValueNotifyingHost (before);
    }
}

TEST_F (RealtimeProcessBlock, EveryGeneratorTypeInEveryStereoMode)
{
    auto* type = processor.parameters.getParameter ("testSignalType");
    auto* stereoMode = processor.parameters.getParameter ("testSignalStereoMode");

    if (type == nullptr || stereoMode == nullptr)
        GTEST_SKIP() << "no test-signal generator parameters";

    const auto types = type->getNumSteps(), modes = stereoMode->getNumSteps();

    for (int t = 0; t < types; ++t)
    {
        type->setValueNotifyingHost ((float) t / (float) juce::jmax (1, types - 1));

        for (int m = 0; m < modes; ++m)
        {
            stereoMode->setValueNotifyingHost ((float) m / (float) juce::jmax (1, modes - 1));
            runBlocks (type->getCurrentValueAsText() + ", " + stereoMode->getCurrentValueAsText());
        }
    }
}

TEST_F (RealtimeProcessBlock, EveryChannelModeWithTheAuditionFilters)
{
    for (int mode = 0; mode < kChannelModeLabels.size(); ++mode)
    {
        processor.dsp.setChannelMode (mode);
        runBlocks ("channel mode " + kChannelModeLabels[mode]);

        processor.setFrequencyAudition (true, 1000.0f, 4.0f);
        runBlocks ("channel mode " + kChannelModeLabels[mode] + ", frequency audition");
        processor.setFrequencyAudition (false, 1000.0f, 4.0f);

        processor.setBandAudition (true, 250.0f, 0.7f);
        runBlocks ("channel mode " + kChannelModeLabels[mode] + ", band audition");
        processor.setBandAudition (false, 250.0f, 0.7f);
    }
}

TEST_F (RealtimeProcessBlock, SampleRateChangeBetweenRuns)
{
    for (const auto rate : { 44100.0, 96000.0, 192000.0, 22050.0 })
    {
        processor.releaseResources();
        prepareLikeAHost (processor, rate, blockSizes.back());
        // The first block after prepare may settle state; the host then expects real time.
        processor.processBlock (blocks.back(), midi);
        runBlocks ("prepared at " + juce::String (rate) + " Hz");
    }
}

namespace
{
    void* volatile escaped = nullptr;
}

// Proves the checker is live in this binary: without it, the tests above would pass blind.
TEST (RealtimeScope, ReportsAnAllocationAndALock)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_DEATH ({
        const RealtimeScope realtime;
        escaped = std::malloc (16);
    }, "malloc");

    std::mutex mutex;
    EXPECT_DEATH ({
        const RealtimeScope realtime;
        const std::lock_guard<std::mutex> hold (mutex);
    }, "pthread_mutex_lock");

    std::free (escaped);
}
