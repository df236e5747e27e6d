/*
 * Checks that keys a button might use for itself can still be bound to a row. The panel sits in a
 * real desktop window, and clicks and keys enter through that window's peer, so JUCE's own focus
 * rules decide who sees them. A click arms a row, the key travels up to the window's listener, and
 * the controller passes it to the pending capture.
 */
#include "PreferencePanelRig.h"

#include "support/MouseEvents.h"
#include "support/XTestKeyboard.h"

namespace
{
    // A window holding the panel that hands its keys to the controller, as the editor does.
    struct PanelWindow : juce::Component, juce::KeyListener
    {
        PanelWindow (PreferencePanel& p, UIController& c) : panel (p), controller (c)
        {
            setBounds (100, 100, 380, 360);
            setWantsKeyboardFocus (true);
            addKeyListener (this);
            addAndMakeVisible (panel);
            // Creates the peer that click() and the key press in the test go through.
            addToDesktop (0);
            setVisible (true);
        }

        ~PanelWindow() override
        {
            removeKeyListener (this);
            // The rig owns the panel, so the window only lets go of it. The window must therefore
            // be destroyed before the rig.
            removeChildComponent (&panel);
        }

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            return controller.handleKeyPress (key);
        }

        // A left click as the window's peer delivers it, so focus moves as it would on screen.
        void click (juce::Component& target)
        {
            auto* peer = getPeer();
            ASSERT_NE (peer, nullptr);
            // The peer expects positions relative to the window, not to the clicked control.
            const auto at = getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
            const auto now = juce::Time::currentTimeMillis();
            const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, left,
                                    juce::MouseInputSource::defaultPressure, 0.0f, now);
            // No buttons held means release, one millisecond after the press.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                    juce::MouseInputSource::defaultPressure, 0.0f, now + 1);
        }

        PreferencePanel& panel;
        UIController& controller;
    };
}

TEST (PreferencePanelUnderX11, ReturnAndSpaceBindAfterAMouseClickOnTheRow)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        int code;
        const char* shown;
    };

    // A lower-case 'g' is expected to be stored as 'G', code 71.
    for (const auto& c : { Case { "Return", juce::KeyPress (juce::KeyPress::returnKey), 13, "Return" },
                           Case { "Space", juce::KeyPress (juce::KeyPress::spaceKey), 32, "Space" },
                           Case { "g", juce::KeyPress ('g'), 'G', "G" } })
    {
        SCOPED_TRACE (c.name);
        XTestKeyboard keyboard;
        ASSERT_TRUE (keyboard.isAvailable()) << "needs an X display with XTest";

        PreferencePanelRig rig;
        PanelWindow window (*rig.panel, rig.controller);
        ASSERT_TRUE (keyboard.focus (window));
        clickOn (rig.button ("tab4"));

        // The click and the key as the window's peer hands them on, focus rules included.
        window.click (rig.keyButton (UIController::hold));
        ASSERT_EQ (rig.panel->getCaptureIndex(), (int) UIController::hold);
        // The peer offers the key to the focused component first and then to its parents, so a row
        // that had taken focus would see Return before the window does.
        window.getPeer()->handleKeyPress (c.key);
        pumpMessages (50);

        // -1 means that no row is armed: one key ends the capture.
        EXPECT_EQ (rig.panel->getCaptureIndex(), -1);
        EXPECT_EQ (rig.panel->getKeyCodes()[UIController::hold], c.code);
        EXPECT_EQ (rig.keyButton (UIController::hold).getButtonText(), c.shown);
    }
}
