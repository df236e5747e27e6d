#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
    constexpr float noValue = -100.0f;
    constexpr double silencePower = 1.0e-12;
    constexpr double lufsOffset = -0.691;

    // -70 LUFS as a mean square.
    const double absoluteGatePower = std::pow (10.0, -6.9309);

    float powerToLufs (double power) noexcept
    {
        return power > silencePower ? (float) (10.0 * std::log10 (power) + lufsOffset) : noValue;
    }

    double lufsToPower (double lufs) noexcept
    {
        return std::pow (10.0, (lufs - lufsOffset) / 10.0);
    }

    float peakToDb (float peak) noexcept
    {
        return peak > silencePower ? std::max (noValue, (float) (20.0 * std::log10 ((double) peak))) : noValue;
    }

    // Stores a power in a ring the size of the store; true when the once-a-second update is due.
    bool storeForUpdate (std::vector<float>& store, int& index, int& count, int& counter, float power) noexcept
    {
        const auto capacity = (int) store.size();
        store[(size_t) index] = power;
        index = (index + 1) % capacity;
        count = std::min (count + 1, capacity);

        if (++counter < LoudnessMeter::blocksPerUpdate)
            return false;

        counter = 0;
        return true;
    }

    struct GatedSum
    {
        double sum = 0.0;
        int count = 0;

        double lufs() const noexcept { return 10.0 * std::log10 (sum / count) + lufsOffset; }
    };

    // Without a branch, which noise near the gate would mispredict; adding 0 keeps the sum exact.
    GatedSum sumAtOrAbove (const float* powers, int begin, int end, double gate, GatedSum result = {}) noexcept
    {
        for (int i = begin; i < end; ++i)
        {
            const auto power = (double) powers[i];
            const bool passes = power >= gate;
            result.sum += passes ? power : 0.0;
            result.count += passes ? 1 : 0;
        }

        return result;
    }
}

LoudnessMeter::LoudnessMeter()
    : momentaryPowers ((size_t) maxMomentaryPowers, 0.0f),
      shortTermPowers ((size_t) maxShortTermPowers, 0.0f),
      rangeScratch ((size_t) maxShortTermPowers, 0.0f),
      shortTermHistory ((size_t) historySize)
{
    for (auto& value : shortTermHistory)
        value.store (noValue, std::memory_order_relaxed);
}

void LoudnessMeter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    blockSize = std::max (1, (int) std::round (sampleRate / 10.0));
    samplesInBlock = 0;
    blockEnergy = 0.0;
    blockPeak = 0.0f;

    kWeighting.prepare (sampleRate);

    powerRing.fill (0.0f);
    powerIndex = powerCount = 0;
    peakRing.fill (0.0f);
    peakIndex = peakCount = 0;

    std::fill (momentaryPowers.begin(), momentaryPowers.end(), 0.0f);
    std::fill (shortTermPowers.begin(), shortTermPowers.end(), 0.0f);
    std::fill (rangeScratch.begin(), rangeScratch.end(), 0.0f);

    resetRequested.store (false);
    clearStatistics();

    momentaryLufs.store (noValue, std::memory_order_relaxed);
    shortTermLufs.store (noValue, std::memory_order_relaxed);
    recentPeakDb.store (noValue, std::memory_order_relaxed);
    peakToShortTerm.store (0.0f, std::memory_order_relaxed);
}

void LoudnessMeter::process (const juce::AudioBuffer<float>& buffer)
{
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false))
    {
        kWeighting.reset();
        clearStatistics();
    }

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    const float* left = buffer.getReadPointer (0);
    const float* right = numChannels > 1 ? buffer.getReadPointer (1) : left;

    for (int done = 0; done < numSamples;)
    {
        const int count = std::min (numSamples - done, blockSize - samplesInBlock);
        kWeighting.process (left + done, right + done, count, blockEnergy, blockPeak);
        done += count;
        samplesInBlock += count;

        if (samplesInBlock >= blockSize)
            finishBlock();
    }
}

double LoudnessMeter::sumOfNewestPowers (int count) const noexcept
{
    double sum = 0.0;

    for (int i = 1; i <= count; ++i)
        sum += powerRing[(size_t) ((powerIndex - i + ringSize) % ringSize)];

    return sum;
}

