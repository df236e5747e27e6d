// Real key events, as X11 delivers them, to the editor's own window.

#include "EditorStateProbe.h"

#include "support/XTestKeyboard.h"

#include <X11/keysym.h>

using namespace EditorProbe;

namespace
{
    // Opens an editor, gives it the keyboard focus and reports which parts of its state a key
    // changed. Tests must check focused first, as it stays false without a usable display or when
    // focusing fails.
    struct KeyboardRig
    {
        explicit KeyboardRig (const std::function<void()>& beforeOpening = {})
        {
            // Runs before the editor opens but after the rig member exists, so a test can write
            // settings that the editor will find on opening.
            if (beforeOpening != nullptr)
                beforeOpening();

            editor = &openPolled (rig, true);
            focused = keyboard.isAvailable() && keyboard.focus (*editor);
        }

        // Compares the state before and after the key, once the event has been delivered and the
        // messages it caused are drained. The result names everything that changed, so comparing
        // it with the expected list also catches side effects.
        Names type (unsigned long keysym, std::initializer_list<unsigned long> modifiers = {})
        {
            const auto before = stateOf (rig);
            keyboard.type (keysym, modifiers);
            EXPECT_TRUE (keyboard.settle (*editor));
            drainMessages();
            return changedBetween (before, stateOf (rig));
        }

        EditorRig rig;
        TalvenorAudioProcessorEditor* editor = nullptr;
        XTestKeyboard keyboard;
        bool focused = false;
    };
}

TEST (EditorKeysUnderX11, LettersWithAndWithoutModifiersAndShiftedDigitsRunTheirActions)
{
    struct Case
    {
        const char* what;
        unsigned long keysym;
        std::initializer_list<unsigned long> modifiers;
        Names changes;
    };

    // No sidechain: Ctrl switches nothing by itself.
    const Case cases[] = {
        { "g", XK_g, {}, { "ghost" } },
        { "Ctrl+G", XK_g, { XK_Control_L }, { "ghost" } },
        { "Shift+H", XK_h, { XK_Shift_L }, { "hold" } },
        { "Alt+Z", XK_z, { XK_Alt_L }, { "freeze" } },
        { "1", XK_1, {}, { "Ch1" } },
        { "Shift+1", XK_1, { XK_Shift_L }, { "output1" } },
        { "Shift+2", XK_2, { XK_Shift_L }, { "output2" } },
        { "Tab", XK_Tab, {}, { "channelMode" } },
        { "v", XK_v, {}, { "viewMode" } },
    };

    for (const auto& c : cases)
    {
        // A new editor for each row, so a toggle left on by one key doesn't carry over to the
        // next.
        KeyboardRig k;
        ASSERT_TRUE (k.focused) << "needs an X display with XTest";
        const auto changed = k.type (c.keysym, c.modifiers);
        EXPECT_EQ (changed, c.changes) << c.what << ": changed " << joined (changed);
    }
}

TEST (EditorKeysUnderX11, AKeyRemappedInTheSettingsFileActsAndTheOldKeyIsFree)
{
    KeyboardRig k ([]
    {
        auto codes = UIController::getDefaultKeyCodes();
        // Only this one action moves; the others keep their default keys.
        codes[UIController::hold] = 'K';
        Settings::saveKeyRemaps (codes);
    });
    ASSERT_TRUE (k.focused) << "needs an X display with XTest";

    EXPECT_EQ (k.type (XK_k), Names { "hold" });
    EXPECT_EQ (k.type (XK_h), Names {});
}

TEST (EditorKeysUnderX11, CtrlAloneWithASidechainFlipsTheReferenceOncePerPress)
{
    KeyboardRig k;
    ASSERT_TRUE (k.focused) << "needs an X display with XTest";
    auto& footer = k.editor->getFooterBar();

    k.rig.processor.sidechainPresent = true;
    // Ctrl has no effect without a sidechain, so wait until the editor has noticed it.
    ASSERT_TRUE (pumpUntil ([&] { return footer.referenceButton.isEnabled(); }));

    // Ctrl alone flips at once, everywhere the reference lives.
    k.keyboard.press (XK_Control_L);
    ASSERT_TRUE (k.keyboard.settle (*k.editor));
    // One digit for each place that holds the reference state: button, processor, analyser and
    // oscilloscope.
    EXPECT_EQ (bits ({ footer.referenceButton.getToggleState(), k.rig.processor.referenceActive.load(),
                       k.editor->getSpectrumAnalyzer().isReferenceMode(), k.editor->getOscilloscope().isReferenceMode() }),
               "1111");

    // A key while Ctrl stays held runs its own action and flips nothing more.
    EXPECT_EQ (k.type (XK_g), Names { "ghost" });
    k.keyboard.release (XK_Control_L);
    ASSERT_TRUE (k.keyboard.settle (*k.editor));
    EXPECT_TRUE (footer.referenceButton.getToggleState());

    // The next press flips back; the key after it flips nothing.
    EXPECT_EQ (k.type (XK_Control_L), Names { "reference" });
    EXPECT_FALSE (footer.referenceButton.getToggleState());
    EXPECT_EQ (k.type (XK_h), Names { "hold" });
    EXPECT_FALSE (footer.referenceButton.getToggleState());
}

TEST (EditorKeysUnderX11, WithShortcutsOffKeysAndCtrlChangeNothing)
{
    KeyboardRig k ([] { Settings::setKeyboardShortcutsEnabled (false); });
    ASSERT_TRUE (k.focused) << "needs an X display with XTest";

    // With a sidechain present Ctrl would normally flip the reference, so seeing no change here is
    // down to the shortcuts being off.
    k.rig.processor.sidechainPresent = true;
    ASSERT_TRUE (pumpUntil ([&] { return k.editor->getFooterBar().referenceButton.isEnabled(); }));

    for (const unsigned long keysym : { XK_g, XK_Control_L, XK_Tab, XK_1 })
        EXPECT_EQ (k.type (keysym), Names {}) << "keysym " << keysym;
}
