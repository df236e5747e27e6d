#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

using SettingsValues = std::vector<std::pair<juce::String, juce::String>>;

// A settings file's text as a hand or another program would write it: one VALUE element
// per (name, value) pair.
inline juce::String settingsFileText (const SettingsValues& values)
{
    juce::XmlElement document ("PROPERTIES");

    for (const auto& [name, value] : values)
    {
        auto* element = document.createNewChildElement ("VALUE");
        element->setAttribute ("name", name);
        element->setAttribute ("val", value);
    }

    return document.toString();
}

inline bool writeSettingsFile (const juce::File& file, const SettingsValues& values)
{
    return file.getParentDirectory().createDirectory() && file.replaceWithText (settingsFileText (values));
}
