#include "ScopeRig.h"

#include "support/ScopedTheme.h"

#include "ui/toolkit/Theme.h"
#include "ui/views/OscilloscopeComposite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The first pixel where two pictures differ, as text; empty when every pixel is the same.
    juce::String firstDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return "sizes differ";

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return "(" + juce::String (x) + ", " + juce::String (y) + "): " + a.getPixelAt (x, y).toDisplayString (true)
                         + " against " + b.getPixelAt (x, y).toDisplayString (true);

        return {};
    }

    // A grid like the view's: translucent lines and text on a transparent image.
    juce::Image gridImage (int width, int height, juce::Colour lines)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (lines);

        for (int y = 3; y < height; y += 17)
            g.fillRect (0, y, width, 1);

        g.setFont (12.0f);
        g.drawText ("0.50", 2, 2, 40, 14, juce::Justification::centredRight, true);
        return image;
    }

    // Two translucent envelopes over each other, as the view draws its traces.
    void drawTraces (juce::Image& image, juce::Range<int> columns, float phase)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (columns.getStart(), 0, columns.getLength(), image.getHeight());

        for (const auto& [colour, alpha] : { std::pair { juce::Colour (0xff4cc2ff), 0.7f }, std::pair { juce::Colour (0xffffb347), 1.0f } })
        {
            juce::Path path;
            const auto h = (float) image.getHeight();

            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto y = h * 0.5f + h * 0.3f * std::sin ((float) x * 0.05f + phase);
                x == 0 ? path.startNewSubPath (0.0f, y) : path.lineTo ((float) x, y);
            }

            for (int x = image.getWidth() - 1; x >= 0; --x)
                path.lineTo ((float) x, h * 0.5f + h * 0.3f * std::sin ((float) x * 0.05f + phase) + 3.5f);

            path.closeSubPath();
            g.setColour (colour.withMultipliedAlpha (alpha));
            g.fillPath (path);
            phase += 1.3f;
        }
    }

    // The layers painted one over the other onto a screen, as the view paints without the composite.
    juce::Image layered (const OscilloscopeComposite::Layers& layers)
    {
        juce::Image screen (juce::Image::ARGB, layers.grid.getWidth(), layers.grid.getHeight(), true);
        juce::Graphics g (screen);
        g.fillAll (layers.background);
        g.drawImageAt (layers.grid, 0, 0);
        g.reduceClipRegion (layers.plot);
        g.drawImageAt (layers.waveform, layers.plot.getX(), layers.plot.getY());
        return screen;
    }

    // The composite as it reaches the same screen.
    juce::Image onScreen (const juce::Image& composite)
    {
        juce::Image screen (juce::Image::ARGB, composite.getWidth(), composite.getHeight(), true);
        juce::Graphics (screen).drawImageAt (composite, 0, 0);
        return screen;
    }
}

TEST (OscilloscopeComposite, EveryPixelAsTheLayersPaintedOverEachOther)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<int> plot;
        juce::Colour background, lines;
    };

    const Case cases[] {
        { "dark, 1x", { 40, 24, 200, 90 }, juce::Colour (0xff121417), juce::Colour (0x802a2f36) },
        { "light, 2x", { 80, 48, 400, 180 }, juce::Colour (0xfff2f3f5), juce::Colour (0x80c8ccd2) },
        { "plot at the corner", { 0, 0, 300, 150 }, juce::Colour (0xff1e2127), juce::Colour (0xcc5a6270) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Image waveform (juce::Image::ARGB, c.plot.getWidth(), c.plot.getHeight(), true);
        drawTraces (waveform, { 0, waveform.getWidth() }, 0.0f);
        const OscilloscopeComposite::Layers layers { c.background, gridImage (c.plot.getRight() + 22, c.plot.getBottom() + 26, c.lines),
                                                     waveform, c.plot };

        OscilloscopeComposite composite;
        EXPECT_EQ (firstDifference (onScreen (composite.update (layers)), layered (layers)), "");

        // Columns redrawn in place, then marked: only those are composed again.
        const juce::Range<int> columns (c.plot.getWidth() / 3, c.plot.getWidth() / 2);
        waveform.clear ({ columns.getStart(), 0, columns.getLength(), waveform.getHeight() });
        drawTraces (waveform, columns, 2.0f);
        composite.markWaveformStale ({ columns.getStart(), 0, columns.getLength(), waveform.getHeight() });
        EXPECT_EQ (firstDifference (onScreen (composite.update (layers)), layered (layers)), "");

        // Many strips marked between two updates, as ticks without paints mark them.
        for (int x = 0; x < c.plot.getWidth(); x += 5)
        {
            const juce::Range<int> strip (x, juce::jmin (x + 2, c.plot.getWidth()));
            waveform.clear ({ strip.getStart(), 0, strip.getLength(), waveform.getHeight() });
            drawTraces (waveform, strip, 4.0f + (float) x);
            composite.markWaveformStale ({ strip.getStart(), 0, strip.getLength(), waveform.getHeight() });
        }

        EXPECT_EQ (firstDifference (onScreen (composite.update (layers)), layered (layers)), "");

        // A rebuilt grid or another background is seen without being marked.
        auto next = layers;
        next.grid = gridImage (layers.grid.getWidth(), layers.grid.getHeight(), c.lines.withAlpha (0.3f));
        EXPECT_EQ (firstDifference (onScreen (composite.update (next)), layered (next)), "");

        next.background = c.background.contrasting (0.2f);
        EXPECT_EQ (firstDifference (onScreen (composite.update (next)), layered (next)), "");
    }
}

// The view keeps its composite up to date through every way its traces change in place: the
// picture it paints equals the one composed afresh from the same traces.
TEST (OscilloscopeComposite, ViewPicturesEqualAFreshComposition)
{
    const auto music = [] (juce::int64 n)
    {
        const auto t = (double) n / ScopeRig::sampleRate;
        const auto v = (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t)
                                + 0.3 * std::exp (-std::fmod (t, 0.25) * 40.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 3000.0 * t));
        return std::pair<float, float> { v, 0.6f * v };
    };

    struct Case
    {
        const char* name;
        float scale;
        std::function<void (ScopeRig&)> play;
    };

    const Case cases[] {
        { "sweep", 1.0f, [&] (ScopeRig& rig) { rig.feed (music, 30000, 512); } },
        { "sweep on a 2x screen", 2.0f, [&] (ScopeRig& rig) { rig.feed (music, 30000, 512); } },
        { "sweep after a time division change", 2.0f, [&] (ScopeRig& rig)
          {
              rig.feed (music, 20000, 512);
              rig.view.setTimeDivision (1);
              rig.feed (music, 6000, 512);
          } },
        { "synchronised, transient split into a new window", 1.0f, [&] (ScopeRig& rig)
          {
              rig.view.setChannelMode (2);
              rig.feedPlaying (music, 60000, 0.0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ScopedTheme theme (Theme::dark);
        ScopeRig rig;
        rig.view.setTimeDivision (2);
        const auto picture = [&] { return rig.view.createComponentSnapshot (rig.view.getLocalBounds(), true, c.scale); };

        // Painted after every few blocks, as on screen.
        rig.feed (music, 1024);
        picture();

        for (int step = 0; step < 3; ++step)
        {
            c.play (rig);
            const auto painted = picture();

            // A tempo change and back rebuilds the grid as it was and leaves the traces alone:
            // the next picture is composed afresh from the same layers.
            rig.view.setBpm (121.0);
            rig.view.setBpm (120.0);
            EXPECT_EQ (firstDifference (painted, picture()), "") << "step " << step;
        }
    }
}
