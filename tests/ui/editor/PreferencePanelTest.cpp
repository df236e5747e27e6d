/*
 * Drives the panel through its controls and checks what reaches the analyser, the oscilloscope,
 * the transient parameter, the current theme, the key bindings and the settings file. The Cancel,
 * Reset and Save tests that need a prior user state build the rig closed, call setUpUserState and
 * only then open the panel, because Cancel goes back to what was in force at opening. Live state
 * and stored file are compared separately, since the two may rightly differ after a Cancel.
 * Closing deletes the panel, so the checks after it read the rig's other members and never a
 * control.
 */
#include "PreferencePanelRig.h"

#include "services/Settings.h"
#include "ui/editor/AnalyzerSettings.h"
#include "support/MouseEvents.h"
#include "support/SettingsFileText.h"
#include "support/SpectrumSettingsText.h"

#include <map>

namespace
{
    using Swatch = PreferencePanel::ColourSwatch;

    // The settings file as name -> value, without one key.
    std::map<juce::String, juce::String> storedSettings (const juce::String& without = {})
    {
        // A map makes comparisons independent of the order of elements in the file. A name that
        // occurs twice keeps its last value, and a file that is missing or does not parse gives an
        // empty map.
        std::map<juce::String, juce::String> values;

        if (const auto document = juce::parseXML (Settings::getSettingsFile()))
            for (auto* element : document->getChildWithTagNameIterator ("VALUE"))
                if (element->getStringAttribute ("name") != without)
                    values[element->getStringAttribute ("name")] = element->getStringAttribute ("val");

        return values;
    }

    // What the user had before opening: none of it at factory values.
    void setUpUserState (PreferencePanelRig& rig, float transientMs)
    {
        auto& a = rig.analyzer;
        a.setDbRange (-80.0f, 0.0f);
        a.setFrequencyRange (20.0f, 18000.0f);
        a.setPrimaryColour (juce::Colour (0xff102030));
        a.setSecondaryColour (juce::Colour (0xff405060));
        a.setReferencePrimaryColour (juce::Colour (0xff708090));
        a.setReferenceSecondaryColour (juce::Colour (0xffa0b0c0));
        a.setSmoothingMode (2);
        a.setSolidFill (true);

        for (int i = 0; i < 4; ++i)
        {
            a.setReferenceLineEnabled (i, i != 1);
            a.setReferenceLineAnchorDb (i, -10.0f - (float) i);
            a.setReferenceLineColour (i, juce::Colour (0xff202020u + (juce::uint32) i));
            a.setReferenceLineLabel (i, "Line " + juce::String (i));
        }

        rig.scope.setSplitView (true);
        auto& p = rig.transientParameter();
        // The host call takes a normalised value from 0 to 1, hence the conversion from
        // milliseconds.
        p.setValueNotifyingHost (p.convertTo0to1 (transientMs));

        // Both switches start opposite to what changeEveryControl picks later, so that those
        // choices really alter the file.
        Settings::setAnalyticsConsent (false);
        Settings::setKeyboardShortcutsEnabled (true);
        Settings::setUiTheme (Theme::current);
        // The one analyser stands in all four places, as it does when the rig opens the panel.
        // Saving here makes the file agree with the live state before a test takes its copy.
        Settings::saveAnalyzerSettings (a, a, a, a);
    }

    // Opens the swatch's selector, picks a colour in it and waits until it arrived.
    void pickColour (Swatch& swatch, juce::Colour colour)
    {
        clickOn (swatch);
        auto* selector = swatch.getSelector();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE (selector, nullptr);
        selector->setCurrentColour (colour);
        EXPECT_TRUE (pumpUntil ([&] { return swatch.colour == colour; }));
        // Ends the selector's modal state and lets the messages this causes run, so the next pick
        // does not start with this selector still open.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages (10);
    }

    void typeLabel (juce::TextEditor& editor, const juce::String& text)
    {
        // The true asks for a change notification, which the editor posts as a message; without
        // the pumping below, the panel would not have heard of the new text yet. JUCE posts
        // nothing when the text stays the same.
        editor.setText (text, true);
        pumpMessages (20);
    }

