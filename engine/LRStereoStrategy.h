#pragma once

#include "IChannelModeStrategy.h"

// Left/right split: the first part is the left channel, the second the right.
class LRStereoStrategy : public IChannelModeStrategy
{
public:
    LRStereoStrategy() = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}

    // [audio thread]
    void process (const juce::dsp::ProcessContextReplacing<float>& context,
                  const bool& primaryEnabled,
                  const bool& secondaryEnabled,
                  juce::SmoothedValue<float>& primaryGain,
                  juce::SmoothedValue<float>& secondaryGain,
                  float attackCoefficient,
                  float releaseCoefficient,
                  float& fastEnvelope,
                  float& slowEnvelope) override;

    void reset() override {}

private:
    JUCE_DECLARE_NON_COPYABLE (LRStereoStrategy)
};
