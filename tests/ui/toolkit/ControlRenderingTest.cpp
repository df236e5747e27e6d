#include "ToolkitIcons.h"
#include "support/ComponentSnapshot.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/DropdownPill.h"
#include "ui/toolkit/PanelDivider.h"
#include "ui/toolkit/PillButton.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/ToggleButton.h"
#include "ui/toolkit/VerticalDivider.h"

#include <gtest/gtest.h>

namespace
{
    constexpr const char* waveSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
        "<path d=\"M2 12 L6 4 L10 20 L14 6 L18 16 L22 12\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2.5\"/></svg>";

    // Every toolkit control and the look-and-feel's own drawing, laid out on a window
    // background, with the look-and-feel also the default one, as the editor sets it up.
    struct ControlSheet : public juce::Component
    {
        ControlSheet()
        {
            setLookAndFeel (&laf);

            pillOn.setToggleState (true, juce::dontSendNotification);
            pillDisabled.setEnabled (false);
            pillIcon.setIcon (waveSvg);
            toggleOn.setToggleState (true, juce::dontSendNotification);
            toggleInline.setInlineIcon (waveSvg, 0.0f);
            toggleInline.setToggleState (true, juce::dontSendNotification);
            toggleStruck.setStruckThrough (true);
            dropdownDisabled.setEnabled (false);
            dropdownIcon.setIcon (waveSvg, 14.0f);
            tickBox.setToggleState (true, juce::dontSendNotification);
            linear.setRange (0.0, 1.0);
            linear.setValue (0.6);
            rotary.setRange (0.0, 1.0);
            rotary.setValue (0.3);

            place (pillOff, 10, 10, 90, 28);
            place (pillOn, 110, 10, 90, 28);
            place (pillDisabled, 210, 10, 90, 28);
            place (pillIcon, 310, 10, 28, 28);
            place (toggleOff, 10, 50, 90, 24);
            place (toggleOn, 110, 50, 90, 24);
            place (toggleHover, 210, 50, 90, 24);
            place (toggleInline, 310, 50, 120, 24);
            place (toggleStruck, 440, 50, 90, 24);
            place (dropdown, 10, 86, 100, 24);
            place (dropdownDisabled, 120, 86, 100, 24);
            place (dropdownIcon, 230, 86, 120, 24);
            place (verticalDivider, 360, 86, 12, 24);
            place (panelDivider, 380, 80, 7, 36);
            place (textButton, 10, 122, 100, 26);
            place (tickBox, 120, 122, 120, 26);
            place (linear, 250, 122, 150, 26);
            place (rotary, 410, 114, 40, 40);

            setSize (540, 160);

            // Hover states last: becoming visible resets a button's state.
            toggleHover.setState (juce::Button::buttonOver);
            textButton.setState (juce::Button::buttonOver);
        }

        ~ControlSheet() override { setLookAndFeel (nullptr); }

        void place (juce::Component& c, int x, int y, int w, int h)
        {
            addAndMakeVisible (c);
            c.setBounds (x, y, w, h);
        }

        void paint (juce::Graphics& g) override { g.fillAll (Theme::background); }

        TalvenorLookAndFeel laf;
        ScopedDefaultLookAndFeel asDefault { laf };
        PillButton pillOff { "PRESET", Theme::accentBlue, 14.0f }, pillOn { "ON", Theme::accentBlue, 14.0f };
        PillButton pillDisabled { "OFF", Theme::accentBlue, 14.0f }, pillIcon { "WAVE", Theme::accentBlue, 14.0f };
        ToggleButton toggleOff { "GHOST", Theme::accent, 14.0f }, toggleOn { "GHOST", Theme::accent, 14.0f };
        ToggleButton toggleHover { "PEAK", Theme::accent, 14.0f }, toggleInline { "PRIMARY", Theme::accent, 14.0f };
        ToggleButton toggleStruck { "SIDE", Theme::accent, 14.0f };
        DropdownPill dropdown { { "2x", "4x", "8x" }, Theme::text };
        DropdownPill dropdownDisabled { { "M/S", "L/R", "TRN" }, Theme::text };
        DropdownPill dropdownIcon { { "1/4", "1/2" }, Theme::text };
        VerticalDivider verticalDivider { 4.0f, 4.0f };
        PanelDivider panelDivider;
        juce::TextButton textButton { "APPLY" };
        juce::ToggleButton tickBox { "Snap" };
        juce::Slider linear { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
        juce::Slider rotary { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    };

    const char* themeNames[] { "dark", "light", "balanced" };
}

TEST (ControlRendering, EveryControlInEveryTheme)
{
    for (int theme : { 0, 1, 2 })
    {
        SCOPED_TRACE (themeNames[theme]);
        const ScopedTheme scoped (theme);
        ControlSheet sheet;

        const auto image = snapshotOf (sheet);
        saveSnapshot (image, juce::String ("toolkit-controls-") + themeNames[theme]);

        const auto at = [&image] (juce::Component& c, int x, int y)
        {
            return image.getPixelAt (c.getX() + x, c.getY() + y);
        };

        const auto bg = Theme::background;
        EXPECT_TRUE (coloursNear (image.getPixelAt (2, 2), bg, 0));

        // Pills: the toggled one is tinted by its accent, the others show the window colour.
        EXPECT_TRUE (coloursNear (at (sheet.pillOn, 4, 14), bg.overlaidWith (Theme::accentBlue.withAlpha ((juce::uint8) 0x2e)), 2));
        EXPECT_TRUE (coloursNear (at (sheet.pillOff, 4, 14), Theme::buttonBackground, 0));

        // Toggles: no body unless hovered; the hovered one carries the lighter ramp at its top.
        EXPECT_TRUE (coloursNear (at (sheet.toggleOn, 4, 12), bg, 0));
        EXPECT_TRUE (coloursNear (at (sheet.toggleHover, 4, 2), Theme::buttonBackground.brighter (0.1f), 24));
        EXPECT_FALSE (coloursNear (at (sheet.toggleHover, 4, 2), bg, 1));
        EXPECT_FALSE (coloursNear (at (sheet.toggleStruck, 10, 11), bg, 8)) << "strike-through";

        // Drop-downs: separator at w - 18; the disabled one has an outline on its top edge.
        EXPECT_TRUE (coloursNear (at (sheet.dropdown, 82, 12), bg.overlaidWith (Theme::text.withAlpha ((juce::uint8) 0x40)), 2));
        EXPECT_TRUE (coloursNear (at (sheet.dropdown, 40, 0), bg, 1));
        EXPECT_FALSE (coloursNear (at (sheet.dropdownDisabled, 40, 0), bg, 4));

        // Dividers: one-pixel lines in the border colour.
        EXPECT_TRUE (coloursNear (at (sheet.verticalDivider, 6, 12), Theme::border, 0));
        EXPECT_TRUE (coloursNear (at (sheet.verticalDivider, 6, 2), bg, 0));
        EXPECT_TRUE (coloursNear (at (sheet.panelDivider, 3, 18), Theme::border, 0));

        // Look-and-feel: highlighted text button, the tick box's surface, the rotary disc.
        EXPECT_TRUE (coloursNear (at (sheet.textButton, 4, 13), Theme::buttonBackground.brighter (0.1f), 0));
        EXPECT_TRUE (coloursNear (at (sheet.tickBox, 6, 13), Theme::surface, 0));
        EXPECT_TRUE (coloursNear (at (sheet.rotary, 20, 20), Theme::surface, 0));
    }
}
