#pragma once

#include "IDSPProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Pushes the engine parameters into the DSP object.
class ParameterListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    ParameterListener (juce::AudioProcessorValueTreeState& state, IDSPProcessor& dspToDrive);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void pushAllParameters();

private:
    juce::AudioProcessorValueTreeState& parameters;
    IDSPProcessor& dsp;

    JUCE_DECLARE_NON_COPYABLE (ParameterListener)
};
