#pragma once

#include <juce_core/juce_core.h>

// Holds the two locks of a settings access for its lifetime: one recursive lock within the
// process and one named inter-process lock per settings file, so that overlapping accesses
// from threads, other instances and the standalone never lose each other's writes.
// A thread that already holds them may take them again.
class SettingsLock
{
public:
    // Waits at most timeoutMs for both locks together.
    SettingsLock (const juce::File& settingsFile, int timeoutMs);
    ~SettingsLock();

    bool isLocked() const noexcept { return locked; }

private:
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsLock)
};
