#pragma once

#include "RealTransform.h"

#include <memory>
#include <vector>

// The colour of a moment of a trace: the spectral centroid of 2048 Hann-windowed samples
// around a position, mapped logarithmically from 20 Hz .. 20 kHz onto hues 0 .. 0.83.
// Nothing is allocated per call; calls must not overlap. [message thread]
class SpectralCentroid
{
public:
    static constexpr int order = 11;
    static constexpr int frameLength = 1 << order;
    static constexpr float hueSpan = 0.83f;

    SpectralCentroid();
    ~SpectralCentroid();

    // The hue of the frame centred on trace[centre]; samples outside [0, count) and samples
    // that are not finite count as silence. A centroid that is not finite gives hue 0.
    float computeHue (const float* trace, int count, int centre, double sampleRate) noexcept;

    // The magnitude-weighted mean frequency of bins 1..1024 of the last transform; 20 Hz for
    // silence.
    float centroid (double sampleRate) const noexcept;

    // The hue of a centroid in Hz.
    static float hueForFrequency (float hz) noexcept;

private:
    std::unique_ptr<RealTransform> fft;
    std::vector<float> window;
    std::vector<float> magnitudes;

    JUCE_DECLARE_NON_COPYABLE (SpectralCentroid)
};