    // One control of every kind moved away from what was in force at opening.
    void changeEveryControl (PreferencePanelRig& rig)
    {
        // After setUpUserState this takes the minimum from -80 to -100 dB, the upper frequency
        // from 18000 to 12000 Hz and the transient length from 3 to 7.5. Synchronous notification
        // runs the handlers before setValue returns, so nothing has to be pumped.
        rig.control<juce::Slider> ("minDb").setValue (-100.0, juce::sendNotificationSync);
        rig.control<juce::Slider> ("minHz").setValue (150.0, juce::sendNotificationSync);
        rig.control<juce::Slider> ("maxHz").setValue (12000.0, juce::sendNotificationSync);
        rig.control<juce::Slider> ("transientLength").setValue (7.5, juce::sendNotificationSync);
        rig.control<juce::ComboBox> ("smooth").setSelectedId (4, juce::sendNotificationSync);
        rig.control<juce::ComboBox> ("theme").setSelectedId (2, juce::sendNotificationSync);
        rig.control<juce::ComboBox> ("analytics").setSelectedId (2, juce::sendNotificationSync);
        rig.control<juce::ComboBox> ("shortcuts").setSelectedId (1, juce::sendNotificationSync);
        clickOn (rig.button ("solidFill"));
        clickOn (rig.button ("splitScope"));
        pickColour (rig.control<Swatch> ("colour0"), juce::Colour (0xffff0000));
        pickColour (rig.control<Swatch> ("refColour2"), juce::Colour (0xff00ff00));
        clickOn (rig.button ("refToggle1"));
        rig.control<juce::Slider> ("refAnchor3").setValue (5.0, juce::sendNotificationSync);
        typeLabel (rig.control<juce::TextEditor> ("refLabel0"), "Mine");
    }
}

TEST (PreferencePanelCancel, PutsBackWhatWasInForceAtOpening)
{
    struct Case
    {
        const char* name;
        bool changeEverything;
    };

    for (const auto& c : { Case { "untouched", false }, Case { "every control changed", true } })
    {
        SCOPED_TRACE (c.name);
        // Left closed so that the user state is in place before the panel takes note of it.
        PreferencePanelRig rig (Theme::light, false);
        setUpUserState (rig, 3.0f);
        // 2048 points at 48 kHz: the lowest bin (23.4 Hz) is above the requested 20 Hz.
        ASSERT_NEAR (rig.analyzer.getMinFrequency(), 23.4375f, 0.001f);

        PresetManager presets (rig.processor.parameters);
        presets.setCurrentPresetName ("Mine");
        // Created after setUpUserState, so its own parameter edit is not counted. Being declared
        // after the rig, it is also destroyed first and can still unregister from a living
        // parameter.
        ParameterEvents events (rig.transientParameter());
        const auto analyserBefore = describeSpectrumSettings (rig.analyzer);
        // splitView is left out because Cancel writes that key itself; it gets its own check
        // below.
        const auto fileBefore = storedSettings (Settings::Keys::splitView);

        rig.open();

        if (c.changeEverything)
        {
            changeEveryControl (rig);
            ASSERT_NE (describeSpectrumSettings (rig.analyzer), analyserBefore);
            ASSERT_EQ (Theme::current, Theme::dark);
            ASSERT_FALSE (rig.scope.isSplitView());
            // Drops the changes caused by moving the slider, so that the counts below belong to
            // Cancel alone. The gesture counts keep running, which is why starts and ends are
            // later compared with each other and not with 1.
            events.changes = events.changesInsideGesture = 0;
        }

        clickOn (rig.button ("cancel"));

        // onClose has reset the pointer during the click. From here on rig.control() and
        // rig.button() must not be called, as they dereference the panel.
        EXPECT_EQ (rig.panel, nullptr);
        EXPECT_EQ (rig.closes, 1);
        EXPECT_EQ (rig.saves, 0);
        EXPECT_EQ (describeSpectrumSettings (rig.analyzer), analyserBefore);
        // The effective minimum is 23.4 Hz, while 20 Hz was asked for. Restoring the effective
        // value would lose the request, so the request is checked by itself.
        EXPECT_NEAR (rig.analyzer.getRequestedMinFrequency(), 20.0f, 1.0e-4f);
        EXPECT_EQ (Theme::current, Theme::light);
        // Cancel has to report the theme even in the untouched case; the exact number of calls is
        // left open.
        EXPECT_GE (rig.themeChanges, 1);
        EXPECT_FLOAT_EQ (rig.transientLengthMs(), 3.0f);
        EXPECT_TRUE (rig.scope.isSplitView());
        EXPECT_EQ (storedSetting ("splitView"), "1");

        auto fileExpected = fileBefore;

        if (c.changeEverything)
        {
            // Consent and the shortcut switch were written when chosen and stay.
            fileExpected["analyticsConsent"] = "1";
            fileExpected["keyboardShortcutsEnabled"] = "0";
            // Putting the parameter back is one edit inside one gesture.
            EXPECT_EQ (events.changes, 1);
            EXPECT_EQ (events.changesInsideGesture, 1);
            EXPECT_EQ (events.gestureStarts, events.gestureEnds);
            EXPECT_FALSE (events.gestureOpen);
        }
        else
        {
            // With nothing changed, Cancel must not touch the parameter at all: even writing the
            // same value back could mark the preset as modified.
            EXPECT_EQ (events.changes, 0);
            EXPECT_EQ (events.gestureStarts, 0);
            EXPECT_FALSE (presets.isModified());
        }

        // Apart from the keys dealt with above, the file is as it was before opening, so the
        // changed theme and analyser values never stayed in it.
        EXPECT_EQ (storedSettings (Settings::Keys::splitView), fileExpected);
    }
}

