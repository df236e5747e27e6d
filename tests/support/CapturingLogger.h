#pragma once

#include <juce_core/juce_core.h>

// Installs itself as JUCE's current logger for its lifetime and keeps every message.
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (previous); }

    juce::StringArray getMessages() const
    {
        const juce::ScopedLock sl (lock);
        return messages;
    }

    bool contains (const juce::String& text) const
    {
        const juce::ScopedLock sl (lock);

        for (const auto& message : messages)
            if (message.containsIgnoreCase (text))
                return true;

        return false;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        messages.add (message);
    }

    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::StringArray messages;
};
