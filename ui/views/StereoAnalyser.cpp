#include "StereoAnalyser.h"

#include <cmath>

const std::array<float, StereoAnalyser::numBands> StereoAnalyser::bandCentres {
    31.5f, 63.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f
};

const std::array<const char*, StereoAnalyser::numBands> StereoAnalyser::bandLabels {
    "31", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"
};

StereoAnalyser::StereoAnalyser()
    : window ((size_t) historySize),
      midBuffer ((size_t) historySize * 2),
      sideBuffer ((size_t) historySize * 2)
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) historySize,
                                                              juce::dsp::WindowingFunction<float>::hann, true);
}

float StereoAnalyser::computeCorrelation (const float* left, const float* right, int count) noexcept
{
    double sumLL = 0.0, sumRR = 0.0, sumLR = 0.0;

    for (int i = 0; i < count; ++i)
    {
        const auto l = (double) left[i];
        const auto r = (double) right[i];
        sumLL += l * l;
        sumRR += r * r;
        sumLR += l * r;
    }

    const auto denominator = std::sqrt (sumLL * sumRR);

    if (denominator < 1e-10)
        return 0.0f;

    return juce::jlimit (-1.0f, 1.0f, (float) (sumLR / denominator));
}

StereoAnalyser::BinSpan StereoAnalyser::bandBins (int band, double sampleRate) noexcept
{
    const auto binWidth = (float) sampleRate * (1.0f / (float) historySize);
    const auto centre = bandCentres[(size_t) band];

    return { juce::jmax (1, juce::roundToInt (centre * 0.70710677f / binWidth)),
             juce::jmin (historySize / 2, juce::roundToInt (centre * 1.4142135f / binWidth)) };
}

void StereoAnalyser::updateCorrelation (const std::vector<float>& left, const std::vector<float>& right) noexcept
{
    const auto count = (int) juce::jmin (left.size(), right.size(), (size_t) historySize);
    const auto next = 0.15f * computeCorrelation (left.data(), right.data(), count) + 0.85f * correlation;

    if (std::isfinite (next))
        correlation = next;
}

void StereoAnalyser::computeWidthPerOctave (const std::vector<float>& left, const std::vector<float>& right,
                                            int writeIndex, double sampleRate) noexcept
{
    if (left.size() < (size_t) historySize || right.size() < (size_t) historySize)
        return;

    for (int k = 0; k < historySize; ++k)
    {
        const auto j = (size_t) ((writeIndex + k) % historySize);
        const auto w = window[(size_t) k];
        midBuffer[(size_t) k] = (left[j] + right[j]) * 0.5f * w;
        sideBuffer[(size_t) k] = (left[j] - right[j]) * 0.5f * w;
    }

    std::fill (midBuffer.begin() + historySize, midBuffer.end(), 0.0f);
    std::fill (sideBuffer.begin() + historySize, sideBuffer.end(), 0.0f);

    fft.performFrequencyOnlyForwardTransform (midBuffer.data(), true);
    fft.performFrequencyOnlyForwardTransform (sideBuffer.data(), true);

    for (int b = 0; b < numBands; ++b)
    {
        const auto bins = bandBins (b, sampleRate);
        float side = 0.0f, mid = 0.0f;

        for (int k = bins.lo; k <= bins.hi; ++k)
        {
            side += sideBuffer[(size_t) k] * sideBuffer[(size_t) k];
            mid += midBuffer[(size_t) k] * midBuffer[(size_t) k];
        }

        const auto next = 0.2f * side / (side + mid + 1e-10f) + 0.8f * widths[(size_t) b];

        if (std::isfinite (next))
            widths[(size_t) b] = next;
    }
}
