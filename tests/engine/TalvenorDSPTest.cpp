/*
 * Runs the DSP on constants, sines and noise and compares the output with values worked out by
 * hand or with a second run. A gain set before the prepare is in force from the first sample,
 * while one set after it is reached over a 50 ms ramp, so tests either wait for the ramp to end or
 * measure along it. processInBlocks plays the host by cutting a buffer into blocks of the given
 * sizes. The output replaces the input in place, so a test that needs the input copies it first.
 */
#include "engine/TalvenorDSP.h"
#include "support/AllocationCounter.h"
#include "support/DspTestSignals.h"
#include "support/ObservedStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dsptest;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int rampSamples = 2400; // 50 ms at 48 kHz

    void fillConstant (juce::AudioBuffer<float>& buffer, float value)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
    }
}

// Output gain inside the dry/wet mix, settled after the 50 ms ramps, on a 0.5 sine at 1 kHz
// (sample 12 of each period lands on the crest at 48 kHz).
TEST (TalvenorDSPGain, SettledLevelFollowsGainAndMix)
{
    struct Case { float gainDb; float mix; float expectedPeak; };
    // The expected peak is 0.5 x ((1 - mix) + mix x gain). At -6 dB the gain is 0.50119, so a full
    // mix gives 0.2506 and a half mix 0.5 x (0.5 + 0.2506) = 0.3753. At mix 0 even -20 dB leaves
    // 0.5.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.5f },
        { -6.0f, 1.0f, 0.2506f },
        { -6.0f, 0.5f, 0.3753f },
        { -20.0f, 0.0f, 0.5f },
        { -20.0f, 1.0f, 0.05f },
        { -120.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.gainDb) + " dB, mix " + juce::String (c.mix));
        TalvenorDSP dsp;
        dsp.prepare (makeSpec (rate, 480));
        // Set after the prepare, so gain and mix both ramp. The check starts at sample 9600, four
        // times the 2400 of a ramp.
        dsp.setGainDb (c.gainDb);
        dsp.setDryWetMix (c.mix);

        juce::AudioBuffer<float> buffer (2, 24000);
        fillSine (buffer, 1000.0, rate, 0.5f);
        const auto input = buffer;
        processInBlocks (dsp, buffer, { 480 });

        const auto settled = 9600; // 200 ms
        EXPECT_NEAR (peak (buffer, 0, settled, 4800), c.expectedPeak, 2.0e-4f);
        EXPECT_NEAR (peak (buffer, 1, settled, 4800), c.expectedPeak, 2.0e-4f);

        // A peak alone would not show a delay or a phase shift, so a fully dry mix has to match
        // the input sample by sample.
        if (c.mix == 0.0f)
        {
            for (int i = settled; i < buffer.getNumSamples(); ++i)
                ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1.0e-6f) << "sample " << i;
        }
    }
}

TEST (TalvenorDSPGain, RampsLinearlyOverFiftyMilliseconds)
{
    TalvenorDSP dsp;
    dsp.prepare (makeSpec (rate, 256));

    juce::AudioBuffer<float> buffer (2, 4000);
    fillConstant (buffer, 0.5f);
    // The first pass runs at the default 0 dB and pins the starting point of the ramp at unity.
    processInBlocks (dsp, buffer, { 256 });
    ASSERT_FLOAT_EQ (buffer.getSample (0, 3999), 0.5f);

    dsp.setGainDb (-6.0f);
    fillConstant (buffer, 0.5f);
    processInBlocks (dsp, buffer, { 256 });

    const auto target = juce::Decibels::decibelsToGain (-6.0f);

    // Sample i already includes i + 1 steps of the ramp, so the last step falls on sample 2399.
    // Halfway, at i = 1200, the expected value is 0.5 x (1 - 0.49881 x 1201 / 2400) = 0.3752. In
    // blocks of 256 the ramp reaches into a tenth block, so it must carry on from one block to the
    // next.
    for (int i = 0; i < rampSamples; i += 100)
        EXPECT_NEAR (buffer.getSample (0, i), 0.5f * (1.0f + (target - 1.0f) * (float) (i + 1) / rampSamples), 1.0e-5f) << "sample " << i;

    EXPECT_NEAR (buffer.getSample (1, rampSamples - 1), 0.2506f, 1.0e-4f);
    EXPECT_NEAR (buffer.getSample (1, rampSamples + 500), 0.2506f, 1.0e-4f);
}

