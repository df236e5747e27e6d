/*
 * Drives a real processor with small known blocks and checks what its sinks receive, what is left
 * in the host's buffer and which values it publishes. Two recording sinks append to one shared
 * log, so the place of an entry tells when that call came. As a rule a test picks the bus layout,
 * prepares, registers sinks, processes a block and reads a snapshot of the log. The test levels
 * differ per channel, so the first sample of a call shows which bus it came from.
 */
#include "engine/TalvenorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/FakePlayHead.h"
#include "support/HostLikePrepare.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    void fillChannel (juce::AudioBuffer<float>& buffer, int channel, float value)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
    }

    class ProcessorFixture : public ::testing::Test
    {
    protected:
        // Turns on input bus 1, the sidechain, which raises the input count from two channels to
        // four. Call it before makeBlock, which sizes its buffer from the layout, and before the
        // prepare, as a host does. A failed ASSERT here leaves this helper but not the test that
        // called it.
        void enableSidechain()
        {
            auto layout = processor.getBusesLayout();
            layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
            ASSERT_TRUE (processor.setBusesLayout (layout));
        }

        // Main input 0.25 / 0.5, sidechain (when enabled) -0.5 / -0.75.
        juce::AudioBuffer<float> makeBlock (int numSamples = blockSize)
        {
            // A host passes one buffer for input and output, so it needs the larger of the two
            // counts: two channels without the sidechain, four with it. The table of levels has
            // four entries, the most channels this helper can fill.
            juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(),
                                                         processor.getTotalNumOutputChannels()),
                                             numSamples);
            const float values[] = { 0.25f, 0.5f, -0.5f, -0.75f };

            for (int c = 0; c < buffer.getNumChannels(); ++c)
                fillChannel (buffer, c, values[c]);

            return buffer;
        }

        void process (juce::AudioBuffer<float>& buffer)
        {
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        TalvenorAudioProcessor processor;
        // Must stay above the two sinks: members are built in the order of declaration, and both
        // sinks take this log in their constructors.
        SinkCallLog log;
        RecordingSink first { log, 1 }, second { log, 2 };
    };
}

TEST_F (ProcessorFixture, EverySinkGetsTheAudioBeforeAnySinkGetsTheTransport)
{
    prepareLikeAHost (processor, sampleRate, blockSize);
    processor.addAudioDataSink (&first);
    processor.addAudioDataSink (&second);
    processor.setGhostDataSink (&first);
    // From here on the log holds the calls of one block, which lets the indexes below be fixed.
    log.clear();

    auto block = makeBlock();
    process (block);

    const auto calls = log.snapshot();
    ASSERT_EQ (calls.size(), 4u); // the sidechain is disabled: no ghost call
    // Sinks are served in the order of registration and in two rounds: audio to 1 and 2, then
    // transport to both. Serving one sink completely before the next would put a transport call at
    // index 1.
    EXPECT_EQ (calls[0].kind, SinkCall::Kind::audio);
    EXPECT_EQ (calls[0].sinkId, 1);
    EXPECT_EQ (calls[1].kind, SinkCall::Kind::audio);
    EXPECT_EQ (calls[1].sinkId, 2);
    EXPECT_EQ (calls[2].kind, SinkCall::Kind::transport);
    EXPECT_EQ (calls[3].kind, SinkCall::Kind::transport);
    EXPECT_EQ (calls[0].numChannels, 2);
    EXPECT_FLOAT_EQ (calls[0].firstSample, 0.25f);
    EXPECT_FALSE (processor.sidechainPresent.load());
}

TEST_F (ProcessorFixture, PrepareTellsEverySinkTheRate)
{
    // Registered ahead of the prepare, so the two entries expected below come from the prepare
    // itself, one per sink.
    processor.addAudioDataSink (&first);
    processor.addAudioDataSink (&second);
    prepareLikeAHost (processor, 96000.0, 512);

    const auto calls = log.snapshot();
    ASSERT_EQ (calls.size(), 2u);

    for (const auto& call : calls)
    {
        EXPECT_EQ (call.kind, SinkCall::Kind::sampleRate);
        EXPECT_DOUBLE_EQ (call.value, 96000.0);
    }
}

TEST_F (ProcessorFixture, SidechainFeedsTheGhostAndReplacesTheInputInReferenceMode)
{
    enableSidechain();
    prepareLikeAHost (processor, sampleRate, blockSize);
    processor.addAudioDataSink (&first);
    processor.setGhostDataSink (&second);

    auto block = makeBlock();
    process (block);
    EXPECT_TRUE (processor.sidechainPresent.load());

    auto calls = log.snapshot();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_FLOAT_EQ (calls[0].firstSample, 0.25f);  // views: main input
    EXPECT_EQ (calls[2].kind, SinkCall::Kind::ghost);
    EXPECT_EQ (calls[2].numChannels, 2);
    EXPECT_FLOAT_EQ (calls[2].firstSample, -0.5f);  // ghost: the sidechain

    processor.referenceActive = true;
    log.clear();
    // A newly filled block puts the main input back to 0.25 / 0.5, so a -0.5 on the main bus has
    // to come from the copy made in this call.
    block = makeBlock();
    process (block);

    calls = log.snapshot();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_FLOAT_EQ (calls[0].firstSample, -0.5f);  // views: the sidechain in place of the input
    EXPECT_FLOAT_EQ (calls[2].firstSample, -0.5f);  // ghost: the main bus, which now holds it
    EXPECT_FLOAT_EQ (block.getSample (1, 10), -0.75f); // and the host hears it
}

