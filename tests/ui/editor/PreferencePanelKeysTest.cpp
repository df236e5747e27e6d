/*
 * Drives the key rows of the preference panel with clicks and key presses and checks how bindings
 * travel. A click arms a row; the next key given to the controller then goes to the panel instead
 * of running a shortcut, and lands in the panel's own list of codes. Rows that share a code turn
 * orange. Save hands the list to the controller and the settings and closes the panel, while Reset
 * stores the defaults and leaves it open. Rows, UIController actions and keyRemap_ suffixes share
 * one index.
 */
#include "PreferencePanelRig.h"

#include "services/Settings.h"
#include "support/MouseEvents.h"
#include "support/SpectrumSettingsText.h"

namespace
{
    const juce::Colour orange (PreferencePanel::duplicateKeyColour);

    bool isMarked (PreferencePanelRig& rig, int row)
    {
        return rig.keyButton (row).findColour (juce::TextButton::buttonColourId) == orange;
    }

    juce::Array<int> markedRows (PreferencePanelRig& rig)
    {
        // Rows come out in ascending order, so expected lists must be written that way, whichever
        // row took the key last.
        juce::Array<int> rows;

        for (int i = 0; i < PreferencePanel::numKeyRows; ++i)
            if (isMarked (rig, i))
                rows.add (i);

        return rows;
    }

    // Callbacks that log which action ran.
    void logActions (UIController& controller, juce::StringArray& log)
    {
        // Only these three actions write to the log. The lambdas hold a reference, so the log must
        // outlive the last key press sent to the controller.
        UIController::Callbacks c;
        c.toggleChannel1 = [&log] { log.add ("primary"); };
        c.toggleGhost = [&log] { log.add ("ghost"); };
        c.toggleTarget = [&log] { log.add ("target"); };
        controller.setCallbacks (std::move (c));
    }
}

TEST (PreferencePanelKeys, ShowTheControllersBindingsWithTheirNames)
{
    PreferencePanelRig rig (Theme::balanced, false);
    Settings::KeyRemaps remaps = UIController::getDefaultKeyCodes();
    // A lower-case code, 107: the row must still show K.
    remaps[UIController::hold] = 'k';
    ASSERT_TRUE (Settings::saveKeyRemaps (remaps));
    Settings::loadKeyRemaps (rig.controller.keyCodes);

    // Opened only now, so that the panel finds the remapped hold key in the controller.
    rig.open();

    // Index 5, hold, shows K in place of its default H; the others show their defaults. The loop
    // indexes this array by row, so a new row needs an entry here.
    const char* const expected[] { "1", "2", "R", "G", "Z", "K", "Tab", "S", "D", "O", "F", "W", "T", "P", "V", "C", "X" };

    for (int i = 0; i < PreferencePanel::numKeyRows; ++i)
    {
        EXPECT_EQ (rig.keyButton (i).getButtonText(), expected[i]) << i;
        EXPECT_FALSE (rig.keyButton (i).getToggleState()) << i;
        EXPECT_EQ (rig.control<juce::Label> ("keyLabel" + juce::String (i)).getText(), UIController::getActionName (i));
    }

    EXPECT_TRUE (markedRows (rig).isEmpty());
}

TEST (PreferencePanelKeys, ADuplicateIsMarkedAndSaveHandsTheKeysOver)
{
    PreferencePanelRig rig;
    juce::StringArray log;
    logActions (rig.controller, log);

    clickOn (rig.keyButton (UIController::ghost));
    EXPECT_EQ (rig.keyButton (UIController::ghost).getButtonText(), "?");
    EXPECT_TRUE (rig.keyButton (UIController::ghost).getToggleState());
    EXPECT_EQ (rig.panel->getCaptureIndex(), (int) UIController::ghost);

    // True means the key was consumed. 1 is also primary's shortcut, so without the capture it
    // would run that action and leave an entry in the log.
    EXPECT_TRUE (rig.controller.handleKeyPress (juce::KeyPress ('1')));

    EXPECT_EQ (rig.keyButton (UIController::ghost).getButtonText(), "1");
    EXPECT_EQ (rig.keyButton (UIController::primary).getButtonText(), "1");
    EXPECT_EQ (markedRows (rig), (juce::Array<int> { UIController::primary, UIController::ghost }));
    EXPECT_EQ (rig.panel->getCaptureIndex(), -1);
    // Nothing reaches the controller before Save.
    EXPECT_EQ (rig.controller.keyCodes, UIController::getDefaultKeyCodes());
    EXPECT_TRUE (log.isEmpty());

    // Primary moves to K: no duplicate left.
    clickOn (rig.keyButton (UIController::primary));
    rig.controller.handleKeyPress (juce::KeyPress ('k'));
    EXPECT_TRUE (markedRows (rig).isEmpty());

    clickOn (rig.button ("save"));
    ASSERT_EQ (rig.panel, nullptr);
    EXPECT_EQ (storedSetting ("keyRemap_3"), "49");
    EXPECT_EQ (storedSetting ("keyRemap_0"), "75");

    // G, ghost's old key, now runs none of the logged actions: three presses leave two entries.
    for (const auto code : { '1', 'K', 'G' })
        rig.controller.handleKeyPress (juce::KeyPress (code));

    EXPECT_EQ (log, (juce::StringArray { "ghost", "primary" }));
}