// After a prepare the gain in force applies at once, and the next gain change ramps from
// it, never from unity (which would be a burst of up to +60 dB).
TEST (TalvenorDSPGain, PrepareStartsFromTheGainInForce)
{
    TalvenorDSP dsp;
    dsp.setGainDb (-20.0f);
    // Follows the gain set last: each round checks it right after the prepare, then lowers it by 1
    // dB. The next prepare comes while that ramp is still running, 128 samples into 2205 at 44.1
    // kHz, and has to finish it at once.
    auto gainDb = -20.0f;

    for (const auto sampleRate : { 44100.0, 96000.0, 44100.0 })
    {
        SCOPED_TRACE (sampleRate);
        dsp.prepare (makeSpec (sampleRate, 128));
        juce::AudioBuffer<float> buffer (2, 128);
        fillConstant (buffer, 0.5f);
        dsp.process (buffer);
        EXPECT_NEAR (peak (buffer, 0, 0, 128), 0.5f * juce::Decibels::decibelsToGain (gainDb), 1.0e-6f);

        const auto previousGainDb = gainDb;
        gainDb -= 1.0f;
        dsp.setGainDb (gainDb);
        fillConstant (buffer, 0.5f);
        dsp.process (buffer);
        // The ramp goes down from the gain in force, so no sample may exceed that level, 0.05 in
        // the first round. A ramp from unity would begin close to 0.5.
        EXPECT_LE (peak (buffer, 0, 0, 128), 0.5f * juce::Decibels::decibelsToGain (previousGainDb) + 1.0e-6f);
        EXPECT_LT (buffer.getSample (0, 127), buffer.getSample (0, 0));
    }
}

TEST (TalvenorDSPBypass, LeavesTheBlockBitIdenticalAndFreezesThePeaks)
{
    TalvenorDSP dsp;
    dsp.prepare (makeSpec (rate, 512));
    // Together these settings would change the block, so an untouched one can be put down to the
    // bypass.
    dsp.setGainDb (-12.0f);
    dsp.setDryWetMix (0.3f);
    dsp.setChannelMode (2);
    dsp.setFrequencyAudition (true, 700.0f, 3.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, 0.8f, 1);
    dsp.process (buffer);
    // Taken from noise at 0.8. The bypassed noise is at 0.01, so a readout that went on measuring
    // would drop far down.
    const auto midBefore = dsp.getMidPeakDb();
    const auto sideBefore = dsp.getSidePeakDb();

    dsp.setBypassed (true);
    fillNoise (buffer, 0.01f, 2);
    const auto input = buffer;
    dsp.process (buffer);

    // Compares bits rather than values, so even a changed sign of zero would count.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (channel), input.getReadPointer (channel), 512 * sizeof (float)), 0);

    EXPECT_EQ (dsp.getMidPeakDb(), midBefore);
    EXPECT_EQ (dsp.getSidePeakDb(), sideBefore);
}

