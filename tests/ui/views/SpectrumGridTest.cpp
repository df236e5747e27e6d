// The cached grid image, rendered on its own with the parameters the analyser passes.
#include "support/ComponentSnapshot.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/AuditionBands.h"
#include "ui/views/SpectrumGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    const juce::Colour gridColour (0xffff00ff);
    const juce::Colour labelColour (0xff00ffff);

    SpectrumGrid::GridParams paramsFor (int width, int height, float minHz = 20.0f, float maxHz = 20000.0f)
    {
        SpectrumGrid::GridParams p;
        p.plotArea = { 40.0f, 24.0f, (float) width - 62.0f, (float) height - 50.0f };
        p.minFrequency = minHz;
        p.maxFrequency = maxHz;
        p.octaveSpan = std::log2 (maxHz / minHz);
        p.gridColour = gridColour;
        p.labelColour = labelColour;
        return p;
    }

    juce::Image render (const SpectrumGrid::GridParams& p, int width = 1100, int height = 600, float scale = 1.0f)
    {
        juce::Image image;
        SpectrumGrid::renderGridImage (image, width, height, scale, p);
        return image;
    }

    // Pixels of the frequency label box under the plot at the frequency's x.
    int labelPixels (const juce::Image& image, const SpectrumGrid::GridParams& p, float hz)
    {
        const auto x = (int) SpectrumGrid::xOf (hz, p);
        return countPixelsNear (image, Theme::marker, 80, { x - 15, (int) p.plotArea.getBottom() + 6, 30, 16 });
    }

    bool hasVerticalLine (const juce::Image& image, const SpectrumGrid::GridParams& p, float hz)
    {
        const auto x = (int) SpectrumGrid::xOf (hz, p);
        return coloursNear (image.getPixelAt (x, (int) p.plotArea.getCentreY()), gridColour, 4);
    }
}

TEST (SpectrumGrid, ImageFollowsTheDisplayScaleAndSurvivesAnEmptySize)
{
    const auto p = paramsFor (1100, 600);
    juce::Image image;

    SpectrumGrid::renderGridImage (image, 1100, 600, 1.5f, p);
    EXPECT_EQ (image.getWidth(), 1650);
    EXPECT_EQ (image.getHeight(), 900);
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

    const auto before = image;
    SpectrumGrid::renderGridImage (image, 0, 600, 1.0f, p);
    SpectrumGrid::renderGridImage (image, 1100, -1, 1.0f, p);
    EXPECT_EQ (image, before); // the same pixels, not a copy
}

