#include "engine/FilterPair.h"
#include "engine/TalvenorDSP.h"
#include "support/DspTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace dsptest;

namespace
{
    // Level in dB of a sine after the DSP object, measured once the filters have settled.
    double responseDb (TalvenorDSP& dsp, double sampleRate, double frequency)
    {
        const auto length = (int) sampleRate; // 1 s
        juce::AudioBuffer<float> buffer (2, length);
        fillSine (buffer, frequency, sampleRate, 0.5f);
        processInBlocks (dsp, buffer, { 512 });
        const auto settledStart = length / 2;
        return 20.0 * std::log10 (rms (buffer, 0, settledStart, length - settledStart) / (0.5 / std::sqrt (2.0)));
    }

    struct Band { const char* name; float lowHz, highHz; };
    const Band bands[] = { { "Sub", 20, 80 }, { "Low", 80, 300 }, { "Low-Mid", 300, 600 }, { "Mid", 600, 2000 },
                           { "Hi-Mid", 2000, 6000 }, { "High", 6000, 12000 }, { "Air", 12000, 20000 } };
}

// Two band-pass sections in series: -20 log10 (1 + Q^2 (f/f0 - f0/f)^2), warped by the
// bilinear transform, at 48 kHz, 1 kHz, Q 1.
TEST (AuditionFilter, FrequencyAuditionResponseAtFortyEightKilohertz)
{
    struct Case { double frequency; double expectedDb; double toleranceDb; };
    const Case cases[] = { { 1000.0, 0.0, 0.05 }, { 2000.0, -10.3, 0.2 }, { 4000.0, -24.0, 0.3 }, { 500.0, -10.3, 0.2 } };

    for (const auto& c : cases)
    {
        TalvenorDSP dsp;
        dsp.prepare (makeSpec (48000.0, 512));
        dsp.setFrequencyAudition (true, 1000.0f, 1.0f);
        EXPECT_NEAR (responseDb (dsp, 48000.0, c.frequency), c.expectedDb, c.toleranceDb) << c.frequency << " Hz";
    }
}

// The band strip's values (centre and Q of each band) at every common rate: the sections
// stay stable, with the centre held below 0.45 of the rate, and never gain level.
TEST (AuditionFilter, EveryBandStaysFiniteAndNoLouderAtEveryRate)
{
    for (const auto sampleRate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& band : bands)
        {
            SCOPED_TRACE (juce::String (band.name) + " at " + juce::String (sampleRate));
            const auto centre = (band.lowHz + band.highHz) * 0.5f;
            const auto q = centre / (band.highHz - band.lowHz);

            TalvenorDSP dsp;
            dsp.prepare (makeSpec (sampleRate, 512));
            dsp.setBandAudition (true, centre, q);

            juce::AudioBuffer<float> noise (2, (int) sampleRate / 2);
            fillNoise (noise, 1.0f, 13);
            const auto input = noise;
            processInBlocks (dsp, noise, { 512 });
            ASSERT_TRUE (allFinite (noise));
            EXPECT_LE (rms (noise, 0, 0, noise.getNumSamples()), rms (input, 0, 0, input.getNumSamples()));

            const auto heldCentre = juce::jmin ((double) centre, 0.45 * sampleRate);
            const auto atCentre = responseDb (dsp, sampleRate, heldCentre);
            EXPECT_LE (atCentre, 0.01);
            EXPECT_GT (atCentre, -0.1); // the held centre is still the peak of the response
        }
    }
}

namespace
{
    // The pair's output for noise, one 64-sample block per (frequency, Q) setting in turn.
    std::vector<float> outputOf (const std::vector<std::pair<float, float>>& settings)
    {
        FilterPair pair;
        pair.prepare (makeSpec (48000.0, 64));
        std::vector<float> output;

        for (size_t step = 0; step < settings.size(); ++step)
        {
            pair.set (true, settings[step].first, settings[step].second);
            juce::AudioBuffer<float> buffer (2, 64);
            fillNoise (buffer, 1.0f, 17 + (juce::int64) step);
            juce::dsp::AudioBlock<float> block (buffer);
            pair.process (juce::dsp::ProcessContextReplacing<float> (block));
            EXPECT_TRUE (allFinite (buffer));
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 64);
        }