TEST (PreferencePanelKeys, EscapeWhileArmedCancelsOnlyTheCapture)
{
    PreferencePanelRig rig;
    clickOn (rig.keyButton (UIController::ghost));

    for (const auto modifiers : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::shiftModifier) })
    {
        // On the first pass the click above has already armed the row, so this one must keep it
        // armed; on the second pass it arms the row afresh.
        clickOn (rig.keyButton (UIController::ghost));
        EXPECT_TRUE (rig.controller.handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey, modifiers, 0)));
        EXPECT_EQ (rig.keyButton (UIController::ghost).getButtonText(), "G");
        EXPECT_FALSE (rig.keyButton (UIController::ghost).getToggleState());
        EXPECT_EQ (rig.panel->getCaptureIndex(), -1);
        EXPECT_TRUE (rig.controller.keyCapture == nullptr);
        EXPECT_EQ (rig.panel->getKeyCodes(), UIController::getDefaultKeyCodes());
    }

    ASSERT_NE (rig.panel, nullptr);
    EXPECT_EQ (rig.closes, 0);
}

TEST (PreferencePanelKeys, AnyOtherKeyBindsAsTheShortcutsCompareIt)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        // The code after folding: 103 (g) becomes 71 (G), and ! typed with Shift becomes 49 (1).
        // Codes for arrows, Delete and function keys differ between platforms, so those cases use
        // the JUCE constants.
        int storedCode;
        juce::String shown;
        bool sharedWithGhost;
    };

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const Case cases[] {
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), 13, "Return", false },
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey), 32, "Space", false },
        { "g as X11 sends it", juce::KeyPress (103), 'G', "G", true },
        { "Shift+1 as X11 sends it", juce::KeyPress ('!', shift, '!'), '1', "1", false },
        { "Ctrl+Q", juce::KeyPress ('q', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0), 'Q', "Q", false },
        { "Left", juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress::leftKey, "Left", false },
        { "Delete", juce::KeyPress (juce::KeyPress::deleteKey), juce::KeyPress::deleteKey, "Del", false },
        { "F5", juce::KeyPress (juce::KeyPress::F5Key), juce::KeyPress::F5Key, juce::KeyPress (juce::KeyPress::F5Key).getTextDescription(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreferencePanelRig rig;
        clickOn (rig.keyButton (UIController::target));
        EXPECT_TRUE (rig.controller.handleKeyPress (c.key));

        EXPECT_EQ (rig.panel->getKeyCodes()[UIController::target], c.storedCode);
        EXPECT_EQ (rig.keyButton (UIController::target).getButtonText(), c.shown);
        EXPECT_EQ (isMarked (rig, UIController::ghost), c.sharedWithGhost);
        // The 1 from Shift+1 clashes with primary, not ghost, so target is marked while ghost is
        // not.
        EXPECT_EQ (isMarked (rig, UIController::target), c.sharedWithGhost || c.storedCode == '1');

        juce::StringArray log;
        logActions (rig.controller, log);
        clickOn (rig.button ("save"));
        EXPECT_EQ (storedSetting ("keyRemap_12"), juce::String (c.storedCode));
        EXPECT_EQ (rig.controller.keyCodes[UIController::target], c.storedCode);
    }
}

