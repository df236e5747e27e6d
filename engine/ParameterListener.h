#pragma once

#include "IDSPProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Hands the six engine parameters to the DSP object. Registers with the parameter tree
// on construction and unregisters on destruction, so it must die before the tree.
class ParameterListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterListener (juce::AudioProcessorValueTreeState& state, IDSPProcessor& dspToDrive);
    ~ParameterListener() override;

    // [any thread] Called by whoever sets the parameter: the editor, a state load or host automation.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // [message thread] Sends the current value of all six parameters to the DSP object.
    void pushAllParameters();

private:
    juce::AudioProcessorValueTreeState& parameters;
    IDSPProcessor& dsp;

    JUCE_DECLARE_NON_COPYABLE (ParameterListener)
};