        return output;
    }
}

TEST (AuditionFilter, OutOfRangeSettingsAreHeldInRange)
{
    struct Case { float frequency, q; float expectedFrequency, expectedQ; };
    const Case cases[] = { { 1.0f, 1.0f, 10.0f, 1.0f }, { 30000.0f, 2.0f, 21600.0f, 2.0f }, { 1000.0f, 0.0f, 1000.0f, 0.1f },
                           { 1000.0f, -3.0f, 1000.0f, 0.1f }, { std::numeric_limits<float>::quiet_NaN(), 1.0f, 1000.0f, 1.0f } };

    for (const auto& c : cases)
        EXPECT_EQ (outputOf ({ { c.frequency, c.q } }), outputOf ({ { c.expectedFrequency, c.expectedQ } })) << c.frequency << ", " << c.q;
}

TEST (AuditionFilter, CoefficientsFollowMovesLargerThanOneHundredthOnly)
{
    // A move of 0.005 keeps the coefficients; one of 0.02 takes new ones.
    const auto moved = outputOf ({ { 1000.0f, 2.0f }, { 1000.005f, 2.005f }, { 1000.02f, 2.0f } });
    EXPECT_EQ (moved, outputOf ({ { 1000.0f, 2.0f }, { 1000.0f, 2.0f }, { 1000.02f, 2.0f } }));
    EXPECT_NE (moved, outputOf ({ { 1000.0f, 2.0f }, { 1000.0f, 2.0f }, { 1000.0f, 2.0f } }));
}

// Switching an audition off clears its filters once, so the next audition starts silent.
TEST (AuditionFilter, SwitchingOffResetsTheFilters)
{
    FilterPair pair;
    pair.prepare (makeSpec (48000.0, 256));
    juce::AudioBuffer<float> buffer (2, 256);

    const auto run = [&] (bool active, float value)
    {
        pair.set (active, 1000.0f, 1.0f);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), value, 256);
        juce::FloatVectorOperations::fill (buffer.getWritePointer (1), value, 256);
        juce::dsp::AudioBlock<float> block (buffer);
        pair.process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    run (true, 1.0f);
    EXPECT_NE (buffer.getSample (0, 255), 0.0f); // the step still rings

    run (false, 1.0f);
    EXPECT_EQ (buffer.getSample (0, 255), 1.0f); // inactive: passes unchanged

    run (true, 0.0f);
    EXPECT_EQ (peak (buffer, 0, 0, 256), 0.0f); // silent in, silent out: no left-over state
}

// A host may change the rate: the audition keeps its centre at the new rate.
TEST (AuditionFilter, FollowsAChangeOfSampleRate)
{
    TalvenorDSP dsp;
    dsp.setFrequencyAudition (true, 1000.0f, 4.0f);

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        dsp.prepare (makeSpec (sampleRate, 512));
        EXPECT_NEAR (responseDb (dsp, sampleRate, 1000.0), 0.0, 0.05) << sampleRate;
    }
}

namespace
{
    // JUCE's own biquads with the same band-pass values: the pair's arithmetic must match them.
    struct JuceSections
    {
        using Section = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;
        Section first, second;

        JuceSections (const juce::dsp::ProcessSpec& spec, float frequency, float q)
        {
            *first.state = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (spec.sampleRate, frequency, q);
            *second.state = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (spec.sampleRate, frequency, q);
            first.prepare (spec);
            second.prepare (spec);
        }

        void process (juce::dsp::AudioBlock<float> block)
        {
            const juce::dsp::ProcessContextReplacing<float> context (block);
            first.process (context);
            second.process (context);
        }
    };

    std::vector<float> samplesOf (const juce::AudioBuffer<float>& buffer)
    {
        std::vector<float> samples;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            samples.insert (samples.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples());

        return samples;
    }
}

