/*
 * Renders tones, sweeps and noise and checks their level, frequency, spectrum, stereo arrangement
 * and continuity. makeGenerator returns a prepared and enabled generator, and render hands it a
 * bus in blocks, as a host would. A generator carries its oscillator phase and noise state from
 * one block to the next, so a test that compares two signals sample by sample starts both from the
 * same state, with a new generator or a reset. Many of these comparisons are exact, because equal
 * settings must lead to equal arithmetic.
 */
#include "engine/TestSignalGenerator.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    const float minus18dB = std::pow (10.0f, -18.0f * 0.05f); // 0.12589

    // Leaves frequencyHz, levelDb and sweepRate at their defaults. Tests that set none of them
    // rely on 1000 Hz and -18 dB, so a changed default would break them.
    TestSignalGenerator makeGenerator (int type, int stereoMode, double sampleRate = rate)
    {
        TestSignalGenerator generator;
        generator.prepare (sampleRate);
        generator.enabled = true;
        generator.type = type;
        generator.stereoMode = stereoMode;
        return generator;
    }

    // Renders into a bus that first holds a steady input, in host-sized blocks.
    juce::AudioBuffer<float> render (TestSignalGenerator& generator, int numSamples, int channels = 2, int blockSize = 4096)
    {
        juce::AudioBuffer<float> output (channels, numSamples);

        // Louder than the generator at -18 dB, so output added to the input, or a channel that was
        // skipped, would show in the peaks.
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (output.getWritePointer (c), 0.7f, numSamples);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto length = juce::jmin (blockSize, numSamples - start);
            // Refers into output, so the generator writes straight to the right place. The last
            // block takes what is left: 4800 samples become 4096 and 704.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), channels, start, length);
            generator.render (block);
        }

        return output;
    }

    float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
    }

    // RMS in dB with a floor of -200, low enough for a silent channel to fail the level checks.
    double rmsDb (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return juce::Decibels::gainToDecibels ((double) buffer.getRMSLevel (channel, 0, buffer.getNumSamples()), -200.0);
    }

    // Frequency of a slowly changing sine from three neighbouring samples:
    // s[n-1] + s[n+1] = 2 cos(w) s[n]. Averaged where the signal is well away from zero.
    double estimateFrequency (const juce::AudioBuffer<float>& buffer, int start, int count, double sampleRate)
    {
        const auto* s = buffer.getReadPointer (0);
        const auto peak = buffer.getMagnitude (0, start, count);
        double sum = 0.0;
        int used = 0;

        // Leaves out the first and last sample of the range, because the formula needs both
        // neighbours.
        for (int n = start + 1; n < start + count - 1; ++n)
        {
            // Dividing by a value near zero would blow up the rounding error of the samples.
            if (std::abs (s[n]) < 0.5f * peak)
                continue;

            // Rounding can carry the ratio just past 1, where acos returns NaN. For 1 kHz at 48
            // kHz the ratio is cos (2 pi / 48) = 0.99144, which leads back to 1000 Hz.
            const auto cosine = juce::jlimit (-1.0, 1.0, ((double) s[n - 1] + s[n + 1]) / (2.0 * s[n]));
            sum += std::acos (cosine);
            ++used;
        }

        return used > 0 ? sum / used * sampleRate / juce::MathConstants<double>::twoPi : 0.0;
    }
}

TEST (TestSignalGenerator, SineAtMinus18dBFSIsOneKilohertzOnBothChannels)
{
    auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    const auto output = render (generator, 4800);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_NEAR (peakOf (output, channel), 0.12589f, 2e-5f);
        // The RMS of a sine lies 3.01 dB below its peak, here at -21.01 dB. The 4800 samples hold
        // 100 whole periods, so no partial one shifts the figure.
        EXPECT_NEAR (rmsDb (output, channel), -18.0 - 3.0103, 0.01);

        // A 48-sample period at 48 kHz is 1000 Hz.
        for (int n = 0; n + 48 < output.getNumSamples(); ++n)
            ASSERT_NEAR (output.getSample (channel, n + 48), output.getSample (channel, n), 1e-6f) << n;
    }

    for (int n = 0; n < output.getNumSamples(); ++n)
        ASSERT_EQ (output.getSample (0, n), output.getSample (1, n));

    EXPECT_NEAR (estimateFrequency (output, 0, 4800, rate), 1000.0, 0.1);
}

