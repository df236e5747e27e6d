/*
 * Runs the mid/side, left/right and tonal/transient strategies on constant signals, first by
 * themselves and then inside TalvenorDSP. In the direct tests StrategyState stands in for the DSP
 * object: it owns the enable flags, gain ramps and envelope followers, and run() hands them to a
 * strategy that rewrites the buffer in place. Because that state outlives a call, a second run()
 * continues a fade where the first one stopped. The last two tests change modes through the DSP
 * object and count the strategies still alive, so they also check when a replaced one is freed.
 */
#include "engine/LRStereoStrategy.h"
#include "engine/MidSideStrategy.h"
#include "engine/TalvenorDSP.h"
#include "engine/TonalTransientStrategy.h"
#include "support/DspTestSignals.h"
#include "support/ObservedStrategy.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dsptest;

namespace
{
    constexpr double rate = 48000.0;

    // The state the DSP object keeps for its strategies, prepared as it prepares it.
    struct StrategyState
    {
        StrategyState (bool primaryOn, bool secondaryOn)
            : primaryEnabled (primaryOn), secondaryEnabled (secondaryOn)
        {
            // 0.01 s at 48 kHz makes a ramp of 480 samples.
            primaryGain.reset (rate, 0.01);
            // Current and target value are set together, so a part that starts off is silent from
            // sample 0 instead of fading out.
            primaryGain.setCurrentAndTargetValue (primaryOn ? 1.0f : 0.0f);
            secondaryGain.reset (rate, 0.01);
            secondaryGain.setCurrentAndTargetValue (secondaryOn ? 1.0f : 0.0f);
        }

        void run (IChannelModeStrategy& strategy, juce::AudioBuffer<float>& buffer)
        {
            // The block only refers to the buffer's memory, so the strategy's output lands in the
            // caller's buffer.
            juce::dsp::AudioBlock<float> block (buffer);
            // 0.0003 is the release coefficient per sample: a time constant of about 1 / 0.0003 =
            // 3333 samples, or 69 ms.
            strategy.process (juce::dsp::ProcessContextReplacing<float> (block), primaryEnabled, secondaryEnabled,
                              primaryGain, secondaryGain, attack, 0.0003f, fast, slow);
        }

        bool primaryEnabled, secondaryEnabled;
        juce::SmoothedValue<float> primaryGain, secondaryGain;
        // About 0.0206 per sample, roughly 70 times the release coefficient; the gap between the
        // two is what makes a step show up as a transient.
        float attack = 1.0f - std::exp (-1.0f / 48.0f); // 1 ms at 48 kHz
        // Both followers start at zero, so the first sample a test feeds is a step up from
        // silence.
        float fast = 0.0f, slow = 0.0f;
    };

    juce::AudioBuffer<float> stereoConstant (float left, float right, int length = 64)
    {
        // A new AudioBuffer holds undefined samples, so both channels have to be filled over their
        // whole length.
        juce::AudioBuffer<float> buffer (2, length);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), left, length);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), right, length);
        return buffer;
    }
}

TEST (ChannelModeStrategy, HardSwitchesOfMidSideAndLeftRight)
{
    // Mode 0 is mid/side and 1 is left/right. The primary part is mid or left, the secondary part
    // side or right.
    struct Case { int mode; bool primary, secondary; float inL, inR, outL, outR; };
    // For L = 1, R = 0, mid and side are both 0.5; with mid alone, both outputs become 0.5.
    const Case cases[] = {
        { 0, false, true, 1.0f, 1.0f, 0.0f, 0.0f },    // mono has no side
        { 0, false, true, 1.0f, -1.0f, 1.0f, -1.0f },  // pure side passes
        { 0, true, false, 1.0f, 0.0f, 0.5f, 0.5f },    // mid only
        { 0, true, true, 0.3f, -0.7f, 0.3f, -0.7f },
        { 0, false, false, 0.3f, -0.7f, 0.0f, 0.0f },
        { 1, false, true, 0.3f, -0.7f, 0.0f, -0.7f },
        { 1, true, false, 0.3f, -0.7f, 0.3f, 0.0f },
        { 1, true, true, 0.3f, -0.7f, 0.3f, -0.7f },
        { 1, false, false, 0.3f, -0.7f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String ((int) c.primary) + juce::String ((int) c.secondary)
                      + " L " + juce::String (c.inL) + " R " + juce::String (c.inR));
        std::unique_ptr<IChannelModeStrategy> strategy;

        if (c.mode == 0)
            strategy = std::make_unique<MidSideStrategy>();
        else
            strategy = std::make_unique<LRStereoStrategy>();

        StrategyState state (c.primary, c.secondary);
        auto buffer = stereoConstant (c.inL, c.inR);
        state.run (*strategy, buffer);

        // Mid/side encodes and decodes, which may round the last bits, so the comparison allows a
        // few units in the last place.
        EXPECT_FLOAT_EQ (buffer.getSample (0, 63), c.outL);
        EXPECT_FLOAT_EQ (buffer.getSample (1, 63), c.outR);
        EXPECT_EQ (state.fast, 0.0f); // hard switches leave the envelopes alone
    }
}

