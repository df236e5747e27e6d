#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Loudness after ITU-R BS.1770 / EBU R128, measured on the processed output.
// Placeholder until the measurement lands: every readout says "no value yet".
class LoudnessMeter
{
public:
    LoudnessMeter() = default;

    void prepare (double sampleRate);                          // [message thread]
    void process (const juce::AudioBuffer<float>& buffer);     // [audio thread]
    int copyShortTermHistory (float* destination, int maxCount) const;
    void requestReset() noexcept { resetRequested.store (true); }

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
    std::atomic<bool> resetRequested { false };

    std::atomic<float> momentaryLufs { -100.0f }, shortTermLufs { -100.0f }, integratedLufs { -100.0f },
        recentPeakDb { -100.0f }, peakToShortTerm { 0.0f }, loudnessRange { -100.0f },
        maxMomentaryLufs { -100.0f }, maxShortTermLufs { -100.0f }, maxPeakDb { -100.0f },
        peakToLoudness { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (LoudnessMeter)
};
