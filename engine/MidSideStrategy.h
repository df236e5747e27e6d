#pragma once

#include "IChannelModeStrategy.h"

// Mid/side split: the first part is the mid signal, the second the side signal.
class MidSideStrategy : public IChannelModeStrategy
{
public:
    MidSideStrategy() = default;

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
    JUCE_DECLARE_NON_COPYABLE (MidSideStrategy)
};
