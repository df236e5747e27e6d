/*
 * Takes the modal name dialog from the menu choice to its own deletion, with key presses sent
 * through the X server. openDialog returns the window once it is modal, and the tests hold it in a
 * SafePointer because it deletes itself. They wait for that pointer to turn null before they read
 * the label or the folder, so the dialog's result has been dealt with by then.
 */
#include "EditorRig.h"

#include "support/MessagePump.h"
#include "support/XTestKeyboard.h"

#include <X11/keysym.h>

// The header's "Save Preset..." in the real editor under the test display: the dialog
// offers the current name, Return saves through the preset manager, Escape cancels, and a
// dialog confirmed after the window closed saves nothing.

namespace
{
    juce::AlertWindow* openDialog (TalvenorAudioProcessorEditor& editor)
    {
        editor.getHeaderBar()->presetMenuItemChosen (HeaderBar::saveItem, {});
        auto* modals = juce::ModalComponentManager::getInstance();
        // The result of the wait is not needed: with no modal component the lookup gives null, the
        // cast keeps it null, and the caller's assertion fails.
        pumpUntil ([modals] { return modals->getNumModalComponents() > 0; });
        return dynamic_cast<juce::AlertWindow*> (modals->getModalComponent (0));
    }

    juce::StringArray presetNames (TalvenorAudioProcessorEditor& editor)
    {
        juce::StringArray names;

        for (const auto& preset : editor.getPresetManager().getPresetList())
            names.add (preset.name);

        return names;
    }
}

TEST (EditorSavePresetDialog, ReturnSavesTheTrimmedNameAndEscapeCancels)
{
    struct Case
    {
        const char* current;   // the preset current when the dialog opens
        const char* offered;
        const char* typed;
        unsigned long key;
        const char* label;
        juce::StringArray files;
    };

    // The third row types "Other" but leaves with Escape, so "Bass" stays. The last row is empty
    // once trimmed, so Return saves nothing and the label stays "Init".
    const Case cases[] = {
        { "Init", "", "  Warm Pad  ", XK_Return, "Warm Pad", { "Warm Pad" } },
        { "Bass", "Bass", "Bass", XK_Return, "Bass", { "Bass" } },
        { "Bass", "Bass", "Other", XK_Escape, "Bass", { "Bass" } },
        { "Init", "", "   ", XK_Return, "Init", {} },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        XTestKeyboard keyboard;
        ASSERT_TRUE (keyboard.isAvailable()) << "needs an X display with XTest";
        auto& editor = rig.open();

        // "Init" stands for no saved preset. Saving only for other names keeps the folder empty in
        // those rows, as their file lists expect.
        if (juce::String (c.current) != "Init")
            editor.savePresetDialogFinished (c.current);

        juce::Component::SafePointer<juce::AlertWindow> dialog (openDialog (editor));
        ASSERT_NE (dialog, nullptr) << c.typed;
        EXPECT_EQ (dialog->getName(), "Save Preset");
        ASSERT_NE (dialog->getTextEditor ("name"), nullptr);
        EXPECT_EQ (dialog->getTextEditor ("name")->getText(), c.offered) << c.current;

        dialog->getTextEditor ("name")->setText (c.typed);
        // Keys from the X server go to the focused window, so the dialog must have the focus
        // before typing.
        ASSERT_TRUE (keyboard.focus (*dialog));
        keyboard.type (c.key);

        EXPECT_TRUE (pumpUntil ([&dialog] { return dialog == nullptr; })) << "the dialog deletes itself: " << c.typed;
        EXPECT_EQ (editor.getHeaderBar()->getPresetPill().getButtonText(), c.label) << c.typed;
        EXPECT_EQ (presetNames (editor), c.files) << c.typed;
    }
}

TEST (EditorSavePresetDialog, ConfirmedAfterTheEditorClosedSavesNothing)
{
    EditorRig rig;
    auto& editor = rig.open();
    // Copied while the editor is alive, since the preset manager is reached through it.
    const auto folder = editor.getPresetManager().getPresetsFolder();

    juce::Component::SafePointer<juce::AlertWindow> dialog (openDialog (editor));
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Late");

    rig.close();
    ASSERT_NE (dialog, nullptr) << "the dialog outlives the editor";
    // Ends the dialog as if confirmed; its callback then runs without an editor to save through.
    dialog->exitModalState (1);

    EXPECT_TRUE (pumpUntil ([&dialog] { return dialog == nullptr; })) << "the dialog deletes itself";
    EXPECT_FALSE (folder.getChildFile ("Late.xml").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}
