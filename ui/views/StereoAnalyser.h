#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// The stereo panel's measurements over the newest history of both channels: the smoothed
// correlation and the smoothed share of side energy in ten octave bands. A block that makes
// a measurement non-finite leaves the smoothed value as it was. [message thread]
class StereoAnalyser
{
public:
    static constexpr int fftOrder = 10;
    static constexpr int historySize = 1 << fftOrder;
    static constexpr int numBands = 10;

    static const std::array<float, numBands> bandCentres;
    static const std::array<const char*, numBands> bandLabels;

    StereoAnalyser();

    // Correlation of the two channels over count samples: 0 when either is (nearly) silent.
    static float computeCorrelation (const float* left, const float* right, int count) noexcept;

    // Lowest and highest transform bin of a band at a rate; lo > hi when the band holds no bin.
    struct BinSpan
    {
        int lo, hi;
    };

    static BinSpan bandBins (int band, double sampleRate) noexcept;

    // correlation = 0.15 * new + 0.85 * old over the whole rings.
    void updateCorrelation (const std::vector<float>& left, const std::vector<float>& right) noexcept;

    // widths = 0.2 * new + 0.8 * old, over the rings oldest first from writeIndex.
    void computeWidthPerOctave (const std::vector<float>& left, const std::vector<float>& right,
                                int writeIndex, double sampleRate) noexcept;

    float getCorrelation() const noexcept                          { return correlation; }
    const std::array<float, numBands>& getWidths() const noexcept  { return widths; }

private:
    juce::dsp::FFT fft { fftOrder };
    std::vector<float> window;
    std::vector<float> midBuffer, sideBuffer;

    float correlation = 0.0f;
    std::array<float, numBands> widths {};

    JUCE_DECLARE_NON_COPYABLE (StereoAnalyser)
};
