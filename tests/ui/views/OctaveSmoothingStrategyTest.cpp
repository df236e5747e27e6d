#include "ui/views/NoSmoothingStrategy.h"
#include "ui/views/OctaveSmoothingStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    using Ranges = std::vector<std::pair<int, int>>;

    Ranges prepared (ISmoothingStrategy& strategy, int fftSize, double sampleRate)
    {
        Ranges ranges ((size_t) fftSize / 2 + 1);
        strategy.prepare (fftSize / 2 + 1, sampleRate, fftSize, ranges);
        return ranges;
    }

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

    EXPECT_EQ (result[0], curve[0]);

    for (size_t j = 1; j < curve.size(); ++j)
    {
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

    EXPECT_NEAR (result[100], 60.0f / 24.0f, 0.001f);
    EXPECT_NEAR (result[89], 0.0f, 0.001f);
    EXPECT_NEAR (result[120], 0.0f, 0.001f);
    EXPECT_GT (result[95], 0.0f);
}

TEST (NoSmoothingStrategy, LeavesRangesAndCurveAlone)
{
    NoSmoothingStrategy strategy;
    Ranges ranges (5, { 3, 4 });
    strategy.prepare (5, 48000.0, 8, ranges);
    EXPECT_EQ (ranges, Ranges (5, { 3, 4 }));

    const std::vector<float> curve { 1.0f, -2.0f, 3.0f, -4.0f, 5.0f };
    EXPECT_EQ (smoothed (strategy, ranges, curve), curve);
}
