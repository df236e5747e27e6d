/*
 * Ends an editing session in one of three ways. The live objects (display, colour, FFT and line
 * settings, Theme) hold the values in force, so saving writes out what they hold, while cancelling
 * pushes the snapshot back into them. Reset overwrites the same objects with factory values,
 * stores them at once and leaves the panel open. Shortcut keys differ: they sit in a working copy
 * that reaches the controller only through the commit and reset methods.
 */
#include "PreferencePanel.h"

#include "AnalyzerSettings.h"
#include "engine/ParameterLayout.h"
#include "services/Settings.h"
#include "ui/toolkit/Theme.h"

// Save, cancel and reset.

namespace
{
    // Reset feeds these to both the live object and its control, so the two agree.
    constexpr float factoryMinDb = -70.0f, factoryMaxDb = 3.0f;
    constexpr float factoryMinHz = 20.0f, factoryMaxHz = 20000.0f;
    constexpr float factoryTransientLengthMs = 2.0f;
    constexpr float factoryReferenceAnchorDb = -30.0f;
}

// Only the key bindings need a commit here; the other values are read from the live objects.
void PreferencePanel::saveAndClose()
{
    // The capture handler holds a pointer to this panel, so it must leave the controller before
    // the owner deletes the panel.
    cancelKeyCapture();
    Settings::saveAnalyzerSettings (display, colourSettings, fftSettings, lineSettings);
    Settings::setUiTheme (Theme::current);
    commitKeyBindings();

    if (onSaved)
        onSaved();

    // Last: the owner deletes the panel here.
    if (onClose)
        onClose();
}

void PreferencePanel::cancel()
{
    // Puts the old key name back on an armed row. Edited key codes need no undo, because they are
    // never committed on this path.
    cancelKeyCapture();
    restoreSnapshot();

    // Last: the owner deletes the panel here.
    if (onClose)
        onClose();
}

void PreferencePanel::setTransientLength (float milliseconds)
{
    // Written only when it differs, as one gesture: an untouched panel must not mark the
    // preset modified nor send the host an edit.
    if (auto* parameter = parameters->getParameter (ParameterIds::transientLength))
    {
        // The parameter's getValue() is on the 0 to 1 scale, so the milliseconds are converted
        // before the two are compared.
        const auto normalised = parameter->convertTo0to1 (milliseconds);

        if (! juce::approximatelyEqual (parameter->getValue(), normalised))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (normalised);
            parameter->endChangeGesture();
        }
    }

    // Runs even when the parameter is absent or already has the value, so the slider shows the
    // requested length in every case.
    transientSlider.setValue (milliseconds, juce::dontSendNotification);
}

// Writes the snapshot into the live objects and sets the matching controls without notification,
// so that their callbacks do not apply the values a second time.
void PreferencePanel::restoreSnapshot()
{
    display.setDbRange (snapshot.minDb, snapshot.maxDb);
    display.setFrequencyRange (snapshot.minFrequency, snapshot.maxFrequency);

    colourSettings.setPrimaryColour (snapshot.primaryColour);
    colourSettings.setSecondaryColour (snapshot.secondaryColour);
    colourSettings.setReferencePrimaryColour (snapshot.referencePrimaryColour);
    colourSettings.setReferenceSecondaryColour (snapshot.referenceSecondaryColour);

    fftSettings.setSmoothingMode (snapshot.smoothingMode);
    smoothBox.setSelectedId (smoothingToId (snapshot.smoothingMode), juce::dontSendNotification);

    display.setSolidFill (snapshot.solidFill);
    solidFillToggle.setToggleState (snapshot.solidFill, juce::dontSendNotification);

    // The scope controls are optional; without them the toggle and the stored setting still go
    // back.
    if (scopeControls != nullptr)
        scopeControls->setSplitView (snapshot.splitView);

    splitScopeToggle.setToggleState (snapshot.splitView, juce::dontSendNotification);
    Settings::setSplitView (snapshot.splitView);

    setTransientLength (snapshot.transientLengthMs);

    // The theme is switched first because applyThemeColours() copies the colours that are current
    // when it runs.
    Theme::setTheme (snapshot.theme);
    themeBox.setSelectedId (themeToId (snapshot.theme), juce::dontSendNotification);
    applyThemeColours();

    for (int i = 0; i < ReferenceLine::numRows; ++i)
    {
        const auto row = (size_t) i;
        const auto& line = snapshot.referenceLines[row];
        lineSettings.setReferenceLineEnabled (i, line.enabled);
        lineSettings.setReferenceLineAnchorDb (i, line.anchorDb);
        lineSettings.setReferenceLineColour (i, line.colour);
        lineSettings.setReferenceLineLabel (i, line.label);

        referenceToggles[row].setToggleState (line.enabled, juce::dontSendNotification);
        referenceSliders[row].setValue (line.anchorDb, juce::dontSendNotification);
        // The false suppresses the editor's change message.
        referenceEditors[row].setText (line.label, false);
        // The colour is a plain field, so the swatch shows it only after an explicit repaint.
        referenceSwatches[row].colour = line.colour;
        referenceSwatches[row].repaint();
    }

    repaint();

    if (onThemeChanged)
        onThemeChanged();
}

