/*
 * Lets the user rebind shortcuts by arming one row at a time. Arming records the row in
 * captureIndex and installs a handler on the controller; the key it receives goes into keyCodes,
 * and captureIndex returns to -1, which means that no row is armed. Button texts and duplicate
 * marks are derived from keyCodes, so code that changes it must refresh them. One index serves the
 * action name, the key code and the row alike.
 */
#include "PreferencePanel.h"

#include "ShortcutKeys.h"
#include "services/Settings.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

// The Keys tab: a working copy of the seventeen shortcut keys, edited by arming a row and
// pressing a key; Save hands it to the controller and the settings file, Reset restores
// the defaults in both at once, Cancel drops it.

namespace
{
    constexpr int keyRowHeight = 30;
    constexpr int keyRowGap = 4;
    constexpr int keyLabelWidth = 120;
    constexpr int keyButtonsGap = 38;
    constexpr int escapeKey = 27;
}

void PreferencePanel::setUpKeyRows()
{
    for (int i = 0; i < numKeyRows; ++i)
    {
        auto& row = keyRows[(size_t) i];
        keyRowsContent.addAndMakeVisible (row.label);
        row.label.setText (UIController::getActionName (i), juce::dontSendNotification);
        row.label.setJustificationType (juce::Justification::centredRight);
        row.label.setComponentID ("keyLabel" + juce::String (i));

        keyRowsContent.addAndMakeVisible (row.button);
        row.button.setButtonText (getKeyName (keyCodes[(size_t) i]));
        row.button.setComponentID ("keyButton" + juce::String (i));
        // A focused button would take Return as a click and re-arm instead of binding it.
        row.button.setWantsKeyboardFocus (false);
        row.button.setMouseClickGrabsKeyboardFocus (false);
        row.button.onClick = [this, i] { startKeyCapture (i); };
    }

    // The false leaves ownership with the panel: the viewport must not delete a member.
    keyViewport.setViewedComponent (&keyRowsContent, false);
    // Vertical bar only; the last two arguments rule out scrolling in a direction whose bar is
    // hidden.
    keyViewport.setScrollBarsShown (true, false, false, false);
    keyViewport.setComponentID ("keys");
    addAndMakeVisible (keyViewport);
}

// Leaves the bottom 38 pixels free, because resized() puts the 30 pixel button row at the bottom
// of the same area. A content height of 300 gives a viewport of 262, with 8 pixels between it and
// the buttons.
void PreferencePanel::layOutKeyRows (juce::Rectangle<int> content)
{
    keyViewport.setBounds (content.getX(), content.getY(), content.getWidth(),
                           juce::jmax (0, content.getHeight() - keyButtonsGap));

    // The rows are taller than the viewport, so its vertical bar shows and covers part of
    // it: rows take the width that stays visible beside the bar once the height is known.
    keyRowsContent.setSize (keyViewport.getWidth(), keyRowsHeight);
    keyRowsContent.setSize (keyViewport.getMaximumVisibleWidth(), keyRowsHeight);

    auto area = keyRowsContent.getLocalBounds();

    for (int i = 0; i < numKeyRows; ++i)
    {
        // Rows start every 34 pixels (30 plus a gap of 4): 0, 34, 68 and so on. The jmin calls
        // stop the cuts at the end of the area.
        auto rowArea = area.removeFromTop (juce::jmin (keyRowHeight, area.getHeight()));
        auto& row = keyRows[(size_t) i];
        row.label.setBounds (rowArea.removeFromLeft (juce::jmin (keyLabelWidth, rowArea.getWidth())));
        row.button.setBounds (rowArea);

        if (i < numKeyRows - 1)
            area.removeFromTop (juce::jmin (keyRowGap, area.getHeight()));
    }
}

// The pointer is kept, not owned. With null the tab shows the default keys, rows cannot be armed,
// and a commit writes only the settings.
void PreferencePanel::setUIController (UIController* controller)
{
    uiController = controller;
}

// Replaces the working copy, so uncommitted edits are lost.
void PreferencePanel::loadKeyBindings()
{
    keyCodes = uiController != nullptr ? uiController->keyCodes : UIController::getDefaultKeyCodes();

    for (size_t i = 0; i < keyRows.size(); ++i)
    {
        keyRows[i].button.setButtonText (getKeyName (keyCodes[i]));
        keyRows[i].button.setToggleState (false, juce::dontSendNotification);
    }

    highlightDuplicateKeys();
}

