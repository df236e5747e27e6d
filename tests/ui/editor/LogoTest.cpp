#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "support/ScopedTheme.h"
#include "ui/editor/Logo.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    const char* const themeNames[] { "dark", "light", "balanced" };

    // The logo paints no background of its own: shown over the theme's, as in the header.
    juce::Image onBackground (const juce::Image& image)
    {
        juce::Image canvas (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (canvas);
        g.fillAll (Theme::background);
        g.drawImageAt (image, 0, 0);
        return canvas;
    }

    void press (Logo& logo)
    {
        logo.mouseDown (mouseEventAt (logo, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    }
}

// Clicks count on the mark and the word only, at every height; in integer arithmetic the
// header's 28 pixels would leave nothing but x = 0.
TEST (Logo, HitTestCoversTheMarkAtEveryHeight)
{
    struct Case
    {
        int height, lastX;
    };

    for (const auto& c : { Case { 60, 220 }, Case { 30, 110 }, Case { 28, 102 } })
    {
        SCOPED_TRACE (c.height);
        Logo logo;
        logo.setSize (400, c.height);

        EXPECT_TRUE (logo.hitTest (0, 0));
        EXPECT_TRUE (logo.hitTest (c.lastX / 2, c.height - 1));
        EXPECT_TRUE (logo.hitTest (c.lastX, c.height / 2));
        EXPECT_FALSE (logo.hitTest (c.lastX + 1, c.height / 2));
        EXPECT_FALSE (logo.hitTest (-1, 0));
    }
}

TEST (Logo, ClicksStartAndStopTheWave)
{
    Logo logo;
    logo.setSize (300, 60);

    press (logo);
    EXPECT_TRUE (logo.isAnimating());
    EXPECT_TRUE (logo.isTimerRunning());
    EXPECT_EQ (logo.getTimerInterval(), Logo::frameIntervalMs);

    for (int i = 0; i < 10; ++i)
        logo.timerCallback();

    EXPECT_GT (logo.getPhase(), 1.0f);

    press (logo);
    EXPECT_FALSE (logo.isAnimating());
    EXPECT_FALSE (logo.isTimerRunning());

    // Each start begins at phase 0.
    press (logo);
    EXPECT_EQ (logo.getPhase(), 0.0f);
    press (logo);
}

// 200 pi is a whole number of periods of every bar's sine: the wrap shows no jump.
TEST (Logo, PhaseWrapsAfter4189Ticks)
{
    Logo logo;
    logo.setSize (300, 60);
    press (logo);

    for (int i = 0; i < 4188; ++i)
        logo.timerCallback();

    EXPECT_LE (logo.getPhase(), Logo::phaseWrap);
    EXPECT_GT (logo.getPhase(), Logo::phaseWrap - 0.2f);

    logo.timerCallback();
    EXPECT_NEAR (logo.getPhase(), 0.036f, 0.01f);
    press (logo);
}

// At rest the bars lie at their unit places in the bright text colour, the T in the accent.
TEST (Logo, PaintsBarsSeparatorAndWordInEachTheme)
{
    // Drawn with the editor's faces, as the window shows it.
    TalvenorLookAndFeel look;
    const ScopedDefaultLookAndFeel asDefault { look };

    for (int theme = 0; theme < 3; ++theme)
    {
        SCOPED_TRACE (themeNames[theme]);
        const ScopedTheme scopedTheme (theme);
        Logo logo;
        logo.setSize (300, 60);

        auto image = snapshotOf (logo);
        saveSnapshot (onBackground (image), juce::String ("Logo-") + themeNames[theme]);

        for (int bar = 0; bar < Logo::numBars; ++bar)
        {
            const auto centre = Logo::barAtRest (bar).getCentre().toInt();
            EXPECT_TRUE (coloursNear (image.getPixelAt (centre.x, centre.y), Theme::textBright)) << "bar " << bar;
        }

        // Between bars 0 and 1, and above bar 2: background.
        EXPECT_EQ (image.getPixelAt (12, 30).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (34, 20).getAlpha(), 0);

        // The separator at (85, 10, 2, 38), faint.
        EXPECT_GT (image.getPixelAt (86, 30).getAlpha(), 0);
        EXPECT_LT (image.getPixelAt (86, 30).getAlpha(), 0x40);

        // The T in the accent colour, "/Alvenor" after it in bright text.
        EXPECT_GT (countPixelsNear (image, Theme::accent, 40, { 102, 0, 16, 60 }), 10);
        EXPECT_GT (countPixelsNear (image, Theme::textBright, 40, { 120, 0, 120, 60 }), 50);

        // Animating, the bars turn to the accent colour and move.
        press (logo);

        for (int i = 0; i < 7; ++i)
            logo.timerCallback();

        image = snapshotOf (logo);
        saveSnapshot (onBackground (image), juce::String ("Logo-wave-") + themeNames[theme]);
        EXPECT_EQ (countPixelsNear (image, Theme::textBright, 10, { 0, 0, 70, 60 }), 0);
        EXPECT_GT (countPixelsNear (image, Theme::accent, 10, { 0, 0, 70, 60 }), 500);

        press (logo);
        image = snapshotOf (logo);
        EXPECT_TRUE (coloursNear (image.getPixelAt (19, 31), Theme::textBright)) << "back at rest";
    }
}

// The word keeps its 24-point font when the mark shrinks to the header's size.
TEST (Logo, WordKeepsItsSizeInTheHeader)
{
    // Drawn with the editor's faces, as the window shows it.
    TalvenorLookAndFeel look;
    const ScopedDefaultLookAndFeel asDefault { look };

    const ScopedTheme theme (Theme::dark);
    Logo logo;
    logo.setSize (200, 28);
    const auto image = snapshotOf (logo);
    saveSnapshot (onBackground (image), "Logo-28px");

    int top = 28, bottom = -1;

    for (int y = 0; y < 28; ++y)
        for (int x = 50; x < 200; ++x)
            if (coloursNear (image.getPixelAt (x, y), Theme::textBright, 60))
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    EXPECT_GE (bottom - top, 14) << "capital height of a 24-point font";
}
