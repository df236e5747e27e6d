#include "support/ComponentSnapshot.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    struct ColourIdCase
    {
        int theme;
        int colourId;
        const char* name;
        juce::uint32 argb;
    };

    const ColourIdCase colourIdCases[] {
        { Theme::dark, juce::ResizableWindow::backgroundColourId, "window background", 0xff0d0f0d },
        { Theme::dark, juce::Slider::thumbColourId, "slider thumb", 0xff1e6ecc },
        { Theme::dark, juce::Slider::textBoxOutlineColourId, "slider text box outline", 0x00000000 },
        { Theme::dark, juce::ComboBox::buttonColourId, "combo button", 0x381e6ecc },
        { Theme::dark, juce::ToggleButton::tickDisabledColourId, "disabled tick", 0xff556055 },
        { Theme::light, juce::PopupMenu::highlightedBackgroundColourId, "menu highlight", 0x4c00a0ff },
        { Theme::light, juce::TextEditor::highlightColourId, "text highlight", 0x6600a0ff },
        { Theme::light, juce::ListBox::outlineColourId, "list outline", 0xffaab4aa },
        { Theme::light, juce::AlertWindow::outlineColourId, "alert outline", 0xfff8faf8 },
        { Theme::light, juce::Slider::trackColourId, "slider track", 0xffaab4aa },
        { Theme::balanced, juce::TextButton::buttonColourId, "text button", 0xff4c8bd8 },
        { Theme::balanced, juce::Label::textColourId, "label text", 0xffd2dae4 },
        { Theme::balanced, juce::Slider::backgroundColourId, "slider background", 0xff363c46 },
        { Theme::balanced, juce::TextEditor::backgroundColourId, "text editor background", 0xff2c3038 },
        { Theme::balanced, juce::ComboBox::outlineColourId, "combo outline", 0xff474e58 },
    };

    // Shows a component at the origin with the look-and-feel, which must outlive it.
    template <typename ComponentType>
    ComponentType& styled (ComponentType& component, juce::LookAndFeel& laf, int width, int height)
    {
        component.setLookAndFeel (&laf);
        component.setBounds (0, 0, width, height);
        component.setVisible (true);
        return component;
    }
}

TEST (TalvenorLookAndFeel, ColourIdsFollowEachTheme)
{
    for (const auto& c : colourIdCases)
    {
        SCOPED_TRACE (juce::String (c.theme) + " " + c.name);
        const ScopedTheme theme (c.theme);
        TalvenorLookAndFeel laf;

        EXPECT_EQ (laf.findColour (c.colourId).getARGB(), c.argb);
    }
}

TEST (TalvenorLookAndFeel, BrightenedColourIdsKeepTheirAlpha)
{
    for (int theme : { 0, 1, 2 })
    {
        const ScopedTheme scoped (theme);
        TalvenorLookAndFeel laf;

        EXPECT_EQ (laf.findColour (juce::ComboBox::arrowColourId), Theme::accentBlue.brighter (0.35f));
        EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId), Theme::background.brighter (0.08f));
        EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId).getAlpha(), 0xff);
    }
}

TEST (TalvenorLookAndFeel, ApplyThemeRefreshesMembersAndIds)
{
    const ScopedTheme restore (Theme::dark);
    TalvenorLookAndFeel laf;
    EXPECT_EQ (laf.accentColour.getARGB(), 0xff1e6eccu);

    Theme::setTheme (Theme::light);
    EXPECT_EQ (laf.accentColour.getARGB(), 0xff1e6eccu) << "nothing changes before applyTheme";

    laf.applyTheme();
    EXPECT_EQ (laf.backgroundColour, Theme::background);
    EXPECT_EQ (laf.surfaceColour, Theme::surface);
    EXPECT_EQ (laf.borderColour, Theme::border);
    EXPECT_EQ (laf.accentColour, Theme::accentBlue);
    EXPECT_EQ (laf.textColour, Theme::text);
    EXPECT_EQ (laf.dimTextColour, Theme::textDim);
    EXPECT_EQ (laf.panelColour, Theme::panel);
    EXPECT_EQ (laf.findColour (juce::TextEditor::focusedOutlineColourId), Theme::accentBlue);
}

TEST (TalvenorLookAndFeel, TextButtonFillIgnoresDownAndBrightensWhenHighlighted)
{
    const ScopedTheme theme (Theme::dark);
    TalvenorLookAndFeel laf;
    juce::TextButton button;
    button.setBounds (0, 0, 60, 24);

    const auto fillFor = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 60, 24, true);
        juce::Graphics g (image);
        laf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image.getPixelAt (3, 12);
    };

    const auto plain = juce::Colour (0xff0d0f0d);
    EXPECT_TRUE (coloursNear (fillFor (false, false), plain, 0));
    EXPECT_TRUE (coloursNear (fillFor (false, true), plain, 0)) << "down alone changes nothing";
    EXPECT_TRUE (coloursNear (fillFor (true, false), plain.brighter (0.1f), 0));
    EXPECT_TRUE (coloursNear (fillFor (true, true), plain.brighter (0.1f), 0));
}

