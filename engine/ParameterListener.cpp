#include "ParameterListener.h"

#include "ParameterLayout.h"

namespace
{
    // A bool parameter is on strictly above the middle.
    bool isOn (float value) noexcept
    {
        return value > 0.5f;
    }

    struct EngineParameter
    {
        const char* identifier;
        void (*apply) (IDSPProcessor&, float realValue);
    };

    // Listened to and pushed in this order.
    const EngineParameter engineParameters[] = {
        { ParameterIds::gain,                  [] (IDSPProcessor& dsp, float v) { dsp.setGainDb (v); } },
        { ParameterIds::dryWet,                [] (IDSPProcessor& dsp, float v) { dsp.setDryWetMix (v / 100.0f); } },
        { ParameterIds::bypass,                [] (IDSPProcessor& dsp, float v) { dsp.setBypassed (isOn (v)); } },
        { ParameterIds::outputPrimaryEnable,   [] (IDSPProcessor& dsp, float v) { dsp.setPrimaryOutputEnabled (isOn (v)); } },
        { ParameterIds::outputSecondaryEnable, [] (IDSPProcessor& dsp, float v) { dsp.setSecondaryOutputEnabled (isOn (v)); } },
        { ParameterIds::transientLength,       [] (IDSPProcessor& dsp, float v) { dsp.setTransientLengthMs (v); } },
    };
}

ParameterListener::ParameterListener (juce::AudioProcessorValueTreeState& state, IDSPProcessor& dspToDrive)
    : parameters (state), dsp (dspToDrive)
{
    for (const auto& parameter : engineParameters)
        parameters.addParameterListener (parameter.identifier, this);
}

ParameterListener::~ParameterListener()
{
    for (const auto& parameter : engineParameters)
        parameters.removeParameterListener (parameter.identifier, this);
}

void ParameterListener::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (const auto& parameter : engineParameters)
    {
        if (parameterID == parameter.identifier)
        {
            parameter.apply (dsp, newValue);
            return;
        }
    }
}

void ParameterListener::pushAllParameters()
{
    for (const auto& parameter : engineParameters)
        if (const auto* value = parameters.getRawParameterValue (parameter.identifier))
            parameter.apply (dsp, value->load());
}