TEST (TestSignalGenerator, StereoModesArrangeTheTwoChannels)
{
    {
        SCOPED_TRACE ("Anti-Phase");

        for (const auto type : { TestSignalGenerator::sine, TestSignalGenerator::pinkNoise })
        {
            auto generator = makeGenerator (type, TestSignalGenerator::antiPhase);
            const auto output = render (generator, 2048);
            // Silence would also sum to zero, so make sure first that there is a signal. The exact
            // zero below needs one channel to be the negated other, not a second source of its
            // own.
            EXPECT_GT (peakOf (output, 0), 0.05f);

            for (int n = 0; n < output.getNumSamples(); ++n)
                ASSERT_EQ (output.getSample (0, n) + output.getSample (1, n), 0.0f) << n;
        }
    }
    {
        SCOPED_TRACE ("Quadrature: the right channel lags by a quarter period, 12 samples at 1 kHz");
        auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::quadrature);
        const auto output = render (generator, 2048);
        EXPECT_NEAR (peakOf (output, 1), minus18dB, 2e-5f);

        // Starts at 12, the first sample that has a partner a quarter period earlier.
        for (int n = 12; n < output.getNumSamples(); ++n)
            ASSERT_NEAR (output.getSample (1, n), output.getSample (0, n - 12), 1e-6f) << n;
    }
    {
        SCOPED_TRACE ("L Only and R Only");

        for (const auto mode : { TestSignalGenerator::leftOnly, TestSignalGenerator::rightOnly })
        {
            auto generator = makeGenerator (TestSignalGenerator::whiteNoise, mode);
            const auto output = render (generator, 2048);
            // The active channel keeps the full level of white noise, -18 - 4.77 = -22.77 dB,
            // while the other has to be exactly zero.
            const auto silent = mode == TestSignalGenerator::leftOnly ? 1 : 0;

            EXPECT_EQ (peakOf (output, silent), 0.0f);
            EXPECT_NEAR (rmsDb (output, 1 - silent), -22.77, 0.5);
        }
    }
    {
        SCOPED_TRACE ("Decorrelated noise: two independent sources");
        auto generator = makeGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::decorrelated);
        const auto output = render (generator, 48000);
        // Sums for the normalised correlation, which is 1 for identical channels and near 0 for
        // independent ones. Over 48000 samples chance alone spreads it by about 1 / sqrt (48000) =
        // 0.0046, so the limit of 0.02 is more than four times that.
        double product = 0.0, left = 0.0, right = 0.0;

        for (int n = 0; n < output.getNumSamples(); ++n)
        {
            product += (double) output.getSample (0, n) * output.getSample (1, n);
            left += (double) output.getSample (0, n) * output.getSample (0, n);
            right += (double) output.getSample (1, n) * output.getSample (1, n);
        }

        EXPECT_LT (std::abs (product / std::sqrt (left * right)), 0.02);
    }
    {
        SCOPED_TRACE ("Decorrelated sine: two oscillators from the same start stay in phase");
        auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::decorrelated);
        const auto output = render (generator, 2048);

        for (int n = 0; n < output.getNumSamples(); ++n)
            ASSERT_EQ (output.getSample (0, n), output.getSample (1, n));
    }
    {
        SCOPED_TRACE ("Unknown stereo mode is silent");
        auto generator = makeGenerator (TestSignalGenerator::sine, 9);
        const auto output = render (generator, 512);
        EXPECT_EQ (peakOf (output, 0), 0.0f);
        EXPECT_EQ (peakOf (output, 1), 0.0f);
    }
}

TEST (TestSignalGenerator, SilenceAndUnknownTypesReplaceTheInputWithZeros)
{
    // The cast gives the list a single element type. The bus starts at 0.7, so a zero peak means
    // the input was overwritten.
    for (const auto type : { (int) TestSignalGenerator::silence, 7, -1 })
    {
        auto generator = makeGenerator (type, TestSignalGenerator::mono);
        const auto output = render (generator, 1024);
        EXPECT_EQ (peakOf (output, 0), 0.0f) << type;
        EXPECT_EQ (peakOf (output, 1), 0.0f) << type;
    }
}

TEST (TestSignalGenerator, ChannelsFromTwoUpAreClearedAndAMonoBusGetsTheLeftOutput)
{
    auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    // All four channels held 0.7 before, so the zeros in channels 2 and 3 have to be written by
    // the generator.
    const auto four = render (generator, 512, 4);
    EXPECT_GT (peakOf (four, 0), 0.1f);
    EXPECT_GT (peakOf (four, 1), 0.1f);
    EXPECT_EQ (peakOf (four, 2), 0.0f);
    EXPECT_EQ (peakOf (four, 3), 0.0f);

    auto monoGenerator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::rightOnly);
    const auto mono = render (monoGenerator, 512, 1);
    EXPECT_EQ (peakOf (mono, 0), 0.0f); // "R Only" has nothing for the left output
}

