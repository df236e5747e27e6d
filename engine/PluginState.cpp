#include "PluginState.h"

#include "DisplayValues.h"
#include "StringTables.h"

#include <cmath>

namespace
{
    const juce::Identifier legacyDisplayType { "DisplaySettings" };
    const juce::Identifier parameterId { "id" };
    const juce::Identifier parameterValue { "value" };

    bool isFiniteNumber (const juce::var& value)
    {
        return std::isfinite ((double) value);
    }

    // The parameter tree's range limit lets NaN through, so a PARAM whose value is not a
    // finite number gets its parameter's current value. Dropping it would not do: the tree
    // would recreate the PARAM and reset the parameter to its default.
    juce::ValueTree withoutNonFiniteValues (juce::AudioProcessorValueTreeState& parameters,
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

    // After a state that lacked some PARAM, the tree recreates it with an id only and adds
    // a value once the parameter changes; every saved PARAM gets its current value.
    juce::ValueTree withEveryValue (juce::AudioProcessorValueTreeState& parameters)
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

    juce::ValueTree findDisplayChild (const juce::ValueTree& root, const juce::ValueTree& display)
    {
        auto child = root.getChildWithName (display.getType());

        if (! child.isValid() && display.hasType (StateIds::Display))
            child = root.getChildWithName (legacyDisplayType);

        return child;
    }
}

void savePluginState (juce::AudioProcessorValueTreeState& parameters,
                      const juce::ValueTree& display,
                      juce::MemoryBlock& destination)
{
    juce::ValueTree root { StateIds::PluginState };
    root.setProperty (StateIds::version, 1, nullptr);
    root.appendChild (withEveryValue (parameters), nullptr);

    if (display.isValid())
        root.appendChild (display.createCopy(), nullptr);

    if (const auto xml = root.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

bool loadPluginState (juce::AudioProcessorValueTreeState& parameters,
                      juce::ValueTree& display,
                      const void* data,
                      int sizeInBytes)
{
    if (data == nullptr)
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return false;

    const auto root = juce::ValueTree::fromXml (*xml);

    if (! root.isValid() || ! root.hasType (StateIds::PluginState))
        return false;

    const auto parameterState = root.getChildWithName (parameters.state.getType());

    if (parameterState.isValid())
        parameters.replaceState (withoutNonFiniteValues (parameters, parameterState));

    if (const auto displayChild = findDisplayChild (root, display); displayChild.isValid())
    {
        // An older "DisplaySettings" child is read under the current name, never kept.
        juce::ValueTree restored { display.getType() };
        restored.copyPropertiesAndChildrenFrom (displayChild, nullptr);
        display = restored;
    }

    return parameterState.isValid();
}

int channelModeOf (const juce::ValueTree& display)
{
    return DisplayValues::channelMode (display.getProperty (StateIds::channelMode));
}
