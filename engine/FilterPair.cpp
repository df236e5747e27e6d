#include "FilterPair.h"

#include <array>
#include <cmath>

void FilterPair::set (bool shouldBeActive, float newFrequencyHz, float newQ) noexcept
{
    frequencyHz.store (newFrequencyHz, std::memory_order_relaxed);
    q.store (newQ, std::memory_order_relaxed);
    active.store (shouldBeActive, std::memory_order_release);
}

void FilterPair::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    // Start from an all-zero biquad written the same way as the band-pass values later:
    // the coefficient storage and the filters' second-order state are sized here, so the
    // audio thread only ever overwrites them in place.
    *first.state = std::array<float, 6> {};
    *second.state = std::array<float, 6> {};

    first.prepare (spec);
    second.prepare (spec);
    reset();
}

void FilterPair::reset() noexcept
{
    first.reset();
    second.reset();
    lastFrequencyHz = -1.0f;
    lastQ = -1.0f;
}

void FilterPair::updateCoefficients (float newFrequencyHz, float newQ) noexcept
{
    const auto values = juce::dsp::IIR::ArrayCoefficients<float>::makeBandPass (sampleRate, newFrequencyHz, newQ);
    *first.state = values;
    *second.state = values;
    lastFrequencyHz = newFrequencyHz;
    lastQ = newQ;
}

bool FilterPair::endsNonFinite (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto last = block.getNumSamples() - 1;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        if (! std::isfinite (block.getSample ((int) channel, (int) last)))
            return true;

    return false;
}

void FilterPair::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (! active.load (std::memory_order_acquire))
    {
        if (lastFrequencyHz > 0.0f)
            reset();

        return;
    }

    // Keep every section stable whatever the caller sends.
    const auto maximumFrequency = juce::jmax (minimumFrequencyHz, maximumFrequencyRatio * (float) sampleRate);
    auto f = frequencyHz.load (std::memory_order_relaxed);
    auto quality = q.load (std::memory_order_relaxed);
    f = std::isfinite (f) ? juce::jlimit (minimumFrequencyHz, maximumFrequency, f) : 1000.0f;
    quality = std::isfinite (quality) ? juce::jmax (minimumQ, quality) : 1.0f;

    if (std::abs (f - lastFrequencyHz) > 0.01f || std::abs (quality - lastQ) > 0.01f)
        updateCoefficients (f, quality);

    first.process (context);
    second.process (context);

    // A NaN or inf in the input would stay in the filter state for good.
    const auto& block = context.getOutputBlock();

    if (block.getNumSamples() > 0 && endsNonFinite (block))
    {
        first.reset();
        second.reset();
    }
}