// Both parts are switched off, so a strategy that did process these channels would mute them and
// the 0.25 would be gone.
TEST (ChannelModeStrategy, MonoBlocksAndExtraChannelsAreLeftAsTheyAre)
{
    MidSideStrategy midSide;
    LRStereoStrategy leftRight;
    TonalTransientStrategy tonalTransient;

    // The casts give the list one element type; three different pointer types would not deduce.
    for (IChannelModeStrategy* strategy : { (IChannelModeStrategy*) &midSide, (IChannelModeStrategy*) &leftRight, (IChannelModeStrategy*) &tonalTransient })
    {
        StrategyState state (false, false);
        juce::AudioBuffer<float> mono (1, 64);
        juce::FloatVectorOperations::fill (mono.getWritePointer (0), 0.25f, 64);
        state.run (*strategy, mono);
        EXPECT_EQ (mono.getSample (0, 63), 0.25f);

        juce::AudioBuffer<float> wide (3, 64);
        wide.clear();
        juce::FloatVectorOperations::fill (wide.getWritePointer (2), 0.25f, 64);
        state.run (*strategy, wide);
        EXPECT_EQ (wide.getSample (2, 63), 0.25f);
    }
}

TEST (ChannelModeStrategy, TonalTransientOnSilenceUsesOnlyTheTonalGain)
{
    TonalTransientStrategy strategy;
    // The primary part is the transient one here and the secondary the tonal one, so this state
    // mutes whatever counts as tonal.
    StrategyState state (true, false);
    auto buffer = stereoConstant (0.0f, 0.0f, 480);
    state.run (strategy, buffer);
    EXPECT_LE (state.fast, 1.0e-9f);

    // A signal too small to lift the follower above 1e-9 counts as all tonal: muted here.
    auto tiny = stereoConstant (1.0e-12f, 1.0e-12f, 480);
    state.run (strategy, tiny);
    EXPECT_EQ (tiny.getSample (0, 479), 0.0f);
}

// A step from silence to a constant level: the transient share starts near 1 - release/attack
// and falls toward 0 as the slow follower catches up.
TEST (ChannelModeStrategy, TonalTransientStepMovesFromTransientToTonal)
{
    struct Case { bool transientOn, tonalOn; };

    for (const auto c : { Case { true, false }, Case { false, true } })
    {
        SCOPED_TRACE (c.transientOn ? "transient only" : "tonal only");
        // A new strategy and new state for each case, so that the second also starts from silence.
        TonalTransientStrategy strategy;
        StrategyState state (c.transientOn, c.tonalOn);
        auto buffer = stereoConstant (0.5f, 0.5f, 48000);
        state.run (strategy, buffer);

        // After one sample the followers stand at attack and release times the level. The share is
        // 1 - 0.0003 / 0.0206, about 0.985, so the transient part begins near 0.493 and the tonal
        // part near 0.007.
        const auto firstShare = 1.0f - 0.0003f / state.attack;
        const auto expectedFirst = 0.5f * (c.transientOn ? firstShare : 1.0f - firstShare);
        EXPECT_NEAR (buffer.getSample (0, 0), expectedFirst, 1.0e-4f);
        EXPECT_EQ (buffer.getSample (0, 1000), buffer.getSample (1, 1000)); // one gain for both channels

        // After a second (about 14 release time constants) the share is practically 0.
        EXPECT_NEAR (buffer.getSample (0, 47999), c.tonalOn ? 0.5f : 0.0f, 1.0e-3f);

        // In between the share falls monotonically.
        for (int i = 1000; i < 48000; i += 1000)
        {
            // Equal neighbours are allowed because the curve flattens out once the slow follower
            // has caught up.
            if (c.transientOn)
                ASSERT_LE (buffer.getSample (0, i), buffer.getSample (0, i - 1000));
            else
                ASSERT_GE (buffer.getSample (0, i), buffer.getSample (0, i - 1000));
        }
    }
}

