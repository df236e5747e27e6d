#pragma once

#include "IChannelModeStrategy.h"

// Transient/tonal split: an envelope follower pair estimates how much of each sample is
// transient and fades the two parts in and out with their smoothed gains.
class TonalTransientStrategy : public IChannelModeStrategy
{
public:
    TonalTransientStrategy() = default;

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
    JUCE_DECLARE_NON_COPYABLE (TonalTransientStrategy)
};
