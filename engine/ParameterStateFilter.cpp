#include "ParameterStateFilter.h"

#include "InputLimits.h"

#include <cmath>

namespace ParameterStateFilter
{
    namespace
    {
        const juce::Identifier parameterId { "id" };
        const juce::Identifier parameterValue { "value" };
    }

    bool isFiniteNumber (const juce::var& value)
    {
        if (! value.isString())
            return (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
                   && std::isfinite ((double) value);

        const auto text = value.toString().trim();

        // JUCE's reader overflows on a long exponent, even one followed by more text.
        if (! text.containsAnyOf ("0123456789") || InputLimits::hasOverlongExponent (text))
            return false;

        auto position = text.getCharPointer();
        const auto number = juce::CharacterFunctions::readDoubleValue (position);
        return position.isEmpty() && std::isfinite (number);
    }

    juce::ValueTree withFiniteValues (juce::AudioProcessorValueTreeState& parameters,
                                      const juce::ValueTree& parameterState)
    {
        auto copy = parameterState.createCopy();

        for (auto child : copy)
        {
            if (! child.hasProperty (parameterValue) || isFiniteNumber (child.getProperty (parameterValue)))
                continue;

            if (const auto* current = parameters.getRawParameterValue (child.getProperty (parameterId).toString()))
                child.setProperty (parameterValue, current->load(), nullptr);
        }

        return copy;
    }

    juce::ValueTree copyWithEveryValue (juce::AudioProcessorValueTreeState& parameters)
    {
        auto state = parameters.copyState();

        for (auto child : state)
        {
            if (child.hasProperty (parameterValue))
                continue;

            if (const auto* current = parameters.getRawParameterValue (child.getProperty (parameterId).toString()))
                child.setProperty (parameterValue, current->load(), nullptr);
        }

        return state;
    }
}