TEST (TalvenorLookAndFeel, DisabledTickedToggleKeepsItsTickColour)
{
    TalvenorLookAndFeel laf;
    juce::ToggleButton toggle ("ON");
    styled (toggle, laf, 80, 20);
    toggle.setToggleState (true, juce::dontSendNotification);
    toggle.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xffff5050));

    // Box of 16.5 px at (4, 1.75); its middle is covered by the tick.
    const auto tickColourAt = [&]
    {
        return countPixelsNear (snapshotOf (toggle), juce::Colour (0xffff5050), 0, { 7, 4, 11, 12 });
    };

    EXPECT_GT (tickColourAt(), 5);
    toggle.setEnabled (false);
    EXPECT_GT (tickColourAt(), 5);

    toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (tickColourAt(), 0);
    EXPECT_TRUE (coloursNear (snapshotOf (toggle).getPixelAt (6, 10), laf.surfaceColour, 0));
}

TEST (TalvenorLookAndFeel, SliderShapes)
{
    TalvenorLookAndFeel laf;

    juce::Slider rotary (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    styled (rotary, laf, 20, 20);
    rotary.setValue (0.0);

    // Radius 6 about (10, 10): inside is the surface disc, at 8 px out there is nothing.
    const auto image = snapshotOf (rotary);
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, 10), laf.surfaceColour, 0));
    EXPECT_EQ (image.getPixelAt (10, 18).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 10).getAlpha(), 0);

    juce::Slider twoValue (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    styled (twoValue, laf, 200, 24);
    twoValue.setMinAndMaxValues (2.0, 8.0, juce::dontSendNotification);

    // No thumb: the thumb's colour appears nowhere.
    const auto thumbColour = laf.accentColour.brighter (0.5f);
    EXPECT_EQ (countPixelsNear (snapshotOf (twoValue), thumbColour, 3), 0);

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    styled (linear, laf, 200, 24);
    linear.setRange (0.0, 1.0);
    linear.setValue (0.5);
    EXPECT_EQ (laf.getSliderThumbRadius (linear), 12);

    EXPECT_GT (countPixelsNear (snapshotOf (linear), thumbColour, 3), 20);
}

TEST (TalvenorLookAndFeel, EveryFontUsesTheEmbeddedRegularFace)
{
    TalvenorLookAndFeel laf;

    const auto regular = laf.getTypefaceForFont (Fonts::mono (14.0f));
    ASSERT_NE (regular, nullptr);
    EXPECT_EQ (regular->getName(), "JetBrains Mono");
    EXPECT_EQ (regular->getStyle(), "Regular");

    EXPECT_EQ (laf.getTypefaceForFont (Fonts::monoBold (12.0f)), regular);
    EXPECT_EQ (laf.getTypefaceForFont (Fonts::monoLight (24.0f)), regular);
    EXPECT_EQ (laf.getTypefaceForFont (juce::Font (juce::FontOptions ("Serif", 10.0f, juce::Font::italic))), regular);
}

TEST (TalvenorLookAndFeel, DisabledToggleTextIsHalfOpaque)
{
    TalvenorLookAndFeel laf;
    juce::ToggleButton toggle ("MMMMMM");
    styled (toggle, laf, 120, 20);

    // The strongest text pixel right of the tick box (which ends at 4 + 16.5).
    const auto strongestTextAlpha = [&]
    {
        const auto image = snapshotOf (toggle);
        int strongest = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 30; x < image.getWidth(); ++x)
                strongest = juce::jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());

        return strongest;
    };

    const auto enabled = strongestTextAlpha();
    ASSERT_GT (enabled, 0xc0);
    toggle.setEnabled (false);
    EXPECT_NEAR ((double) strongestTextAlpha() / enabled, 0.5, 0.02);
}

TEST (TalvenorLookAndFeel, AsDefaultItGivesEveryFontTheEmbeddedFace)
{
    TalvenorLookAndFeel laf;
    const auto embedded = laf.getTypefaceForFont (Fonts::mono (14.0f));

    juce::LookAndFeel::setDefaultLookAndFeel (&laf);
    juce::Typeface::clearTypefaceCache();

    EXPECT_EQ (Fonts::monoBold (14.0f).getTypefacePtr(), embedded);
    EXPECT_EQ (Fonts::monoLight (12.0f).getTypefacePtr(), embedded);

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();

    EXPECT_NE (Fonts::monoBold (14.0f).getTypefacePtr(), embedded);
}
