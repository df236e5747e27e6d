#include "MidSideStrategy.h"

void MidSideStrategy::process (const juce::dsp::ProcessContextReplacing<float>& context,
                               const bool& primaryEnabled,
                               const bool& secondaryEnabled,
                               juce::SmoothedValue<float>&,
                               juce::SmoothedValue<float>&,
                               float,
                               float,
                               float&,
                               float&)
{
    auto& block = context.getOutputBlock();

    // With both parts on, L = mid + side and R = mid - side: nothing to do.
    if (block.getNumChannels() < 2 || (primaryEnabled && secondaryEnabled))
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto midScale = primaryEnabled ? 0.5f : 0.0f;
    const auto sideScale = secondaryEnabled ? 0.5f : 0.0f;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto mid = (left[i] + right[i]) * midScale;
        const auto side = (left[i] - right[i]) * sideScale;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}