TEST_F (ProcessorFixture, ReferenceModeWithoutSidechainChangesNothing)
{
    prepareLikeAHost (processor, sampleRate, blockSize);
    processor.addAudioDataSink (&first);
    processor.setGhostDataSink (&second);
    processor.referenceActive = true;

    auto block = makeBlock();
    process (block);

    const auto calls = log.snapshot();
    // Audio and transport, but no ghost call. With no sidechain to copy from, the flag alone must
    // not replace the input.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_FLOAT_EQ (calls[0].firstSample, 0.25f);
    EXPECT_FLOAT_EQ (block.getSample (0, 0), 0.25f);
}

TEST_F (ProcessorFixture, EmptyBlockTouchesNothing)
{
    enableSidechain();
    prepareLikeAHost (processor, sampleRate, blockSize);
    // Nonzero seeds make an update visible. The averages move by a hundredth per update, so a
    // single reading of zero would already take 12.0 down to 11.88.
    processor.performanceStats.averageMs = 1.5;
    processor.performanceStats.cpuPercent = 12.0;
    processor.addAudioDataSink (&first);
    processor.setGhostDataSink (&second);

    // Four channels but no samples. The sidechain bus is enabled, yet sidechainPresent stays
    // false, so an empty block must be turned away before that flag is set.
    auto block = makeBlock (0);
    process (block);

    EXPECT_TRUE (log.snapshot().empty());
    EXPECT_FALSE (processor.sidechainPresent.load());
    EXPECT_DOUBLE_EQ (processor.performanceStats.averageMs.load(), 1.5);
    EXPECT_DOUBLE_EQ (processor.performanceStats.cpuPercent.load(), 12.0);
}

TEST_F (ProcessorFixture, OffersOneNamedProgram)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (PerformanceStats, HundredBlocksAtExactlyTheirBudgetReadAbout63Percent)
{
    PerformanceStats stats;

    // Each update keeps 99 % of the old average and adds 1 % of the new reading. From zero, 100
    // readings of 100 % give 63.4 %, and 100 readings of 5 ms give 3.17 ms.
    for (int i = 0; i < 100; ++i)
        stats.update (5.0, 5.0);

    EXPECT_NEAR (stats.cpuPercent.load(), 100.0 * (1.0 - std::pow (0.99, 100)), 1e-9);
    EXPECT_NEAR (stats.cpuPercent.load(), 63.4, 0.05);
    EXPECT_NEAR (stats.averageMs.load(), 5.0 * (1.0 - std::pow (0.99, 100)), 1e-9);
}

TEST_F (ProcessorFixture, StatisticsStayFiniteWhenABlockArrivesBeforePrepare)
{
    // No sample rate yet: the block has no real-time budget to compare with.
    auto block = makeBlock();
    process (block);

    // An infinity or NaN would stay in the running average for good, because each update carries
    // the old value forward.
    EXPECT_TRUE (std::isfinite (processor.performanceStats.cpuPercent.load()));
    EXPECT_TRUE (std::isfinite (processor.performanceStats.averageMs.load()));
    EXPECT_GE (processor.performanceStats.averageMs.load(), 0.0);
}

namespace
{
    // One host report and what must come out of it. A value whose has-flag is false is not given
    // to the play head at all, so the number next to it does not matter.
    struct TransportCase
    {
        const char* name;
        bool hasPosition;
        bool hasBpm;
        double bpm;
        bool hasPpq;
        double ppq;
        bool playing;
        bool prepared;
        // The beat at the end of the block: the host's position plus the length of the block in
        // beats. It is 0.0 where tempo or position is missing or unusable, and before the prepare,
        // when there is no rate to turn samples into time.
        double expectedBeat;
        bool expectedPlaying;
        // 120 where the host gives no tempo, zero, infinity or NaN. A usable tempo is taken even
        // before the prepare, as the 140 of the last case shows.
        double expectedBpm;
    };

    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    // 256 samples at 48 kHz and 120 bpm is 0.010667 beats.
    const TransportCase transportCases[] = {
        { "no position", false, false, 0.0, false, 0.0, false, true, 0.0, false, 120.0 },
        { "tempo and position", true, true, 120.0, true, 8.0, true, true, 8.0 + 256.0 * 120.0 / (48000.0 * 60.0), true, 120.0 },
        { "tempo without position", true, true, 90.0, false, 0.0, true, true, 0.0, true, 90.0 },
        { "position without tempo", true, false, 0.0, true, 8.0, true, true, 0.0, true, 120.0 },
        { "zero tempo", true, true, 0.0, true, 8.0, false, true, 0.0, false, 120.0 },
        { "infinite tempo", true, true, inf, true, 8.0, true, true, 0.0, true, 120.0 },
        { "NaN tempo", true, true, nan, true, 8.0, true, true, 0.0, true, 120.0 },
        { "before prepare", true, true, 140.0, true, 8.0, true, false, 0.0, true, 140.0 },
    };
}

