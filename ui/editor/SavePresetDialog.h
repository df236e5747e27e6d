#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The asynchronous "Save Preset" dialog: a name field (empty for "Init", else the current
// preset's name, selected and focused), "Save" on Return and "Cancel" on Escape. The window deletes itself when
// dismissed; nobody keeps a pointer to it, and it may outlive its owner. [message thread]
namespace SavePresetDialog
{
    // Opens the dialog and returns at once. When it is confirmed with a name that is not
    // empty after trimming, and the owner still exists, save runs with the trimmed name.
    // The returned pointer is only good until the dialog is dismissed.
    juce::AlertWindow* show (juce::Component& owner, const juce::String& currentPresetName,
                             std::function<void (const juce::String&)> save);

    // The trimmed name a result saves under, or empty for none (cancelled or blank).
    juce::String nameToSave (int result, const juce::String& typed);
}
