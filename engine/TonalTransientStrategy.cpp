#include "TonalTransientStrategy.h"

#include <cmath>

namespace
{
    template <typename TransientGain, typename TonalGain>
    void apply (float* left, float* right, size_t numSamples, float attackCoefficient, float releaseCoefficient,
                float& fastEnvelope, float& slowEnvelope, TransientGain nextTransientGain, TonalGain nextTonalGain) noexcept
    {
        auto fast = fastEnvelope;
        auto slow = slowEnvelope;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = std::abs (left[i] + right[i]) * 0.5f;
            fast += (x - fast) * attackCoefficient;
            slow += (x - slow) * releaseCoefficient;

            const auto transientShare = fast > 1.0e-9f ? juce::jlimit (0.0f, 1.0f, (fast - slow) / fast) : 0.0f;
            const auto transientGain = nextTransientGain();
            const auto tonalGain = nextTonalGain();
            const auto g = (1.0f - transientShare) * tonalGain + transientShare * transientGain;

            left[i] *= g;
            right[i] *= g;
        }

        fastEnvelope = fast;
        slowEnvelope = slow;
    }
}

void TonalTransientStrategy::process (const juce::dsp::ProcessContextReplacing<float>& context,
                                      const bool& primaryEnabled,
                                      const bool& secondaryEnabled,
                                      juce::SmoothedValue<float>& primaryGain,
                                      juce::SmoothedValue<float>& secondaryGain,
                                      float attackCoefficient,
                                      float releaseCoefficient,
                                      float& fastEnvelope,
                                      float& slowEnvelope)
{
    auto& block = context.getOutputBlock();

    if (block.getNumChannels() < 2)
        return;

    primaryGain.setTargetValue (primaryEnabled ? 1.0f : 0.0f);
    secondaryGain.setTargetValue (secondaryEnabled ? 1.0f : 0.0f);

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = block.getNumSamples();

    // Settled gains stay at their targets: the same values without a call per sample.
    if (! primaryGain.isSmoothing() && ! secondaryGain.isSmoothing())
    {
        const auto transientGain = primaryGain.getTargetValue();
        const auto tonalGain = secondaryGain.getTargetValue();
        apply (left, right, numSamples, attackCoefficient, releaseCoefficient, fastEnvelope, slowEnvelope,
               [transientGain] { return transientGain; }, [tonalGain] { return tonalGain; });
    }
    else
    {
        apply (left, right, numSamples, attackCoefficient, releaseCoefficient, fastEnvelope, slowEnvelope,
               [&primaryGain] { return primaryGain.getNextValue(); }, [&secondaryGain] { return secondaryGain.getNextValue(); });
    }
}