TEST (PreferencePanelCancel, EveryClosingPathEndsAPendingCapture)
{
    PreferencePanelRig rig;
    clickOn (rig.keyButton (3));
    ASSERT_TRUE (rig.controller.keyCapture != nullptr);

    rig.panel->cancel();

    EXPECT_EQ (rig.panel, nullptr);
    // The controller outlives the panel, so a capture left behind would take the next key for a
    // row that no longer exists.
    EXPECT_TRUE (rig.controller.keyCapture == nullptr);
    // The next key goes to the shortcuts again.
    EXPECT_TRUE (rig.controller.handleKeyPress (juce::KeyPress ('G')));
    EXPECT_EQ (rig.controller.keyCodes, UIController::getDefaultKeyCodes());
}

TEST (PreferencePanelReset, FromDarkThenCancel)
{
    PreferencePanelRig rig (Theme::dark, false);
    setUpUserState (rig, 5.0f);
    // Set before opening, so loadKeyBindings() picks it up and Reset has a binding to put back to
    // 'G'.
    rig.controller.keyCodes[UIController::ghost] = 'K';
    const auto analyserBefore = describeSpectrumSettings (rig.analyzer);
    const auto dark = Theme::darkPalette();

    rig.open();
    clickOn (rig.button ("reset"));

    // Reset leaves the panel open, with everything at factory values and stored.
    ASSERT_NE (rig.panel, nullptr);
    EXPECT_EQ (rig.closes, 0);
    EXPECT_EQ (Theme::current, Theme::balanced);
    // The id in the box is not the number in the file: Balanced is id 1 here but is stored as 2
    // below.
    EXPECT_EQ (rig.control<juce::ComboBox> ("theme").getSelectedId(), 1);
    EXPECT_GE (rig.themeChanges, 1);

    // The trace colours are the Dark theme's, taken before the switch to Balanced.
    const juce::Colour darkTraces[] { dark.accent, dark.traceSecondary, dark.referencePrimary, dark.referenceSecondary };
    const juce::Colour analyserTraces[] { rig.analyzer.getPrimaryColour(), rig.analyzer.getSecondaryColour(),
                                          rig.analyzer.getReferencePrimaryColour(),
                                          rig.analyzer.getReferenceSecondaryColour() };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (analyserTraces[i], darkTraces[i]) << i;
        EXPECT_EQ (rig.control<Swatch> ("colour" + juce::String (i)).colour, darkTraces[i]) << i;
    }

    // Guards the loop above: if both themes had the same accent, the first colour could not tell
    // which palette it came from.
    EXPECT_NE (dark.accent, Theme::balancedPalette().accent);
    EXPECT_FLOAT_EQ (rig.analyzer.getMinDb(), -70.0f);
    EXPECT_FLOAT_EQ (rig.analyzer.getMaxDb(), 3.0f);
    EXPECT_FLOAT_EQ (rig.analyzer.getRequestedMinFrequency(), 20.0f);
    EXPECT_FLOAT_EQ (rig.analyzer.getMaxFrequency(), 20000.0f);
    EXPECT_EQ (rig.analyzer.getSmoothingMode(), 0);
    EXPECT_FALSE (rig.analyzer.isSolidFill());
    EXPECT_FALSE (rig.scope.isSplitView());
    EXPECT_FLOAT_EQ (rig.transientLengthMs(), 2.0f);
    // Checks the text format alone; the value passed in is fixed and does not come from the
    // slider.
    EXPECT_EQ (rig.control<juce::Slider> ("transientLength").getTextFromValue (2.0), "2.0 ms");

    const auto defaults = ReferenceLine::defaultRows();

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (rig.analyzer.isReferenceLineEnabled (i));
        EXPECT_FLOAT_EQ (rig.analyzer.getReferenceLineAnchorDb (i), -30.0f);
        EXPECT_EQ (rig.analyzer.getReferenceLineColour (i), defaults[(size_t) i].colour);
        EXPECT_EQ (rig.analyzer.getReferenceLineLabel (i), defaults[(size_t) i].label);
        EXPECT_EQ (rig.control<juce::TextEditor> ("refLabel" + juce::String (i)).getText(), defaults[(size_t) i].label);
        EXPECT_EQ (rig.control<juce::Slider> ("refAnchor" + juce::String (i)).getValue(), -30.0);
    }

    EXPECT_EQ (rig.controller.keyCodes, UIController::getDefaultKeyCodes());
    EXPECT_EQ (rig.keyButton (UIController::ghost).getButtonText(), "G");

    const auto afterReset = storedSettings (Settings::Keys::splitView);
    EXPECT_EQ (storedSetting ("uiTheme"), "2");
    EXPECT_EQ (storedSetting ("minDb"), "-70.0");
    // Colours are stored as signed decimal numbers. An opaque one has its top bit set and so comes
    // out negative: 0xff102030 would be -15720400.
    EXPECT_EQ (storedSetting ("midColour"), juce::String ((int) dark.accent.getARGB()));
    // 71 is the character code of 'G', replacing the 'K' set before opening.
    EXPECT_EQ (storedSetting ("keyRemap_3"), "71");
    EXPECT_EQ (storedSetting ("refLine0Enabled"), "0");
    EXPECT_EQ (storedSetting ("splitView"), "0");

    clickOn (rig.button ("cancel"));

    // Cancel restores what was in force at opening, but not the file nor the key bindings.
    EXPECT_EQ (rig.panel, nullptr);
    // Reset does not renew what Cancel goes back to: the values from before opening return, not
    // the factory ones.
    EXPECT_EQ (describeSpectrumSettings (rig.analyzer), analyserBefore);
    EXPECT_EQ (Theme::current, Theme::dark);
    EXPECT_FLOAT_EQ (rig.transientLengthMs(), 5.0f);
    EXPECT_TRUE (rig.scope.isSplitView());
    EXPECT_EQ (rig.controller.keyCodes, UIController::getDefaultKeyCodes());
    EXPECT_EQ (storedSettings (Settings::Keys::splitView), afterReset);
    // The one key here that Cancel does write: Reset stored 0, and putting the split view back
    // stores 1. That is why both maps leave it out.
    EXPECT_EQ (storedSetting ("splitView"), "1");
}

