#include "SpectrumProcessor.h"

#include "NoSmoothingStrategy.h"
#include "OctaveSmoothingStrategy.h"
#include "SampleRateRange.h"

#include <cmath>

namespace
{
    // Half band width of smoothing modes 1..3 as a frequency ratio: 2^(1/6), 2^(1/12), 2^(1/24).
    constexpr float octaveFactors[] = { 1.1224620f, 1.0594631f, 1.0293022f };

    // 2 / 0.35875 (the window's mean): a full-scale sine on a bin centre reads 0 dB.
    constexpr float levelScale = 5.5749f;

    constexpr float tonalKeep = 0.85f;
    constexpr float tonalTake = 0.14999998f;

    constexpr float minimumSlope = 0.001f;
}

SpectrumProcessor::SpectrumProcessor()
    : smoothing (std::make_unique<NoSmoothingStrategy>())
{
    setFftOrder (13, -90.0f);
}

void SpectrumProcessor::setFftOrder (int newOrder, float newFloorDb)
{
    order = clampOrder (newOrder);
    fftSize = 1 << order;
    numBins = fftSize / 2 + 1;
    floorDb = newFloorDb;

    fft = std::make_unique<juce::dsp::FFT> (order);

    // Periodic 4-term Blackman-Harris.
    window.resize ((size_t) fftSize);
    const auto b = 6.2831855f / (float) fftSize;
    const auto b2 = b + b;
    const auto b3 = b * 3.0f;

    for (int i = 0; i < fftSize; ++i)
    {
        const auto x = (float) i;
        window[(size_t) i] = 0.35875f - 0.48829f * std::cos (b * x)
                                      + 0.14128f * std::cos (b2 * x)
                                      - 0.01168f * std::cos (b3 * x);
    }

    workPrimary.assign ((size_t) fftSize * 2, 0.0f);
    workSecondary.assign ((size_t) fftSize * 2, 0.0f);
    binRanges.resize ((size_t) numBins);
    smoothScratch.resize ((size_t) numBins);
    tiltWeights.resize ((size_t) numBins);
    prefixSums.resize ((size_t) numBins + 1);

    for (auto& average : tonalAverages)
        average.assign ((size_t) numBins, 0.0f);

    rebuildTiltTable();
    setSmoothing (smoothingMode);
}

void SpectrumProcessor::setSampleRate (double newSampleRate)
{
    if (! SampleRateRange::contains (newSampleRate))
        return;

    sampleRate = newSampleRate;
    smoothing->prepare (numBins, sampleRate, fftSize, binRanges);
    rebuildTiltTable();
}

void SpectrumProcessor::setSmoothing (int mode)
{
    smoothingMode = mode;

    if (mode == 0)
        smoothing = std::make_unique<NoSmoothingStrategy>();
    else if (mode >= 1 && mode <= 3)
        smoothing = std::make_unique<OctaveSmoothingStrategy> (octaveFactors[mode - 1]);

    smoothing->prepare (numBins, sampleRate, fftSize, binRanges);
}

void SpectrumProcessor::setSlope (float dbPerOctave)
{
    if (! std::isfinite (dbPerOctave))
        return;

    slopeDbPerOctave = dbPerOctave;
    rebuildTiltTable();
}

void SpectrumProcessor::rebuildTiltTable()
{
    tiltWeights.resize ((size_t) numBins);

    if (std::abs (slopeDbPerOctave) < minimumSlope)
    {
        std::fill (tiltWeights.begin(), tiltWeights.end(), 1.0f);
        return;
    }

    // 0 dB at 1 kHz, slope dB per octave either side.
    tiltWeights[0] = 1.0f;
    const auto sr = (float) sampleRate;

    for (int k = 1; k < numBins; ++k)
    {
        const auto e = slopeDbPerOctave * std::log2 ((float) k * sr / (float) fftSize / 1000.0f);
        tiltWeights[(size_t) k] = e > -100.0f ? std::pow (10.0f, e * 0.05f) : 0.0f;
    }
}

