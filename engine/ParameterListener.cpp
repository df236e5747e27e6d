#include "ParameterListener.h"

ParameterListener::ParameterListener (juce::AudioProcessorValueTreeState& state, IDSPProcessor& dspToDrive)
    : parameters (state), dsp (dspToDrive)
{
    pushAllParameters();
}

void ParameterListener::parameterChanged (const juce::String& parameterID, float newValue)
{
    juce::ignoreUnused (parameterID, newValue);
}

void ParameterListener::pushAllParameters()
{
}
