#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Values of the "Display" tree come from outside (host projects, presets): each reader
// takes them through here.
namespace DisplayValues
{
    // The number a property holds as a number, a bool or a numeric text; nothing for any
    // other value and for NaN or infinity.
    std::optional<double> finiteNumber (const juce::var& value);

    // The channel mode 0, 1 or 2 a property holds; 0 for anything else.
    int channelMode (const juce::var& value);
}