TEST (TestSignalGenerator, LeavesTheBusAloneWhenDisabledOrEmpty)
{
    auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    generator.enabled = false;
    // Disabled lets the input through, unlike the silence type, which replaces it with zeros.
    const auto untouched = render (generator, 256);
    EXPECT_FLOAT_EQ (untouched.getSample (0, 100), 0.7f);
    EXPECT_FLOAT_EQ (untouched.getSample (1, 255), 0.7f);

    // Nor do empty buses move the oscillator: the tone starts as if they never came.
    generator.enabled = true;
    juce::AudioBuffer<float> empty (2, 0);
    generator.render (empty);
    juce::AudioBuffer<float> noChannels (0, 64);
    generator.render (noChannels);

    auto fresh = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    // Had the 64 samples of the bus without channels been counted, this tone would start 16
    // samples into its 48-sample period.
    const auto afterEmpty = render (generator, 256);
    const auto fromStart = render (fresh, 256);

    for (int n = 0; n < 256; ++n)
        ASSERT_EQ (afterEmpty.getSample (0, n), fromStart.getSample (0, n)) << n;
}

TEST (TestSignalGenerator, WhiteNoiseAtMinus18dBFSHasTheRmsOfAUniformSource)
{
    auto generator = makeGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::mono);
    // Ten seconds are 480000 samples, enough to keep the random error of the RMS well within 0.05
    // dB.
    const auto output = render (generator, (int) rate * 10);

    // Uniform in [-1, 1) has an RMS of 1/sqrt(3), -4.77 dB.
    EXPECT_NEAR (rmsDb (output, 0), -18.0 - 4.7712, 0.05);
    // The source stays within -1 and 1, so the level is a hard limit on the peak. The lower bound
    // shows that the full range is in use.
    EXPECT_LE (peakOf (output, 0), minus18dB);
    EXPECT_GT (peakOf (output, 0), 0.99f * minus18dB);
}

TEST (TestSignalGenerator, PinkNoiseHasEqualPowerPerOctave)
{
    auto generator = makeGenerator (TestSignalGenerator::pinkNoise, TestSignalGenerator::mono);
    const auto output = render (generator, (int) rate * 20);

    // 16384 points at 48 kHz put the bins 2.93 Hz apart, which leaves about 15 of them for the
    // lowest octave, 44.2 to 88.4 Hz.
    constexpr int order = 14;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    // The transform works in place and needs room for twice the FFT size, hence the longer frame.
    std::vector<float> window (size), frame (2 * size);
    std::vector<double> power (size / 2 + 1, 0.0);

    // A Hann window, so that the strong low end of pink noise leaks less into the higher bins.
    for (int n = 0; n < size; ++n)
        window[(size_t) n] = 0.5f - 0.5f * (float) std::cos (juce::MathConstants<double>::twoPi * n / size);

    // The frames overlap by half. Summing the power of 116 of them steadies the estimate, since in
    // a single frame noise varies widely from bin to bin.
    for (int start = 0; start + size <= output.getNumSamples(); start += size / 2)
    {
        // The previous transform wrote its result over the frame, so it is cleared, including the
        // half that the input does not fill.
        std::fill (frame.begin(), frame.end(), 0.0f);

        for (int n = 0; n < size; ++n)
            frame[(size_t) n] = output.getSample (0, start + n) * window[(size_t) n];

        fft.performFrequencyOnlyForwardTransform (frame.data(), true);

        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += (double) frame[bin] * frame[bin];
    }

    std::vector<double> bandDb;

    // Eight octave bands from 62.5 Hz to 8 kHz. Doubling is exact in floating point, so 8000
    // itself is reached.
    for (double centre = 62.5; centre <= 8000.0; centre *= 2.0)
    {
        double sum = 0.0;

        // Bin 0 holds any constant offset and belongs to no octave.
        for (size_t bin = 1; bin < power.size(); ++bin)
        {
            const auto frequency = (double) bin * rate / size;

            // The upper edge of one band is the lower edge of the next, and the half-open range
            // keeps a bin from counting in both.
            if (frequency >= centre / std::sqrt (2.0) && frequency < centre * std::sqrt (2.0))
                sum += power[bin];
        }

        bandDb.push_back (10.0 * std::log10 (sum));
    }

    // Measured against the mean of the bands, the absolute level drops out and the slope remains.
    // White noise would climb 3 dB per octave, about 21 dB from the first band to the last.
    const auto mean = std::accumulate (bandDb.begin(), bandDb.end(), 0.0) / (double) bandDb.size();

    for (size_t band = 0; band < bandDb.size(); ++band)
        EXPECT_NEAR (bandDb[band], mean, 1.0) << 62.5 * std::pow (2.0, (double) band) << " Hz octave";
}

