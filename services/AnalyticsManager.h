#pragma once

#include <juce_core/juce_core.h>

// Sender of usage reports. Not built yet: the processor holds none (null is a normal state).
class AnalyticsManager
{
public:
    virtual ~AnalyticsManager() = default;

    virtual void trackEvent (const juce::String& name, const juce::StringPairArray& parameters = {}) = 0;
};