TEST (PreferencePanelSave, StoresTheAnalyserTheThemeAndTheKeysThenCloses)
{
    PreferencePanelRig rig (Theme::balanced, false);
    setUpUserState (rig, 3.0f);
    rig.open();

    // Id 3 is Light, which the file holds as 1.
    rig.control<juce::ComboBox> ("theme").setSelectedId (3, juce::sendNotificationSync);
    rig.control<juce::Slider> ("maxDb").setValue (-6.0, juce::sendNotificationSync);
    clickOn (rig.button ("save"));

    EXPECT_EQ (rig.panel, nullptr);
    EXPECT_EQ (rig.saves, 1);
    EXPECT_EQ (rig.closes, 1);
    EXPECT_EQ (Theme::current, Theme::light);
    EXPECT_EQ (storedSetting ("uiTheme"), "1");
    EXPECT_EQ (storedSetting ("maxDb"), "-6.0");
    // 49 is the character code of '1'. No binding was changed in this test, so Save stores the
    // unchanged ones as well.
    EXPECT_EQ (storedSetting ("keyRemap_0"), "49");
}

TEST (PreferencePanelControls, ActAtOnceOnTheirTargets)
{
    PreferencePanelRig rig;

    // The panel passes both ends unordered; the analyser keeps its maximum above the minimum.
    rig.control<juce::Slider> ("maxDb").setValue (-24.0, juce::sendNotificationSync);
    // Setting the maximum first makes the two ends cross: it stands at -24 when the minimum
    // arrives at -12. The minimum is kept and the maximum gives way, to -11 or higher.
    rig.control<juce::Slider> ("minDb").setValue (-12.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.analyzer.getMinDb(), -12.0f);
    EXPECT_GE (rig.analyzer.getMaxDb(), -11.0f);

    // An unknown smoothing id reads as 1/3 octave.
    rig.control<juce::ComboBox> ("smooth").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.analyzer.getSmoothingMode(), 2);

    typeLabel (rig.control<juce::TextEditor> ("refLabel2"), "");
    EXPECT_EQ (rig.analyzer.getReferenceLineLabel (2), "");
    EXPECT_EQ (rig.control<juce::Slider> ("refAnchor2").getTextFromValue (-7.0), "-7dB");

    clickOn (rig.button ("splitScope"));
    EXPECT_TRUE (rig.scope.isSplitView());
    EXPECT_EQ (storedSetting ("splitView"), "1");

    // Consent is written at once.
    rig.control<juce::ComboBox> ("analytics").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (Settings::getAnalyticsConsent());
}

