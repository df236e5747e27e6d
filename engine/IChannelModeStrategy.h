#pragma once

#include <juce_dsp/juce_dsp.h>

// One way of splitting the signal into two parts. Stateless: the state lives in the
// DSP object and is passed by reference, so strategies can be swapped between blocks.
class IChannelModeStrategy
{
public:
    virtual ~IChannelModeStrategy() = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    // [audio thread]
    virtual void process (const juce::dsp::ProcessContextReplacing<float>& context,
                          const bool& primaryEnabled,
                          const bool& secondaryEnabled,
                          juce::SmoothedValue<float>& primaryGain,
                          juce::SmoothedValue<float>& secondaryGain,
                          float attackCoefficient,
                          float releaseCoefficient,
                          float& fastEnvelope,
                          float& slowEnvelope) = 0;

    virtual void reset() = 0;
};
