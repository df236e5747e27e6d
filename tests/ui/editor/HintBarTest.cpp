#include "support/ComponentSnapshot.h"
#include "support/RepaintLog.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "support/ScopedTheme.h"
#include "ui/editor/HintBar.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    const char* const themeNames[] { "dark", "light", "balanced" };

    // The leftmost column that differs from the background, or -1.
    int lastInkColumn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        for (int x = area.getRight() - 1; x >= area.getX(); --x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (! coloursNear (image.getPixelAt (x, y), background, 24))
                    return x;

        return -1;
    }
}

TEST (HintBar, PillsRepeatEvery116PixelsFromTheRight)
{
    HintBar bar;
    bar.setSize (1100, 24);

    EXPECT_EQ (bar.fftPill.getBounds(), juce::Rectangle<int> (1016, 2, 64, 20));
    EXPECT_EQ (bar.overlapPill.getBounds(), juce::Rectangle<int> (900, 2, 64, 20));
    EXPECT_EQ (bar.decayPill.getBounds(), juce::Rectangle<int> (784, 2, 64, 20));
    EXPECT_EQ (bar.slopePill.getBounds(), juce::Rectangle<int> (668, 2, 64, 20));

    EXPECT_EQ (bar.dividers[0].getBounds(), juce::Rectangle<int> (972, 0, 12, 24));
    EXPECT_EQ (bar.dividers[1].getBounds(), juce::Rectangle<int> (856, 0, 12, 24));
    EXPECT_EQ (bar.dividers[2].getBounds(), juce::Rectangle<int> (740, 0, 12, 24));

    EXPECT_EQ (bar.getCaptionAreas()[0], juce::Rectangle<int> (984, 0, 28, 24));
    EXPECT_EQ (bar.getCaptionAreas()[3], juce::Rectangle<int> (636, 0, 28, 24));
    EXPECT_EQ (bar.getTextArea(), juce::Rectangle<int> (12, 0, 604, 24));

    // An odd height centres the pills by rounding down.
    bar.setSize (500, 25);
    EXPECT_EQ (bar.fftPill.getBounds(), juce::Rectangle<int> (416, 2, 64, 20));
}

TEST (HintBar, DividersShowOnlyBetweenVisiblePills)
{
    HintBar bar;
    bar.setSize (1100, 24);
    EXPECT_TRUE (bar.dividers[2].isVisible());

    bar.slopePill.setVisible (false);
    bar.resized();
    EXPECT_TRUE (bar.dividers[0].isVisible());
    EXPECT_TRUE (bar.dividers[1].isVisible());
    EXPECT_FALSE (bar.dividers[2].isVisible());

    // The text reaches to the DCY caption then; the FFT and OVL pills are not consulted.
    EXPECT_EQ (bar.getTextArea(), juce::Rectangle<int> (12, 0, 720, 24));

    bar.decayPill.setVisible (false);
    EXPECT_EQ (bar.getTextArea(), juce::Rectangle<int> (12, 0, 1076, 24));

    bar.setControlsVisible (false);
    bar.resized();

    for (auto& divider : bar.dividers)
        EXPECT_FALSE (divider.isVisible());

    bar.setControlsVisible (true);
    bar.resized();

    for (auto& divider : bar.dividers)
        EXPECT_TRUE (divider.isVisible());

    // Too narrow for anything: the text area is empty, never negative.
    bar.setSize (10, 0);
    EXPECT_EQ (bar.getTextArea().getWidth(), 0);
    EXPECT_EQ (bar.getTextArea().getHeight(), 0);
}

TEST (HintBar, SetHintRepaintsOnlyWhenSomethingChanged)
{
    HintBar bar;
    bar.setSize (1100, 24);
    bar.setVisible (true);
    std::vector<juce::Rectangle<int>> repaints;
    bar.setCachedComponentImage (new RepaintLog (repaints));
    repaints.clear();

    bar.setHint ({ "CLICK", "Preset menu" });
    EXPECT_EQ (repaints.size(), 1u);

    bar.setHint ({ "CLICK", "Preset menu" });
    EXPECT_EQ (repaints.size(), 1u);

    bar.setHint ({ "CLICK", "Help menu" });
    bar.setHint ({ "DRAG", "Help menu" });
    EXPECT_EQ (repaints.size(), 3u);
    EXPECT_EQ (bar.getHint().key, "DRAG");

    bar.setCachedComponentImage (nullptr);
}

