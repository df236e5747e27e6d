// The analyser on the processor's real road: registered as audio and ghost sink of a
// TalvenorAudioProcessor with its sidechain on, ticked through its own timer callback.
#include "SpectrumAnalyzerRig.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 768; // one 16 ms tick per block

    // Each test gets its own processor and analyser. The analyser's timer is stopped in SetUp, so
    // run() decides when a tick happens and the counts of blocks in the tests are exact.
    class SpectrumAnalyzerRoad : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            analyzer.stopTimer();
            analyzer.setSize (1100, 600);
            // Asserted because run() hands over four channels, which needs the sidechain bus to be
            // on.
            ASSERT_TRUE (enableStereoSidechain (processor));
            // Both sinks are in place before the processor is prepared. The fixture never sets a
            // sample rate on the analyser itself, unlike the rig.
            processor.addAudioDataSink (&analyzer);
            processor.setGhostDataSink (&analyzer);
            prepareLikeAHost (processor, rate, blockSize);
        }

        void TearDown() override
        {
            // Members are destroyed in reverse order, the analyser before the processor, so the
            // processor has to let go of both pointers here.
            processor.removeAudioDataSink (&analyzer);
            processor.setGhostDataSink (nullptr);
        }

        // 1 kHz on the main input, 4 kHz on the sidechain, block by block, a tick after each.
        void run (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                // Channels 0 and 1 carry the main input, 2 and 3 the sidechain. The buffer is
                // built anew for each block because processBlock works in place.
                juce::AudioBuffer<float> buffer (4, blockSize);
                // The phases are members, so the sines run on without a jump from block to block
                // and from one run() to the next.
                SpectrumAnalyzerRig::fill (mainBlock, 1000.0, -6.0f, mainPhase);
                SpectrumAnalyzerRig::fill (sideBlock, 4000.0, -6.0f, sidePhase);

                for (int ch = 0; ch < 2; ++ch)
                {
                    buffer.copyFrom (ch, 0, mainBlock, ch, 0, blockSize);
                    buffer.copyFrom (ch + 2, 0, sideBlock, ch, 0, blockSize);
                }

                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
                analyzer.timerCallback();
            }
        }

        static bool atFloor (const std::vector<float>& curve)
        {
            // Exact comparison: a silent bin has to sit on the default floor itself, not just near
            // it.
            return std::all_of (curve.begin(), curve.end(), [] (float v) { return v == -70.0f; });
        }

        TalvenorAudioProcessor processor;
        SpectrumAnalyzer analyzer;
        juce::AudioBuffer<float> mainBlock { 2, blockSize }, sideBlock { 2, blockSize };
        double mainPhase = 0.0, sidePhase = 0.0;
    };
}

TEST_F (SpectrumAnalyzerRoad, MainCurvePeaksAtTheInputGhostAtTheSidechain)
{
    // 40 blocks are 30720 samples, well past the 8192 that the first frame needs.
    run (40);

    EXPECT_DOUBLE_EQ (analyzer.getCurrentSampleRate(), rate);
    // Bins are 5.86 Hz apart, so 1 kHz falls at 170.67 and 4 kHz at 682.67; the tolerance of one
    // bin accepts the neighbour on either side.
    const auto binHz = rate / 8192.0;
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getPrimaryCurve()), 1000.0 / binHz, 1.0);
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getGhost().primaryDb), 4000.0 / binHz, 1.0);
    EXPECT_FALSE (analyzer.getPrimaryPath().isEmpty());
    EXPECT_FALSE (analyzer.getGhost().primaryPath.isEmpty());

    // Identical channels: nothing on the side curves.
    EXPECT_TRUE (atFloor (analyzer.getSecondaryCurve()));
    EXPECT_TRUE (atFloor (analyzer.getGhost().secondaryDb));
}

TEST_F (SpectrumAnalyzerRoad, FreezingDrainsTheGhostAndKeepsEveryCurve)
{
    analyzer.setPeakHold (true);
    run (40);

    // Plain auto makes copies here, so the comparisons below are against the state before
    // freezing.
    const auto primary = analyzer.getPrimaryCurve();
    const auto ghostPrimary = analyzer.getGhost().primaryDb;
    const auto hold = analyzer.getPeakHold().ghostPrimary;
    const auto path = analyzer.getPrimaryPath();

    analyzer.setFrozen (true);

    for (int b = 0; b < 30; ++b)
    {
        run (1);
        // Checked after every block: the ghost's samples must be taken out even while no curve may
        // change.
        ASSERT_EQ (analyzer.getGhost().fifo.getNumReady(), 0) << b;
    }

    EXPECT_EQ (analyzer.getPrimaryCurve(), primary);
    EXPECT_EQ (analyzer.getGhost().primaryDb, ghostPrimary);
    EXPECT_EQ (analyzer.getPeakHold().ghostPrimary, hold);
    EXPECT_EQ (analyzer.getPrimaryPath(), path);

    // Unfrozen, the next hop analyses current audio again.
    analyzer.setFrozen (false);
    analyzer.setCurveDecay (0.0f);
    mainPhase += 0.5; // a new phase changes the curve's fine detail
    // 4 blocks are 3072 samples, more than one hop of 2048.
    run (4);
    EXPECT_NE (analyzer.getPrimaryCurve(), primary);
}

TEST_F (SpectrumAnalyzerRoad, NoFrameOnEitherInputBeforeTheWarmUpEnds)
{
    // 15360 samples, enough for frames at the default size, so the change of order has to bring
    // the curves back to the floor.
    run (20);
    analyzer.setFftOrder (12);

    // 5 blocks of 768 are 3840 samples, short of 4096.
    for (int b = 0; b < 5; ++b)
    {
        run (1);
        ASSERT_TRUE (atFloor (analyzer.getPrimaryCurve())) << b;
        ASSERT_TRUE (atFloor (analyzer.getGhost().primaryDb)) << b;
    }

    // Then frames resume within a hop.
    run (2);
    const auto binHz = rate / 4096.0;
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getPrimaryCurve()), 1000.0 / binHz, 1.0);
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getGhost().primaryDb), 4000.0 / binHz, 1.0);
}

TEST_F (SpectrumAnalyzerRoad, ReferenceModeFeedsTheSidechainToBoth)
{
    // The main input still carries 1 kHz, so a main peak at the 4 kHz bin shows that the sidechain
    // took its place.
    processor.referenceActive = true;
    run (40);

    const auto binHz = rate / 8192.0;
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getPrimaryCurve()), 4000.0 / binHz, 1.0);
    EXPECT_NEAR (SpectrumAnalyzerRig::peakBin (analyzer.getGhost().primaryDb), 4000.0 / binHz, 1.0);
}
