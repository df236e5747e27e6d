/*
 * Checks the octave smoothing of a spectrum curve in decibels against means summed up directly. A
 * strategy is used in two steps: prepare() fills one inclusive range of bins per bin for a given
 * FFT size and rate, then apply() or applyToBoth() replaces each level by the mean over its range.
 * The ranges have to come from the same strategy and size as the curve, which is why the helpers
 * pass them from one step to the next.
 */
#include "ui/views/NoSmoothingStrategy.h"
#include "ui/views/OctaveSmoothingStrategy.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    using Ranges = std::vector<std::pair<int, int>>;

    // An FFT of 8192 points gives 4097 bins, from 0 up to and including half the sample rate, and
    // the vector must have that size before the call.
    Ranges prepared (ISmoothingStrategy& strategy, int fftSize, double sampleRate)
    {
        Ranges ranges ((size_t) fftSize / 2 + 1);
        strategy.prepare (fftSize / 2 + 1, sampleRate, fftSize, ranges);
        return ranges;
    }

    // Takes the curve by value because apply() works in place; the caller keeps the original to
    // compare with. The running sums need one entry more than the curve.
    std::vector<float> smoothed (ISmoothingStrategy& strategy, const Ranges& ranges, std::vector<float> curve)
    {
        std::vector<float> prefix (curve.size() + 1), scratch (curve.size());
        strategy.apply (curve, ranges, prefix, scratch);
        return curve;
    }
}

TEST (OctaveSmoothingStrategy, RangesSpanTheBandAroundEveryBin)
{
    struct Case { float factor; int fftSize; double rate; int bin; int first; int last; };

    // The band runs from bin / factor to bin * factor, both rounded down: 100 / 1.122462 = 89.09
    // and 100 * 1.122462 = 112.2 give 89 to 112. Bin 1 would start at 0.89, but the lower end is
    // held at 1, which keeps bin 0 out of the other bands.
    const Case cases[] = {
        { 1.1224620f, 8192, 48000.0, 100, 89, 112 },    // 1/3 octave
        { 1.0594631f, 8192, 48000.0, 100, 94, 105 },    // 1/6 octave
        { 1.0293022f, 8192, 48000.0, 100, 97, 102 },    // 1/12 octave
        { 1.1224620f, 8192, 48000.0, 1, 1, 1 },
        { 1.1224620f, 2048, 44100.0, 1024, 912, 1024 }, // clamped at the top bin
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.factor << " bin " << c.bin);
        OctaveSmoothingStrategy strategy (c.factor);
        const auto ranges = prepared (strategy, c.fftSize, c.rate);

        EXPECT_EQ (ranges[0], (std::pair<int, int> (0, 0)));
        EXPECT_EQ (ranges[(size_t) c.bin], (std::pair<int, int> (c.first, c.last)));
    }
}

TEST (OctaveSmoothingStrategy, EveryBinBecomesTheMeanOfItsBandInDecibels)
{
    OctaveSmoothingStrategy strategy (1.1224620f);
    const auto ranges = prepared (strategy, 2048, 48000.0);

    std::vector<float> curve (1025);

    for (size_t k = 0; k < curve.size(); ++k)
        curve[k] = -90.0f + 60.0f * (float) std::abs (std::sin ((double) k * 0.37));

    const auto result = smoothed (strategy, ranges, curve);

    // Bin 0 has only itself in its range, so it must come back unchanged, and the loop starts at
    // 1.
    EXPECT_EQ (result[0], curve[0]);

    for (size_t j = 1; j < curve.size(); ++j)
    {
        // The reference is summed anew for each band in double precision, independent of the
        // running sums.
        double sum = 0.0;

        for (int k = ranges[j].first; k <= ranges[j].second; ++k)
            sum += curve[(size_t) k];

        EXPECT_NEAR (result[j], sum / (ranges[j].second - ranges[j].first + 1), 0.002) << j;
    }
}

TEST (OctaveSmoothingStrategy, FlatStaysFlatAndAPeakSpreadsOverItsBand)
{
    OctaveSmoothingStrategy strategy (1.1224620f);
    const auto ranges = prepared (strategy, 8192, 48000.0);

    for (auto v : smoothed (strategy, ranges, std::vector<float> (4097, -70.0f)))
        EXPECT_NEAR (v, -70.0f, 0.01f);

    // Averaging dB, not power: a 60 dB spike on bin 100 adds 60 / 24 dB to bin 100.
    std::vector<float> spike (4097, 0.0f);
    spike[100] = 60.0f;
    const auto result = smoothed (strategy, ranges, spike);

    // The range 89 to 112 holds 24 bins, so the result is 2.5 dB. Bin 89 averages 79 to 99 and bin
    // 120 starts at 106, so both miss the spike, while bin 95 averages 84 to 106 and includes it.
    EXPECT_NEAR (result[100], 60.0f / 24.0f, 0.001f);
    EXPECT_NEAR (result[89], 0.0f, 0.001f);
    EXPECT_NEAR (result[120], 0.0f, 0.001f);
    EXPECT_GT (result[95], 0.0f);
}

