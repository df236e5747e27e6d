// The spectrum analyser painted at 1100 x 600, as a window would show it.
#include "SpectrumAnalyzerRig.h"
#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The highest row of the plot column whose pixel is near the colour, or -1.
    int topmostNear (const juce::Image& image, int x, juce::Colour colour, int tolerance, juce::Rectangle<float> plot)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // Compares channel by channel, alpha included, so all four must be within the tolerance.
        // The channel values widen to int before the subtraction, so a negative difference does
        // not wrap.
        const auto near = [&] (juce::Colour c)
        {
            return std::abs (c.getRed() - colour.getRed()) <= tolerance && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance && std::abs (c.getAlpha() - colour.getAlpha()) <= tolerance;
        };

        // Rows are scanned from the top down, so the first match is the highest.
        for (int y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
            if (near (pixels.getPixelColour (x, y)))
                return y;

        return -1;
    }

    // The plot column whose curve colour reaches highest.
    int columnOfHighestPeak (const juce::Image& image, juce::Colour colour, juce::Rectangle<float> plot)
    {
        // The largest int as the starting row lets the first match win. The strict comparison
        // below keeps the leftmost of several columns that reach the same row, and -1 comes back
        // if the colour appears nowhere.
        auto bestX = -1, bestY = std::numeric_limits<int>::max();

        for (int x = (int) plot.getX() + 1; x < (int) plot.getRight(); ++x)
        {
            const auto y = topmostNear (image, x, colour, 24, plot);

            if (y >= 0 && y < bestY)
            {
                bestY = y;
                bestX = x;
            }
        }

        return bestX;
    }

    // Signed, so a pixel less red than the background gives a negative number and not a large
    // positive one.
    int redExcess (juce::Colour c, juce::Colour background)
    {
        return (int) c.getRed() - (int) background.getRed();
    }
}

TEST (SpectrumAnalyzerRender, EveryThemeShowsCurvesHoldsGhostAndGrid)
{
    for (const auto [theme, name] : allThemes)
    {
        SCOPED_TRACE (name);
        // Has to come before the rig: the trace colours do not follow a later theme change, so the
        // analyser must be built with the theme already set.
        ScopedTheme scopedTheme (theme);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setPeakHold (true);
        a.setGhostVisible (true);

        // A louder 1 kHz earlier leaves a hold above the curve; the ghost shows a 4 kHz sidechain.
        rig.feed (1000.0, -3.0f, 4000.0, -12.0f, 30);
        // The tone drops by 17 dB while the hold stays at the earlier peak, which separates the
        // two lines in the image.
        rig.feed (1000.0, -20.0f, 4000.0, -12.0f, 30);

        const auto image = snapshotOf (a);
        saveSnapshot (image, juce::String ("spectrum-") + name);

        const auto plot = a.getPlotArea();
        // The column is found by colour alone, with 3 px allowed for the width of the stroke and
        // the spacing of the bins.
        EXPECT_NEAR (columnOfHighestPeak (image, Theme::accent, plot), rig.xOf (1000.0f), 3.0f);
        EXPECT_TRUE (coloursNear (image.getPixelAt (5, 300), Theme::background));

        // A band pressed on the strip tints its column towards the accent blue at the bottom
        // of the plot, with edge lines; once released, a hovered band lights its strip cell.
        a.mouseDown (mouseEventAt (a, { rig.xOf (300.0f), 10.0f }, juce::ModifierKeys::leftButtonModifier));
        const auto selected = snapshotOf (a);
        saveSnapshot (selected, juce::String ("spectrum-band-") + name);

        // 150 Hz lies inside the band pressed at 300 Hz. The same pixel is read with and without
        // the selection, just above the bottom of the plot.
        const auto inside = selected.getPixelAt ((int) rig.xOf (150.0f), (int) plot.getBottom() - 3);
        const auto outside = image.getPixelAt ((int) rig.xOf (150.0f), (int) plot.getBottom() - 3);
        // Sums the absolute change of the three channels, because the tint may lighten one theme's
        // background and darken another's.
        const auto shift = std::abs ((int) inside.getRed() - (int) outside.getRed())
                         + std::abs ((int) inside.getGreen() - (int) outside.getGreen())
                         + std::abs ((int) inside.getBlue() - (int) outside.getBlue());
        EXPECT_GT (shift, 8) << inside.toDisplayString (true) << " over " << outside.toDisplayString (true);
        // 80 Hz is the lower edge of the pressed band. The last withAlpha makes the reference
        // colour opaque, as the snapshot's pixels are, and the wide tolerance leaves room for the
        // line to blend with what lies under it.
        EXPECT_TRUE (coloursNear (selected.getPixelAt ((int) rig.xOf (80.0f), 300),
                                  Theme::accentBlue.withAlpha ((juce::uint8) 0x99).withAlpha (1.0f), 120));
        a.mouseUp (mouseEventAt (a, { rig.xOf (300.0f), 10.0f }, juce::ModifierKeys::leftButtonModifier));

        // Comes after the release, so the strip cell changes because of the hover and not because
        // of a selection.
        a.mouseMove (mouseEventAt (a, { rig.xOf (3000.0f), 10.0f }));
        const auto hovered = snapshotOf (a);
        saveSnapshot (hovered, juce::String ("spectrum-hover-") + name);
        EXPECT_NE (hovered.getPixelAt ((int) rig.xOf (3000.0f), 5), image.getPixelAt ((int) rig.xOf (3000.0f), 5));
    }
}

