#include "LRStereoStrategy.h"

void LRStereoStrategy::process (const juce::dsp::ProcessContextReplacing<float>& context,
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

    if (block.getNumChannels() < 2)
        return;

    if (! primaryEnabled)
        block.getSingleChannelBlock (0).clear();

    if (! secondaryEnabled)
        block.getSingleChannelBlock (1).clear();
}