// Both pairs in one pass give what JUCE's sections give one after the other, on every channel
// of every channel count (the channels share vector lanes in groups of four), whichever pairs run.
TEST (AuditionFilter, BothPairsInOnePassMatchJuceSectionsOnEveryChannel)
{
    struct Case { bool frequencyOn, bandOn; };
    const Case cases[] = { { true, true }, { true, false }, { false, true }, { false, false } };

    for (const auto& c : cases)
    {
        for (const int numChannels : { 1, 2, 3, 4, 5, 8 })
        {
            for (const int blockSize : { 1, 61, 512 })
            {
                SCOPED_TRACE (testing::Message() << "frequency " << c.frequencyOn << ", band " << c.bandOn << ", "
                                                 << numChannels << " channels, blocks of " << blockSize);
                const auto spec = makeSpec (48000.0, blockSize, numChannels);
                FilterPair frequency, band;
                frequency.prepare (spec);
                band.prepare (spec);
                frequency.set (c.frequencyOn, 700.0f, 3.0f);
                band.set (c.bandOn, 1300.0f, 0.9286f);
                JuceSections juceFrequency (spec, 700.0f, 3.0f), juceBand (spec, 1300.0f, 0.9286f);

                juce::AudioBuffer<float> input (numChannels, 4096);
                fillNoise (input, 0.8f, 23 + numChannels);
                auto ours = input, theirs = input;

                for (int start = 0; start < input.getNumSamples(); start += blockSize)
                {
                    const auto length = (size_t) juce::jmin (blockSize, input.getNumSamples() - start);
                    auto ourBlock = juce::dsp::AudioBlock<float> (ours).getSubBlock ((size_t) start, length);
                    FilterPair::processInSeries (frequency, band, juce::dsp::ProcessContextReplacing<float> (ourBlock));

                    const auto theirBlock = juce::dsp::AudioBlock<float> (theirs).getSubBlock ((size_t) start, length);

                    if (c.frequencyOn)
                        juceFrequency.process (theirBlock);

                    if (c.bandOn)
                        juceBand.process (theirBlock);
                }

                EXPECT_EQ (samplesOf (ours), samplesOf (theirs));
            }
        }
    }
}

// A block ending non-finite restarts only the pair whose output it was; one pass over both
// pairs behaves as the two pairs one after the other.
TEST (AuditionFilter, OnePassRestartsLikeTwoPassesAfterNonFiniteInput)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f };

    for (const auto value : bad)
    {
        for (const int position : { 0, 100, 255 })
        {
            SCOPED_TRACE (testing::Message() << value << " at " << position);
            const auto spec = makeSpec (48000.0, 256, 3);
            FilterPair together[2], apart[2];

            for (auto* pairs : { together, apart })
            {
                pairs[0].prepare (spec);
                pairs[1].prepare (spec);
                pairs[0].set (true, 2000.0f, 8.0f);
                pairs[1].set (true, 150.0f, 0.7f);
            }

            std::vector<float> outputTogether, outputApart;

            for (int block = 0; block < 6; ++block)
            {
                juce::AudioBuffer<float> input (3, 256);
                fillNoise (input, 0.5f, 40 + block);

                if (block == 2)
                    input.setSample (1, position, value);

                auto first = input, second = input;
                juce::dsp::AudioBlock<float> firstBlock (first), secondBlock (second);
                FilterPair::processInSeries (together[0], together[1], juce::dsp::ProcessContextReplacing<float> (firstBlock));
                apart[0].process (juce::dsp::ProcessContextReplacing<float> (secondBlock));
                apart[1].process (juce::dsp::ProcessContextReplacing<float> (secondBlock));

                const auto a = samplesOf (first), b = samplesOf (second);
                outputTogether.insert (outputTogether.end(), a.begin(), a.end());
                outputApart.insert (outputApart.end(), b.begin(), b.end());

                if (block >= 4)
                    EXPECT_TRUE (allFinite (first)) << "block " << block;
            }

            // NaN never equals itself: compare the bits.
            ASSERT_EQ (outputTogether.size(), outputApart.size());
            EXPECT_EQ (std::memcmp (outputTogether.data(), outputApart.data(), outputTogether.size() * sizeof (float)), 0);
        }
    }
}