TEST (TestSignalGenerator, SweepRisesLinearlyOverThreeDecadesThenStartsAgain)
{
    auto generator = makeGenerator (TestSignalGenerator::sweep, TestSignalGenerator::mono);
    // Seconds per decade: 20 Hz to 20 kHz is three decades, so one sweep takes 30 s. The 31st
    // second catches the restart.
    generator.sweepRate = 10.0f;
    const auto output = render (generator, (int) rate * 31);
    // The frequency climbs 666 Hz per second, or 6.7 Hz within this window. With the window
    // centred on an instant, the mean over it is close to the frequency at that instant.
    const auto window = 480; // 10 ms

    // 20 Hz + 19980 Hz x t / 30 s
    EXPECT_NEAR (estimateFrequency (output, (int) rate * 15 - window / 2, window, rate), 10010.0, 30.0);
    EXPECT_NEAR (estimateFrequency (output, (int) rate * 6 - window / 2, window, rate), 20.0 + 19980.0 * 0.2, 30.0);
    // This window ends where the sweep does and the next begins two samples after the restart, so
    // neither straddles the jump from 20 kHz to 20 Hz.
    EXPECT_GT (estimateFrequency (output, (int) rate * 30 - window, window, rate), 19800.0);
    EXPECT_LT (estimateFrequency (output, (int) rate * 30 + 2, window, rate), 60.0);
    EXPECT_NEAR (peakOf (output, 0), minus18dB, 1e-4f);
}

TEST (TestSignalGenerator, OutOfRangeSettingsTakeTheNearerBound)
{
    // Each case is rendered twice, once with a setting outside its range and once with the bound
    // that should take its place. The two outputs must be identical.
    struct Case
    {
        const char* name;
        int type;
        float frequency, sweepRate;
        float boundFrequency, boundSweepRate;
    };

    // The frequency is held to 20 to 20000 Hz and the sweep rate to 1 to 60. A NaN has no nearer
    // bound, since it compares false with both; it counts as the lower one.
    const Case cases[] = {
        { "frequency below", TestSignalGenerator::sine, 5.0f, 10.0f, 20.0f, 10.0f },
        { "frequency above", TestSignalGenerator::sine, 50000.0f, 10.0f, 20000.0f, 10.0f },
        { "frequency not a number", TestSignalGenerator::sine, std::nanf (""), 10.0f, 20.0f, 10.0f },
        { "sweep rate below", TestSignalGenerator::sweep, 1000.0f, 0.1f, 1000.0f, 1.0f },
        { "sweep rate above", TestSignalGenerator::sweep, 1000.0f, 500.0f, 1000.0f, 60.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto outside = makeGenerator (c.type, TestSignalGenerator::mono);
        outside.frequencyHz = c.frequency;
        outside.sweepRate = c.sweepRate;
        auto bound = makeGenerator (c.type, TestSignalGenerator::mono);
        bound.frequencyHz = c.boundFrequency;
        bound.sweepRate = c.boundSweepRate;

        const auto a = render (outside, 96000);
        const auto b = render (bound, 96000);

        for (int n = 0; n < a.getNumSamples(); ++n)
            ASSERT_EQ (a.getSample (0, n), b.getSample (0, n)) << n;
    }
}

TEST (TestSignalGenerator, ToneStaysExactOverALongRunWhateverTheStep)
{
    // An oscillator phase left to grow loses precision: after a few hundred thousand
    // samples the tone drifts by some 1e-6 from the exact one. At 8 kHz a 20 kHz tone
    // advances 5 pi per sample, more than one turn at a time.
    struct Case
    {
        double sampleRate;
        float frequency;
        int numSamples;
    };

    // These runs last 50, 30 and 30 seconds. The 20 kHz tone moves two and a half turns per
    // sample, so its exact samples all lie close to zero and a drift shows up as a level.
    const Case cases[] { { 8000.0, 20000.0f, 400000 }, { 48000.0, 997.0f, 1440000 }, { 44100.0, 1000.0f, 1323000 } };
    // The reference phase is reduced in long double, which is wider than double on many platforms,
    // to keep its own rounding below the tolerance.
    const auto exactTwoPi = 2.0L * std::acos (-1.0L);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono, c.sampleRate);
        generator.frequencyHz = c.frequency;
        // Full scale, so that the error is not scaled down along with the level.
        generator.levelDb = 0.0f;
        const auto output = render (generator, c.numSamples, 2, 517);

        const auto step = (long double) ((double) c.frequency * juce::MathConstants<double>::twoPi / c.sampleRate);

        // Looks at the end of the run, where an accumulated error is largest. Sample n lies n + 1
        // steps on: the first output sample is sin (step), not zero.
        for (int n = c.numSamples - 2000; n < c.numSamples; ++n)
        {
            const auto exact = std::sin (std::fmod ((long double) (n + 1) * step, exactTwoPi));
            ASSERT_NEAR (output.getSample (0, n), (float) exact, 1e-7f) << n;
        }
    }
}