TEST (SpectrumGrid, FrequencyLinesAndLabelsOnlyWithinTheRange)
{
    struct Case
    {
        float minHz, maxHz;
        std::vector<float> shown, hidden;
    };

    const Case cases[] {
        // Range bounds on a grid position keep its line and label.
        { 20.0f, 20000.0f, { 20.0f, 40.0f, 1000.0f, 20000.0f }, {} },
        { 50.0f, 5000.0f, { 80.0f, 120.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f }, { 20.0f, 40.0f, 10000.0f, 20000.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.minHz);
        const auto p = paramsFor (1100, 600, c.minHz, c.maxHz);
        const auto image = render (p);

        for (const auto hz : c.shown)
        {
            SCOPED_TRACE (hz);
            EXPECT_GT (labelPixels (image, p, hz), 5);

            if (hz > c.minHz && hz < c.maxHz) // the edges carry the border
                EXPECT_TRUE (hasVerticalLine (image, p, hz));
        }

        // A hidden position would lie outside the plot: nothing is drawn beyond its edges.
        if (! c.hidden.empty())
        {
            const auto labelRow = juce::Rectangle<int> (0, (int) p.plotArea.getBottom() + 6, 1100, 16);
            const auto left = labelRow.withRight ((int) SpectrumGrid::xOf (80.0f, p) - 16);
            const auto right = labelRow.withLeft ((int) SpectrumGrid::xOf (5000.0f, p) + 16);
            EXPECT_EQ (countPixelsNear (image, Theme::marker, 80, left), 0);
            EXPECT_EQ (countPixelsNear (image, Theme::marker, 80, right), 0);
        }
    }
}

TEST (SpectrumGrid, LevelRowsWithinTheRangeOnly)
{
    // A tall image leaves room below the plot where -80 would fall if it were drawn.
    auto p = paramsFor (1100, 600);
    p.plotArea = { 40.0f, 24.0f, 1038.0f, 550.0f };
    const auto image = render (p, 1100, 800);

    const auto rowIsGrid = [&] (float db)
    {
        const auto y = (int) SpectrumGrid::yOf (db, p);
        return coloursNear (image.getPixelAt (660, y), gridColour, 4);
    };

    for (const auto db : { -60.0f, -30.0f, -6.0f, 0.0f })
        EXPECT_TRUE (rowIsGrid (db)) << db;

    EXPECT_FALSE (rowIsGrid (-80.0f));
    EXPECT_EQ (countPixelsNear (image, Theme::marker, 80, { 0, (int) SpectrumGrid::yOf (-80.0f, p) - 7, 40, 14 }), 0);
    EXPECT_GT (countPixelsNear (image, Theme::marker, 80, { 0, (int) SpectrumGrid::yOf (-70.0f, p) - 7, 40, 14 }), 5);
}

TEST (SpectrumGrid, MinorLinesAreFainter)
{
    const auto p = paramsFor (1100, 600);
    const auto image = render (p);
    const auto x = (int) SpectrumGrid::xOf (3000.0f, p);
    const auto pixel = image.getPixelAt (x, 300);

    EXPECT_NEAR (pixel.getAlpha(), 102, 1); // 0xff * 0.4
    EXPECT_EQ (image.getPixelAt ((int) SpectrumGrid::xOf (2000.0f, p), 300).getAlpha(), 0xff);
}

TEST (SpectrumGrid, BandStripClipsBandsAndHighlightsOnlyInnerEdges)
{
    ScopedTheme theme (Theme::dark);
    auto p = paramsFor (1100, 600, 40.0f, 20000.0f);
    p.highlightedBand = 0; // "Sub", 20-80 Hz, cut at 40 Hz
    const auto image = render (p);

    const auto stripColumn = [&] (float hz) { return juce::Rectangle<int> ((int) SpectrumGrid::xOf (hz, p), 3, 1, 16); };

    EXPECT_EQ (countPixelsNear (image, Theme::accentBlue, 4, stripColumn (40.0f)), 0);
    EXPECT_EQ (countPixelsNear (image, Theme::accentBlue, 4, stripColumn (80.0f)), 16);

    // The name sits centred in the visible part.
    const auto x40 = (int) SpectrumGrid::xOf (40.0f, p), x80 = (int) SpectrumGrid::xOf (80.0f, p);
    const auto mid = (x40 + x80) / 2;
    EXPECT_GT (countPixelsNear (image, labelColour, 80, { mid - 12, 3, 24, 16 }), 5);
    EXPECT_EQ (countPixelsNear (image, labelColour, 80, { x40, 3, mid - 30 - x40, 16 }), 0);

    // Without a highlight, "Low" ends in a grid-coloured divider.
    EXPECT_EQ (countPixelsNear (image, gridColour, 4, stripColumn (300.0f)), 16);
    EXPECT_EQ (countPixelsNear (image, gridColour, 4, { 40, 19, 1038, 1 }), 1038);
}

TEST (SpectrumGrid, BandsOutsideTheRangeAndBandNamesOffDrawNothingAbove)
{
    auto p = paramsFor (1100, 600, 100.0f, 500.0f);
    auto image = render (p);

    // Only "Low" and "Low-Mid" lie in 100-500 Hz.
    const auto namePixels = countPixelsNear (image, labelColour, 80, { 0, 0, 1100, 20 });
    EXPECT_GT (namePixels, 20);
    const auto xLowMid = (int) SpectrumGrid::xOf (400.0f, p);
    EXPECT_GT (countPixelsNear (image, labelColour, 80, { xLowMid - 40, 3, 80, 16 }), 5);

    p.showBandNames = false;
    image = render (p);

    // The "+3" label beside the plot's top reaches up to y 17; the strip over the plot stays empty.
    for (int y = 0; y < 23; ++y)
        for (int x = 40; x < 1100; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (SpectrumGrid, BandLookupFollowsTheTable)
{
    struct Case { float hz; int band; };

    for (const auto c : { Case { 19.9f, -1 }, Case { 20.0f, 0 }, Case { 79.9f, 0 }, Case { 80.0f, 1 }, Case { 1000.0f, 3 },
                          Case { 19999.0f, 6 }, Case { 20000.0f, -1 }, Case { std::nanf (""), -1 } })
        EXPECT_EQ (findBandIndex (c.hz), c.band) << c.hz;

    const float centres[] { 50.0f, 190.0f, 450.0f, 1300.0f, 4000.0f, 9000.0f, 16000.0f };
    const float qs[] { 0.8333f, 0.8636f, 1.5f, 0.9286f, 1.0f, 1.5f, 2.0f };

    for (size_t i = 0; i < kAuditionBands.size(); ++i)
    {
        EXPECT_FLOAT_EQ (kAuditionBands[i].centre(), centres[i]);
        EXPECT_NEAR (kAuditionBands[i].q(), qs[i], 1.0e-4f);
    }
}
