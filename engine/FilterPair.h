#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Two equal second-order band-pass sections in series, used to audition one part of the
// spectrum. Frequency and Q are set from the message thread and picked up by process().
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

private:
    using Section = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                   juce::dsp::IIR::Coefficients<float>>;

    void updateCoefficients (float newFrequencyHz, float newQ) noexcept;
    static bool endsNonFinite (const juce::dsp::AudioBlock<float>& block) noexcept;

    std::atomic<bool> active { false };
    std::atomic<float> frequencyHz { 1000.0f };
    std::atomic<float> q { 1.0f };
    Section first;
    Section second;
    double sampleRate = 44100.0;
    float lastFrequencyHz = -1.0f;
    float lastQ = -1.0f;

    JUCE_DECLARE_NON_COPYABLE (FilterPair)
};
