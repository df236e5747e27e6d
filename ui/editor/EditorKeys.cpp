#include "TalvenorAudioProcessorEditor.h"

#include "services/Settings.h"

// The key listener: a pending key capture first, then Escape for an open panel, then the
// shortcuts while the settings file allows them. The shortcut switch is read at every key.

namespace
{
    bool isPlainEscape (const juce::KeyPress& key)
    {
        constexpr auto held = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                            | juce::ModifierKeys::altModifier;

        return key.getKeyCode() == juce::KeyPress::escapeKey
            && (key.getModifiers().getRawFlags() & held) == 0;
    }
}

void TalvenorAudioProcessorEditor::installShortcuts()
{
    uiController.setSpectrumControls (&spectrumAnalyzer);
    uiController.setCallbacks (makeShortcutCallbacks());
    Settings::loadKeyRemaps (uiController.keyCodes);
}

bool TalvenorAudioProcessorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // [message thread]
    if (uiController.keyCapture != nullptr)
        return uiController.handleKeyPress (key);

    if (isPlainEscape (key) && cancelOpenPanel())
        return true;

    if (! Settings::getKeyboardShortcutsEnabled())
        return false;

    return uiController.handleKeyPress (key);
}

bool TalvenorAudioProcessorEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // [message thread]
    if (! Settings::getKeyboardShortcutsEnabled())
        return false;

    return uiController.handleModifierKeysChanged (isKeyDown);
}

void TalvenorAudioProcessorEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // [message thread] X11 reports Ctrl pressed alone only here, never as a key-state change.
    if (Settings::getKeyboardShortcutsEnabled())
        uiController.handleModifierKeysChanged (false);

    juce::AudioProcessorEditor::modifierKeysChanged (modifiers);
}

