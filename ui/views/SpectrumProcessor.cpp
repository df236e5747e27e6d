#include "SpectrumProcessor.h"

#include "DecibelScale.h"
#include "NoSmoothingStrategy.h"
#include "OctaveSmoothingStrategy.h"
#include "SampleRateRange.h"
#include "VectorClones.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    // Half band width of smoothing modes 1..3 as a frequency ratio: 2^(1/6), 2^(1/12), 2^(1/24).
    constexpr float octaveFactors[] = { 1.1224620f, 1.0594631f, 1.0293022f };

    // 2 / 0.35875 (the window's mean): a full-scale sine on a bin centre reads 0 dB.
    constexpr float levelScale = 5.5749f;

    constexpr float tonalKeep = 0.85f;
    constexpr float tonalTake = 0.14999998f;

    constexpr float minimumSlope = 0.001f;

    // dB per doubling of a power (10 log10 2) and of a magnitude (20 log10 2).
    constexpr double dbPerPowerOctave = 3.0102999566398120;
    constexpr double dbPerMagnitudeOctave = 6.0205999132796240;

    // condition ? a : b by bit masks: a select the compiler vectorises even where, without
    // fast-math, it would not move the arithmetic of either side out of a branch.
    inline float pick (bool condition, float a, float b) noexcept
    {
        std::uint32_t aBits, bBits;
        std::memcpy (&aBits, &a, sizeof (aBits));
        std::memcpy (&bBits, &b, sizeof (bBits));
        const auto mask = (std::uint32_t) 0 - (std::uint32_t) condition;
        const auto bits = (aBits & mask) | (bBits & ~mask);
        float result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    }

    // Channel mix and window over one stretch of the ring. Mode 2 transforms only the mid.
    TALVENOR_VECTOR_CLONES
    void mixAndWindow (int mode, const float* __restrict left, const float* __restrict right,
                       const float* __restrict window, float* __restrict primary, float* __restrict secondary,
                       int count) noexcept
    {
        if (mode == 1)
        {
            for (int i = 0; i < count; ++i)
            {
                primary[i] = left[i] * window[i];
                secondary[i] = right[i] * window[i];
            }
        }
        else if (mode == 0)
        {
            for (int i = 0; i < count; ++i)
            {
                primary[i] = ((left[i] + right[i]) * 0.5f) * window[i];
                secondary[i] = ((left[i] - right[i]) * 0.5f) * window[i];
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
                primary[i] = ((left[i] + right[i]) * 0.5f) * window[i];
        }
    }

    // A power or magnitude outside the normal range that is not zero or NaN: subnormal or
    // infinite. Such bins take the exact path.
    inline bool isUnusual (float x) noexcept
    {
        return (x > 0.0f) & ! ((x >= FLT_MIN) & (x <= FLT_MAX));
    }

    // A level from a power or magnitude x, no lower than the floor; anything but a normal
    // positive value reads as the floor, and unusual values set unusual.
    inline float levelOf (float x, const DecibelScale& toDb, float floorDb, int& unusual) noexcept
    {
        const auto level = toDb (x);
        const auto normal = (x >= FLT_MIN) & (x <= FLT_MAX);
        unusual |= (int) ((x > 0.0f) & ! normal);
        return pick (normal, level > floorDb ? level : floorDb, floorDb);
    }

    // Levels of bins 0..count-1 from the transform's (re, im) pairs, through their powers
    // times the squared tilt (when given). Returns whether a bin needs the exact path.
    TALVENOR_VECTOR_CLONES
    bool levelsOfBins (const float* __restrict spectrum, const float* __restrict tiltPowers,
                       float* __restrict levels, int count, const DecibelScale& toDb, float floorDb) noexcept
    {
        auto unusual = 0;

        if (tiltPowers != nullptr)
        {
            for (int k = 0; k < count; ++k)
            {
                const auto re = spectrum[2 * k];
                const auto im = spectrum[2 * k + 1];
                levels[k] = levelOf ((re * re + im * im) * tiltPowers[k], toDb, floorDb, unusual);
            }
        }
        else
        {
            for (int k = 0; k < count; ++k)
            {
                const auto re = spectrum[2 * k];
                const auto im = spectrum[2 * k + 1];
                levels[k] = levelOf (re * re + im * im, toDb, floorDb, unusual);
            }
        }

        return unusual != 0;
    }

    // Levels in place of magnitudes; returns whether a bin needs the exact path.
    bool levelsOfMagnitudes (float* values, int count, const DecibelScale& toDb, float floorDb) noexcept
    {
        auto unusual = 0;

        for (int k = 0; k < count; ++k)
            values[k] = levelOf (values[k], toDb, floorDb, unusual);

        return unusual != 0;
    }

    // The magnitude of bin k as |std::complex<float>| gives it: the sum of squares in double,
    // rounded once (overflow and NaN aside, which read as the floor either way).
    inline float magnitudeOf (const float* spectrum, int k) noexcept
    {
        const auto re = (double) spectrum[2 * k];
        const auto im = (double) spectrum[2 * k + 1];
        return (float) std::sqrt (re * re + im * im);
    }

    void magnitudesOf (const float* __restrict spectrum, float* __restrict magnitudes, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            magnitudes[k] = magnitudeOf (spectrum, k);
    }

    // The level of one magnitude the straightforward way, for bins outside the normal range.
    float exactLevel (float magnitude, float scale, float floorDb) noexcept
    {
        const auto v = scale * magnitude;
        return (v > 0.0f && std::isfinite (v)) ? std::max (20.0f * std::log10 (v), floorDb) : floorDb;
    }

    // A rise of more than 0.5 dB (or any value after a non-finite one) is taken at once,
    // anything else blended with the old value.
    TALVENOR_VECTOR_CLONES
    void applyBallistics (const float* __restrict levels, float* __restrict curve, int count, float decay) noexcept
    {
        const auto keep = decay;
        const auto take = 1.0f - decay;

        for (int k = 0; k < count; ++k)
        {
            const auto level = levels[k];
            const auto old = curve[k];
            const auto blended = take * level + keep * old;
            const auto jump = (level - old > 0.5f) | ! (std::abs (old) <= FLT_MAX);
            curve[k] = pick (jump, level, blended);
        }
    }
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

    fftPrimary = std::make_unique<RealTransform> (order);
    fftSecondary = std::make_unique<RealTransform> (order);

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

    valuesPrimary.assign ((size_t) numBins, 0.0f);
    valuesSecondary.assign ((size_t) numBins, 0.0f);
    binRanges.resize ((size_t) numBins);
    tiltWeights.resize ((size_t) numBins);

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
    tiltPowerWeights.resize ((size_t) numBins);

    if (std::abs (slopeDbPerOctave) < minimumSlope)
    {
        std::fill (tiltWeights.begin(), tiltWeights.end(), 1.0f);
        std::fill (tiltPowerWeights.begin(), tiltPowerWeights.end(), 1.0f);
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

    // Bin 0 is never tilted.
    for (int k = 0; k < numBins; ++k)
        tiltPowerWeights[(size_t) k] = k == 0 ? 1.0f : tiltWeights[(size_t) k] * tiltWeights[(size_t) k];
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

    // The frame in time order around the ring: up to two contiguous stretches.
    const auto first = ((start % ringLength) + ringLength) % ringLength;
    const auto firstCount = std::min (fftSize, ringLength - first);
    auto* primaryIn = fftPrimary->getInput();
    auto* secondaryIn = fftSecondary->getInput();

    mixAndWindow (channelMode, leftHistory.data() + first, rightHistory.data() + first, window.data(),
                  primaryIn, secondaryIn, firstCount);
    mixAndWindow (channelMode, leftHistory.data(), rightHistory.data(), window.data() + firstCount,
                  primaryIn + firstCount, secondaryIn + firstCount, fftSize - firstCount);

    auto* primaryValues = valuesPrimary.data();
    auto* secondaryValues = valuesSecondary.data();
    const auto tilt = std::abs (slopeDbPerOctave) > minimumSlope;
    const auto scale = levelScale / (float) fftSize;
    const auto scaleDb = 20.0 * std::log10 ((double) scale);

    fftPrimary->perform();

    if (tonalSplit)
    {
        // The split works on magnitudes and replaces the secondary ones, so only the mid is
        // transformed.
        const auto* spectrum = fftPrimary->getBins();
        auto& average = tonalAverages[(size_t) input];
        const DecibelScale toDb (dbPerMagnitudeOctave, scaleDb);
        auto* transient = primaryValues;
        auto* tonal = secondaryValues;
        magnitudesOf (spectrum, transient, numBins);

        if (tilt)
            for (int k = 1; k < numBins; ++k)
                transient[k] *= tiltWeights[(size_t) k];

        splitTonalTransient (average, transient, tonal);

        for (auto* values : { transient, tonal })
            if (levelsOfMagnitudes (values, numBins, toDb, floorDb))
                for (int k = 0; k < numBins; ++k)
                {
                    // Once more, the straightforward way, from the magnitude as the split made it.
                    auto m = magnitudeOf (spectrum, k) * (tilt && k > 0 ? tiltWeights[(size_t) k] : 1.0f);
                    m = std::isfinite (m) ? m : 0.0f;
                    const auto x = values == transient ? std::max (m - average[(size_t) k], 0.0f) : average[(size_t) k];

                    if (isUnusual (x))
                        values[k] = exactLevel (x, scale, floorDb);
                }
    }
    else
    {
        fftSecondary->perform();
        const DecibelScale toDb (dbPerPowerOctave, scaleDb);

        for (const auto& [transform, values] : { std::pair { fftPrimary.get(), primaryValues },
                                                 std::pair { fftSecondary.get(), secondaryValues } })
        {
            const auto* spectrum = transform->getBins();
            const auto* tiltPowers = tilt ? tiltPowerWeights.data() : nullptr;

            if (levelsOfBins (spectrum, tiltPowers, values, numBins, toDb, floorDb))
                for (int k = 0; k < numBins; ++k)
                {
                    const auto re = spectrum[2 * k];
                    const auto im = spectrum[2 * k + 1];

                    if (isUnusual ((re * re + im * im) * (tiltPowers != nullptr ? tiltPowers[k] : 1.0f)))
                        values[k] = exactLevel (std::hypot (re, im) * (tilt && k > 0 ? tiltWeights[(size_t) k] : 1.0f),
                                                scale, floorDb);
                }
        }
    }

    applyBallistics (primaryValues, primaryDb.data(), numBins, decay);
    applyBallistics (secondaryValues, secondaryDb.data(), numBins, decay);

    smoothing->applyToBoth (primaryDb, secondaryDb, binRanges);
    return true;
}

void SpectrumProcessor::splitTonalTransient (std::vector<float>& average, float* primary, float* secondary) noexcept
{
    for (int k = 0; k < numBins; ++k)
    {
        auto m = primary[k];

        if (! std::isfinite (m))
            m = 0.0f;

        auto& avg = average[(size_t) k];
        avg = m * tonalTake + avg * tonalKeep;

        if (! std::isfinite (avg))
            avg = 0.0f;

        primary[k] = std::max (m - avg, 0.0f);
        secondary[k] = avg;
    }
}