void LoudnessMeter::finishBlock() noexcept
{
    // A block too loud for a float counts as silence, as non-finite samples do.
    const auto blockPower = (float) (blockEnergy / blockSize);
    const float power = std::isfinite (blockPower) ? blockPower : 0.0f;

    powerRing[(size_t) powerIndex] = power;
    powerIndex = (powerIndex + 1) % ringSize;
    powerCount = std::min (powerCount + 1, ringSize);

    // Summed afresh each block: running sums would turn NaN for good after one extreme block.
    const double sumLast4 = sumOfNewestPowers (std::min (powerCount, momentaryWindowBlocks));
    const double sumLast30 = sumOfNewestPowers (powerCount);

    const double momentaryPower = sumLast4 / std::min (powerCount, momentaryWindowBlocks);
    const double shortTermPower = sumLast30 / powerCount;
    const float momentary = powerToLufs (momentaryPower);
    const float shortTerm = powerToLufs (shortTermPower);
    momentaryLufs.store (momentary, std::memory_order_relaxed);
    shortTermLufs.store (shortTerm, std::memory_order_relaxed);

    // Maxima only count values whose window is full.
    const auto raiseMaximum = [] (std::atomic<float>& maximum, float value) noexcept
    {
        const float current = maximum.load (std::memory_order_relaxed);

        if (value > noValue && (current <= noValue || value > current))
            maximum.store (value, std::memory_order_relaxed);
    };

    if (powerCount >= momentaryWindowBlocks)
        raiseMaximum (maxMomentaryLufs, momentary);

    if (shortTerm > noValue)
    {
        if (powerCount == ringSize)
            raiseMaximum (maxShortTermLufs, shortTerm);

        beginHistoryWrite();
        const int written = historyCount.load (std::memory_order_relaxed);
        shortTermHistory[(size_t) (written % historySize)].store (shortTerm, std::memory_order_release);
        historyCount.store (written + 1, std::memory_order_release);
        endHistoryWrite();
    }

    peakRing[(size_t) peakIndex] = blockPeak;
    peakIndex = (peakIndex + 1) % ringSize;
    peakCount = std::min (peakCount + 1, ringSize);

    const float recentPeak = peakToDb (*std::max_element (peakRing.begin(), peakRing.begin() + peakCount));
    recentPeakDb.store (recentPeak, std::memory_order_relaxed);

    if (blockPeak > silencePower)
        raiseMaximum (maxPeakDb, peakToDb (blockPeak));

    peakToShortTerm.store (recentPeak > noValue && shortTerm > noValue ? recentPeak - shortTerm : 0.0f,
                           std::memory_order_relaxed);

    if (powerCount >= momentaryWindowBlocks
        && storeForUpdate (momentaryPowers, momentaryIndex, momentaryCount, integratedCounter, (float) momentaryPower))
    {
        updateIntegrated();

        const float integrated = integratedLufs.load (std::memory_order_relaxed);
        const float maxPeak = maxPeakDb.load (std::memory_order_relaxed);
        peakToLoudness.store (maxPeak > noValue && integrated > noValue ? maxPeak - integrated : 0.0f,
                              std::memory_order_relaxed);
    }

    if (powerCount == ringSize
        && storeForUpdate (shortTermPowers, shortTermIndex, shortTermCount, rangeCounter, (float) shortTermPower))
        updateLoudnessRange();

    blockEnergy = 0.0;
    samplesInBlock = 0;
    blockPeak = 0.0f;
}

// Until a store's ring wraps (its next index is still its count) values are only appended,
// so the sum kept from the last call is extended: the same additions in the same order as a
// scan from the start.
std::pair<double, int> LoudnessMeter::sumAtOrAboveAbsoluteGate (const float* powers, int count, int nextIndex,
                                                                GatedPrefix& kept) noexcept
{
    if (nextIndex != count)
    {
        const auto whole = sumAtOrAbove (powers, 0, count, absoluteGatePower);
        return { whole.sum, whole.count };
    }

    const auto extended = sumAtOrAbove (powers, kept.length, count, absoluteGatePower, { kept.sum, kept.count });
    kept = { extended.sum, extended.count, count };
    return { extended.sum, extended.count };
}

