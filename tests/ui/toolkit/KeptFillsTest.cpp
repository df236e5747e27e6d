// Paths filled through kept coverages paint what juce::Graphics::fillPath paints, also when a
// path changes, is filled under a transform of its own or in a gradient.
#include "support/ComponentSnapshot.h"
#include "ui/toolkit/KeptFills.h"

#include <gtest/gtest.h>

#include <functional>

TEST (KeptFills, PaintsWhatFillPathPaints)
{
    juce::Path star;
    star.addStar ({ 30.0f, 28.0f }, 7, 8.0f, 22.0f, 0.3f);
    juce::Path ring;
    ring.addEllipse (8.0f, 9.0f, 40.0f, 33.0f);
    ring.addEllipse (16.0f, 15.0f, 24.0f, 20.0f);
    ring.setUsingNonZeroWinding (false);

    const struct
    {
        const char* name;
        const juce::Path& shape;
        std::function<void (juce::Graphics&, const juce::Path&)> fill;
    } steps[] {
        { "a star", star, [] (juce::Graphics& g, const juce::Path& p) { g.setColour (juce::Colour (0xc0ffa040)); g.fillPath (p); } },
        { "the star again", star, [] (juce::Graphics& g, const juce::Path& p) { g.setColour (juce::Colour (0xc0ffa040)); g.fillPath (p); } },
        { "a ring in the star's place", ring, [] (juce::Graphics& g, const juce::Path& p) { g.setColour (juce::Colours::white); g.fillPath (p); } },
        { "under a transform of its own", ring, [] (juce::Graphics& g, const juce::Path& p)
          {
              g.setColour (juce::Colours::white);
              g.fillPath (p, juce::AffineTransform::rotation (0.2f, 28.0f, 25.0f));
          } },
        { "in a gradient", ring, [] (juce::Graphics& g, const juce::Path& p)
          {
              g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue.withAlpha (0.3f), 50.0f, 50.0f, false));
              g.fillPath (p);
          } },
        { "under a moved clip", ring, [] (juce::Graphics& g, const juce::Path& p)
          {
              g.reduceClipRegion (4, 3, 40, 30);
              g.setColour (juce::Colours::white);
              g.fillPath (p);
          } },
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        KeptFills fills;
        juce::Path atOneAddress;

        for (const auto& s : steps)
        {
            SCOPED_TRACE (juce::String (s.name) + " at " + juce::String (scale));
            atOneAddress = s.shape;

            const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw)
            {
                juce::Image image (juce::Image::RGB, (int) (60 * scale), (int) (60 * scale), true);
                juce::Graphics g (image);
                g.fillAll (juce::Colour (0xff1a1c24));
                g.addTransform (juce::AffineTransform::scale (scale));
                draw (g);
                return image;
            };

            const auto kept = paint ([&] (juce::Graphics& g)
            {
                fills.paint (g, [&] (juce::Graphics& through)
                {
                    juce::Graphics::ScopedSaveState saved (through);
                    s.fill (through, atOneAddress);
                });
            });
            const auto direct = paint ([&] (juce::Graphics& g) { s.fill (g, atOneAddress); });

            EXPECT_EQ (countDifferingPixels (kept, direct), 0);
        }
    }
}

// More shapes than are kept, filled round after round: each fill as the juce::Graphics call of
// the same name fills it, whether its coverage was kept or made room for another.
TEST (KeptFills, ShapesAsGraphicsFillsThem)
{
    KeptFills fills;

    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 20; ++i)
        {
            SCOPED_TRACE ("round " + juce::String (round) + ", shape " + juce::String (i));
            const juce::Rectangle<float> area (2.0f + 0.37f * (float) i, 3.0f + 0.5f * (float) (i % 3), 30.0f + (float) i, 18.5f);
            const juce::Line<float> line (4.0f, 40.0f + 0.25f * (float) i, 50.0f, 44.0f);

            const auto paint = [] (const std::function<void (juce::Graphics&)>& draw)
            {
                juce::Image image (juce::Image::RGB, 60, 60, true);
                juce::Graphics g (image);
                g.fillAll (juce::Colour (0xff1a1c24));
                g.setColour (juce::Colour (0xb0e0e4ec));
                draw (g);
                return image;
            };

            const auto kept = paint ([&] (juce::Graphics& g)
            {
                fills.fillRoundedRectangle (g, area, 4.0f);
                fills.fillEllipse (g, area.reduced (3.0f));
                fills.drawLine (g, line, 1.5f);
            });
            const auto direct = paint ([&] (juce::Graphics& g)
            {
                g.fillRoundedRectangle (area, 4.0f);
                g.fillEllipse (area.reduced (3.0f));
                g.drawLine (line, 1.5f);
            });

            EXPECT_EQ (countDifferingPixels (kept, direct), 0);
        }
    }
}
