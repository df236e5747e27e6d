#include "ScopeRig.h"

#include "support/ScopedTheme.h"

#include "ui/toolkit/Theme.h"
#include "ui/views/SpectralCentroid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // Something like music: a bass note, a chord tone and a decaying click every beat.
    std::pair<float, float> music (juce::int64 n)
    {
        const auto t = (double) n / ScopeRig::sampleRate;
        const auto twoPi = 2.0 * juce::MathConstants<double>::pi;
        const auto beat = std::fmod (t, 0.5);
        const auto click = 0.6 * std::exp (-beat * 60.0) * std::sin (twoPi * 2500.0 * t);
        const auto bass = 0.35 * std::sin (twoPi * 55.0 * t);
        const auto left = bass + 0.2 * std::sin (twoPi * 440.0 * t) + click;
        const auto right = bass + 0.2 * std::sin (twoPi * 660.0 * t) + 0.7 * click;
        return { (float) left, (float) right };
    }

    const char* themeName (int theme)
    {
        return theme == Theme::dark ? "dark" : theme == Theme::light ? "light" : "balanced";
    }

    float hueOf (double hz)
    {
        return (float) ((std::log2 (hz) - std::log2 (20.0)) / (std::log2 (20000.0) - std::log2 (20.0)) * 0.83);
    }

    // The hue of a pixel and whether it is coloured at all (not the grey of grid or background).
    struct PixelHue
    {
        float hue;
        bool coloured;
    };

    PixelHue hueAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return { c.getHue(), c.getSaturation() > 0.4f };
    }
}

TEST (OscilloscopeRendering, EveryModeInEveryTheme)
{
    struct Look { const char* name; int division; bool play; bool split; bool colouring; int channelMode; };

    const Look looks[] = {
        { "sweep", 3, false, false, false, 0 },
        { "synchronised", 4, true, false, false, 1 },
        { "split", 3, false, true, false, 0 },
        { "colouring", 3, false, false, true, 2 },
        { "colouring-split-synchronised", 4, true, true, true, 0 },
    };

    for (const auto theme : { Theme::dark, Theme::light, Theme::balanced })
    {
        for (const auto& look : looks)
        {
            SCOPED_TRACE (juce::String (look.name) + " " + themeName (theme));
            const ScopedTheme scopedTheme (theme);
            ScopeRig rig;
            auto& view = rig.view;
            view.setTimeDivision (look.division);
            view.setSplitView (look.split);
            view.setSpectralColouring (look.colouring);
            view.setChannelMode (look.channelMode);

            // As on screen, the view paints after its first tick with audio and from then on.
            if (look.play)
            {
                rig.feedPlaying (music, 1024, 0.0);
                rig.snapshot();
                rig.feedPlaying (music, 150000, 1024.0 / 24000.0);
            }
            else
            {
                rig.feed (music, 1024);
                rig.snapshot();
                rig.feed (music, 70000);
            }

            const auto image = rig.snapshot();
            saveSnapshot (image, juce::String ("oscilloscope-") + look.name + "-" + themeName (theme));

            // Background outside the plot, the traces inside it, a cursor somewhere.
            EXPECT_TRUE (coloursNear (image.getPixelAt (2, 2), Theme::background, 0));
            const auto plot = juce::Rectangle<int> (ScopeRig::plotX, ScopeRig::plotY, ScopeRig::plotWidth, ScopeRig::plotHeight);
            EXPECT_LT (countPixelsNear (image, Theme::background, 6, plot), plot.getWidth() * plot.getHeight() * 95 / 100);
            EXPECT_GT (view.getWritePosition(), 0);
        }
    }
}

TEST (OscilloscopeRendering, FullScaleMarkersOnlyBelowScaleOne)
{
    struct Case { float scale; bool markers; };

    for (const auto c : { Case { 0.5f, true }, Case { 0.75f, true }, Case { 1.0f, false }, Case { 2.0f, false } })
    {
        const ScopedTheme theme (Theme::dark);
        ScopeRig rig;
        rig.view.setVerticalScale (c.scale);
        const auto image = rig.snapshot();

        // Where a full-scale sample lands: centre 224, half height 200.
        const auto row = (int) (224.0f - 200.0f * c.scale);
        const auto marker = Theme::background.overlaidWith (Theme::marker.withAlpha ((juce::uint8) 0xbf));
        const auto markerPixels = countPixelsNear (image, marker, 3, { ScopeRig::plotX, row, ScopeRig::plotWidth, 1 });

        if (c.markers)
            EXPECT_GT (markerPixels, ScopeRig::plotWidth * 9 / 10) << c.scale;
        else
            EXPECT_LT (markerPixels, ScopeRig::plotWidth / 10) << c.scale;
    }
}