bool SpectrumProcessor::processFrame (const std::vector<float>& leftHistory,
                                      const std::vector<float>& rightHistory,
                                      int start,
                                      std::vector<float>& primaryDb,
                                      std::vector<float>& secondaryDb,
                                      Input input) noexcept
{
    const auto ringLength = (int) leftHistory.size();

    if (ringLength < fftSize || (int) rightHistory.size() != ringLength
        || (int) primaryDb.size() != numBins || (int) secondaryDb.size() != numBins)
        return false;

    const auto tonalSplit = channelMode == 2;

    // Channel mix and window, reading the frame in time order around the ring.
    auto j = ((start % ringLength) + ringLength) % ringLength;

    for (int i = 0; i < fftSize; ++i)
    {
        const auto l = leftHistory[(size_t) j];
        const auto r = rightHistory[(size_t) j];
        const auto w = window[(size_t) i];

        float p, s;

        if (channelMode == 1)
        {
            p = l;
            s = r;
        }
        else
        {
            p = (l + r) * 0.5f;
            s = tonalSplit ? p : (l - r) * 0.5f;
        }

        workPrimary[(size_t) i] = p * w;
        workSecondary[(size_t) i] = s * w;

        if (++j == ringLength)
            j = 0;
    }

    // Only bins 0..N/2 are read, so the negative-frequency half is not computed.
    std::fill (workPrimary.begin() + fftSize, workPrimary.end(), 0.0f);
    fft->performFrequencyOnlyForwardTransform (workPrimary.data(), true);

    // The tonal split replaces the secondary magnitudes, so its transform is not needed.
    if (! tonalSplit)
    {
        std::fill (workSecondary.begin() + fftSize, workSecondary.end(), 0.0f);
        fft->performFrequencyOnlyForwardTransform (workSecondary.data(), true);
    }

    if (std::abs (slopeDbPerOctave) > minimumSlope)
    {
        for (int k = 1; k < numBins; ++k)
        {
            workPrimary[(size_t) k] *= tiltWeights[(size_t) k];
            workSecondary[(size_t) k] *= tiltWeights[(size_t) k];
        }
    }

    if (tonalSplit)
        splitTonalTransient (tonalAverages[(size_t) input]);

    updateCurve (workPrimary, primaryDb);
    updateCurve (workSecondary, secondaryDb);

    smoothing->apply (primaryDb, binRanges, prefixSums, smoothScratch);
    smoothing->apply (secondaryDb, binRanges, prefixSums, smoothScratch);
    return true;
}

void SpectrumProcessor::splitTonalTransient (std::vector<float>& average) noexcept
{
    for (int k = 0; k < numBins; ++k)
    {
        auto m = workPrimary[(size_t) k];

        if (! std::isfinite (m))
            m = 0.0f;

        auto& avg = average[(size_t) k];
        avg = m * tonalTake + avg * tonalKeep;

        if (! std::isfinite (avg))
            avg = 0.0f;

        workPrimary[(size_t) k] = std::max (m - avg, 0.0f);
        workSecondary[(size_t) k] = avg;
    }
}

void SpectrumProcessor::updateCurve (const std::vector<float>& magnitudes, std::vector<float>& curveDb) const noexcept
{
    const auto scale = levelScale / (float) fftSize;

    for (int k = 0; k < numBins; ++k)
    {
        const auto v = scale * magnitudes[(size_t) k];

        // Zero and non-finite magnitudes count as the floor.
        const auto level = (v > 0.0f && std::isfinite (v)) ? std::max (20.0f * std::log10 (v), floorDb)
                                                           : floorDb;
        auto& value = curveDb[(size_t) k];
        const auto old = value;

        if (! std::isfinite (old) || level - old > 0.5f)
            value = level;
        else
            value = (1.0f - decay) * level + decay * old;
    }
}
