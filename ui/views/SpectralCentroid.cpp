/*
 * Turns the samples around a position into a hue. computeHue windows one frame, transforms it and
 * stores the bin magnitudes, which centroid reduces to a mean frequency and hueForFrequency places
 * on a logarithmic scale. The magnitudes stay until the next computeHue, so centroid describes the
 * last frame.
 */
#include "SpectralCentroid.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace
{
    // Bin 0 is left out, so a constant offset has no weight of its own.
    constexpr int firstBin = 1;
    constexpr int lastBin = SpectralCentroid::frameLength / 2;
    constexpr float silenceThreshold = 1.0e-10f;
    constexpr float lowestHz = 20.0f;
    constexpr float highestHz = 20000.0f;
}

SpectralCentroid::SpectralCentroid()
    : fft (std::make_unique<RealTransform> (order)),
      window ((size_t) frameLength),
      magnitudes ((size_t) lastBin + 1, 0.0f)
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) frameLength,
                                                             juce::dsp::WindowingFunction<float>::hann, true);
}

SpectralCentroid::~SpectralCentroid() = default;

float SpectralCentroid::computeHue (const float* trace, int count, int centre, double sampleRate) noexcept
{
    constexpr int half = frameLength / 2;

    auto* samples = fft->getInput();

    for (int k = 0; k < frameLength; ++k)
    {
        // With centre 5000 the frame covers trace[3976] to trace[6023]. The 64-bit index keeps a
        // large centre from overflowing.
        const auto e = (juce::int64) centre - half + k;
        auto sample = 0.0f;

        if (trace != nullptr && e >= 0 && e < count)
            sample = trace[e];

        // A single NaN would otherwise spread through the transform to the bins.
        samples[k] = std::isfinite (sample) ? sample * window[(size_t) k] : 0.0f;
    }

    fft->perform();
    const auto* bins = fft->getBins();

    for (int k = 0; k <= lastBin; ++k)
        magnitudes[(size_t) k] = std::hypot (bins[2 * k], bins[2 * k + 1]);

    return hueForFrequency (centroid (sampleRate));
}

float SpectralCentroid::centroid (double sampleRate) const noexcept
{
    // At 48 kHz a bin is 23.4375 Hz wide, so equal magnitudes in bins 10 and 30 alone give 468.75
    // Hz.
    const auto binHz = (float) sampleRate * (1.0f / (float) frameLength);
    auto weighted = 0.0f;
    auto total = 0.0f;

    for (int k = firstBin; k <= lastBin; ++k)
    {
        weighted += (float) k * binHz * magnitudes[(size_t) k];
        total += magnitudes[(size_t) k];
    }

    // Keeps the division below away from a zero total.
    if (total < silenceThreshold)
        return lowestHz;

    return weighted / total;
}

float SpectralCentroid::hueForFrequency (float hz) noexcept
{
    if (! std::isfinite (hz))
        return 0.0f;

    const auto clamped = std::clamp (hz, lowestHz, highestHz);
    // 20 Hz gives 0, 200 Hz a third of the span (about 0.277) and 20 kHz the full 0.83.
    return (std::log2 (clamped) - std::log2 (lowestHz)) / (std::log2 (highestHz) - std::log2 (lowestHz)) * hueSpan;
}