TEST (SpectrumAnalyzerRender, OneKilohertzPeaksAtItsX)
{
    SpectrumAnalyzerRig rig;
    rig.feed (1000.0, 0.0f, -1.0, 0.0f, 40);

    const auto image = snapshotOf (rig.analyzer);
    const auto plot = rig.analyzer.getPlotArea();
    const auto x = columnOfHighestPeak (image, Theme::accent, plot);

    EXPECT_NEAR (x, rig.xOf (1000.0f), 3.0f);

    // A full-scale sine reaches about 0 dB (less the window's loss between bins); the
    // spike's antialiased tip is fainter than the stroke colour.
    EXPECT_GT (rig.analyzer.getPrimaryCurve()[171], -1.5f);
    // At 550 px for 73 dB, 10 px is about 1.3 dB.
    EXPECT_NEAR (topmostNear (image, x, Theme::accent, 24, plot), rig.yOf (0.0f), 10.0f);
    // Rows grow downwards, so greater means lower: at 300 Hz the curve must be below -60 dB. It
    // must also be there, as a result of -1 would fail.
    EXPECT_GT (topmostNear (image, (int) rig.xOf (300.0f), Theme::accent, 24, plot), (int) rig.yOf (-60.0f));
}

TEST (SpectrumAnalyzerRender, LevelRowsSitWhereTheMappingPutsThem)
{
    ScopedTheme scopedTheme (Theme::dark);
    SpectrumAnalyzerRig rig;
    // No audio has been fed, so no tone's curve rises through the rows that are examined.
    const auto image = snapshotOf (rig.analyzer);
    const auto background = Theme::background;

    // A grid row differs from the background across the plot; the rows between do not.
    const auto rowDiffers = [&] (int y)
    {
        // Counts the pixels that are not background. The 1 kHz line is near x 628 and the 2 kHz
        // line near x 732, which leaves columns 640 to 699 free of both.
        auto differing = 0;

        // Between the 1 kHz and 2 kHz lines no vertical line crosses.
        for (int x = 640; x < 700; ++x)
            differing += coloursNear (image.getPixelAt (x, y), background, 1) ? 0 : 1;

        return differing;
    };

    for (const auto db : { 0.0f, -10.0f, -30.0f, -60.0f })
    {
        SCOPED_TRACE (db);
        const auto y = (int) rig.yOf (db);
        // All 60 columns must differ, so a broken or partial line fails.
        EXPECT_EQ (rowDiffers (y), 60);
        // 3 px is about 0.4 dB while 10 dB rows are 75 px apart, so this row lies just off the
        // line and far from the next. A line drawn too thick would show here.
        EXPECT_EQ (rowDiffers (y + 3), 0);
    }

    // -70 is the plot's bottom edge, with its label beside it; "+6" would reach into the
    // component's top rows and is not drawn.
    const auto labelArea = [&] (float db) { return juce::Rectangle<int> (6, (int) rig.yOf (db) - 7, 26, 14); };
    // Small text is mostly blended edge pixels, hence the wide tolerance and a count of more than
    // 5 instead of an exact number.
    EXPECT_GT (countPixelsNear (image, Theme::marker, 60, labelArea (-70.0f)), 5);
    EXPECT_GT (countPixelsNear (image, Theme::marker, 60, labelArea (0.0f)), 5);
    EXPECT_GT (countPixelsNear (image, Theme::marker, 60, labelArea (3.0f)), 5);
    EXPECT_EQ (countPixelsNear (image, Theme::marker, 60, { 0, 0, 40, 9 }), 0);
}

