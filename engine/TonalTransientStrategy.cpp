#include "TonalTransientStrategy.h"

#include <cmath>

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
    auto fast = fastEnvelope;
    auto slow = slowEnvelope;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto x = std::abs (left[i] + right[i]) * 0.5f;
        fast += (x - fast) * attackCoefficient;
        slow += (x - slow) * releaseCoefficient;

        const auto transientShare = fast > 1.0e-9f ? juce::jlimit (0.0f, 1.0f, (fast - slow) / fast) : 0.0f;
        const auto transientGain = primaryGain.getNextValue();
        const auto tonalGain = secondaryGain.getNextValue();
        const auto g = (1.0f - transientShare) * tonalGain + transientShare * transientGain;

        left[i] *= g;
        right[i] *= g;
    }

    fastEnvelope = fast;
    slowEnvelope = slow;
}