// Nothing here touches the analytics and shortcuts boxes. The new values are stored before the
// method returns, without waiting for Save.
void PreferencePanel::resetToDefaults()
{
    display.setDbRange (factoryMinDb, factoryMaxDb);
    display.setFrequencyRange (factoryMinHz, factoryMaxHz);

    // The colours of the theme in force before the switch to Balanced below.
    const juce::Colour traceColours[] { Theme::accent, Theme::traceSecondary, Theme::referencePrimary,
                                        Theme::referenceSecondary };
    colourSettings.setPrimaryColour (traceColours[0]);
    colourSettings.setSecondaryColour (traceColours[1]);
    colourSettings.setReferencePrimaryColour (traceColours[2]);
    colourSettings.setReferenceSecondaryColour (traceColours[3]);

    fftSettings.setSmoothingMode (0);
    // Mode 0 pairs with item id 1, as a JUCE combo box reserves id 0 for no selection.
    smoothBox.setSelectedId (1, juce::dontSendNotification);

    display.setSolidFill (false);
    solidFillToggle.setToggleState (false, juce::dontSendNotification);

    if (scopeControls != nullptr)
        scopeControls->setSplitView (false);

    splitScopeToggle.setToggleState (false, juce::dontSendNotification);
    Settings::setSplitView (false);

    minDbSlider.setValue (factoryMinDb, juce::dontSendNotification);
    maxDbSlider.setValue (factoryMaxDb, juce::dontSendNotification);
    minHzSlider.setValue (factoryMinHz, juce::dontSendNotification);
    maxHzSlider.setValue (factoryMaxHz, juce::dontSendNotification);

    setTransientLength (factoryTransientLengthMs);

    Theme::setTheme (Theme::balanced);
    themeBox.setSelectedId (1, juce::dontSendNotification);
    applyThemeColours();
    repaint();

    if (onThemeChanged)
        onThemeChanged();

    // Uses the colours captured at the top, which are the ones given to colourSettings. Reading
    // Theme here would give Balanced's colours instead.
    for (size_t i = 0; i < traceSwatches.size(); ++i)
    {
        traceSwatches[i].colour = traceColours[i];
        traceSwatches[i].repaint();
    }

    // Only the colour and label come from these rows; the enabled flag and anchor are set to off
    // and -30 dB below.
    const auto defaults = ReferenceLine::defaultRows();

    for (int i = 0; i < ReferenceLine::numRows; ++i)
    {
        const auto row = (size_t) i;
        const auto& line = defaults[row];
        lineSettings.setReferenceLineEnabled (i, false);
        lineSettings.setReferenceLineAnchorDb (i, factoryReferenceAnchorDb);
        lineSettings.setReferenceLineColour (i, line.colour);
        lineSettings.setReferenceLineLabel (i, line.label);

        referenceToggles[row].setToggleState (false, juce::dontSendNotification);
        referenceSliders[row].setValue (factoryReferenceAnchorDb, juce::dontSendNotification);
        referenceEditors[row].setText (line.label, false);
        referenceSwatches[row].colour = line.colour;
        referenceSwatches[row].repaint();
    }

    // Must follow applyThemeColours(), which paints the key buttons in the plain colour; this call
    // marks duplicates again and stores the default keys itself.
    resetKeyBindings();

    // Comes after all the changes above, since it stores whatever the live objects hold at this
    // moment.
    Settings::saveAnalyzerSettings (display, colourSettings, fftSettings, lineSettings);
    Settings::setUiTheme (Theme::current);
}
