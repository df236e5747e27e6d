#pragma once

#include <juce_core/juce_core.h>

// One usage-report event: a snake_case name and string parameters in the order added
// (keys compare ignoring case, so a later value replaces an earlier one).
struct UsageEvent
{
    UsageEvent() = default;
    explicit UsageEvent (juce::String eventName, juce::StringPairArray eventParams = {})
        : name (std::move (eventName)), params (std::move (eventParams)) {}

    juce::String name;
    juce::StringPairArray params;
};