TEST (ChannelModeStrategy, TonalTransientFadesAPartOutOverTenMilliseconds)
{
    TonalTransientStrategy strategy;
    StrategyState state (true, true);
    // 240 samples are 5 ms, half of the gain ramp.
    auto buffer = stereoConstant (0.5f, 0.5f, 240);
    state.run (strategy, buffer);
    EXPECT_NEAR (buffer.getSample (0, 239), 0.5f, 1.0e-6f); // both parts on: unity

    // Only the flag changes; the strategy has to set the new gain target itself when it next runs.
    state.primaryEnabled = false;
    buffer = stereoConstant (0.5f, 0.5f, 240);
    state.run (strategy, buffer);
    // One ramp step is 1/480, about 0.002, so the tolerance would catch a ramp that is a single
    // step off.
    EXPECT_NEAR (state.primaryGain.getCurrentValue(), 0.5f, 1.0e-3f); // half-way after 5 ms

    buffer = stereoConstant (0.5f, 0.5f, 240);
    state.run (strategy, buffer);
    // The ramp lands exactly on its target after 480 steps, so exact comparison is possible.
    EXPECT_EQ (state.primaryGain.getCurrentValue(), 0.0f);
    EXPECT_FALSE (state.primaryGain.isSmoothing());
    EXPECT_EQ (state.secondaryGain.getCurrentValue(), 1.0f);
}

// Through the DSP object: a pure side signal with the second part off.
TEST (ChannelModeStrategy, ModeChangeIsHeardFromTheNextBlock)
{
    // Declared before the DSP object and therefore destroyed after it, so strategies freed by the
    // destructor can still be logged.
    StrategyLog log;
    TalvenorDSP dsp (observingFactory (log));
    dsp.setSecondaryOutputEnabled (false);
    dsp.prepare (makeSpec (rate, 64));

    // With L = -R the mid is zero. Mid/side without side mutes both channels, left/right without
    // right keeps the left one, so the left channel tells the modes apart.
    auto buffer = stereoConstant (0.5f, -0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f); // M/S: side muted
    EXPECT_EQ (buffer.getSample (1, 63), 0.0f);

    dsp.setChannelMode (1);
    EXPECT_EQ (dsp.getChannelMode(), 1);
    // process() overwrites its buffer, so each block needs a fresh signal.
    buffer = stereoConstant (0.5f, -0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.5f); // L/R: right muted
    EXPECT_EQ (buffer.getSample (1, 0), 0.0f);

    // Two changes between blocks: only the last one is heard.
    dsp.setChannelMode (2);
    dsp.setChannelMode (0);
    // The two left are the left/right strategy still in use and the mid/side one waiting for the
    // next block.
    EXPECT_EQ (log.live.load(), 2); // the first of the two was freed unheard
    buffer = stereoConstant (0.5f, -0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);

    dsp.setChannelMode (7); // unknown: mid/side
    EXPECT_EQ (log.live.load(), 2);
    buffer = stereoConstant (0.5f, -0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
}

TEST (ChannelModeStrategy, PrepareBuildsTheStrategyOfTheModeInForce)
{
    StrategyLog log;
    TalvenorDSP dsp (observingFactory (log));
    // The mode is chosen before prepare(), which must then build left/right and not the default.
    dsp.setChannelMode (1);
    dsp.setPrimaryOutputEnabled (false);
    dsp.prepare (makeSpec (rate, 64));
    EXPECT_EQ (log.live.load(), 1);

    // An all-mid signal with the primary part off: mid/side would mute both channels, so 0.5 on
    // the right proves that left/right is running.
    auto buffer = stereoConstant (0.5f, 0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 0), 0.5f);
}
