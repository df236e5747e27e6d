#pragma once

#include "KWeighting.h"
#include "PositiveRankSelector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

// Loudness after ITU-R BS.1770 and loudness range after EBU Tech 3342, measured on the
// processed output: K-weighting, 100 ms blocks, momentary (400 ms) and short-term (3 s)
// loudness, gated integrated loudness, loudness range, recent peak, maxima and a history
// of short-term values. -100 marks a readout that has no value yet.
//
// The audio thread writes every readout once per block; the message thread reads them
// without a lock. The history is published under a sequence counter, so a copy taken on
// the message thread is always one consistent snapshot.
class LoudnessMeter
{
public:
    static constexpr int ringSize = 30;                 // 3 s of 100 ms blocks
    static constexpr int momentaryWindowBlocks = 4;     // 400 ms
    static constexpr int maxMomentaryPowers = 36000;    // one hour of blocks
    static constexpr int maxShortTermPowers = 18000;    // thirty minutes of blocks
    static constexpr int historySize = 3000;
    static constexpr int blocksPerUpdate = 10;          // integrated and range: once a second

    LoudnessMeter();

    void prepare (double newSampleRate);                       // [message thread]
    void process (const juce::AudioBuffer<float>& buffer);     // [audio thread]

    // Most recent short-term values in LUFS, oldest first; returns how many were copied.
    int copyShortTermHistory (float* destination, int maxCount) const;   // [message thread]

    // The audio thread clears integrated, range, maxima, history and the filter states at
    // its next block.
    void requestReset() noexcept { resetRequested.store (true); }        // [message thread]

    // [message thread] readouts
    float getMomentaryLufs() const noexcept { return momentaryLufs.load (std::memory_order_relaxed); }
    float getShortTermLufs() const noexcept { return shortTermLufs.load (std::memory_order_relaxed); }
    float getIntegratedLufs() const noexcept { return integratedLufs.load (std::memory_order_relaxed); }
    float getRecentPeakDb() const noexcept { return recentPeakDb.load (std::memory_order_relaxed); }
    float getPeakToShortTerm() const noexcept { return peakToShortTerm.load (std::memory_order_relaxed); }
    float getLoudnessRange() const noexcept { return loudnessRange.load (std::memory_order_relaxed); }
    float getMaxMomentaryLufs() const noexcept { return maxMomentaryLufs.load (std::memory_order_relaxed); }
    float getMaxShortTermLufs() const noexcept { return maxShortTermLufs.load (std::memory_order_relaxed); }
    float getMaxPeakDb() const noexcept { return maxPeakDb.load (std::memory_order_relaxed); }
    float getPeakToLoudness() const noexcept { return peakToLoudness.load (std::memory_order_relaxed); }

private:
    // A store's absolute-gated sum and count over its first length values.
    struct GatedPrefix
    {
        double sum = 0.0;
        int count = 0, length = 0;
    };

    double sampleRate = 48000.0;
    int blockSize = 4800;
    int samplesInBlock = 0;
    double blockEnergy = 0.0;
    float blockPeak = 0.0f;

    KWeighting kWeighting;

    std::array<float, ringSize> powerRing {};
    int powerIndex = 0, powerCount = 0;

    std::array<float, ringSize> peakRing {};
    int peakIndex = 0, peakCount = 0;

    std::vector<float> momentaryPowers;
    int momentaryIndex = 0, momentaryCount = 0, integratedCounter = 0;
    GatedPrefix momentaryPrefix;

    std::vector<float> shortTermPowers;
    int shortTermIndex = 0, shortTermCount = 0, rangeCounter = 0;
    GatedPrefix shortTermPrefix;

    std::vector<float> rangeScratch;
    PositiveRankSelector rangeSelector { maxShortTermPowers };

    std::vector<std::atomic<float>> shortTermHistory;
    std::atomic<int> historyCount { 0 };
    std::atomic<std::uint32_t> historySequence { 0 };   // odd while the audio thread writes the history

    std::atomic<bool> resetRequested { false };

    std::atomic<float> momentaryLufs { -100.0f }, shortTermLufs { -100.0f }, integratedLufs { -100.0f },
        recentPeakDb { -100.0f }, peakToShortTerm { 0.0f }, loudnessRange { -100.0f },
        maxMomentaryLufs { -100.0f }, maxShortTermLufs { -100.0f }, maxPeakDb { -100.0f },
        peakToLoudness { 0.0f };

    void finishBlock() noexcept;
    double sumOfNewestPowers (int count) const noexcept;
    void clearStatistics() noexcept;
    void updateIntegrated() noexcept;
    void updateLoudnessRange() noexcept;
    static std::pair<double, int> sumAtOrAboveAbsoluteGate (const float* powers, int count, int nextIndex, GatedPrefix& kept) noexcept;

    void beginHistoryWrite() noexcept;
    void endHistoryWrite() noexcept;

    JUCE_DECLARE_NON_COPYABLE (LoudnessMeter)
};
