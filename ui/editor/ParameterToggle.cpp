/*
 * Switches a parameter between the two ends of its normalised range.
 */
#include "ParameterToggle.h"

namespace ParameterToggle
{
    bool flip (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
    {
        auto* parameter = parameters.getParameter (parameterId);

        if (parameter == nullptr)
            return false;

        // The gesture calls bracket the change, so a host can take it as one edit.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
        parameter->endChangeGesture();
        return true;
    }
}