TEST (TalvenorDSPPeaks, MeasureMidAndSideOfTheInputBlock)
{
    TalvenorDSP dsp;
    // -100 dB is the readout for no signal, and it holds before the first block too.
    EXPECT_EQ (dsp.getMidPeakDb(), -100.0f);
    dsp.prepare (makeSpec (rate, 480));
    dsp.setGainDb (-40.0f); // peaks are taken before the gain

    juce::AudioBuffer<float> buffer (2, 480);
    fillSine (buffer, 1000.0, rate, 0.5f);
    buffer.applyGain (1, 0, 480, 0.0f);  // L = 0.5 sine, R = 0: mid = side = 0.25
    dsp.process (buffer);
    // 20 log10 (0.25) is -12.04 dB; a peak taken after the gain would read -52.04 dB. The block
    // holds ten whole periods, so the crest is in it.
    EXPECT_NEAR (dsp.getMidPeakDb(), 20.0f * std::log10 (0.25f), 1.0e-3f);
    EXPECT_NEAR (dsp.getSidePeakDb(), 20.0f * std::log10 (0.25f), 1.0e-3f);

    fillSine (buffer, 1000.0, rate, 0.5f); // L = R: no side at all
    dsp.process (buffer);
    EXPECT_NEAR (dsp.getMidPeakDb(), 20.0f * std::log10 (0.5f), 1.0e-3f);
    EXPECT_EQ (dsp.getSidePeakDb(), -100.0f);

    // The readout belongs to one block: silence brings it to -100 dB at once, with no hold or
    // decay from the louder block before.
    buffer.clear();
    dsp.process (buffer);
    EXPECT_EQ (dsp.getMidPeakDb(), -100.0f);

    // A mono block leaves both readouts as they were.
    juce::AudioBuffer<float> mono (1, 480);
    // A full-scale tone, so a mid readout that took in the mono block would go up to about 0 dB or
    // -6 dB instead of staying at -100 dB.
    fillSine (mono, 1000.0, rate, 1.0f);
    dsp.process (mono);
    EXPECT_EQ (dsp.getMidPeakDb(), -100.0f);
    EXPECT_EQ (dsp.getSidePeakDb(), -100.0f);
}

TEST (TalvenorDSPLifecycle, DoesNothingBeforePrepare)
{
    TalvenorDSP dsp;
    // At -20 dB a processed 0.5 would come out as 0.05 and its mid peak would read -6 dB, so both
    // checks tell a skipped block from a processed one.
    dsp.setGainDb (-20.0f);
    juce::AudioBuffer<float> buffer (2, 64);
    fillConstant (buffer, 0.5f);
    dsp.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 63), 0.5f);
    EXPECT_EQ (dsp.getMidPeakDb(), -100.0f);
}

// The transient length is kept in ms: set before prepare, or across a change of rate,
// the attack coefficient follows the rate in force; the release stays 0.0003.
TEST (TalvenorDSPTransientLength, AttackFollowsTheSampleRate)
{
    // Declared before the DSP and so destroyed after it, since what the factory makes reports its
    // coefficients here.
    StrategyLog log;
    TalvenorDSP dsp (observingFactory (log));
    juce::AudioBuffer<float> buffer (2, 64);

    // The coefficients are logged when a block is processed, so a silent one is run before they
    // are read. The release is checked on the way, for each rate and length.
    const auto coefficientsOfABlock = [&]
    {
        buffer.clear();
        dsp.process (buffer);
        EXPECT_EQ (log.releaseCoefficient.load(), 0.0003f);
        return log.attackCoefficient.load();
    };

    dsp.prepare (makeSpec (48000.0, 64));
    EXPECT_FLOAT_EQ (coefficientsOfABlock(), 0.02f); // until a length is set
    dsp.setTransientLengthMs (1.0f);

    // The 1 ms length stays set over three prepares while the coefficient is worked out anew:
    // 0.0206 at 48 kHz, 0.0104 at 96 kHz and 0.0443 at 22.05 kHz. The earlier 0.02 lies outside
    // the tolerance for all three.
    for (const auto sampleRate : { 48000.0, 96000.0, 22050.0 })
    {
        dsp.prepare (makeSpec (sampleRate, 64));
        EXPECT_NEAR (coefficientsOfABlock(), 1.0 - std::exp (-1.0 / (sampleRate * 0.001)), 1.0e-6) << sampleRate;
    }

    // Changed without another prepare: the next block has to use it at the last prepared rate,
    // which gives 0.00903.
    dsp.setTransientLengthMs (5.0f);
    EXPECT_NEAR (coefficientsOfABlock(), 1.0 - std::exp (-1.0 / (22050.0 * 0.005)), 1.0e-6);
}

