#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// Two equal second-order band-pass sections in series, used to audition one part of the
// spectrum. Frequency and Q are set from the message thread and picked up by process().
// Each section runs in transposed direct form II in single precision, every channel with
// its own state.
class FilterPair
{
public:
    static constexpr float minimumFrequencyHz = 10.0f;
    static constexpr float maximumFrequencyRatio = 0.45f; // of the sample rate
    static constexpr float minimumQ = 0.1f;

    FilterPair() = default;

    // [message thread] Frequency and Q first, then the active flag.
    void set (bool shouldBeActive, float newFrequencyHz, float newQ) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    // [audio thread] Allocation-free: coefficients are rewritten in place.
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    // [audio thread] first and then second on the same block, in one pass over the samples:
    // the same result as first.process and then second.process.
    static void processInSeries (FilterPair& first, FilterPair& second,
                                 const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

private:
    // b0, b1, b2, a1, a2, divided by a0.
    using Coefficients = std::array<float, 5>;

    // One section's two states for every channel.
    struct States
    {
        std::vector<float> z1, z2;
    };

    // Picks up the settings; false when the pair passes the block unchanged.
    bool beginBlock() noexcept;
    // Snaps tiny states to zero; a non-finite output at the block's end restarts the pair.
    void endBlock (bool endedNonFinite) noexcept;
    void updateCoefficients (float newFrequencyHz, float newQ) noexcept;

    static void runSections (FilterPair* const* pairs, int numPairs,
                             const juce::dsp::AudioBlock<float>& block) noexcept;

    std::atomic<bool> active { false };
    std::atomic<float> frequencyHz { 1000.0f };
    std::atomic<float> q { 1.0f };
    Coefficients coefficients {};
    States first, second;
    double sampleRate = 44100.0;
    float lastFrequencyHz = -1.0f;
    float lastQ = -1.0f;

    JUCE_DECLARE_NON_COPYABLE (FilterPair)
};
