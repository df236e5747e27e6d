// The keyboard shortcuts through the real editor: what each action changes in the window,
// the views and the processor, and the editor's own rules around the dispatch.

#include "EditorStateProbe.h"

#include "support/HostRecorder.h"
#include "support/X11KeyPress.h"

using namespace EditorProbe;

namespace
{
    // Sends one key straight to the editor and returns the names of the state entries that differ
    // afterwards; taken receives the editor's own answer, so callers can check "key consumed" and
    // "something changed" separately. The queue is drained between the two snapshots because a
    // toggle may post its click as a message, and an earlier snapshot would miss that effect.
    Names press (EditorRig& rig, const juce::KeyPress& key, bool& taken)
    {
        const auto before = stateOf (rig);
        taken = rig.get().keyPressed (key, &rig.get());
        drainMessages();
        return changedBetween (before, stateOf (rig));
    }

    struct Modifier
    {
        const char* name;
        int flags;
    };

    // The first table below runs once for each of these, so Ctrl and Alt are expected to act like
    // the plain key, and only Shift may select another result.
    const Modifier modifiers[] = {
        { "plain", 0 },
        { "Shift", juce::ModifierKeys::shiftModifier },
        { "Ctrl", juce::ModifierKeys::ctrlModifier },
        { "Alt", juce::ModifierKeys::altModifier },
    };

    // Menu results count from 1 while view modes count from 0, so 2 selects view mode 1, the
    // oscilloscope.
    void showOscilloscope (TalvenorAudioProcessorEditor& editor)   { editor.getFooterBar().viewModePill.menuResult (2); }
    // Enabling the button is enough to let T act; no target curve is loaded here.
    void enableTarget (TalvenorAudioProcessorEditor& editor)       { editor.getFooterBar().targetButton.setEnabled (true); }
}

TEST (EditorShortcuts, EachActionChangesWhatItShouldWhateverTheModifiers)
{
    struct Case
    {
        const char* action;
        int key;
        void (*setUp) (TalvenorAudioProcessorEditor&);
        // The complete set of changes: the comparison is for equality, so a side effect on any
        // other entry of stateOf fails the case as well.
        Names changes;
        Names withShift;   // what Shift+key changes instead; empty: the same
    };

    // A row with empty changes still expects the key to be taken: C in the spectrum view does
    // nothing, but the host does not get it either. REF is disabled in a freshly polled editor,
    // yet R is expected to switch the reference, whereas T does depend on its button being
    // enabled.
    const Case cases[] = {
        { "Primary", '1', nullptr, { "Ch1" }, { "output1" } },
        { "Secondary", '2', nullptr, { "Ch2" }, { "output2" } },
        { "Reference", 'R', nullptr, { "reference" }, {} },
        { "Ghost", 'G', nullptr, { "ghost" }, {} },
        { "Freeze", 'Z', nullptr, { "freeze" }, {} },
        { "Hold (SAVE keeps its state)", 'H', nullptr, { "hold" }, {} },
        { "Cycle Mode", juce::KeyPress::tabKey, nullptr, { "channelMode" }, {} },
        { "Cycle Slope", 'S', nullptr, { "slope" }, {} },
        { "Cycle Decay", 'D', nullptr, { "decay" }, {} },
        { "Cycle Overlap", 'O', nullptr, { "overlap" }, {} },
        { "Cycle FFT", 'F', nullptr, { "fftOrder" }, {} },
        { "Fullscreen", 'W', nullptr, { "fullscreen" }, {} },
        { "Target without a curve", 'T', nullptr, {}, {} },
        { "Target", 'T', enableTarget, { "target" }, {} },
        { "Performance", 'P', nullptr, { "performance" }, {} },
        { "View Mode", 'V', nullptr, { "viewMode" }, {} },
        { "View Mode from the oscilloscope", 'V', showOscilloscope, { "viewMode" }, {} },
        { "Spectral Color in the spectrum view", 'C', nullptr, {}, {} },
        { "Spectral Color", 'C', showOscilloscope, { "spectral" }, {} },
        { "Split View in the spectrum view", 'X', nullptr, {}, {} },
        { "Split View", 'X', showOscilloscope, { "split" }, {} },
    };

    for (const auto& c : cases)
    {
        for (const auto& m : modifiers)
        {
            // A new rig for each pairing of case and modifier, 21 times 4, so that no toggle or
            // cycle position carries over from the press before.
            EditorRig rig;
            auto& editor = openPolled (rig);

            // Must run before press(), which takes its first snapshot on entry; otherwise the
            // switch to the oscilloscope would count as a change made by the key.
            if (c.setUp != nullptr)
                c.setUp (editor);

            const auto shift = (m.flags & juce::ModifierKeys::shiftModifier) != 0;
            // Shift+1 expects output1 in place of Ch1. Shift+R has no entry of its own and falls
            // back to reference, and Ctrl+1 stays with Ch1.
            const auto& expected = shift && ! c.withShift.empty() ? c.withShift : c.changes;
            bool taken = false;
            const auto changed = press (rig, x11Press (c.key, m.flags), taken);

            EXPECT_TRUE (taken) << c.action << ", " << m.name;
            EXPECT_EQ (changed, expected) << c.action << ", " << m.name << ": changed " << joined (changed);
        }
    }
}