// The host decides the block sizes: any split of the same signal gives the same output,
// including blocks longer than the prepared maximum.
TEST (TalvenorDSPHostBlocks, OutputDoesNotDependOnTheBlockSplit)
{
    // The DSP is prepared for 512 samples, so 4096 goes past the maximum. The mixed list also
    // starts with an empty block.
    const std::vector<std::vector<int>> splits { { 512 }, { 1 }, { 17 }, { 4096 }, { 0, 17, 1, 512, 4096, 33 } };

    for (const auto mode : { 0, 1, 2 })
    {
        std::vector<juce::AudioBuffer<float>> outputs;

        for (const auto& split : splits)
        {
            TalvenorDSP dsp;
            dsp.setChannelMode (mode);
            dsp.setSecondaryOutputEnabled (false);
            dsp.setTransientLengthMs (2.0f);
            dsp.prepare (makeSpec (rate, 512));
            // Set after the prepare, so the gain is still moving over the first 2400 samples. A
            // ramp advanced per block instead of per sample would make the splits differ.
            dsp.setGainDb (-9.0f);
            dsp.setDryWetMix (0.7f);
            dsp.setBandAudition (true, 1300.0f, 0.9286f);

            juce::AudioBuffer<float> buffer (2, 9000);
            // The arguments stay the same for each split, because the outputs can be compared only
            // if they start from the same noise.
            fillNoise (buffer, 0.5f, 7);
            processInBlocks (dsp, buffer, split);
            ASSERT_TRUE (allFinite (buffer));
            outputs.push_back (buffer);
        }

        // The 512 split is the reference. The tolerance leaves room for float rounding, but in
        // noise a shift by one sample would be far outside it.
        for (size_t k = 1; k < outputs.size(); ++k)
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 9000; ++i)
                    ASSERT_NEAR (outputs[k].getSample (channel, i), outputs[0].getSample (channel, i), 1.0e-5f)
                        << "mode " << mode << ", split " << k << ", channel " << channel << ", sample " << i;
    }
}

TEST (TalvenorDSPHostBlocks, MoreChannelsThanPreparedAreHandledSafely)
{
    TalvenorDSP dsp;
    dsp.setGainDb (-6.0f);
    dsp.setChannelMode (2);
    dsp.setFrequencyAudition (true, 20000.0f, 0.5f);
    // Prepared for one channel and 64 samples, then given six channels and 1000 samples. The first
    // two channels are processed, and the others must come back bit for bit.
    dsp.prepare (makeSpec (rate, 64, 1));

    juce::AudioBuffer<float> buffer (6, 1000);
    fillNoise (buffer, 1.0f, 3);
    const auto input = buffer;
    dsp.process (buffer);

    EXPECT_TRUE (allFinite (buffer));
    EXPECT_LT (rms (buffer, 0, 0, 1000), rms (input, 0, 0, 1000));
    EXPECT_LT (rms (buffer, 1, 0, 1000), rms (input, 1, 0, 1000));

    for (int channel = 2; channel < 6; ++channel)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (channel), input.getReadPointer (channel), 1000 * sizeof (float)), 0);
}

