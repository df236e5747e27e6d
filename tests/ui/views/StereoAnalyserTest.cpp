#include "ui/views/StereoAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr int n = StereoAnalyser::historySize;
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    struct Rings
    {
        std::vector<float> left = std::vector<float> ((size_t) n), right = std::vector<float> ((size_t) n);
    };

    // Channels built from two independent noises: left = a + b * spread, right = a * sign - b * spread.
    Rings noiseRings (juce::Random& random, float sign, float spread)
    {
        Rings rings;

        for (size_t i = 0; i < (size_t) n; ++i)
        {
            const auto a = random.nextFloat() * 2.0f - 1.0f;
            const auto b = random.nextFloat() * 2.0f - 1.0f;
            rings.left[i] = a + b * spread;
            rings.right[i] = a * sign - b * spread;
        }

        return rings;
    }

    Rings sineRings (double frequency, double rate, float leftGain, float rightGain)
    {
        Rings rings;

        for (size_t i = 0; i < (size_t) n; ++i)
        {
            const auto v = (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / rate);
            rings.left[i] = v * leftGain;
            rings.right[i] = v * rightGain;
        }

        return rings;
    }
}

TEST (StereoAnalyser, CorrelationOfOneStretch)
{
    struct Case
    {
        const char* name;
        float leftGain, rightGain;
        float expected;
    };

    const Case cases[] {
        { "identical", 0.5f, 0.5f, 1.0f },
        { "scaled copy", 0.9f, 0.1f, 1.0f },
        { "inverted", 0.5f, -0.5f, -1.0f },
        { "left only", 0.5f, 0.0f, 0.0f },
        { "silence", 0.0f, 0.0f, 0.0f },
        { "below the floor", 1.0e-7f, 1.0e-7f, 0.0f },   // sqrt (sumLL * sumRR) is about 5e-12
        { "above the floor", 1.0e-6f, 1.0e-6f, 1.0f },   // about 5e-10
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rings = sineRings (1000.0, 48000.0, c.leftGain, c.rightGain);
        EXPECT_NEAR (StereoAnalyser::computeCorrelation (rings.left.data(), rings.right.data(), n), c.expected, 1.0e-5);
    }

    // Independent noises are nearly uncorrelated.
    juce::Random random (3);
    Rings independent;

    for (size_t i = 0; i < (size_t) n; ++i)
    {
        independent.left[i] = random.nextFloat() - 0.5f;
        independent.right[i] = random.nextFloat() - 0.5f;
    }

    EXPECT_NEAR (StereoAnalyser::computeCorrelation (independent.left.data(), independent.right.data(), n), 0.0, 0.1);
}

TEST (StereoAnalyser, BandBinsAtRates)
{
    struct Case
    {
        double rate;
        int band, lo, hi;
    };

    const Case cases[] {
        { 44100.0, 0, 1, 1 },      // 31.5 Hz: bin 1 only
        { 48000.0, 0, 1, 1 },
        { 96000.0, 0, 1, 0 },      // no bin at all
        { 44100.0, 5, 16, 33 },    // 1 kHz: 707 / 43.07 = 16.4, 1414 / 43.07 = 32.8
        { 44100.0, 9, 263, 512 },  // 16 kHz: the top is cut at the Nyquist bin
        { 8000.0, 9, 1448, 512 },  // 11.3 kHz lies above Nyquist: no bin
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, band " + juce::String (c.band));
        const auto bins = StereoAnalyser::bandBins (c.band, c.rate);
        EXPECT_EQ (bins.lo, c.lo);
        EXPECT_EQ (bins.hi, c.hi);
    }
}