// The hint stays left of the captions: its ink never crosses the text area's right limit.
TEST (HintBar, HintTextStopsAtTheCaptionsInEachTheme)
{
    // Drawn with the editor's faces, as the window shows it.
    TalvenorLookAndFeel look;
    const ScopedDefaultLookAndFeel asDefault { look };

    for (int theme = 0; theme < 3; ++theme)
    {
        SCOPED_TRACE (themeNames[theme]);
        const ScopedTheme scopedTheme (theme);
        HintBar bar;
        bar.setSize (1100, 24);

        bar.setHint ({ "CLICK", "Preset menu" });
        auto image = snapshotOf (bar);
        saveSnapshot (image, juce::String ("HintBar-") + themeNames[theme]);

        // The key in bright bold, the text dim after it.
        EXPECT_GT (countPixelsNear (image, Theme::textBright, 60, { 12, 0, 40, 24 }), 5);
        EXPECT_GT (countPixelsNear (image, Theme::textDim, 60, { 60, 0, 100, 24 }), 5);

        // A text too long for the space wraps inside it, left of the captions.
        bar.setHint ({ "CLICK", juce::String::repeatedString ("spectrum ", 200) });
        image = snapshotOf (bar);
        saveSnapshot (image, juce::String ("HintBar-long-") + themeNames[theme]);

        const auto background = Theme::background.withAlpha ((juce::uint8) 0xf2);
        const auto lastInk = lastInkColumn (image, { 12, 0, 636 - 12, 24 }, background);
        EXPECT_GT (lastInk, 500);
        EXPECT_LT (lastInk, 616);

        // Captions: drawn for visible pills only.
        EXPECT_GT (countPixelsNear (image, Theme::textDim, 60, bar.getCaptionAreas()[0]), 5);

        bar.setControlsVisible (false);
        bar.setHint ({ "HOVER", "To see tooltips" });
        image = snapshotOf (bar);
        saveSnapshot (image, juce::String ("HintBar-pills-hidden-") + themeNames[theme]);

        for (const auto& caption : bar.getCaptionAreas())
            EXPECT_EQ (countPixelsNear (image, Theme::textDim, 60, caption), 0);

        // A hint with only a description, or only a key.
        bar.setHint ({ {}, "description" });
        image = snapshotOf (bar);
        EXPECT_EQ (countPixelsNear (image, Theme::textBright, 30, { 12, 0, 100, 24 }), 0);
        bar.setHint ({ "KEY", {} });
        image = snapshotOf (bar);
        EXPECT_GT (countPixelsNear (image, Theme::textBright, 60, { 12, 0, 40, 24 }), 5);
        EXPECT_EQ (countPixelsNear (image, Theme::textDim, 30, { 60, 0, 400, 24 }), 0);
    }
}

// The pills keep the blue of the theme they were built in; the bar follows the theme.
TEST (HintBar, PillsKeepTheBlueOfTheirThemeAfterAChange)
{
    // Drawn with the editor's faces, as the window shows it.
    TalvenorLookAndFeel look;
    const ScopedDefaultLookAndFeel asDefault { look };

    const ScopedTheme theme (Theme::dark);
    HintBar bar;
    bar.setSize (1100, 24);
    const auto darkBlue = Theme::accentBlue;
    ASSERT_EQ (darkBlue, juce::Colour (0xff1e6ecc));

    Theme::setTheme (Theme::light);
    EXPECT_EQ (bar.fftPill.textColour, darkBlue);
    EXPECT_EQ (bar.slopePill.textColour, darkBlue);

    const auto image = snapshotOf (bar);
    saveSnapshot (image, "HintBar-dark-pills-in-light");
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 12), Theme::background.withAlpha ((juce::uint8) 0xf2)));
    EXPECT_GT (countPixelsNear (image, Theme::textDim, 60, bar.getCaptionAreas()[1]), 5);
    EXPECT_GT (countPixelsNear (image, darkBlue, 40, bar.fftPill.getBounds()), 5);
}