TEST (TalvenorDSPHostBlocks, SilenceStaysSilentAndFullScaleNoiseStaysBounded)
{
    for (const auto mode : { 0, 1, 2 })
    {
        TalvenorDSP dsp;
        dsp.setChannelMode (mode);
        dsp.prepare (makeSpec (rate, 512));
        dsp.setFrequencyAudition (true, 3000.0f, 10.0f);

        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        dsp.process (buffer);
        // Exactly zero, not just quiet: filters that start from rest must add nothing of their
        // own.
        EXPECT_EQ (peak (buffer, 0, 0, 512), 0.0f);
        EXPECT_EQ (peak (buffer, 1, 0, 512), 0.0f);
        EXPECT_EQ (dsp.getMidPeakDb(), -100.0f);

        juce::AudioBuffer<float> noise (2, 48000);
        fillNoise (noise, 1.0f, 11);
        const auto input = noise;
        processInBlocks (dsp, noise, { 512 });
        EXPECT_TRUE (allFinite (noise));
        // RMS instead of peak: taking away part of the spectrum lowers the energy but may still
        // raise single peaks.
        EXPECT_LE (rms (noise, 0, 0, 48000), rms (input, 0, 0, 48000));
    }
}

// A NaN or inf from the host passes through its own block but leaves no trace in the
// filters or envelopes: the next clean blocks sound as they should.
TEST (TalvenorDSPHostBlocks, RecoversAfterNonFiniteInput)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        TalvenorDSP dsp;
        dsp.setChannelMode (2);
        dsp.prepare (makeSpec (rate, 256));
        dsp.setFrequencyAudition (true, 1000.0f, 1.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        fillSine (buffer, 1000.0, rate, 0.5f);
        // One bad sample per channel, at different places. The negation adds minus infinity to the
        // cases; a NaN stays a NaN.
        buffer.setSample (0, 100, bad);
        buffer.setSample (1, 200, -bad);
        dsp.process (buffer);
        EXPECT_TRUE (std::isfinite (dsp.getMidPeakDb()));

        juce::AudioBuffer<float> clean (2, 24000);
        fillSine (clean, 1000.0, rate, 0.5f);
        processInBlocks (dsp, clean, { 256 });
        ASSERT_TRUE (allFinite (clean)) << bad;
        // The tone sits at the centre of the audition band, so it passes at full level, 0.5 / sqrt
        // (2) = 0.354. The first 12000 samples are left out while the ramps and filters settle. A
        // NaN kept in a recursive filter would turn all later samples into NaN.
        EXPECT_NEAR (rms (clean, 0, 12000, 12000), 0.5 / std::sqrt (2.0), 0.01) << bad;
    }
}

TEST (TalvenorDSPHostBlocks, ZeroLengthBlockChangesNothing)
{
    TalvenorDSP dsp;
    dsp.prepare (makeSpec (rate, 256));
    juce::AudioBuffer<float> buffer (2, 256);
    fillSine (buffer, 1000.0, rate, 0.5f);
    dsp.process (buffer);
    const auto mid = dsp.getMidPeakDb();

    // If the empty block were measured as silence, the readout would fall from about -6 dB to -100
    // dB.
    juce::AudioBuffer<float> empty (2, 0);
    dsp.process (empty);
    EXPECT_EQ (dsp.getMidPeakDb(), mid);
}

// After one warm-up block nothing on the audio thread touches the heap, even while every
// setting moves and the audition frequency glides.
TEST (TalvenorDSPRealTime, ProcessAllocatesAndFreesNothing)
{
    TalvenorDSP dsp;
    dsp.prepare (makeSpec (rate, 512));
    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, 0.5f, 5);
    dsp.process (buffer);

    // Covers the setters as well as process. The assertions wait until after the loop, so they add
    // nothing to the counts while it runs.
    const ScopedAllocationCount count;

    for (int block = 0; block < 400; ++block)
    {
        // The settings repeat after different numbers of blocks, so their combinations keep
        // changing. Bypass is on for blocks 0, 97, 194, 291 and 388, which takes in the switch in
        // both directions.
        dsp.setGainDb (-(float) (block % 30));
        dsp.setDryWetMix ((float) (block % 10) * 0.1f);
        dsp.setPrimaryOutputEnabled (block % 3 != 0);
        dsp.setSecondaryOutputEnabled (block % 5 != 0);
        dsp.setTransientLengthMs (0.1f + (float) (block % 7));
        dsp.setFrequencyAudition (block % 50 < 40, 100.0f + (float) block * 37.0f, 0.5f + (float) (block % 9));
        dsp.setBandAudition (block % 20 < 15, 50.0f + (float) block, 0.9f);
        dsp.setBypassed (block % 97 == 0);

        // Refers to the start of the same buffer without copying it. The lengths run 1, 38, 75 and
        // so on, wrapping so that they stay between 1 and the prepared 512.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, 1 + (block * 37) % 512);
        dsp.process (view);
    }

    EXPECT_EQ (count.allocations(), 0u);
    EXPECT_EQ (count.releases(), 0u);
}

