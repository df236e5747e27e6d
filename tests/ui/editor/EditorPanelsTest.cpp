/*
 * Drives the preference and calibration panels by clicks, toggles and key presses, and checks
 * where they lie, what closes them and what a close undoes. Every test builds its own EditorRig,
 * so it starts from a fresh processor, editor and settings home. Controls inside the preference
 * panel are found through panelControl by component id, which works only while that panel is open,
 * so a toggle has to come first. The cancel checks lean on openAndChange, whose unsaved edit shows
 * in the spectrum analyser at once.
 */
#include "EditorRig.h"

#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "services/Settings.h"
#include "ui/editor/PreferencePanel.h"

namespace
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    // A control of the open preference panel by its component id.
    template <typename ControlType>
    ControlType* panelControl (TalvenorAudioProcessorEditor& editor, const juce::String& id)
    {
        // A std::function, because a lambda held by auto cannot name itself in its own
        // initialiser. The search goes depth first and returns the first match, so with a repeated
        // id the earlier child wins.
        std::function<juce::Component* (juce::Component&)> find = [&] (juce::Component& parent) -> juce::Component*
        {
            for (auto* child : parent.getChildren())
            {
                if (child->getComponentID() == id)
                    return child;

                if (auto* inner = find (*child))
                    return inner;
            }

            return nullptr;
        };

        auto* panel = editor.getPreferencePanel();
        // Null can mean three things: no open panel, no such id, or a control of another type.
        return panel != nullptr ? dynamic_cast<ControlType*> (find (*panel)) : nullptr;
    }

    // Opens the preference panel and moves the Max dB slider, an unsaved change.
    void openAndChange (TalvenorAudioProcessorEditor& editor)
    {
        // The call is a toggle, so the panel must be closed on entry, otherwise this would close
        // it.
        editor.togglePreferencePanel();
        // ASSERT leaves only this helper: the test is marked as failed, but its body runs on after
        // the call.
        ASSERT_NE (editor.getPreferencePanel(), nullptr);
        auto* slider = panelControl<juce::Slider> (editor, "maxDb");
        ASSERT_NE (slider, nullptr);
        // The synchronous notification runs the slider's listeners before setValue returns, so the
        // analyser can be checked on the next line without pumping messages.
        slider->setValue (-6.0, juce::sendNotificationSync);
        ASSERT_FLOAT_EQ (editor.getSpectrumAnalyzer().getMaxDb(), -6.0f);
    }
}

TEST (EditorPanels, OpenAboveABackdropAtTheTopRight)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1300, 700);
    clickOn (editor.getHeaderBar()->getSettingsPill());

    auto* panel = editor.getPreferencePanel();
    auto* backdrop = editor.getPanelBackdrop();
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (backdrop, nullptr);
    // The x of 912 is 1300 - 380 - 8: the panel keeps 8 pixels free to the right edge.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (912, 36, 380, 360));
    EXPECT_EQ (backdrop->getBounds(), juce::Rectangle<int> (0, 0, 1300, 700));
    EXPECT_TRUE (panel->isVisible() && backdrop->isVisible());
    // The panel lies above the backdrop and both above every other part of the window
    // (the framework keeps its resize corner on top of all).
    const auto panelIndex = editor.getIndexOfChildComponent (panel);
    // Child indices run from back to front, so an index one lower means nothing lies between
    // backdrop and panel.
    EXPECT_EQ (editor.getIndexOfChildComponent (backdrop), panelIndex - 1);

    for (int i = panelIndex + 1; i < editor.getNumChildComponents(); ++i)
        EXPECT_TRUE (editor.getChildComponent (i)->isAlwaysOnTop()) << i;

    saveSnapshot (snapshotOf (editor), "editor-preference-panel");

    // The panel follows the window's width.
    editor.setSize (1100, 600);
    // The pointer from before the resize is used again: the panel is moved, not rebuilt. Its x is
    // now 1100 - 388 = 712.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (712, 36, 380, 360));
}

