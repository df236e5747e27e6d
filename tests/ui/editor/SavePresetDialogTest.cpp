/*
 * Opens the real save dialog over an owner window on an X display, sends it keys through XTest and
 * pumps the message loop until the dialog is gone. A saved name comes back through the callback
 * given to show, which appends it to the rig's list, so an empty list means that the callback did
 * not run. The dialog must have the focus before a key is typed. The last test checks the rule
 * from result code to name without opening a window.
 */
#include "support/MessagePump.h"
#include "support/XTestKeyboard.h"
#include "ui/editor/SavePresetDialog.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>
#include <optional>

namespace
{
    struct DialogRig
    {
        explicit DialogRig (const juce::String& currentPreset)
        {
            owner = std::make_unique<juce::Component>();
            owner->setBounds (100, 100, 400, 300);
            owner->addToDesktop (0);
            owner->setVisible (true);

            dialog = SavePresetDialog::show (*owner, currentPreset, [this] (const juce::String& name) { saved.add (name); });
        }

        // The callback captures this rig and appends to its list, so the dialog has to be gone
        // before the members are destroyed.
        ~DialogRig()
        {
            // A dialog still open goes with the test.
            if (dialog != nullptr)
                dialog->exitModalState (0);

            // exitModalState does not delete the dialog on the spot; that happens in the message
            // loop, so the wait must pump it, up to a limit.
            pumpUntil ([this] { return dialog == nullptr; }, 2000);
        }

        juce::TextEditor* field() const { return dialog != nullptr ? dialog->getTextEditor ("name") : nullptr; }

        bool focusDialog() { return dialog != nullptr && keyboard.focus (*dialog); }

        // Types a key into the dialog and waits until the dialog is gone.
        bool dismissWith (unsigned long keysym)
        {
            keyboard.type (keysym);
            return pumpUntil ([this] { return dialog == nullptr; });
        }

        XTestKeyboard keyboard;
        std::unique_ptr<juce::Component> owner;
        // Becomes null when the dialog is deleted, which is how the rig notices that it closed.
        // The rig does not own the dialog.
        juce::Component::SafePointer<juce::AlertWindow> dialog;
        juce::StringArray saved;
    };
}

TEST (SavePresetDialog, OffersTheCurrentPresetsNameButNotInit)
{
    struct Case
    {
        const char* current;
        const char* field;
    };

    // The comparison is exact: "Init" gives an empty field, while "init" is offered like a user's
    // own name.
    for (const auto& c : { Case { "Init", "" }, Case { "Bright Mix", "Bright Mix" }, Case { "init", "init" }, Case { "", "" } })
    {
        DialogRig rig (c.current);
        ASSERT_NE (rig.dialog, nullptr);
        ASSERT_NE (rig.field(), nullptr);

        EXPECT_EQ (rig.field()->getText(), c.field) << c.current;
        EXPECT_EQ (rig.dialog->getName(), "Save Preset");
        EXPECT_TRUE (rig.dialog->isCurrentlyModal());
        EXPECT_TRUE (rig.dialog->isOnDesktop());
        EXPECT_TRUE (rig.saved.isEmpty());
    }
}

TEST (SavePresetDialog, ReturnSavesTheTrimmedNameAndEscapeOrABlankNameSavesNothing)
{
    struct Case
    {
        const char* typed;
        unsigned long key;
        // Empty means that the callback must not run at all, which differs from running with an
        // empty name.
        std::optional<juce::String> saved;
    };

    const Case cases[] = {
        { "Bright Mix", XK_Return, juce::String ("Bright Mix") },
        { "  Bright Mix \t ", XK_Return, juce::String ("Bright Mix") },
        { "Bright Mix", XK_KP_Enter, juce::String ("Bright Mix") },
        { "Bright Mix", XK_Escape, std::nullopt },
        { "", XK_Return, std::nullopt },
        { "   ", XK_Return, std::nullopt },
    };

    for (const auto& c : cases)
    {
        DialogRig rig ("Init");
        ASSERT_TRUE (rig.keyboard.isAvailable()) << "needs an X display with XTest";
        ASSERT_TRUE (rig.focusDialog());
        // The text is set directly, so the spaces and the tab are in the field whatever the
        // keyboard layout; just the closing key is typed.
        rig.field()->setText (c.typed);

        ASSERT_TRUE (rig.dismissWith (c.key)) << "the dialog closes and deletes itself: '" << c.typed << "'";

        if (c.saved.has_value())
            EXPECT_EQ (rig.saved, juce::StringArray { *c.saved }) << "'" << c.typed << "'";
        else
            EXPECT_TRUE (rig.saved.isEmpty()) << "'" << c.typed << "'";
    }
}

TEST (SavePresetDialog, TypedKeysReplaceTheOfferedName)
{
    for (const auto* current : { "Init", "Bright Mix" })
    {
        DialogRig rig (current);
        ASSERT_TRUE (rig.keyboard.isAvailable()) << "needs an X display with XTest";
        ASSERT_TRUE (rig.focusDialog());
        EXPECT_TRUE (rig.field()->hasKeyboardFocus (false)) << current;

        // The first space replaces the offered name, and the outer spaces are trimmed on saving,
        // so " ab " is saved as "ab". If typing appended instead, the second round would give
        // "Bright Mix ab".
        for (const auto key : { XK_space, XK_a, XK_b, XK_space })
            rig.keyboard.type (key);

        ASSERT_TRUE (rig.dismissWith (XK_Return));
        EXPECT_EQ (rig.saved, juce::StringArray { "ab" }) << current;
    }
}

TEST (SavePresetDialog, ConfirmedAfterItsOwnerWentSavesNothing)
{
    DialogRig rig ("Bright Mix");
    ASSERT_TRUE (rig.keyboard.isAvailable()) << "needs an X display with XTest";
    ASSERT_TRUE (rig.focusDialog());

    // The rig and its list stay alive, so a name would still be recorded if the dialog called back
    // after losing its owner.
    rig.owner.reset();
    ASSERT_NE (rig.dialog, nullptr) << "the dialog outlives its owner";

    ASSERT_TRUE (rig.dismissWith (XK_Return));
    EXPECT_TRUE (rig.saved.isEmpty());
}

TEST (SavePresetDialog, OnlyASaveResultGivesAName)
{
    // Result 1 is the one that yields a name here. 0, which the rig's destructor also uses, and 2
    // give an empty string, the same answer as a name made of white space.
    EXPECT_EQ (SavePresetDialog::nameToSave (1, "  a b  "), "a b");
    EXPECT_EQ (SavePresetDialog::nameToSave (0, "a b"), "");
    EXPECT_EQ (SavePresetDialog::nameToSave (2, "a b"), "");
    EXPECT_EQ (SavePresetDialog::nameToSave (1, " \t\n"), "");
}