TEST (EditorShortcuts, EachActionGoesBothWays)
{
    // A second press undoes the first; a cycle comes back after its last entry. (G is not
    // here: without a sidechain its first press leaves the views' ghost hidden.)
    struct Case
    {
        const char* action;
        int key;
        int modifiers;
        // How many presses lead back to the start: 2 for a toggle, otherwise the length of the
        // cycle, such as 3 channel modes or 4 decay values.
        int presses;
    };

    const Case cases[] = {
        { "Primary", '1', 0, 2 },                     { "Primary output", '1', juce::ModifierKeys::shiftModifier, 2 },
        { "Secondary output", '2', juce::ModifierKeys::shiftModifier, 2 },
        { "Reference", 'R', 0, 2 },
        { "Freeze", 'Z', 0, 2 },                      { "Hold", 'H', 0, 2 },
        { "Cycle Mode", juce::KeyPress::tabKey, 0, 3 }, { "Fullscreen", 'W', 0, 2 },
        { "Cycle Slope", 'S', 0, 3 },                 { "Cycle Decay", 'D', 0, 4 },
        { "Cycle Overlap", 'O', 0, 3 },               { "Cycle FFT", 'F', 0, 3 },
        { "Performance", 'P', 0, 2 },                 { "View Mode", 'V', 0, 2 },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        openPolled (rig);
        // Taken after openPolled has saved the analyser's settings. Without that save the stored
        // half of slope, decay, overlap and FFT could start as "-" and would not return to it once
        // a press had written a value.
        const auto start = stateOf (rig);
        bool taken = false;

        for (int i = 0; i < c.presses; ++i)
        {
            const auto changed = press (rig, x11Press (c.key, c.modifiers), taken);
            // Each single press has to change something, so a cycle that stalls on one entry and
            // still ends where it began does not pass.
            EXPECT_FALSE (changed.empty()) << c.action << ", press " << i + 1;
        }

        // Compares the whole map and not just the entry of this action, so anything a press leaves
        // behind elsewhere shows up too.
        EXPECT_EQ (stateOf (rig), start) << c.action;
    }
}

TEST (EditorShortcuts, OutputShortcutsChangeTheirParameterInsideOneGesture)
{
    for (const auto key : { '1', '2' })
    {
        EditorRig rig;
        auto& editor = openPolled (rig);
        HostRecorder host;
        // Attached only once the editor is open and polled, so the recorder holds nothing but the
        // events of the key.
        rig.processor.addListener (&host);

        const auto* output = rig.processor.parameters.getParameter (key == '1' ? ParameterIds::outputPrimaryEnable
                                                                               : ParameterIds::outputSecondaryEnable);
        // The recorder names parameters by index, so the expected texts are built from the index
        // instead of fixing the parameter order here.
        const auto index = juce::String (output->getParameterIndex());

        EXPECT_TRUE (editor.keyPressed (x11Press (key, juce::ModifierKeys::shiftModifier), &editor));
        // The output starts switched on, hence the single value 0. Order and count both matter:
        // for index 7 the list has to be exactly "begin 7", "value 7=0", "end 7".
        EXPECT_EQ (host.events, (juce::StringArray { "begin " + index, "value " + index + "=0", "end " + index }));

        // The recorder is declared after the rig and is destroyed first, so it has to be detached
        // before the processor would be left with a dangling listener.
        rig.processor.removeListener (&host);
    }
}

