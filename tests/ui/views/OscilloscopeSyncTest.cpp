#include "ScopeRig.h"

#include "support/ScopedTheme.h"

#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // The cursor line: the one column of a free row whose pixel is far brighter than the dark
    // theme's background; -1 when there is none.
    int cursorLineColumn (const juce::Image& image, int row = ScopeRig::plotY + ScopeRig::plotHeight - 5)
    {
        int found = -1;

        for (int x = ScopeRig::plotX; x < ScopeRig::plotX + ScopeRig::plotWidth; ++x)
        {
            if (image.getPixelAt (x, row).getPerceivedBrightness() > 0.7f)
            {
                if (found >= 0)
                    return -2;   // more than one

                found = x;
            }
        }

        return found;
    }

    // How many pixels of the plot's columns [from, to) the secondary trace covers.
    int secondaryPixels (const juce::Image& image, juce::Colour secondary, int from, int to)
    {
        const auto blended = Theme::background.overlaidWith (secondary.withAlpha (0.7f));
        return countPixelsNear (image, blended, 4, { ScopeRig::plotX + from, ScopeRig::plotY, to - from, ScopeRig::plotHeight });
    }

    // Plays one block at a fixed host position.
    void playOneBlockAt (ScopeRig& rig, double ppq, const ScopeRig::Signal& signal, bool playing = true)
    {
        rig.feed (signal, 1024, 1024, [&] (juce::int64) { rig.view.setTransportState (ppq, playing); });
    }

    const juce::Colour magenta { 0xffff00ff };
    const juce::Colour cyan { 0xff00ffff };
}

TEST (OscilloscopeSynchronised, CursorStandsWhereTheHostPositionPutsIt)
{
    struct Case { const char* what; double ppq; int samplesBefore; int position; int column; };

    // "1bar" at 120 bpm and 48 kHz: 96000 samples over 960 pixels, 100 to a column.
    const Case cases[] = {
        { "1.3 beats into the bar", 5.3, 40000, 31200, 40 + 312 },
        { "a negative position wraps to 3.5 beats", -0.5, 90000, 84000, 40 + 840 },
        { "only as far as the samples since the clearing", 5.3, 9000, 10024, 40 + 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ScopedTheme theme (Theme::dark);
        ScopeRig rig;
        rig.view.setTimeDivision (4);
        rig.feed (ScopeRig::silence(), c.samplesBefore);
        playOneBlockAt (rig, c.ppq, ScopeRig::silence());

        EXPECT_EQ (rig.view.getWritePosition(), c.position);
        EXPECT_EQ (cursorLineColumn (rig.snapshot()), c.column);
    }
}

TEST (OscilloscopeSynchronised, AfterADivisionChangeTheCursorStopsAtTheSamplesArrivedSince)
{
    const ScopedTheme theme (Theme::dark);
    ScopeRig rig;
    rig.view.setTimeDivision (5);
    rig.feedPlaying (ScopeRig::sine (220.0, 0.5f), 200000, 0.0);

    // The history holds 200000 samples, but the window starts at the change.
    rig.view.setTimeDivision (4);

    for (int block = 1; block <= 10; ++block)
    {
        playOneBlockAt (rig, 3.9, ScopeRig::sine (220.0, 0.5f));
        ASSERT_EQ (rig.view.getWritePosition(), 1024 * block);
    }

    EXPECT_EQ (cursorLineColumn (rig.snapshot()), 40 + 102);

    // Once enough has arrived, the position rules.
    rig.feed (ScopeRig::silence(), 100000);
    playOneBlockAt (rig, 3.9, ScopeRig::silence());
    EXPECT_EQ (rig.view.getWritePosition(), 93600);
}

TEST (OscilloscopeSynchronised, StoppingHoldsTheLastWindowForGood)
{
    ScopeRig rig;
    rig.view.setTimeDivision (4);
    rig.feedPlaying (ScopeRig::sine (150.0, 0.7f), 150000, 0.0);
    const auto cursor = rig.view.getWritePosition();
    const auto held = rig.snapshot();

    // Stopped: more (and different) audio changes nothing, and the sweep never returns.
    rig.feed (ScopeRig::sine (1500.0, 0.3f), 60000, 1024, [&] (juce::int64) { rig.view.setTransportState (7.0, false); });

    EXPECT_EQ (rig.view.getWritePosition(), cursor);
    const auto after = rig.snapshot();
    ASSERT_EQ (after.getBounds(), held.getBounds());

    int differing = 0;
    for (int y = 0; y < held.getHeight(); ++y)
        for (int x = 0; x < held.getWidth(); ++x)
            differing += held.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);

    // Playing again synchronises again.
    playOneBlockAt (rig, 4.5, ScopeRig::silence());
    EXPECT_EQ (rig.view.getWritePosition(), 12000);
}

