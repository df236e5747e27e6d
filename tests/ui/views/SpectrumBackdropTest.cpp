// The cached backdrop paints the background with the grid over it, as filling and blending
// each time would, and follows every change of grid, colour, size and pixel density.
#include "support/ComponentSnapshot.h"
#include "ui/views/SpectrumBackdrop.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    SpectrumGrid::GridParams paramsFor (int width, int height, juce::Colour gridColour, int band)
    {
        SpectrumGrid::GridParams p;
        p.plotArea = { 40.0f, 24.0f, (float) width - 62.0f, (float) height - 50.0f };
        p.gridColour = gridColour;
        p.labelColour = gridColour.withAlpha (1.0f);
        p.highlightedBand = band;
        return p;
    }

    struct Step
    {
        const char* what;
        int width, height;
        float scale;
        juce::Colour background, gridColour;
        int band;
        bool gridRerendered;
    };

    juce::Image paintAt (const Step& s, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) s.width * s.scale),
                           juce::roundToInt ((float) s.height * s.scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (s.scale));
        draw (g);
        return image;
    }
}

TEST (SpectrumBackdrop, EveryChangeShowsAsFillingAndBlendingWould)
{
    const auto dark = juce::Colour (0xff101418), light = juce::Colour (0xffe8e8e0);
    const auto grey = juce::Colour (0x80606870), blue = juce::Colour (0x804060c0);

    // One backdrop through a sequence of changes, as an analyser's life brings them.
    const Step steps[] {
        { "first paint", 300, 200, 1.0f, dark, grey, -1, true },
        { "nothing changed", 300, 200, 1.0f, dark, grey, -1, false },
        { "a band highlighted in the grid", 300, 200, 1.0f, dark, grey, 3, true },
        { "a new theme: background and grid colours", 300, 200, 1.0f, light, blue, 3, true },
        { "a resize", 360, 220, 1.0f, light, blue, 3, true },
        { "a denser display than the grid image", 360, 220, 2.0f, light, blue, 3, false },
        { "back at the grid image's density", 360, 220, 1.0f, light, blue, 3, false },
        { "a see-through background", 360, 220, 1.0f, light.withAlpha (0.5f), blue, 3, false },
        { "an opaque one again", 360, 220, 1.0f, dark, blue, -1, true },
    };

    SpectrumBackdrop backdrop;
    juce::Image grid;
    SpectrumGrid::GridParams params;

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);

        if (s.gridRerendered)
        {
            params = paramsFor (s.width, s.height, s.gridColour, s.band);
            SpectrumGrid::renderGridImage (grid, s.width, s.height, 1.0f, params);
            backdrop.invalidate();
        }

        const auto cached = paintAt (s, [&] (juce::Graphics& g) { backdrop.paint (g, s.width, s.height, s.background, grid, params); });

        // The reference draws the grid at the context's density, as a sharp display would.
        juce::Image sharpGrid;
        SpectrumGrid::renderGridImage (sharpGrid, s.width, s.height, s.scale, params);
        const auto direct = paintAt (s, [&] (juce::Graphics& g)
        {
            g.fillAll (s.background);
            g.drawImageTransformed (sharpGrid, juce::AffineTransform::scale (1.0f / s.scale));
        });

        EXPECT_EQ (countDifferingPixels (cached, direct, {}, 1), 0);
    }
}

TEST (SpectrumBackdrop, KeptAtTheDensityItIsPaintedAt)
{
    const auto params = paramsFor (300, 200, juce::Colour (0x80606870), -1);
    juce::Image grid;
    SpectrumGrid::renderGridImage (grid, 300, 200, 1.0f, params);

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        SpectrumBackdrop backdrop;
        juce::Image target (juce::Image::ARGB, juce::roundToInt (300 * scale), juce::roundToInt (200 * scale), true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        backdrop.paint (g, 300, 200, juce::Colours::black, grid, params);

        EXPECT_EQ (backdrop.getImage().getBounds(), target.getBounds());
        EXPECT_FALSE (backdrop.getImage().hasAlphaChannel());
    }
}

TEST (SpectrumBackdrop, WithoutAGridOnlyTheBackground)
{
    SpectrumBackdrop backdrop;
    juce::Image target (juce::Image::ARGB, 50, 40, true);
    {
        juce::Graphics g (target);
        backdrop.paint (g, 50, 40, juce::Colour (0xff203040), {}, {});
    }

    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 25, 20 }, std::pair { 49, 39 } })
        EXPECT_EQ (target.getPixelAt (x, y), juce::Colour (0xff203040));
}