TEST (EditorShortcuts, TheSwitchInTheSettingsFileIsReadAtEveryKey)
{
    EditorRig rig;
    auto& editor = openPolled (rig);
    auto& footer = editor.getFooterBar();

    // Off: the host gets the key, nothing runs, Ctrl is not even remembered.
    Settings::setKeyboardShortcutsEnabled (false);
    // Set by hand in place of real audio. Waiting for REF to become enabled lets the timer's
    // reaction finish before the snapshot, so that the poll is not mistaken for an effect of the
    // keys.
    rig.processor.sidechainPresent = true;
    ASSERT_TRUE (pumpUntil ([&] { return footer.referenceButton.isEnabled(); }));

    // Keeps Ctrl reported as held for the rest of the test, across the moment the shortcuts are
    // switched back on.
    ScopedModifiers modifiers (juce::ModifierKeys::ctrlModifier);
    editor.modifierKeysChanged (juce::ModifierKeys::currentModifiers);
    const auto before = stateOf (rig);
    EXPECT_FALSE (editor.keyPressed (x11Press ('G'), &editor));
    EXPECT_FALSE (editor.keyStateChanged (true, &editor));
    drainMessages();
    EXPECT_EQ (stateOf (rig), before);

    // On again while Ctrl stays held: the first key-state change sees a fresh press of Ctrl.
    Settings::setKeyboardShortcutsEnabled (true);
    EXPECT_TRUE (editor.keyStateChanged (true, &editor));
    // The press of Ctrl shows as REF going on. Had the editor remembered Ctrl while the shortcuts
    // were off, the key-state change would have found nothing new.
    EXPECT_TRUE (footer.referenceButton.getToggleState());
    EXPECT_TRUE (editor.keyPressed (x11Press ('G', juce::ModifierKeys::ctrlModifier), &editor));
    // Ghost starts switched on, so one G turns it off, and holding Ctrl does not keep the key from
    // its action.
    EXPECT_FALSE (footer.ghostButton.getToggleState());
}

TEST (EditorShortcuts, APendingCaptureTakesTheNextKeyEvenWithShortcutsOff)
{
    for (const auto enabled : { true, false })
    {
        EditorRig rig;
        auto& editor = openPolled (rig);
        Settings::setKeyboardShortcutsEnabled (enabled);

        juce::Array<int> captured;
        // Installed once and never renewed, so the two presses below tell whether it is used up by
        // the first key.
        editor.getUIController().keyCapture = [&captured] (const juce::KeyPress& key)
        {
            captured.add (key.getKeyCode());
            return true;
        };

        const auto before = stateOf (rig);
        EXPECT_TRUE (editor.keyPressed (x11Press ('G'), &editor));
        // With the capture gone, the second G follows the normal rule: taken when shortcuts are
        // enabled, left to the host when they are not.
        EXPECT_TRUE (editor.keyPressed (x11Press ('G'), &editor) == enabled);
        drainMessages();

        // One entry proves that the second press did not reach the capture. The code is the
        // lower-case letter, as X11 delivers it without Shift.
        EXPECT_EQ (captured, juce::Array<int> { 'g' }) << "enabled " << enabled;
        // When enabled, ghost changes through the second press alone; had the first one also run
        // the action, the two would have cancelled out and the set would be empty.
        EXPECT_EQ (changedBetween (before, stateOf (rig)), enabled ? Names { "ghost" } : Names {}) << "enabled " << enabled;
    }
}

TEST (EditorShortcuts, KeysRemappedInTheSettingsFileApplyFromTheStart)
{
    struct Case
    {
        const char* what;
        int action;
        // The code written to the settings file for the action; pressed is the key then sent,
        // which differs in the rows that try the abandoned key.
        int storedKey;
        int pressed;
        bool taken;
        Names changes;
    };

    // Ghost moved to R: R stays Reference, the lower index; G is free.
    const Case cases[] = {
        { "Hold on K", UIController::hold, 'k', 'K', true, { "hold" } },
        { "Hold's old key", UIController::hold, 'K', 'H', false, {} },
        { "Ghost on Reference's key", UIController::ghost, 'R', 'R', true, { "reference" } },
        { "Ghost's old key", UIController::ghost, 'R', 'G', false, {} },
        { "Fullscreen on F1", UIController::fullscreen, juce::KeyPress::F1Key, juce::KeyPress::F1Key, true, { "fullscreen" } },
        { "Escape as a shortcut while no panel is open", UIController::performance, juce::KeyPress::escapeKey,
          juce::KeyPress::escapeKey, true, { "performance" } },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto codes = UIController::getDefaultKeyCodes();
        // Only one entry is replaced, so the other actions keep their default keys and a clash
        // such as Ghost on R can arise.
        codes[(size_t) c.action] = c.storedKey;
        ASSERT_TRUE (Settings::saveKeyRemaps (codes));

        // The editor is opened after the save, because the remapped keys are expected to be in
        // force from its start.
        openPolled (rig);
        bool taken = false;
        const auto changed = press (rig, x11Press (c.pressed), taken);

        EXPECT_EQ (taken, c.taken) << c.what;
        EXPECT_EQ (changed, c.changes) << c.what << ": changed " << joined (changed);
    }
}