TEST (OscilloscopeRendering, TransientSplitRecoversAfterABlockThatIsNotFinite)
{
    const ScopedTheme theme (Theme::dark);
    ScopeRig rig;
    auto& view = rig.view;
    view.setTimeDivision (3);                 // 48000 samples, 50 to a column
    view.setChannelMode (2);
    view.setSplitView (true);
    view.setSpectralColouring (true);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    rig.feed ([=] (juce::int64 n) { return std::pair<float, float> { n % 2 == 0 ? nan : inf, -inf }; }, 512);
    rig.feed (ScopeRig::sine (1000.0, 0.5f), 40000);

    // Hues of new columns show from the next drawing of the whole window.
    view.setSpectralColouring (true);
    const auto image = rig.snapshot();
    saveSnapshot (image, "oscilloscope-transient-after-nan");

    // The tonal part (lower lane, centre row 324) is drawn again, in the greens and blues of
    // a tone around 1 kHz (frames that reach past the cursor see a cut and read higher).
    const auto isToneHue = [] (PixelHue p) { return p.coloured && p.hue > hueOf (700.0) && p.hue < hueOf (8000.0); };
    int tonal = 0;

    for (int x = 20; x < 800; ++x)
        tonal += isToneHue (hueAt (image, ScopeRig::plotX + x, 324)) ? 1 : 0;

    EXPECT_GT (tonal, 740);

    // The onset of the tone (column 10) is a transient: the upper lane (centre 124, half
    // height 100) swings far out there, while later the transient part stays small.
    const auto reach = [&] (int fromColumn, int toColumn)
    {
        int widest = 0;

        for (int x = fromColumn; x < toColumn; ++x)
            for (int y = ScopeRig::plotY; y < 224; ++y)
                if (isToneHue (hueAt (image, ScopeRig::plotX + x, y)))
                    widest = std::max (widest, std::abs (y - 124));

        return widest;
    };

    EXPECT_GT (reach (10, 14), 25);
    EXPECT_LT (reach (600, 700), 20);
}

TEST (OscilloscopeRendering, LateColouringCatchesUpOverSeveralTicks)
{
    ScopeRig rig;
    auto& view = rig.view;
    view.setTimeDivision (7);                 // 768000 samples, 800 to a column

    // Free-running through most of the window, then the host plays at 30.5 beats: the cursor
    // stands at 732000 and the synchronised window is drawn from history.
    rig.feed (ScopeRig::sine (1000.0, 0.5f), 740000, 4096);
    const auto play = [&] (juce::int64) { view.setTransportState (30.5, true); };
    rig.feed (ScopeRig::sine (1000.0, 0.5f), 1024, 1024, play);
    ASSERT_EQ (view.getWritePosition(), 732000);

    view.setSpectralColouring (true);
    rig.feed (ScopeRig::sine (1000.0, 0.5f), 1024, 1024, play);

    // One tick computes 64 chunks of 512 samples: the first 32768 samples, 40 columns.
    const auto first = rig.snapshot();
    EXPECT_NEAR (hueAt (first, ScopeRig::plotX + 20, 224).hue, hueOf (1000.0), 0.05f);
    EXPECT_NEAR (hueAt (first, ScopeRig::plotX + 100, 224).hue, 0.0f, 0.02f);

    // The rest follows on later ticks, and once all are known the window is drawn with them.
    for (int tick = 0; tick < 30; ++tick)
        rig.feed (ScopeRig::sine (1000.0, 0.5f), 1024, 1024, play);

    const auto caughtUp = rig.snapshot();
    saveSnapshot (caughtUp, "oscilloscope-colouring-caught-up");
    int matching = 0;

    for (int x = 0; x < 900; ++x)
        matching += std::abs (hueAt (caughtUp, ScopeRig::plotX + x, 224).hue - hueOf (1000.0)) < 0.05f ? 1 : 0;

    EXPECT_GT (matching, 890);
}

TEST (OscilloscopeRendering, BadgeNamesTheChannelMode)
{
    const ScopedTheme theme (Theme::dark);
    juce::Image badges[3];

    for (int mode = 0; mode < 3; ++mode)
    {
        ScopeRig rig;
        rig.view.setChannelMode (mode);
        rig.feed (ScopeRig::silence(), 1024);
        badges[mode] = rig.snapshot().getClippedImage ({ ScopeRig::plotX, ScopeRig::plotY, ScopeRig::plotWidth, 36 });

        // Faint white letters on the dark background.
        const auto lighter = [&] { int n = 0; for (int y = 0; y < 36; ++y) for (int x = 380; x < 580; ++x) n += badges[mode].getPixelAt (x, y).getBrightness() > Theme::background.getBrightness() + 0.08f ? 1 : 0; return n; }();
        EXPECT_GT (lighter, 50) << mode;
    }

    const auto differ = [] (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return n;
    };

    EXPECT_GT (differ (badges[0], badges[1]), 20);
    EXPECT_GT (differ (badges[1], badges[2]), 20);
}