TEST (SpectrumAnalyzerRender, ReferenceModeSwapsTheColourPairs)
{
    for (const auto reference : { false, true })
    {
        SCOPED_TRACE (reference);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setPrimaryColour (juce::Colour (0xffff0000));
        a.setReferencePrimaryColour (juce::Colour (0xff0000ff));
        // With the secondary trace hidden, pure red and pure blue can come only from the two
        // primary colours set above.
        a.setSecondaryVisible (false);
        a.setGhostVisible (true);
        a.setReferenceMode (reference);
        rig.feed (1000.0, 0.0f, 4000.0, 0.0f, 40);

        const auto image = snapshotOf (a);
        const auto plot = a.getPlotArea();
        // Reference mode gives the main trace the reference colour and leaves the ordinary one to
        // the ghost.
        const auto mainColour = reference ? juce::Colour (0xff0000ff) : juce::Colour (0xffff0000);
        const auto otherColour = reference ? juce::Colour (0xffff0000) : juce::Colour (0xff0000ff);

        EXPECT_NEAR (columnOfHighestPeak (image, mainColour, plot), rig.xOf (1000.0f), 3.0f);
        // In the main tone's column the other colour must not appear at full strength anywhere,
        // which would mean that the pair was not swapped.
        EXPECT_EQ (topmostNear (image, (int) rig.xOf (1000.0f), otherColour, 24, plot), -1);

        // The ghost peak is drawn faintly in the other pair.
        const auto ghostTop = image.getPixelAt ((int) rig.xOf (4000.0f), (int) rig.yOf (-1.0f));
        // The ghost is too faint to match its colour directly, so only the lean between red and
        // blue is measured, with the sign turned to suit the expected colour.
        const auto towardsOther = reference ? (int) ghostTop.getRed() - (int) ghostTop.getBlue()
                                            : (int) ghostTop.getBlue() - (int) ghostTop.getRed();
        EXPECT_GT (towardsOther, 10) << ghostTop.toDisplayString (true);
    }
}

TEST (SpectrumAnalyzerRender, HoldsOnlyWithHoldOn)
{
    for (const auto hold : { false, true })
    {
        SCOPED_TRACE (hold);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setPeakHold (hold);
        // With decay at 0 the curve reaches the floor within the 20 silent ticks, which the last
        // check relies on.
        a.setCurveDecay (0.0f);
        rig.feed (1000.0, 0.0f, -1.0, 0.0f, 40);
        rig.feed (0.0, 0.0f, -1.0, 0.0f, 20); // silence: the curve falls to the floor

        const auto image = snapshotOf (a);
        const auto x = (int) rig.xOf (1000.0f);
        // The hold is drawn in the trace's colour moved 45 % of the way to white, and this is what
        // tells it from the curve.
        const auto holdColour = Theme::accent.interpolatedWith (juce::Colours::white, 0.45f);

        // Comparing with hold covers both cases: the level must be kept with hold on and must not
        // be there with hold off.
        EXPECT_EQ (a.getPeakHold().mainPrimary[171] > -3.0f, hold);
        // The hold's core sits at the peak's level, far above the fallen curve.
        EXPECT_EQ (topmostNear (image, x, holdColour, 30, a.getPlotArea()) >= 0, hold);
        // The curve is on the floor in both cases, so the high pixels found above belong to the
        // hold.
        EXPECT_EQ (a.getPrimaryCurve()[171], -70.0f);
    }
}

TEST (SpectrumAnalyzerRender, GlowForLoudSubBassOnly)
{
    struct Case { float db; bool glows; };

    for (const auto c : { Case { -1.0f, true }, Case { -30.0f, false } })
    {
        SCOPED_TRACE (c.db);
        ScopedTheme scopedTheme (Theme::dark);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        // With both traces hidden, red at the sampled pixel has to come from the glow.
        a.setPrimaryVisible (false);
        a.setSecondaryVisible (false);
        rig.feed (15.0, c.db, -1.0, 0.0f, 40);

        const auto image = snapshotOf (a);
        // 5 px inside the plot's left edge at x 40, halfway down the component.
        const auto pixel = image.getPixelAt (45, 300);

        if (c.glows)
        {
            EXPECT_GT (a.getSubBassLevel(), 0.9f);
            EXPECT_GT (redExcess (pixel, Theme::background), 40) << pixel.toDisplayString (true);
        }
        else
        {
            // Exactly 0, not merely small: a tone at -30 dB must not start the glow at all.
            EXPECT_EQ (a.getSubBassLevel(), 0.0f);
            EXPECT_TRUE (coloursNear (pixel, Theme::background, 1));
        }
    }
}

