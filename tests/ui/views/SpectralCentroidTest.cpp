/*
 * Feeds generated sample traces to SpectralCentroid and checks the hue that computeHue returns for
 * the frame around a centre sample. The helpers supply both sides: one makes sine traces, the
 * other gives the expected hue for a frequency. centroid takes no samples, so it is read only
 * after a computeHue call has analysed a frame. The remaining tests cover frames that overhang the
 * ends of a trace and the absence of allocations in repeated calls.
 */
#include "ui/views/SpectralCentroid.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;

    std::vector<float> tone (double hz, int length, float amplitude = 0.5f)
    {
        std::vector<float> samples ((size_t) length);

        for (int i = 0; i < length; ++i)
            samples[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);

        return samples;
    }

    // Places hz logarithmically between 20 Hz (hue 0) and 20 kHz (hue 0.83). It does not clamp, so
    // a frequency outside that range gives a hue outside 0 to 0.83.
    float hueOf (double hz)
    {
        return (float) ((std::log2 (hz) - std::log2 (20.0)) / (std::log2 (20000.0) - std::log2 (20.0)) * 0.83);
    }
}

TEST (SpectralCentroid, HueOfFramesTable)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case { const char* what; std::vector<float> trace; int centre; float hue; float tolerance; };

    // A frame runs from centre - 1024 to centre + 1023, so centre -1025 ends at sample -2 and
    // touches no sample. Tolerance 0 demands the exact value.
    const Case cases[] = {
        { "silence", std::vector<float> (4096, 0.0f), 2048, 0.0f, 0.0f },
        { "a frame wholly outside the trace", tone (1000.0, 4096), 10000, 0.0f, 0.0f },
        { "a frame wholly before the trace", tone (1000.0, 4096), -1025, 0.0f, 0.0f },
        { "1 kHz", tone (1000.0, 4096), 2048, hueOf (1000.0), 0.01f },
        { "22 kHz, above the range", tone (22000.0, 4096), 2048, 0.83f, 0.0f },
        { "NaN everywhere", std::vector<float> (4096, nan), 2048, 0.0f, 0.0f },
        { "infinity everywhere", std::vector<float> (4096, inf), 2048, 0.0f, 0.0f },
    };

    // One instance serves all the cases, so a result left over from an earlier frame would show:
    // the NaN case must return 0 straight after the 22 kHz case gave 0.83.
    SpectralCentroid centroid;

    for (const auto& c : cases)
    {
        const auto hue = centroid.computeHue (c.trace.data(), (int) c.trace.size(), c.centre, rate);
        EXPECT_NEAR (hue, c.hue, c.tolerance) << c.what;
    }

    // Checks the helper against a literal: log2 (50) / log2 (1000) is about 0.566, and times 0.83
    // that is 0.470.
    EXPECT_NEAR (hueOf (1000.0), 0.47f, 0.005f);
}

TEST (SpectralCentroid, CentroidOfSilenceIs20HzAndOfAToneItsFrequency)
{
    SpectralCentroid centroid;
    const std::vector<float> silent (2048, 0.0f);
    centroid.computeHue (silent.data(), 2048, 1024, rate);
    EXPECT_EQ (centroid.centroid (rate), 20.0f);

    const auto kHz = tone (1000.0, 2048);
    centroid.computeHue (kHz.data(), 2048, 1024, rate);
    // 2048 samples at 48 kHz resolve steps of about 23.4 Hz, so 30 Hz allows little more than one
    // step.
    EXPECT_NEAR (centroid.centroid (rate), 1000.0f, 30.0f);

    // Centroids outside 20 Hz .. 20 kHz count as its ends; one that is not a number as 0.
    EXPECT_EQ (SpectralCentroid::hueForFrequency (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (SpectralCentroid::hueForFrequency (25000.0f), 0.83f);
    EXPECT_EQ (SpectralCentroid::hueForFrequency (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST (SpectralCentroid, FramesAtTheEdgesHoldOnlyTheHalfInsideTheTrace)
{
    // Low notes in the first half of the trace, high notes in the second.
    auto trace = tone (200.0, 1024);
    const auto high = tone (6000.0, 1024);
    trace.insert (trace.end(), high.begin(), high.end());

    SpectralCentroid centroid;
    const auto count = (int) trace.size();

    // Centre 0: the frame's first half lies before the trace and is silent, so the frame
    // is the trace from sample 0 at frame position 1024.
    std::vector<float> paddedFront (1024, 0.0f);
    paddedFront.insert (paddedFront.end(), trace.begin(), trace.end());
    const auto atStart = centroid.computeHue (trace.data(), count, 0, rate);
    EXPECT_EQ (atStart, centroid.computeHue (paddedFront.data(), (int) paddedFront.size(), 1024, rate));

    // Centre count - 1: the first half and the centre sample.
    auto paddedBack = trace;
    // The frame around sample 2047 ends at 3070, the last index of the 3071 padded samples.
    paddedBack.resize (trace.size() + 1023, 0.0f);
    const auto atEnd = centroid.computeHue (trace.data(), count, count - 1, rate);
    EXPECT_EQ (atEnd, centroid.computeHue (paddedBack.data(), (int) paddedBack.size(), count - 1, rate));

    // The start frame sees the 200 Hz half and the end frame the 6 kHz half.
    EXPECT_LT (atStart, hueOf (1000.0));
    EXPECT_GT (atEnd, hueOf (3000.0));
}

TEST (SpectralCentroid, AllocatesNothingPerCall)
{
    SpectralCentroid centroid;
    const auto trace = tone (440.0, 8192);
    // This first call stays outside the count, so one-time setup is not held against the later
    // calls.
    centroid.computeHue (trace.data(), 8192, 4096, rate);

    ScopedAllocationCount count;

    for (int centre = 0; centre < 8192; centre += 512)
        centroid.computeHue (trace.data(), 8192, centre, rate);

    EXPECT_EQ (count.allocations(), 0u);
}
