#include "support/XTestKeyboard.h"
#include "ui/editor/UIController.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace
{
    // A window that drives a UIController as the editor does: key presses, key-state
    // changes and modifier changes (Ctrl alone reaches only the last).
    struct ShortcutWindow : juce::Component, juce::KeyListener
    {
        ShortcutWindow()
        {
            setBounds (100, 100, 300, 200);
            setWantsKeyboardFocus (true);
            addKeyListener (this);

            UIController::Callbacks c;
            c.isSidechainAvailable = [this] { return sidechain; };
            c.getPillState = [this] { UIController::PillState p; p.reference = reference; return p; };
            c.setReference = [this] (bool on) { reference = on; log.add ("setReference " + juce::String ((int) on)); };
            c.toggleGhost = [this] { log.add ("toggleGhost"); };
            c.toggleChannel1 = [this] { log.add ("toggleChannel1"); };
            c.toggleChannel1Output = [this] { log.add ("toggleChannel1Output"); };
            c.toggleChannel2Output = [this] { log.add ("toggleChannel2Output"); };
            c.toggleHold = [this] { log.add ("toggleHold"); };
            controller.setCallbacks (std::move (c));

            addToDesktop (0);
            setVisible (true);
        }

        ~ShortcutWindow() override
        {
            removeKeyListener (this);
        }

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            return controller.handleKeyPress (key);
        }

        bool keyStateChanged (bool isKeyDown, juce::Component*) override
        {
            return controller.handleModifierKeysChanged (isKeyDown);
        }

        void modifierKeysChanged (const juce::ModifierKeys&) override
        {
            controller.handleModifierKeysChanged (false);
        }

        UIController controller;
        bool sidechain = false;
        bool reference = false;
        juce::StringArray log;
    };

    struct Rig
    {
        Rig()
        {
            if (! keyboard.isAvailable())
                return;

            focused = keyboard.focus (window);
        }

        bool ready() const { return focused; }

        XTestKeyboard keyboard;
        ShortcutWindow window;
        bool focused = false;
    };
}

TEST (UIControllerUnderX11, LettersWithAndWithoutModifiersAndShiftedDigitsReachTheirActions)
{
    struct Case
    {
        const char* what;
        unsigned long keysym;
        std::initializer_list<unsigned long> modifiers;
        const char* runs;
    };

    const Case cases[] = {
        { "g", XK_g, {}, "toggleGhost" },
        { "Shift+G", XK_g, { XK_Shift_L }, "toggleGhost" },
        { "Alt+G", XK_g, { XK_Alt_L }, "toggleGhost" },
        { "1", XK_1, {}, "toggleChannel1" },
        { "Shift+1", XK_1, { XK_Shift_L }, "toggleChannel1Output" },
        { "Shift+2", XK_2, { XK_Shift_L }, "toggleChannel2Output" },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        ASSERT_TRUE (rig.ready()) << "needs an X display with XTest";

        rig.keyboard.type (c.keysym, c.modifiers);
        ASSERT_TRUE (rig.keyboard.settle (rig.window));
        EXPECT_EQ (rig.window.log, juce::StringArray { c.runs }) << c.what;
    }
}

TEST (UIControllerUnderX11, ARemappedLetterKeyIsFoundAsTheSettingsFileStoresIt)
{
    Rig rig;
    ASSERT_TRUE (rig.ready()) << "needs an X display with XTest";

    rig.window.controller.keyCodes[UIController::hold] = 'K';
    rig.keyboard.type (XK_k);
    rig.keyboard.type (XK_h);   // the old key is free now
    ASSERT_TRUE (rig.keyboard.settle (rig.window));

    EXPECT_EQ (rig.window.log, juce::StringArray { "toggleHold" });
}

TEST (UIControllerUnderX11, CtrlAloneWithASidechainFlipsTheReferenceOncePerPress)
{
    Rig rig;
    ASSERT_TRUE (rig.ready()) << "needs an X display with XTest";
    rig.window.sidechain = true;

    // Ctrl alone flips at once.
    rig.keyboard.press (XK_Control_L);
    ASSERT_TRUE (rig.keyboard.settle (rig.window));
    EXPECT_EQ (rig.window.log, juce::StringArray { "setReference 1" });

    // A key while Ctrl stays held runs its own action (Ctrl+G acts as G), no second flip.
    rig.keyboard.type (XK_g);
    rig.keyboard.release (XK_Control_L);
    ASSERT_TRUE (rig.keyboard.settle (rig.window));
    EXPECT_EQ (rig.window.log, (juce::StringArray { "setReference 1", "toggleGhost" }));

    // The next press flips back; the key after it does not flip again.
    rig.keyboard.type (XK_Control_L);
    rig.keyboard.type (XK_h);
    ASSERT_TRUE (rig.keyboard.settle (rig.window));
    EXPECT_EQ (rig.window.log, (juce::StringArray { "setReference 1", "toggleGhost", "setReference 0", "toggleHold" }));
}

TEST (UIControllerUnderX11, CtrlWithoutASidechainFlipsNothing)
{
    Rig rig;
    ASSERT_TRUE (rig.ready()) << "needs an X display with XTest";

    rig.keyboard.type (XK_Control_L);
    rig.keyboard.type (XK_g, { XK_Control_L });
    ASSERT_TRUE (rig.keyboard.settle (rig.window));

    EXPECT_EQ (rig.window.log, juce::StringArray { "toggleGhost" });
    EXPECT_FALSE (rig.window.reference);
}