TEST (SpectrumAnalyzerRender, TooSmallForAPlotStillPaintsTheBackground)
{
    // The margins take 62 px of width and 50 px of height, so neither size leaves room for a plot.
    for (const auto [w, h] : { std::pair { 50, 40 }, std::pair { 1, 1 } })
    {
        SpectrumAnalyzerRig rig (w, h);
        // Audio and ticks still run at these sizes, so the analysis must manage without a plot to
        // draw into.
        rig.feed (1000.0, 0.0f, 1000.0, 0.0f, 20);
        EXPECT_TRUE (rig.analyzer.getPrimaryPath().isEmpty());

        const auto image = snapshotOf (rig.analyzer);
        EXPECT_TRUE (coloursNear (image.getPixelAt (0, 0), Theme::background));
    }
}

TEST (SpectrumAnalyzerRender, ThemeChangeRefreshesBackgroundAndGridButNotTraceColours)
{
    ScopedTheme scopedTheme (Theme::dark);
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    // A copy, because the theme's own accent is replaced when the theme changes below.
    const auto darkAccent = Theme::accent;

    Theme::setTheme (Theme::light);
    // Changing the theme alone does not reach the analyser, which keeps its dark background until
    // applyThemeColours is called.
    EXPECT_TRUE (coloursNear (snapshotOf (a).getPixelAt (5, 300), Theme::darkPalette().background)); // not yet

    a.applyThemeColours();
    const auto image = snapshotOf (a);
    EXPECT_TRUE (coloursNear (image.getPixelAt (5, 300), Theme::background));
    EXPECT_EQ (a.getPrimaryColour(), darkAccent);
}

