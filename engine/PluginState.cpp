#include "PluginState.h"

#include "ParameterStateFilter.h"
#include "StringTables.h"

#include <cmath>

namespace
{
    const juce::Identifier legacyDisplayType { "DisplaySettings" };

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
    root.appendChild (ParameterStateFilter::copyWithEveryValue (parameters), nullptr);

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
        parameters.replaceState (ParameterStateFilter::withFiniteValues (parameters, parameterState));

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
    const auto value = (double) display.getProperty (StateIds::channelMode, 0);

    if (! std::isfinite (value))
        return 0;

    return (int) juce::jlimit (0.0, 2.0, value);
}