TEST (EditorPanels, EveryClosingPathCancelsThePanel)
{
    // One way to close; it receives the editor with the panel open and one unsaved change.
    struct Case
    {
        const char* name;
        std::function<void (TalvenorAudioProcessorEditor&)> close;
    };

    const Case cases[] {
        { "settings pill", [] (auto& e) { clickOn (e.getHeaderBar()->getSettingsPill()); } },
        // The backdrop goes with the panel inside its mouse-down: no mouse-up follows.
        { "backdrop", [] (auto& e)
          {
              auto& backdrop = *e.getPanelBackdrop();
              // The point lies near the left edge, far from the panel, which starts 388 pixels
              // from the right edge.
              backdrop.mouseDown (mouseEventAt (backdrop, { 20.0f, 300.0f },
                                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
          } },
        { "Cancel", [] (auto& e) { clickOn (*panelControl<juce::Button> (e, "cancel")); } },
        { "Escape", [] (auto& e) { EXPECT_TRUE (e.keyPressed (escape, &e)); } },
        { "Escape with shortcuts off", [] (auto& e)
          {
              // Escape must close the panel and count as handled even when the shortcuts setting
              // is off. The setting goes into this rig's own home, so it does not reach the next
              // case.
              Settings::setKeyboardShortcutsEnabled (false);
              EXPECT_TRUE (e.keyPressed (escape, &e));
          } },
    };

    for (const auto& c : cases)
    {
        // Puts the case name on failures raised inside openAndChange and the close function as
        // well, which do not print it themselves.
        SCOPED_TRACE (c.name);
        EditorRig rig;
        auto& editor = rig.open();
        // Read before the change, so the test compares with whatever the editor opened with and
        // not with a fixed default.
        const auto maxDb = editor.getSpectrumAnalyzer().getMaxDb();
        openAndChange (editor);

        c.close (editor);

        EXPECT_EQ (editor.getPreferencePanel(), nullptr);
        EXPECT_EQ (editor.getPanelBackdrop(), nullptr);
        EXPECT_FLOAT_EQ (editor.getSpectrumAnalyzer().getMaxDb(), maxDb);
    }
}

TEST (EditorPanels, ClosingTheWindowUnderAnOpenColourSelector)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.togglePreferencePanel();
    auto* swatch = panelControl<PreferencePanel::ColourSwatch> (editor, "colour0");
    ASSERT_NE (swatch, nullptr);
    clickOn (*swatch);
    // A SafePointer turns null when the selector is deleted, so the wait below can test it at any
    // time.
    juce::Component::SafePointer<juce::ColourSelector> selector (swatch->getSelector());
    ASSERT_TRUE (pumpUntil ([&] { return selector != nullptr && selector->isShowing(); }));

    rig.close();
    // The editor and its swatch are gone here, and the colour change must not reach them.
    // ColourSelector delivers its change message later through the message loop, hence the
    // pumping. Nothing is expected after this point: getting through it is the check.
    selector->setCurrentColour (juce::Colour (0xff00ff00));
    pumpMessages (50);

    // The modal manager is shared by the whole process, so whatever is still modal is dismissed
    // before the next test. That too finishes on the message loop, which needs the second pump.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpMessages (20);
}

TEST (EditorPanels, OnePanelsOpeningClosesTheOther)
{
    EditorRig rig;
    auto& editor = rig.open();
    const auto maxDb = editor.getSpectrumAnalyzer().getMaxDb();
    openAndChange (editor);

    // The preference panel is cancelled, not saved.
    editor.toggleCalibrationPanel();
    EXPECT_EQ (editor.getPreferencePanel(), nullptr);
    ASSERT_NE (editor.getCalibrationPanel(), nullptr);
    ASSERT_NE (editor.getPanelBackdrop(), nullptr);
    EXPECT_FLOAT_EQ (editor.getSpectrumAnalyzer().getMaxDb(), maxDb);
    // 388 is the width of 380 plus the 8 pixel margin; this panel is 380 high, the preference
    // panel 360.
    EXPECT_EQ (editor.getCalibrationPanel()->getBounds(),
               juce::Rectangle<int> (editor.getWidth() - 388, 36, 380, 380));

    editor.togglePreferencePanel();
    EXPECT_EQ (editor.getCalibrationPanel(), nullptr);
    EXPECT_NE (editor.getPreferencePanel(), nullptr);
    EXPECT_NE (editor.getPanelBackdrop(), nullptr);

    // The backdrop and the toggle close the calibration panel with its backdrop.
    editor.toggleCalibrationPanel();
    // The reference is good only until the mouse-down, which removes the backdrop; after it the
    // editor is asked again.
    auto& backdrop = *editor.getPanelBackdrop();
    backdrop.mouseDown (mouseEventAt (backdrop, { 20.0f, 300.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (editor.getCalibrationPanel(), nullptr);
    EXPECT_EQ (editor.getPanelBackdrop(), nullptr);

    // The first call opens the panel, since the backdrop click left none open, and the second
    // closes it.
    editor.toggleCalibrationPanel();
    editor.toggleCalibrationPanel();
    EXPECT_EQ (editor.getCalibrationPanel(), nullptr);
    EXPECT_EQ (editor.getPanelBackdrop(), nullptr);
}

TEST (EditorPanels, ShiftEscapeIsNoCloseKey)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.togglePreferencePanel();

    // KeyPress equality includes the modifiers, so this key differs from the plain escape constant
    // above.
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), &editor);
    EXPECT_NE (editor.getPreferencePanel(), nullptr);
}

namespace
{
    // Opens the preference panel and arms Ghost's key button.
    juce::Button* armGhostKey (TalvenorAudioProcessorEditor& editor)
    {
        editor.togglePreferencePanel();
        auto* ghost = panelControl<juce::Button> (editor, "keyButton3");

        if (ghost != nullptr)
            clickOn (*ghost);

        // The text "?" marks a button waiting for a key. A missing button and one that did not arm
        // both give null, so callers need a single check.
        return ghost != nullptr && ghost->getButtonText() == "?" ? ghost : nullptr;
    }
}

TEST (EditorPanels, EscapeWhileAKeyIsArmedEndsOnlyTheCapture)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto* ghost = armGhostKey (editor);
    ASSERT_NE (ghost, nullptr);

    // The first Escape goes to the armed button, which gets its old "G" back. Only the second,
    // with no capture running, closes the panel; both count as handled.
    EXPECT_TRUE (editor.keyPressed (escape, &editor));
    ASSERT_NE (editor.getPreferencePanel(), nullptr);
    EXPECT_EQ (ghost->getButtonText(), "G");

    EXPECT_TRUE (editor.keyPressed (escape, &editor));
    EXPECT_EQ (editor.getPreferencePanel(), nullptr);
}

TEST (EditorPanels, TheKeysTabShowsAndSavesTheWindowsOwnKeys)
{
    EditorRig rig;
    auto& editor = rig.open();

    // Ghost moved to K through the panel (X11 sends k as 107): the window's shortcuts follow
    // after Save.
    auto* ghost = armGhostKey (editor);
    ASSERT_NE (ghost, nullptr);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('k'), &editor));
    EXPECT_EQ (ghost->getButtonText(), "K");
    // Save closes the panel and its controls with it, so the ghost pointer must not be used below.
    clickOn (*panelControl<juce::Button> (editor, "save"));
    ASSERT_EQ (editor.getPreferencePanel(), nullptr);

    // G is no shortcut any more; K flips GHOST.
    auto& ghostToggle = editor.getFooterBar().ghostButton;
    const auto ghostBefore = ghostToggle.getToggleState();
    // False means the key was not consumed, so G is free for others again.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('g'), &editor));
    EXPECT_EQ (ghostToggle.getToggleState(), ghostBefore);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('k'), &editor));
    EXPECT_NE (ghostToggle.getToggleState(), ghostBefore);
}