TEST (SpectrumAnalyzerRender, RepaintsShowTheLatestCurvesAndGrid)
{
    struct Case { const char* name; bool hold; };

    for (const auto c : { Case { "curves", false }, Case { "holds", true } })
    {
        SCOPED_TRACE (c.name);
        ScopedTheme scopedTheme (Theme::dark);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setPeakHold (c.hold);
        a.setCurveDecay (0.0f);
        a.setSecondaryVisible (false);
        // Counts whichever line the case is about: the lighter hold colour or the plain accent of
        // the curve.
        const auto colour = c.hold ? Theme::accent.interpolatedWith (juce::Colours::white, 0.45f) : Theme::accent;

        // Pixels of the trace's colour above -20 dB within a few columns of the frequency.
        const auto peakPixels = [&] (const juce::Image& image, float hz)
        {
            const auto top = (int) a.getPlotArea().getY();
            // A box 7 px wide centred on the frequency, from the top of the plot down to -20 dB.
            // Only a line that peaks near that frequency reaches into it.
            return countPixelsNear (image, colour, 60, { (int) rig.xOf (hz) - 3, top, 7, (int) rig.yOf (-20.0f) - top });
        };

        rig.feed (1000.0, 0.0f, -1.0, 0.0f, 40);
        // This paint matters beyond its pixels: it gives the analyser a finished picture that
        // would show again below if new curves did not replace it.
        const auto before = snapshotOf (a);
        EXPECT_GT (peakPixels (before, 1000.0f), 10);
        EXPECT_EQ (peakPixels (before, 4000.0f), 0);

        // A new tone: the next paint draws the rebuilt curve (and hold), not the one drawn before.
        rig.feed (4000.0, 0.0f, -1.0, 0.0f, 40);
        const auto after = snapshotOf (a);
        EXPECT_GT (peakPixels (after, 4000.0f), 10);
        // The old peak must survive in the hold case and vanish in the curve case.
        EXPECT_EQ (peakPixels (after, 1000.0f) > 10, c.hold);
    }

    // Pressing a band re-renders the grid with the band's edges in the strip; the next paint shows them.
    ScopedTheme scopedTheme (Theme::dark);
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    // One pixel wide and as tall as the strip, at 600 Hz, the upper edge of the band pressed at
    // 400 Hz. More than 10 of its 16 rows must turn blue.
    const auto edge = juce::Rectangle<int> ((int) rig.xOf (600.0f), 3, 1, 16);
    EXPECT_EQ (countPixelsNear (snapshotOf (a), Theme::accentBlue, 40, edge), 0);

    a.mouseDown (mouseEventAt (a, { rig.xOf (400.0f), 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_GT (countPixelsNear (snapshotOf (a), Theme::accentBlue, 40, edge), 10);

    a.mouseUp (mouseEventAt (a, { rig.xOf (400.0f), 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (countPixelsNear (snapshotOf (a), Theme::accentBlue, 40, edge), 0);
}

TEST (SpectrumAnalyzerRender, ChangesBetweenFramesShowAtTheNextPaint)
{
    // A change made with no audio or tick after it, so the next paint has to pick it up unaided.
    struct Case
    {
        const char* name;
        std::function<void (SpectrumAnalyzer&)> change;
    };

    const Case cases[] {
        { "primary hidden", [] (SpectrumAnalyzer& a) { a.setPrimaryVisible (false); } },
        { "secondary hidden", [] (SpectrumAnalyzer& a) { a.setSecondaryVisible (false); } },
        { "ghost shown", [] (SpectrumAnalyzer& a) { a.setGhostVisible (true); } },
        { "ghost hidden", [] (SpectrumAnalyzer& a) { a.setGhostVisible (false); } },
        { "reference mode", [] (SpectrumAnalyzer& a) { a.setReferenceMode (true); } },
        { "solid fill", [] (SpectrumAnalyzer& a) { a.setSolidFill (true); } },
        { "primary colour", [] (SpectrumAnalyzer& a) { a.setPrimaryColour (juce::Colour (0xffff2020)); } },
        { "secondary colour", [] (SpectrumAnalyzer& a) { a.setSecondaryColour (juce::Colour (0xff20ff20)); } },
        { "reference colours", [] (SpectrumAnalyzer& a) { a.setReferencePrimaryColour (juce::Colour (0xffffff00));
                                                          a.setReferenceSecondaryColour (juce::Colour (0xff00ffff)); } },
        { "hold switched off", [] (SpectrumAnalyzer& a) { a.setPeakHold (false); } },
        { "channel mode", [] (SpectrumAnalyzer& a) { a.setChannelMode (2); } },
        { "level range", [] (SpectrumAnalyzer& a) { a.setDbRange (-50.0f, 0.0f); } },
        { "frequency range", [] (SpectrumAnalyzer& a) { a.setFrequencyRange (100.0f, 10000.0f); } },
        { "theme", [] (SpectrumAnalyzer& a) { Theme::setTheme (Theme::light); a.applyThemeColours(); } },
        { "band strip off", [] (SpectrumAnalyzer& a) { a.bandStripEnabled = false; a.updateLayout(); } },
        { "resized", [] (SpectrumAnalyzer& a) { a.setSize (900, 500); } },
        { "display cleared", [] (SpectrumAnalyzer& a) { a.resetDisplay(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // The same audio into two analysers: one painted before the change, one only after.
        const auto prepared = [] (SpectrumAnalyzerRig& rig)
        {
            // Hold and ghost are on beforehand, so the cases that switch them off have something
            // to remove.
            rig.analyzer.setPeakHold (true);
            rig.analyzer.setGhostVisible (true);
            rig.feed (1000.0, -3.0f, 4000.0, -12.0f, 30);
        };

        // Made anew for each case, because the theme case leaves the global theme light.
        ScopedTheme scopedTheme (Theme::dark);
        // Both are built before either change is applied, so both take their trace colours from
        // the dark theme even in the theme case.
        SpectrumAnalyzerRig paintedBefore, paintedAfter;
        prepared (paintedBefore);
        prepared (paintedAfter);

        // The image is thrown away; the paint is what counts, since it fills whatever the analyser
        // keeps from one paint to the next.
        snapshotOf (paintedBefore.analyzer);
        c.change (paintedBefore.analyzer);
        const auto kept = snapshotOf (paintedBefore.analyzer);

        c.change (paintedAfter.analyzer);
        const auto fresh = snapshotOf (paintedAfter.analyzer);

        // Has to hold before the loops, which read both images with one set of coordinates.
        ASSERT_EQ (kept.getBounds(), fresh.getBounds());
        auto differing = 0;

        for (int y = 0; y < kept.getHeight(); ++y)
            for (int x = 0; x < kept.getWidth(); ++x)
                differing += kept.getPixelAt (x, y) == fresh.getPixelAt (x, y) ? 0 : 1;

        // No tolerance: both analysers had the same audio and the same change, so a single
        // differing pixel means that something from the earlier paint was still in use.
        EXPECT_EQ (differing, 0);
    }
}