TEST (PreferencePanelKeys, ArmingAnotherRowMovesTheCapture)
{
    PreferencePanelRig rig;
    clickOn (rig.keyButton (UIController::hold));
    clickOn (rig.keyButton (UIController::target));

    // The row that loses the capture gets its old name back; its binding was never touched.
    EXPECT_EQ (rig.keyButton (UIController::hold).getButtonText(), "H");
    EXPECT_FALSE (rig.keyButton (UIController::hold).getToggleState());
    EXPECT_EQ (rig.keyButton (UIController::target).getButtonText(), "?");
    EXPECT_EQ (rig.panel->getCaptureIndex(), (int) UIController::target);

    // Clicking the armed row again keeps it armed.
    clickOn (rig.keyButton (UIController::target));
    EXPECT_EQ (rig.keyButton (UIController::target).getButtonText(), "?");
    EXPECT_TRUE (rig.controller.keyCapture != nullptr);
}

TEST (PreferencePanelKeys, ResetWhileArmedKeepsTheCapture)
{
    PreferencePanelRig rig;
    // Ghost on 1 makes a duplicate with primary for Reset to clear; target is then left armed.
    clickOn (rig.keyButton (UIController::ghost));
    rig.controller.handleKeyPress (juce::KeyPress ('1'));
    clickOn (rig.keyButton (UIController::target));

    clickOn (rig.button ("reset"));

    // The armed row is included: it shows T again instead of ?, although it still waits for a key.
    for (int i = 0; i < PreferencePanel::numKeyRows; ++i)
        EXPECT_EQ (rig.keyButton (i).getButtonText(),
                   PreferencePanel::getKeyName (UIController::getDefaultKeyCodes()[(size_t) i])) << i;

    EXPECT_TRUE (markedRows (rig).isEmpty());
    // 71 is G: Reset writes the defaults at once, without Save.
    EXPECT_EQ (storedSetting ("keyRemap_3"), "71");
    EXPECT_EQ (rig.panel->getCaptureIndex(), (int) UIController::target);

    // The next key still lands in the armed row.
    rig.controller.handleKeyPress (juce::KeyPress ('j'));
    EXPECT_EQ (rig.keyButton (UIController::target).getButtonText(), "J");
    EXPECT_EQ (rig.panel->getKeyCodes()[UIController::target], 'J');
    // J is in the panel's list only; the controller keeps T until Save.
    EXPECT_EQ (rig.controller.keyCodes[UIController::target], 'T');
}

TEST (PreferencePanelKeys, WithoutAControllerNothingArms)
{
    PreferencePanelRig rig;
    rig.panel->setUIController (nullptr);
    // With no controller to read from, the rows fall back to the default keys.
    rig.panel->loadKeyBindings();

    clickOn (rig.keyButton (UIController::ghost));
    EXPECT_EQ (rig.panel->getCaptureIndex(), -1);
    EXPECT_EQ (rig.keyButton (UIController::ghost).getButtonText(), "G");

    // Save still stores the codes.
    clickOn (rig.button ("save"));
    // 88 is X, the default of row 16, the last one, so the write reached the end of the list.
    EXPECT_EQ (storedSetting ("keyRemap_16"), "88");
}

TEST (PreferencePanelKeys, KeyNames)
{
    struct Case
    {
        int code;
        juce::String name;
    };

    // Codes 33 and 126 are the ends of the range shown as a single character, with letters in
    // upper case. 32 just below has a word of its own, and 127 just above gets JUCE's description.
    const Case cases[] {
        { 8, "Bksp" }, { 9, "Tab" }, { 13, "Return" }, { 32, "Space" }, { 33, "!" }, { 49, "1" }, { 71, "G" },
        { 103, "G" }, { 'z', "Z" }, { 126, "~" }, { juce::KeyPress::leftKey, "Left" }, { juce::KeyPress::upKey, "Up" },
        { juce::KeyPress::rightKey, "Right" }, { juce::KeyPress::downKey, "Down" }, { juce::KeyPress::deleteKey, "Del" },
        { juce::KeyPress::F5Key, juce::KeyPress (juce::KeyPress::F5Key).getTextDescription() },
        { juce::KeyPress::homeKey, juce::KeyPress (juce::KeyPress::homeKey).getTextDescription() },
        { 127, juce::KeyPress (127).getTextDescription() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PreferencePanel::getKeyName (c.code), c.name) << c.code;

    // The table compares F5 with JUCE's own text; this pins down what the user reads.
    EXPECT_EQ (PreferencePanel::getKeyName (juce::KeyPress::F5Key), "F5");
}