// A mode from outside the three is mid/side, the same rule as everywhere else.
TEST (TalvenorDSPChannelMode, ModeOutsideTheThreeIsMidSide)
{
    // Returns the mode the DSP reports along with the output. With the secondary part off the mode
    // decides what is left, so a wrong mode shows in the samples too.
    const auto render = [] (int mode)
    {
        TalvenorDSP dsp;
        dsp.setChannelMode (mode);
        dsp.setSecondaryOutputEnabled (false);
        dsp.prepare (makeSpec (rate, 512));

        juce::AudioBuffer<float> buffer (2, 4096);
        fillNoise (buffer, 0.5f, 11);
        processInBlocks (dsp, buffer, { 512 });
        return std::make_pair (dsp.getChannelMode(), buffer);
    };

    const auto midSide = render (0).second;

    // The two neighbours of the valid range, one value further out and both ends of int. The
    // samples are compared exactly, because a mode taken as 0 has to run the same arithmetic as 0
    // itself.
    for (const auto mode : { 3, 7, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (mode);
        const auto [reported, buffer] = render (mode);
        EXPECT_EQ (reported, 0);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (channel, i), midSide.getSample (channel, i)) << channel << ", " << i;
    }
}

// The dry/wet mix blends only the output gain: the muted part and the audition act on the
// mixed signal, so a partly dry mix lets nothing of a muted part or outside the band through.
TEST (TalvenorDSPMix, MutedPartAndAuditionActOnThePartlyWetMix)
{
    // With the gain at -6 dB and the mix at 0.5, the left peak is 0.5 x (0.5 + 0.2506) = 0.3753.
    // If the audition filtered just the wet half, a peak of about 0.25 of the 100 Hz tone would
    // remain.
    struct Case { const char* name; int mode; bool secondaryOn; bool audition; double frequency; float leftPeak; float rightPeak; };
    const Case cases[] = {
        // 0.5 × dry + 0.5 × (-6 dB) wet on the left; the right channel is the muted part.
        { "L/R, right muted", 1, false, false, 1000.0, 0.5f * (0.5f + 0.5f * 0.50119f), 0.0f },
        // A 100 Hz tone far below a 5 kHz audition band: the dry half is filtered as well.
        { "audition on", 0, true, true, 100.0, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TalvenorDSP dsp;
        dsp.setChannelMode (c.mode);
        dsp.setSecondaryOutputEnabled (c.secondaryOn);
        dsp.prepare (makeSpec (rate, 480));
        dsp.setGainDb (-6.0f);
        dsp.setDryWetMix (0.5f);
        dsp.setFrequencyAudition (c.audition, 5000.0f, 2.0f);

        juce::AudioBuffer<float> buffer (2, 48000);
        fillSine (buffer, c.frequency, rate, 0.5f);
        processInBlocks (dsp, buffer, { 480 });

        // The last 100 ms of one second, long after the ramps. At 100 Hz that is still ten whole
        // periods, so the crest is included.
        EXPECT_NEAR (peak (buffer, 0, 43200, 4800), c.leftPeak, 0.01f);
        EXPECT_NEAR (peak (buffer, 1, 43200, 4800), c.rightPeak, 0.01f);
    }
}