// Arms a row and waits; keyCodes stays as it is until onKeyCaptured() runs.
void PreferencePanel::startKeyCapture (int row)
{
    // Disarms any row armed earlier, so its "?" turns back into its key name and at most one row
    // waits for a key.
    cancelKeyCapture();

    if (uiController == nullptr || row < 0 || row >= numKeyRows)
        return;

    captureIndex = row;
    auto& button = keyRows[(size_t) row].button;
    button.setToggleState (true, juce::dontSendNotification);
    button.setButtonText ("?");

    // The lambda keeps a raw pointer to the panel, which is why both closing paths call
    // cancelKeyCapture() first.
    uiController->keyCapture = [this, row] (const juce::KeyPress& key) { return onKeyCaptured (row, key); };
}

// Escape ends the capture without a change, and so cannot itself be bound.
bool PreferencePanel::onKeyCaptured (int row, const juce::KeyPress& key)
{
    if (row < 0 || row >= numKeyRows)
        return true;

    auto& button = keyRows[(size_t) row].button;

    // Stored as the shortcuts compare keys, so 'g' binds 'G' and Shift+1 binds '1'.
    if (key.getKeyCode() != escapeKey)
        keyCodes[(size_t) row] = ShortcutKeys::normalise (key);

    button.setToggleState (false, juce::dontSendNotification);
    // Reads the name from keyCodes, so the same line shows the new key or, after Escape, puts the
    // old one back over the "?".
    button.setButtonText (getKeyName (keyCodes[(size_t) row]));
    captureIndex = -1;

    // After Escape the codes are unchanged, so the marks still hold.
    if (key.getKeyCode() != escapeKey)
        highlightDuplicateKeys();

    return true;
}

// Can be called with no row armed: no button changes then, and the controller's handler is just
// cleared.
void PreferencePanel::cancelKeyCapture()
{
    if (captureIndex >= 0 && captureIndex < numKeyRows)
    {
        auto& button = keyRows[(size_t) captureIndex].button;
        button.setToggleState (false, juce::dontSendNotification);
        button.setButtonText (getKeyName (keyCodes[(size_t) captureIndex]));
    }

    captureIndex = -1;

    if (uiController != nullptr)
        uiController->keyCapture = nullptr;
}

// Each code counts itself once, so more than 1 means another row has it too. If two rows hold 'G',
// both count 2 and both are marked. Duplicates are shown, not refused; a commit stores them as
// they are.
void PreferencePanel::highlightDuplicateKeys()
{
    for (size_t i = 0; i < keyCodes.size(); ++i)
    {
        const auto shared = std::count (keyCodes.begin(), keyCodes.end(), keyCodes[i]) > 1;
        keyRows[i].button.setColour (juce::TextButton::buttonColourId,
                                     shared ? juce::Colour (duplicateKeyColour) : Theme::panel.brighter (0.15f));
    }
}

void PreferencePanel::commitKeyBindings()
{
    Settings::saveKeyRemaps (keyCodes);

    if (uiController != nullptr)
        uiController->keyCodes = keyCodes;
}

void PreferencePanel::resetKeyBindings()
{
    keyCodes = UIController::getDefaultKeyCodes();

    if (uiController != nullptr)
        uiController->keyCodes = keyCodes;

    Settings::saveKeyRemaps (keyCodes);

    for (size_t i = 0; i < keyRows.size(); ++i)
    {
        keyRows[i].button.setButtonText (getKeyName (keyCodes[i]));
        keyRows[i].button.setToggleState (false, juce::dontSendNotification);
    }

    highlightDuplicateKeys();
}

// Space is named before the printable range, where it would be a blank. Code 71 falls within 33 to
// 126 and gives "G".
juce::String PreferencePanel::getKeyName (int keyCode)
{
    switch (keyCode)
    {
        case 8:   return "Bksp";
        case 9:   return "Tab";
        case 13:  return "Return";
        case 32:  return "Space";
        default:  break;
    }

    if (keyCode >= 33 && keyCode <= 126)
        return juce::String::charToString ((juce::juce_wchar) keyCode).toUpperCase();

    // Tested with ifs because JUCE defines these codes per platform, not as compile-time constants
    // usable as case labels.
    if (keyCode == juce::KeyPress::leftKey)    return "Left";
    if (keyCode == juce::KeyPress::upKey)      return "Up";
    if (keyCode == juce::KeyPress::rightKey)   return "Right";
    if (keyCode == juce::KeyPress::downKey)    return "Down";
    if (keyCode == juce::KeyPress::deleteKey)  return "Del";

    return juce::KeyPress (keyCode).getTextDescription();
}

void PreferencePanel::KeyButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto on = getToggleState();
    auto fill = findColour (on ? buttonOnColourId : buttonColourId);

    if (highlighted)
        fill = fill.brighter (0.1f);

    g.setColour (fill);
    // The half-pixel offset and the size less 1 keep the antialiased edge inside the button; jmax
    // avoids a negative size.
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0), 4.0f);

    g.setFont (Fonts::monoBold (14.0f));
    g.setColour (findColour (on ? textColourOnId : textColourOffId));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}