TEST_F (ProcessorFixture, TransportReachesTheSinksAsTheHostReportsIt)
{
    for (const auto& c : transportCases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each case: a tempo kept from an earlier one, such as the 90, could
        // otherwise hide the 120 expected next.
        TalvenorAudioProcessor fresh;
        FakePlayHead playHead;

        if (c.hasPosition)
        {
            juce::AudioPlayHead::PositionInfo info;
            info.setIsPlaying (c.playing);

            if (c.hasBpm)
                info.setBpm (c.bpm);
            if (c.hasPpq)
                info.setPpqPosition (c.ppq);

            playHead.position = info;
        }

        fresh.setPlayHead (&playHead);

        if (c.prepared)
            prepareLikeAHost (fresh, sampleRate, blockSize);

        log.clear();
        fresh.addAudioDataSink (&first);

        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        juce::MidiBuffer midi;
        fresh.processBlock (block, midi);

        const auto calls = log.snapshot();
        ASSERT_EQ (calls.size(), 2u);
        EXPECT_EQ (calls[1].kind, SinkCall::Kind::transport);
        EXPECT_NEAR (calls[1].value, c.expectedBeat, 1e-9);
        EXPECT_EQ (calls[1].playing, c.expectedPlaying);
        EXPECT_DOUBLE_EQ (fresh.hostBpm.load(), c.expectedBpm);
        // The processor keeps a bare pointer, and playHead, declared after it, is destroyed first.
        fresh.setPlayHead (nullptr);
    }
}

TEST_F (ProcessorFixture, NonFiniteHostPositionKeepsTheLastFiniteBeat)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    const auto blockBeats = blockSize * 120.0 / (sampleRate * 60.0);
    const double badPositions[] = { nan, inf, -inf };

    FakePlayHead playHead;
    processor.setPlayHead (&playHead);
    prepareLikeAHost (processor, sampleRate, blockSize);
    processor.addAudioDataSink (&first);

    // Reports a position, runs one block and returns the beat sent to the sink. Unless there are
    // two calls with a transport at index 1 it returns -1.0, which matches no expectation below,
    // so a missing call fails the check instead of being read past the end.
    const auto beatAfterBlockAt = [&] (double ppq)
    {
        playHead.setPlaying (120.0, ppq);
        log.clear();
        auto block = makeBlock();
        process (block);
        const auto calls = log.snapshot();
        return calls.size() == 2 && calls[1].kind == SinkCall::Kind::transport ? calls[1].value : -1.0;
    };

    for (const auto bad : badPositions)
    {
        SCOPED_TRACE (bad);
        // The finite 8.0 gives 8.010667. The bad position is sent twice because the beat has to
        // stand still, not run on by another block to 8.021333. The 9.0 then shows that the
        // processor follows the host again.
        EXPECT_DOUBLE_EQ (beatAfterBlockAt (8.0), 8.0 + blockBeats);
        EXPECT_DOUBLE_EQ (beatAfterBlockAt (bad), 8.0 + blockBeats);
        EXPECT_DOUBLE_EQ (beatAfterBlockAt (bad), 8.0 + blockBeats);
        EXPECT_DOUBLE_EQ (beatAfterBlockAt (9.0), 9.0 + blockBeats);
        EXPECT_DOUBLE_EQ (processor.hostBpm.load(), 120.0);
    }

    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, ProcessBlockAllocatesNothing)
{
    enableSidechain();
    FakePlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (128.0);
    info.setPpqPosition (3.0);
    info.setIsPlaying (true);
    playHead.position = info;
    processor.setPlayHead (&playHead);

    // Prepared for the largest block used below, with sidechain, ghost, reference mode and a
    // playing transport all on, so that the counted calls go through those paths too.
    prepareLikeAHost (processor, sampleRate, 4096);
    processor.addAudioDataSink (&first);
    processor.addAudioDataSink (&second);
    processor.setGhostDataSink (&first);
    processor.referenceActive = true;

    auto warmUp = makeBlock (4096);
    process (warmUp);

    // Built outside the counted scope, because makeBlock itself allocates.
    juce::AudioBuffer<float> blocks[] = { makeBlock (1), makeBlock (17), makeBlock (512), makeBlock (4096) };
    juce::MidiBuffer midi;

    size_t allocations = 0;
    {
        // The count is copied to a plain variable before the scope closes, so whatever the EXPECT
        // allocates is not part of it.
        const ScopedAllocationCount count;

        for (auto& block : blocks)
            processor.processBlock (block, midi);

        allocations = count.allocations();
    }

    EXPECT_EQ (allocations, 0u);
    processor.setPlayHead (nullptr);
}