TEST (PreferencePanelColourSwatch, APanelClosedUnderAnOpenSelectorHearsNoMore)
{
    // The selector's change arrives as a message: changed before or after the panel goes.
    for (const auto changeBeforeClosing : { false, true })
    {
        SCOPED_TRACE (changeBeforeClosing ? "changed, then closed" : "closed, then changed");
        PreferencePanelRig rig;
        auto& swatch = rig.control<Swatch> ("colour1");
        clickOn (swatch);
        // A SafePointer turns null when its component is deleted, so the test can tell whether the
        // selector is still there after the panel has gone.
        juce::Component::SafePointer<juce::ColourSelector> selector (swatch.getSelector());
        ASSERT_TRUE (pumpUntil ([&] { return selector != nullptr && selector->isShowing(); }));
        const auto before = rig.analyzer.getSecondaryColour();

        if (changeBeforeClosing)
            selector->setCurrentColour (juce::Colour (0xff00ffff));

        // Deletes the panel directly, without cancel() or onClose, so nothing is restored and a
        // changed colour could only come from the selector. The swatch reference is dead from here
        // on.
        rig.panel.reset();

        if (! changeBeforeClosing)
            selector->setCurrentColour (juce::Colour (0xff00ffff));

        // Gives the selector's change message time to be delivered; without this the colour would
        // be unchanged simply because nothing had run yet.
        pumpMessages (50);
        EXPECT_EQ (rig.analyzer.getSecondaryColour(), before);
        // The selector has to outlive the panel, or no late change could have been sent.
        ASSERT_NE (selector, nullptr);
    }
}

TEST (PreferencePanelColourSwatch, FollowsTheSelectorWhileItMoves)
{
    PreferencePanelRig rig;
    int syncs = 0;
    // Counts how often the panel reports a change of its trace colours; a single pick must give
    // exactly one report.
    rig.panel->onColoursChanged = [&] { ++syncs; };

    pickColour (rig.control<Swatch> ("colour3"), juce::Colour (0xff123456));
    EXPECT_EQ (rig.analyzer.getReferenceSecondaryColour(), juce::Colour (0xff123456));
    EXPECT_EQ (syncs, 1);

    // A reference line's colour goes to the line alone.
    pickColour (rig.control<Swatch> ("refColour1"), juce::Colour (0xff654321));
    EXPECT_EQ (rig.analyzer.getReferenceLineColour (1), juce::Colour (0xff654321));
    EXPECT_EQ (syncs, 1);
}
