#include "ToolkitIcons.h"
#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/ToggleButton.h"

#include <gtest/gtest.h>

namespace
{
    // Set up as the footer bar sets up its channel toggles.
    struct ModifierToggle
    {
        ModifierToggle()
        {
            button.setBounds (0, 0, 80, 24);
            button.setVisible (true);
            button.setHandlesModifierClicks (true);
            button.onToggle = [this] { ++toggles; };
            button.onModifierClick = [this] (const juce::ModifierKeys& m) { modifierClicks.push_back (m); };
            button.onClick = [this] { ++clicks; };
        }

        ToggleButton button { "PRIMARY", juce::Colour (0xff3dcc6e), 14.0f };
        int toggles = 0, clicks = 0;
        std::vector<juce::ModifierKeys> modifierClicks;
    };
}

TEST (ToggleButton, PlainClickFlipsOnceAndCallsOnToggle)
{
    ModifierToggle t;

    clickOn (t.button);
    EXPECT_TRUE (t.button.getToggleState());
    EXPECT_EQ (t.toggles, 1);
    EXPECT_TRUE (t.modifierClicks.empty());

    clickOn (t.button);
    EXPECT_FALSE (t.button.getToggleState());
    EXPECT_EQ (t.toggles, 2);
    EXPECT_EQ (t.clicks, 2);
}

// Turning the handling on turns the framework's click toggling off, so a plain click flips
// the state once; turning it off again gives the framework's toggling back.
TEST (ToggleButton, HandlingModifierClicksAndClickTogglingGoTogether)
{
    ModifierToggle t;
    EXPECT_TRUE (t.button.handlesModifierClicks());
    EXPECT_FALSE (t.button.getClickingTogglesState());

    for (int click = 1; click <= 3; ++click)
    {
        clickOn (t.button);
        EXPECT_EQ (t.button.getToggleState(), click % 2 == 1) << click;
        EXPECT_EQ (t.toggles, click);
    }

    t.button.setHandlesModifierClicks (false);
    EXPECT_FALSE (t.button.handlesModifierClicks());
    EXPECT_TRUE (t.button.getClickingTogglesState());

    clickOn (t.button);
    EXPECT_FALSE (t.button.getToggleState());
    clickOn (t.button, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (t.button.getToggleState());
    EXPECT_EQ (t.toggles, 3);
    EXPECT_TRUE (t.modifierClicks.empty());
}

TEST (ToggleButton, ModifierClicksLeaveTheStateAlone)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys keys;
        bool flips;
    };

    const Case cases[] {
        { "shift", juce::ModifierKeys::shiftModifier, false },
        { "alt", juce::ModifierKeys::altModifier, false },
        { "shift+alt", juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier, false },
        { "control", juce::ModifierKeys::ctrlModifier, true },
        { "command", juce::ModifierKeys::commandModifier, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ModifierToggle t;
        clickOn (t.button, c.keys);

        EXPECT_EQ (t.button.getToggleState(), c.flips);
        EXPECT_EQ (t.toggles, c.flips ? 1 : 0);
        ASSERT_EQ (t.modifierClicks.size(), c.flips ? 0u : 1u);

        if (! c.flips)
        {
            EXPECT_EQ (t.modifierClicks[0].isShiftDown(), c.keys.isShiftDown());
            EXPECT_EQ (t.modifierClicks[0].isAltDown(), c.keys.isAltDown());
        }
    }
}

