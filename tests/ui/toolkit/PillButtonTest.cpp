#include "ToolkitIcons.h"
#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/PillButton.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour accent (0xff4c8bd8);

    struct Pill
    {
        Pill (int w = 90, int h = 28)
        {
            button.setBounds (0, 0, w, h);
            button.setVisible (true);
        }

        PillButton button { "PRESET", accent, 14.0f };
    };
}

TEST (PillButton, ClickTogglesAndCallsOnClick)
{
    Pill p;
    int clicks = 0;
    p.button.onClick = [&] { ++clicks; };

    clickOn (p.button);
    EXPECT_TRUE (p.button.getToggleState());
    clickOn (p.button);
    EXPECT_FALSE (p.button.getToggleState());
    EXPECT_EQ (clicks, 2);
}

TEST (PillButton, FillFollowsToggleHoverAndEnablement)
{
    const ScopedTheme theme (Theme::dark);
    Pill p;

    // (4, 14) lies inside the body and left of the text.
    EXPECT_TRUE (coloursNear (snapshotOf (p.button).getPixelAt (4, 14), Theme::buttonBackground, 0)) << "off";

    p.button.setToggleState (true, juce::dontSendNotification);
    const auto onFill = snapshotOf (p.button).getPixelAt (4, 14);
    EXPECT_TRUE (coloursNear (onFill, accent.withAlpha ((juce::uint8) 0x2e), 2)) << "on, over nothing";

    p.button.setState (juce::Button::buttonOver);
    const auto hoverTop = snapshotOf (p.button).getPixelAt (10, 2);
    const auto hoverBottom = snapshotOf (p.button).getPixelAt (10, 25);
    EXPECT_GT (hoverTop.getBrightness(), hoverBottom.getBrightness()) << "ramp darkens downwards";

    p.button.setState (juce::Button::buttonNormal);
    p.button.setEnabled (false);
    EXPECT_EQ (snapshotOf (p.button).getPixelAt (4, 14).getAlpha(), 0) << "disabled pill draws no background";
}

TEST (PillButton, ToggledTextIsBrightEvenWhenDisabled)
{
    const ScopedTheme theme (Theme::light);
    Pill p;
    p.button.setButtonText ("MMMM");
    p.button.setToggleState (true, juce::dontSendNotification);
    p.button.setEnabled (false);

    EXPECT_GT (countPixelsNear (snapshotOf (p.button), Theme::textBright, 8), 20);
}

TEST (PillButton, IconFillsTheInsetSquareInTheContentColour)
{
    Pill p (28, 28);
    p.button.setIcon (solidSquareSvg);
    ASSERT_TRUE (p.button.hasIcon());

    // A 28 px pill draws its icon into (7.5, 7.5, 13, 13): pixels 8..19 are fully covered.
    const auto image = snapshotOf (p.button);
    EXPECT_TRUE (coloursNear (image.getPixelAt (8, 8), accent, 0));
    EXPECT_TRUE (coloursNear (image.getPixelAt (19, 19), accent, 0));
    EXPECT_FALSE (coloursNear (image.getPixelAt (6, 14), accent, 40));
    EXPECT_FALSE (coloursNear (image.getPixelAt (21, 14), accent, 40));

    p.button.setEnabled (false);
    EXPECT_TRUE (coloursNear (snapshotOf (p.button).getPixelAt (14, 14), accent.withAlpha ((juce::uint8) 0x4c), 2));
}

TEST (PillButton, IconTextThatIsNotSvgOrNotXml)
{
    Pill p;
    p.button.setIcon ("<note>not an image</note>");
    EXPECT_FALSE (p.button.hasIcon()) << "XML that is not SVG leaves no icon";

    p.button.setIcon (solidSquareSvg);
    p.button.setIcon ("this is not XML <");
    EXPECT_TRUE (p.button.hasIcon()) << "unparsable text keeps the icon";

    // The kept icon still follows the content colour.
    p.button.setBounds (0, 0, 28, 28);
    p.button.setEnabled (false);
    EXPECT_TRUE (coloursNear (snapshotOf (p.button).getPixelAt (14, 14), accent.withAlpha ((juce::uint8) 0x4c), 2));
    p.button.setEnabled (true);
    EXPECT_TRUE (coloursNear (snapshotOf (p.button).getPixelAt (14, 14), accent, 0));
}