TEST (OscilloscopeSynchronised, LeftRightAndMidSideRedrawTheWindowUpToTheCursorFromHistory)
{
    const auto twoTones = [] (juce::int64 n)
    {
        return std::pair<float, float> { 0.8f * (float) std::sin (0.02 * (double) n), 0.4f * (float) std::sin (0.031 * (double) n) };
    };

    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        ScopeRig rig;
        rig.view.setChannelMode (mode);
        rig.view.setSplitView (true);
        rig.view.setSecondaryTraceColour (cyan);
        rig.view.setTimeDivision (4);

        // Half a bar of two tones ...
        rig.feedPlaying (twoTones, 48000, 0.0);
        const auto playing = rig.snapshot();
        EXPECT_GT (secondaryPixels (playing, cyan, 0, 115), 1000);
        EXPECT_GT (secondaryPixels (playing, cyan, 150, 450), 3000);

        // ... then silence while stopped, and the host plays on from half a beat into the next
        // bar: the window's first 12000 samples are redrawn from history (silence, a flat line),
        // the rest keeps the old window's pixels.
        rig.feed (ScopeRig::silence(), 16384, 1024, [&] (juce::int64) { rig.view.setTransportState (2.0, false); });
        playOneBlockAt (rig, 4.5, ScopeRig::silence());
        ASSERT_EQ (rig.view.getWritePosition(), 12000);

        const auto jumped = rig.snapshot();
        EXPECT_LT (secondaryPixels (jumped, cyan, 0, 115), 2 * 115);
        EXPECT_EQ (secondaryPixels (jumped, cyan, 150, 450), secondaryPixels (playing, cyan, 150, 450));
    }
}

TEST (OscilloscopeSynchronised, TransientSplitIgnoresSmallStepsBackAndRestartsOnLargeOnes)
{
    const ScopedTheme theme (Theme::dark);
    ScopeRig rig;
    rig.view.setChannelMode (2);
    rig.view.setSecondaryTraceColour (cyan);
    rig.view.setTimeDivision (4);
    rig.snapshot();

    const auto tone = ScopeRig::sine (200.0, 0.8f);
    rig.feedPlaying (tone, 48000, 0.0);
    ASSERT_EQ (rig.view.getWritePosition(), 48000);
    const auto before = rig.snapshot();
    EXPECT_GT (secondaryPixels (before, cyan, 160, 470), 3000);

    // Back by 12000 samples, at most a quarter of the 96000: ignored.
    playOneBlockAt (rig, 1.5, tone);
    EXPECT_EQ (rig.view.getWritePosition(), 48000);
    EXPECT_EQ (cursorLineColumn (rig.snapshot()), 40 + 480);

    // Back by 36000: a new window; the old one is wiped and drawing starts again from the left.
    playOneBlockAt (rig, 0.5, tone);
    EXPECT_EQ (rig.view.getWritePosition(), 12000);

    const auto restarted = rig.snapshot();
    EXPECT_EQ (cursorLineColumn (restarted), 40 + 120);
    EXPECT_GT (secondaryPixels (restarted, cyan, 0, 115), 1000);
    EXPECT_EQ (secondaryPixels (restarted, cyan, 160, 470), 0);
}

TEST (OscilloscopeSynchronised, APositionThatIsNotANumberKeepsTheCursor)
{
    for (const auto bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        ScopeRig rig;
        rig.view.setTimeDivision (4);
        rig.feedPlaying (ScopeRig::sine (200.0, 0.5f), 30000, 0.0);
        const auto cursor = rig.view.getWritePosition();
        ASSERT_GT (cursor, 0);

        playOneBlockAt (rig, bad, ScopeRig::silence());
        EXPECT_EQ (rig.view.getWritePosition(), cursor);

        playOneBlockAt (rig, 1.0, ScopeRig::silence());
        EXPECT_EQ (rig.view.getWritePosition(), 24000);
    }
}
