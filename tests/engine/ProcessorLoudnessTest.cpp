#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"
#include "support/ToneSignal.h"

#include <gtest/gtest.h>

// The processor publishes the loudness of what it outputs through ILufsSource.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int hostBlock = 512;

    // Runs a stereo tone through processBlock, both channels alike.
    void play (TalvenorAudioProcessor& processor, const std::vector<float>& tone)
    {
        juce::AudioBuffer<float> block;
        juce::MidiBuffer midi;

        for (std::size_t start = 0; start < tone.size(); start += hostBlock)
        {
            const auto count = (int) std::min ((std::size_t) hostBlock, tone.size() - start);
            block.setSize (2, count, false, false, true);
            block.copyFrom (0, 0, tone.data() + start, count);
            block.copyFrom (1, 0, tone.data() + start, count);
            processor.processBlock (block, midi);
        }
    }

    std::vector<float> historyOf (const ILufsSource& source)
    {
        std::vector<float> values (3000);
        values.resize ((std::size_t) source.getShortTermHistory (values.data(), (int) values.size()));
        return values;
    }
}

TEST (ProcessorLoudness, NothingIsMeasuredBeforePrepare)
{
    TalvenorAudioProcessor processor;
    const ILufsSource& source = processor;
    play (processor, makeTone (sampleRate, 997.0, { { 1.0, -20.0 } }));

    EXPECT_EQ (source.getMomentaryLufs(), -100.0f);
    EXPECT_EQ (source.getIntegratedLufs(), -100.0f);
    EXPECT_EQ (source.getHeadroomDb(), 0.0f);
    EXPECT_TRUE (historyOf (source).empty());
}

TEST (ProcessorLoudness, ReadoutsOfAToneThroughTheProcessor)
{
    TalvenorAudioProcessor processor;
    const ILufsSource& source = processor;
    prepareLikeAHost (processor, sampleRate, hostBlock);

    play (processor, makeTone (sampleRate, 997.0, { { 7.0, -20.0 } }));

    EXPECT_NEAR (source.getMomentaryLufs(), -20.0, 0.05);
    EXPECT_NEAR (source.getShortTermLufs(), -20.0, 0.05);
    EXPECT_NEAR (source.getIntegratedLufs(), -20.0, 0.05);
    EXPECT_NEAR (source.getRecentPeakDb(), -20.0, 0.05);
    EXPECT_NEAR (source.getHeadroomDb(), 20.0, 0.05);
    EXPECT_NEAR (source.getPeakToShortTermRatio(), 0.0, 0.05);
    EXPECT_NEAR (source.getLoudnessRange(), 0.0, 0.1);
    EXPECT_NEAR (source.getMaxMomentaryLufs(), -20.0, 0.05);
    EXPECT_NEAR (source.getMaxShortTermLufs(), -20.0, 0.05);
    EXPECT_NEAR (source.getMaxPeakDb(), -20.0, 0.05);
    EXPECT_NEAR (source.getPeakToLoudnessRatio(), 0.0, 0.05);

    const auto values = historyOf (source);
    EXPECT_EQ (values.size(), 70u);
    EXPECT_EQ (values.back(), source.getShortTermLufs());
}

TEST (ProcessorLoudness, ResetRequestReachesTheAudioThread)
{
    TalvenorAudioProcessor processor;
    ILufsSource& source = processor;
    prepareLikeAHost (processor, sampleRate, hostBlock);
    const auto tone = makeTone (sampleRate, 997.0, { { 3.0, -20.0 } });

    play (processor, tone);
    ASSERT_GT (source.getIntegratedLufs(), -100.0f);

    source.requestReset();
    EXPECT_GT (source.getIntegratedLufs(), -100.0f);  // nothing happens before the next block

    // 3 s end on a 100 ms boundary, so a short host block finishes no block.
    play (processor, std::vector<float> (tone.begin(), tone.begin() + 64));
    EXPECT_EQ (source.getIntegratedLufs(), -100.0f);
    EXPECT_EQ (source.getMaxPeakDb(), -100.0f);
    EXPECT_EQ (source.getPeakToLoudnessRatio(), 0.0f);
    EXPECT_NEAR (source.getShortTermLufs(), -20.0, 0.05);
    EXPECT_TRUE (historyOf (source).empty());

    play (processor, std::vector<float> (tone.begin(), tone.begin() + 4800));
    EXPECT_EQ (historyOf (source).size(), 1u);
    EXPECT_NEAR (source.getMaxPeakDb(), -20.0, 0.05);
}

TEST (ProcessorLoudness, PrepareStartsANewMeasurement)
{
    TalvenorAudioProcessor processor;
    const ILufsSource& source = processor;
    prepareLikeAHost (processor, sampleRate, hostBlock);
    play (processor, makeTone (sampleRate, 997.0, { { 2.0, -20.0 } }));

    prepareLikeAHost (processor, 44100.0, hostBlock);
    EXPECT_EQ (source.getShortTermLufs(), -100.0f);
    EXPECT_EQ (source.getMaxMomentaryLufs(), -100.0f);

    play (processor, makeTone (44100.0, 997.0, { { 2.0, -30.0 } }));
    EXPECT_NEAR (source.getIntegratedLufs(), -30.0, 0.05);
}

// A blown-up filter upstream: one block whose samples grow by 1.4 each until they are
// infinite, between stretches of a -20 dBFS tone, in every channel mode.
class ProcessorLoudnessAfterABlowUp : public ::testing::TestWithParam<int> {};

TEST_P (ProcessorLoudnessAfterABlowUp, RecoversOnceItLeftTheWindowAndAResetMeasuresAfresh)
{
    TalvenorAudioProcessor processor;
    ILufsSource& source = processor;
    processor.dsp.setChannelMode (GetParam());
    prepareLikeAHost (processor, sampleRate, hostBlock);

    play (processor, makeTone (sampleRate, 997.0, { { 2.0, -20.0 } }));

    std::vector<float> blowUp ((std::size_t) hostBlock);
    auto value = 0.1f;

    for (auto& sample : blowUp)
    {
        sample = value;
        value *= 1.4f;
    }

    ASSERT_TRUE (std::isinf (blowUp.back()));
    play (processor, blowUp);

    play (processor, makeTone (sampleRate, 997.0, { { 4.0, -20.0 } }));
    EXPECT_NEAR (source.getMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (source.getShortTermLufs(), -20.0, 0.1);

    source.requestReset();
    play (processor, makeTone (sampleRate, 997.0, { { 3.0, -20.0 } }));
    EXPECT_NEAR (source.getMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (source.getIntegratedLufs(), -20.0, 0.1);
    EXPECT_NEAR (source.getMaxMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (source.getMaxPeakDb(), -20.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P (ProcessorLoudness, ProcessorLoudnessAfterABlowUp, ::testing::Values (0, 1, 2));