TEST (OctaveSmoothingStrategy, BothCurvesAtOnceComeOutBitForBitAsOneByOne)
{
    // The pair must add the running sums in the same order to give the same means.
    struct Case { const char* name; float factor; int fftSize; double rate; };

    const Case cases[] = {
        { "1/3 octave, 2048 points", 1.1224620f, 2048, 48000.0 },
        { "1/6 octave, 4096 points", 1.0594631f, 4096, 44100.0 },
        { "1/12 octave, 8192 points", 1.0293022f, 8192, 96000.0 },
        { "1/3 octave, 8192 points", 1.1224620f, 8192, 48000.0 },
    };

    // Compares bit patterns, because a NaN is unequal to itself and a comparison of floats would
    // fail on it.
    const auto bitsOf = [] (const std::vector<float>& values)
    {
        std::vector<std::uint32_t> bits (values.size());
        std::memcpy (bits.data(), values.data(), values.size() * sizeof (float));
        return bits;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OctaveSmoothingStrategy strategy (c.factor);
        const auto ranges = prepared (strategy, c.fftSize, c.rate);
        const auto size = ranges.size();

        // Seeded with the FFT size, so each run sees the same curves.
        juce::Random random (c.fftSize);
        std::vector<float> first (size), second (size);

        for (size_t k = 0; k < size; ++k)
        {
            // The first curve jumps over 150 dB, the second is nearly flat with tiny noise; a
            // different order of additions would show up in the last bits.
            first[k] = -150.0f + 150.0f * random.nextFloat();
            second[k] = -70.0f + 10.0f * (float) std::sin ((double) k * 0.01) + random.nextFloat() * 1.0e-3f;
        }

        // A NaN spreads over the bands that hold it, alike both ways.
        second[size / 3] = std::numeric_limits<float>::quiet_NaN();

        auto pairFirst = first, pairSecond = second;
        strategy.applyToBoth (pairFirst, pairSecond, ranges);

        EXPECT_EQ (bitsOf (pairFirst), bitsOf (smoothed (strategy, ranges, first)));
        EXPECT_EQ (bitsOf (pairSecond), bitsOf (smoothed (strategy, ranges, second)));
    }
}

TEST (OctaveSmoothingStrategy, BothCurvesAtOnceChangeNothingWhenTheSizesDoNotFit)
{
    OctaveSmoothingStrategy strategy (1.1224620f);
    // These ranges hold 1025 bins, so each case below has at least one curve of the wrong length.
    const auto ranges = prepared (strategy, 2048, 48000.0);

    struct Case { const char* name; size_t firstSize; size_t secondSize; };

    const Case cases[] = {
        { "second curve shorter", 1025, 1024 },
        { "both curves shorter than the ranges", 1024, 1024 },
        { "no bins", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Filled with repeating steps instead of a constant, since smoothing a flat curve would
        // leave it as it was and hide a change.
        std::vector<float> a (c.firstSize), b (c.secondSize);

        for (size_t k = 0; k < a.size(); ++k)
            a[k] = (float) (k % 7);

        for (size_t k = 0; k < b.size(); ++k)
            b[k] = (float) (k % 5);

        const auto aBefore = a, bBefore = b;
        strategy.applyToBoth (a, b, ranges);
        EXPECT_EQ (a, aBefore);
        EXPECT_EQ (b, bBefore);
    }
}

TEST (OctaveSmoothingStrategy, BandMeansStayExactAtTheTopOfALargeSpectrum)
{
    // At 8192 points the running sums of 4097 levels reach 3 x 10^5 dB: kept in single
    // precision they would put errors of 1e-3 dB into the top bands.
    struct Case { const char* name; float factor; };

    const Case cases[] = { { "1/3 octave", 1.1224620f }, { "1/12 octave", 1.0293022f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OctaveSmoothingStrategy strategy (c.factor);
        const auto ranges = prepared (strategy, 8192, 48000.0);

        juce::Random random (7);
        std::vector<float> curve (ranges.size());

        for (auto& v : curve)
            v = -70.0f - 50.0f * random.nextFloat();

        const auto result = smoothed (strategy, ranges, curve);
        auto worst = 0.0;

        for (size_t j = 1; j < curve.size(); ++j)
        {
            double sum = 0.0;

            for (int k = ranges[j].first; k <= ranges[j].second; ++k)
                sum += curve[(size_t) k];

            worst = std::max (worst, std::abs (result[j] - sum / (ranges[j].second - ranges[j].first + 1)));
        }

        // A float near -95 has steps of about 8e-6, so the limit leaves room for rounding the
        // result but not for errors gathered in the sums.
        EXPECT_LT (worst, 2.0e-5);
    }
}

TEST (NoSmoothingStrategy, LeavesRangesAndCurveAlone)
{
    NoSmoothingStrategy strategy;
    // Filled with a pair that no band calculation would give for all five bins, so any write by
    // prepare() shows.
    Ranges ranges (5, { 3, 4 });
    strategy.prepare (5, 48000.0, 8, ranges);
    EXPECT_EQ (ranges, Ranges (5, { 3, 4 }));

    const std::vector<float> curve { 1.0f, -2.0f, 3.0f, -4.0f, 5.0f };
    EXPECT_EQ (smoothed (strategy, ranges, curve), curve);

    auto first = curve, second = curve;
    strategy.applyToBoth (first, second, ranges);
    EXPECT_EQ (first, curve);
    EXPECT_EQ (second, curve);
}