TEST (TestSignalGenerator, BlockSizesDoNotChangeTheSignal)
{
    for (const auto type : { TestSignalGenerator::sine, TestSignalGenerator::sweep, TestSignalGenerator::pinkNoise })
    {
        // Decorrelated mode uses one source per channel. If both drew from a shared random stream
        // a block at a time, the split would change which values go left and which go right.
        auto whole = makeGenerator (type, TestSignalGenerator::decorrelated);
        const auto reference = render (whole, 9000, 2, 9000);

        for (const auto blockSize : { 1, 17, 512, 4096 })
        {
            // A new generator per block size, so that each run starts from the same phase and
            // noise state as the reference.
            auto pieces = makeGenerator (type, TestSignalGenerator::decorrelated);
            const auto output = render (pieces, 9000, 2, blockSize);

            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < 9000; ++n)
                    ASSERT_EQ (output.getSample (c, n), reference.getSample (c, n)) << type << " in blocks of " << blockSize;
        }
    }
}

TEST (TestSignalGenerator, ResetRestartsOscillatorsButNoiseRunsOn)
{
    auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    const auto first = render (generator, 1000);
    // Leaves the oscillator 1333 samples on, which is 37 samples into a period, so without the
    // reset the next render could not match the first.
    render (generator, 333);
    generator.reset();
    const auto again = render (generator, 1000);

    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (again.getSample (0, n), first.getSample (0, n));

    generator.type = TestSignalGenerator::whiteNoise;
    const auto noise = render (generator, 1000);
    generator.reset();
    const auto moreNoise = render (generator, 1000);
    int same = 0;

    // A noise source that started again would repeat all 1000 samples. Values that follow on may
    // agree by chance now and then, hence a small allowance instead of zero.
    for (int n = 0; n < 1000; ++n)
        same += noise.getSample (0, n) == moreNoise.getSample (0, n) ? 1 : 0;

    EXPECT_LT (same, 10);
}

TEST (TestSignalGenerator, PrepareFollowsTheSampleRateAndFallsBackTo44100)
{
    auto at96k = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono, 96000.0);
    // A generator still stepping for 48 kHz would read 2000 Hz here.
    EXPECT_NEAR (estimateFrequency (render (at96k, 9600), 0, 9600, 96000.0), 1000.0, 0.1);

    // Zero cannot serve as a divisor for the phase step, and a negative rate would turn the phase
    // backwards, so both have to behave as 44100. The 441 samples are ten periods at that rate.
    for (const auto bad : { 0.0, -48000.0 })
    {
        auto fallback = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono, bad);
        auto reference = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono, 44100.0);
        const auto a = render (fallback, 441);
        const auto b = render (reference, 441);

        for (int n = 0; n < 441; ++n)
            ASSERT_EQ (a.getSample (0, n), b.getSample (0, n));
    }
}

TEST (TestSignalGenerator, LevelBelowMinus100dBIsSilence)
{
    // The floor itself already counts as silence: a plain conversion of -100 dB would still leave
    // a peak of 0.00001.
    for (const auto level : { -100.0f, -150.0f })
    {
        auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
        generator.levelDb = level;
        EXPECT_EQ (peakOf (render (generator, 512), 0), 0.0f) << level;
    }

    // Above the floor the level follows the setting, and -60 dB gives a peak of 0.001.
    auto generator = makeGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    generator.levelDb = -60.0f;
    EXPECT_NEAR (peakOf (render (generator, 4800), 0), 0.001f, 1e-6f);
}