void LoudnessMeter::updateIntegrated() noexcept
{
    const auto* powers = momentaryPowers.data();
    const auto [ungatedSum, ungatedCount] = sumAtOrAboveAbsoluteGate (powers, momentaryCount, momentaryIndex, momentaryPrefix);
    const GatedSum ungated { ungatedSum, ungatedCount };

    if (ungated.count == 0)
    {
        integratedLufs.store (noValue, std::memory_order_relaxed);
        return;
    }

    const double firstPass = ungated.lufs();
    const double relativeGate = std::max (lufsToPower (firstPass - 10.0), absoluteGatePower);
    const auto gated = sumAtOrAbove (powers, 0, momentaryCount, relativeGate);

    integratedLufs.store ((float) (gated.count > 0 ? gated.lufs() : firstPass), std::memory_order_relaxed);
}

void LoudnessMeter::updateLoudnessRange() noexcept
{
    if (shortTermCount < ringSize)
    {
        loudnessRange.store (noValue, std::memory_order_relaxed);
        return;
    }

    const auto* powers = shortTermPowers.data();
    const auto [ungatedSum, ungatedCount] = sumAtOrAboveAbsoluteGate (powers, shortTermCount, shortTermIndex, shortTermPrefix);
    const GatedSum ungated { ungatedSum, ungatedCount };

    if (ungated.count == 0)
    {
        loudnessRange.store (noValue, std::memory_order_relaxed);
        return;
    }

    const double relativeGate = std::max (lufsToPower (ungated.lufs() - 20.0), absoluteGatePower);

    auto* scratch = rangeScratch.data();
    int m = 0;

    for (int i = 0; i < shortTermCount; ++i)
    {
        scratch[m] = powers[i];
        m += (double) powers[i] >= relativeGate ? 1 : 0;
    }

    if (m < 2)
    {
        loudnessRange.store (0.0f, std::memory_order_relaxed);
        return;
    }

    const int lo = juce::jlimit (0, m - 1, (int) std::floor ((m - 1) * 0.1));
    const int hi = juce::jlimit (0, m - 1, (int) std::floor ((m - 1) * 0.95));

    // The copied powers are positive (at least the absolute gate) and finite.
    const auto [low, high] = rangeSelector.select (scratch, m, lo, hi);
    const float range = low > 0.0f && high > low ? std::max (0.0f, (float) (10.0 * std::log10 ((double) high / (double) low)))
                                                 : 0.0f;
    loudnessRange.store (range, std::memory_order_relaxed);
}

void LoudnessMeter::clearStatistics() noexcept
{
    momentaryIndex = momentaryCount = integratedCounter = 0;
    momentaryPrefix = {};
    integratedLufs.store (noValue, std::memory_order_relaxed);
    shortTermIndex = shortTermCount = rangeCounter = 0;
    shortTermPrefix = {};
    loudnessRange.store (noValue, std::memory_order_relaxed);

    beginHistoryWrite();
    for (auto& value : shortTermHistory)
        value.store (noValue, std::memory_order_release);
    historyCount.store (0, std::memory_order_release);
    endHistoryWrite();

    maxMomentaryLufs.store (noValue, std::memory_order_relaxed);
    maxShortTermLufs.store (noValue, std::memory_order_relaxed);
    maxPeakDb.store (noValue, std::memory_order_relaxed);
    peakToLoudness.store (0.0f, std::memory_order_relaxed);
}

void LoudnessMeter::beginHistoryWrite() noexcept
{
    // The history values and count are then stored with release, so none can be seen
    // before this odd count.
    historySequence.store (historySequence.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void LoudnessMeter::endHistoryWrite() noexcept
{
    historySequence.store (historySequence.load (std::memory_order_relaxed) + 1, std::memory_order_release);
}

int LoudnessMeter::copyShortTermHistory (float* destination, int maxCount) const
{
    if (destination == nullptr || maxCount <= 0)
        return 0;

    for (;;)
    {
        const auto before = historySequence.load (std::memory_order_acquire);

        if ((before & 1u) != 0)
        {
            std::this_thread::yield();
            continue;
        }

        // Acquire loads: a value from a newer write also shows its odd sequence count below.
        const int written = historyCount.load (std::memory_order_acquire);
        const int count = std::min ({ maxCount, written, historySize });
        const int first = written - count;

        for (int i = 0; i < count; ++i)
            destination[i] = shortTermHistory[(size_t) ((first + i) % historySize)].load (std::memory_order_acquire);

        if (historySequence.load (std::memory_order_relaxed) == before)
            return count;
    }
}