TEST (StereoAnalyser, SmoothedValuesTendToTheSignalsImage)
{
    struct Case
    {
        const char* name;
        float sign, spread;
        double rate;
        float correlation, width, band0Width;
    };

    const Case cases[] {
        { "mono", 1.0f, 0.0f, 48000.0, 1.0f, 0.0f, 0.0f },
        { "out of phase", -1.0f, 0.0f, 48000.0, -1.0f, 1.0f, 1.0f },
        { "out of phase at 96 kHz", -1.0f, 0.0f, 96000.0, -1.0f, 1.0f, 0.0f },
        { "equal mid and side", 1.0f, 1.0f, 44100.0, 0.0f, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoAnalyser analyser;
        juce::Random random (11);

        for (int tick = 0; tick < 80; ++tick)
        {
            const auto rings = noiseRings (random, c.sign, c.spread);
            analyser.updateCorrelation (rings.left, rings.right);
            analyser.computeWidthPerOctave (rings.left, rings.right, tick * 37 % n, c.rate);
        }

        // Equal mid and side only averages out over a band's bins; band 0 holds just one.
        const auto tolerance = c.spread > 0.0f ? 0.2f : 1.0e-3f;
        EXPECT_NEAR (analyser.getCorrelation(), c.correlation, tolerance);
        EXPECT_NEAR (analyser.getWidths()[0], c.band0Width, c.spread > 0.0f ? 0.5f : 1.0e-3f);

        for (size_t b = 1; b < StereoAnalyser::numBands; ++b)
            EXPECT_NEAR (analyser.getWidths()[b], c.width, tolerance) << "band " << b;
    }
}

TEST (StereoAnalyser, NonFiniteSamplesLeaveTheValuesThenTheyRecover)
{
    struct Case
    {
        const char* name;
        float left, right;
    };

    const Case cases[] {
        { "NaN left", notANumber, 0.1f },
        { "inf right", 0.1f, infinity },
        { "inf against -inf", infinity, -infinity },
        { "NaN both", notANumber, notANumber },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoAnalyser analyser;
        juce::Random random (5);

        for (int tick = 0; tick < 40; ++tick)
        {
            const auto rings = noiseRings (random, -1.0f, 0.0f);
            analyser.updateCorrelation (rings.left, rings.right);
            analyser.computeWidthPerOctave (rings.left, rings.right, 0, 48000.0);
        }

        const auto correlationBefore = analyser.getCorrelation();
        const auto widthsBefore = analyser.getWidths();

        auto broken = noiseRings (random, -1.0f, 0.0f);
        broken.left[100] = c.left;
        broken.right[100] = c.right;
        analyser.updateCorrelation (broken.left, broken.right);
        analyser.computeWidthPerOctave (broken.left, broken.right, 0, 48000.0);

        EXPECT_EQ (analyser.getCorrelation(), correlationBefore);
        EXPECT_EQ (analyser.getWidths(), widthsBefore);

        // Mono noise from here on: the values move away from the old ones and settle.
        for (int tick = 0; tick < 80; ++tick)
        {
            const auto rings = noiseRings (random, 1.0f, 0.0f);
            analyser.updateCorrelation (rings.left, rings.right);
            analyser.computeWidthPerOctave (rings.left, rings.right, 0, 48000.0);
        }

        EXPECT_NEAR (analyser.getCorrelation(), 1.0f, 1.0e-3f);

        for (auto width : analyser.getWidths())
            EXPECT_NEAR (width, 0.0f, 1.0e-3f);
    }
}

TEST (StereoAnalyser, WidthReadsTheRingOldestFirstUnderTheWindow)
{
    // Side content in ring slots 0 to 255 only. The write index decides where those samples
    // fall in time, and so how much of them the window lets through.
    Rings rings;

    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const auto v = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / 48000.0);
        rings.left[i] = v;
        rings.right[i] = i < (size_t) n / 4 ? -v : v;
    }

    StereoAnalyser centred, atTheEdge;
    centred.computeWidthPerOctave (rings.left, rings.right, 640, 48000.0);   // slots 0..255 in the middle
    atTheEdge.computeWidthPerOctave (rings.left, rings.right, 0, 48000.0);   // slots 0..255 oldest

    EXPECT_GT (centred.getWidths()[5], 0.1f);
    EXPECT_LT (atTheEdge.getWidths()[5], 0.02f);
}