TEST (ToggleButton, WithoutModifierHandlingItIsAPlainToggle)
{
    ToggleButton button ("GHOST", juce::Colour (0xff3dcc6e), 14.0f);
    button.setBounds (0, 0, 80, 24);
    button.setVisible (true);
    int toggles = 0, modifierClicks = 0, stateChanges = 0;
    button.onToggle = [&] { ++toggles; };
    button.onModifierClick = [&] (const juce::ModifierKeys&) { ++modifierClicks; };
    button.onStateChange = [&] { ++stateChanges; };

    clickOn (button, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (button.getToggleState());
    clickOn (button);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (toggles, 0);
    EXPECT_EQ (modifierClicks, 0);
}

TEST (ToggleButton, DisabledButtonIgnoresClicks)
{
    ModifierToggle t;
    t.button.setEnabled (false);
    clickOn (t.button);
    clickOn (t.button, juce::ModifierKeys::shiftModifier);

    EXPECT_FALSE (t.button.getToggleState());
    EXPECT_EQ (t.toggles, 0);
    EXPECT_TRUE (t.modifierClicks.empty());
}

TEST (ToggleButton, IconTintFollowsStateAndThemeAcrossRepaints)
{
    const ScopedTheme restore;
    const auto accent = juce::Colour (0xff3dcc6e);
    ToggleButton button ("ICON", accent, 14.0f);
    button.setBounds (0, 0, 28, 28);
    button.setVisible (true);
    button.setIcon (solidSquareSvg);

    const auto centre = [&] { return snapshotOf (button).getPixelAt (14, 14); };

    EXPECT_TRUE (coloursNear (centre(), Theme::textDim, 0)) << "off";
    EXPECT_TRUE (coloursNear (centre(), Theme::textDim, 0)) << "repainted";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (coloursNear (centre(), accent, 0)) << "on";

    button.setToggleState (false, juce::dontSendNotification);
    Theme::setTheme (Theme::light);
    EXPECT_TRUE (coloursNear (centre(), juce::Colour (0xff5a675a), 0)) << "light, off";

    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (coloursNear (centre(), juce::Colour (0xff788578), 0)) << "light, hovered";
    button.setState (juce::Button::buttonNormal);

    Theme::setTheme (Theme::dark);
    EXPECT_TRUE (coloursNear (centre(), juce::Colour (0xff556055), 0)) << "dark, off";

    button.setEnabled (false);
    const auto disabled = snapshotOf (button).getPixelAt (14, 14);
    EXPECT_TRUE (coloursNear (disabled, juce::Colour (0xff556055).withAlpha ((juce::uint8) 0x4c), 4)) << "disabled";

    button.setEnabled (true);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (coloursNear (centre(), accent, 0)) << "on again";

    // A new icon starts black again and takes the tint it is drawn with.
    button.setIcon (solidSquareSvg);
    EXPECT_TRUE (coloursNear (centre(), accent, 0)) << "new icon";
}

TEST (ToggleButton, OnWithoutHoverDrawsNoBackgroundAndStrikeStays)
{
    ToggleButton button ("GHOST", juce::Colour (0xff3dcc6e), 14.0f);
    button.setBounds (0, 0, 80, 24);
    button.setVisible (true);
    button.setToggleState (true, juce::dontSendNotification);

    EXPECT_EQ (snapshotOf (button).getPixelAt (3, 3).getAlpha(), 0);

    button.setState (juce::Button::buttonOver);
    EXPECT_TRUE (coloursNear (snapshotOf (button).getPixelAt (10, 2), Theme::buttonBackground.brighter (0.1f), 24));
    EXPECT_EQ (snapshotOf (button).getPixelAt (10, 3).getAlpha(), 0xff);

    // The line runs at y = 12 from x = 6.25 to 74.25; x = 10 is clear of the text.
    const auto lineAt = [&] { auto img = snapshotOf (button); return img.getPixelAt (10, 11); };
    const auto before = lineAt();
    button.setStruckThrough (true);
    EXPECT_NE (lineAt(), before) << "hovered and on";

    button.setState (juce::Button::buttonNormal);
    EXPECT_GT (lineAt().getAlpha(), 0x60) << "on, not hovered";
}

TEST (ToggleButton, InlineIconDefaultsToHeightMinusSeven)
{
    ToggleButton button ("", juce::Colour (0xff3dcc6e), 14.0f);
    button.setBounds (0, 0, 60, 24);
    button.setVisible (true);
    button.setInlineIcon (solidSquareSvg, 0.0f);
    button.setToggleState (true, juce::dontSendNotification);

    // h1 = 23 gives size 17; with an empty text iconX = 30 - 13.5 = 16.5 and iconY = 3.5.
    const auto image = snapshotOf (button);
    const auto accent = juce::Colour (0xff3dcc6e);

    // 17 px square, anti-aliased at its half-pixel edges: 16 fully covered rows and columns.
    EXPECT_EQ (countPixelsNear (image, accent, 0, { 21, 0, 1, 24 }), 16);
    EXPECT_EQ (countPixelsNear (image, accent, 0, { 0, 12, 60, 1 }), 16);
}
