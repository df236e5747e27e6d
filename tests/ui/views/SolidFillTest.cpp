// Filling with a colour writes exactly what fillAll writes, under every clip it takes, and
// declines what it does not.
#include "support/ComponentSnapshot.h"
#include "ui/views/SolidFill.h"

#include <gtest/gtest.h>

#include <functional>

// Each case is painted twice on identical backdrops, once through SolidFill::fillAll and once
// through the graphics context's own fillAll, and the two images must not differ in a single
// pixel. The table pairs a target format, scale, clip or origin and colour with the answer
// SolidFill::fillAll should return. When it returns false the caller paints with the ordinary
// fillAll instead, so the images are compared for declined cases too.
TEST (SolidFill, WritesWhatFillAllWrites)
{
    // Stands for no extra setup; paint calls prepare unconditionally, and an empty std::function
    // would throw there.
    const auto none = [] (juce::Graphics&) {};
    // Captured by reference in two of the cases, so it has to outlive the table.
    juce::RectangleList<int> twoRects;
    twoRects.add ({ 3, 4, 20, 15 });
    twoRects.add ({ 30, 25, 25, 30 });

    const struct
    {
        const char* name;
        juce::Image::PixelFormat format;
        float scale;
        // Runs after the scale is applied, so its coordinates are multiplied by it: the clip (7,
        // 5, 23, 17) at 1.5x starts at pixel 10.5, 7.5, between whole pixels, while the origin (7,
        // 3) at 2x puts a 20 x 20 clip at pixels 14 to 54 across and 6 to 46 down.
        std::function<void (juce::Graphics&)> prepare;
        juce::Colour colour;
        // The return value expected from SolidFill::fillAll, not whether the pixels change: the
        // invisible colour counts as filled.
        bool fills;
    } cases[] {
        { "ARGB target", juce::Image::ARGB, 1.0f, none, juce::Colour (0xff203040), true },
        { "RGB target", juce::Image::RGB, 1.0f, none, juce::Colour (0xff203040), true },
        { "at 2x", juce::Image::ARGB, 2.0f, none, juce::Colour (0xff102030), true },
        { "at 1.5x under a clip", juce::Image::ARGB, 1.5f, [] (juce::Graphics& g) { g.reduceClipRegion (7, 5, 23, 17); }, juce::Colour (0xff102030), true },
        { "clipped to a rectangle", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g) { g.reduceClipRegion (10, 12, 31, 20); }, juce::Colours::orange, true },
        { "clipped to two rectangles", juce::Image::RGB, 1.0f, [&] (juce::Graphics& g) { g.reduceClipRegion (twoRects); }, juce::Colours::orange, true },
        { "a hole in the clip", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.excludeClipRegion ({ 10, 10, 8, 8 }); }, juce::Colours::green, true },
        { "moved origin", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.setOrigin (7, 3); g.reduceClipRegion (0, 0, 20, 20); }, juce::Colours::green, true },
        { "see-through colour", juce::Image::ARGB, 1.0f, none, juce::Colours::black.withAlpha (0.5f), true },
        { "see-through colour, RGB target", juce::Image::RGB, 1.0f, none, juce::Colour (0xf21a1c24), true },
        { "see-through colour at 2x, a hole in the clip", juce::Image::ARGB, 2.0f, [] (juce::Graphics& g) { g.excludeClipRegion ({ 9, 10, 7, 8 }); }, juce::Colour (0x14ff8040), true },
        { "see-through colour at 1.5x, two rectangles", juce::Image::RGB, 1.5f, [&] (juce::Graphics& g) { g.reduceClipRegion (twoRects); }, juce::Colour (0xa0e0e0e0), true },
        { "invisible colour", juce::Image::ARGB, 1.0f, none, juce::Colours::transparentBlack, true },
        { "clipped to a path", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g)
          {
              juce::Path p;
              p.addEllipse (10.0f, 10.0f, 50.0f, 40.0f);
              g.reduceClipRegion (p);
          }, juce::Colours::green, false },
        { "alpha-only target", juce::Image::SingleChannel, 1.0f, none, juce::Colours::green, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto paint = [&] (const std::function<bool (juce::Graphics&)>& draw)
        {
            // Something drawn already, so that what is not filled stays visible.
            juce::Image target (c.format, 90, 70, true);
            juce::Graphics g (target);
            g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0.0f, 0.0f,
                                                     juce::Colours::blue, 90.0f, 70.0f, false));
            // Comes before the transform and the clip, so the gradient covers all 90 x 70 pixels
            // in every case.
            g.fillAll();
            g.addTransform (juce::AffineTransform::scale (c.scale));
            c.prepare (g);
            const auto filled = draw (g);
            return std::pair { target, filled };
        };

        const auto [filledImage, filled] = paint ([&] (juce::Graphics& g)
        {
            if (SolidFill::fillAll (g, c.colour))
                return true;

            // A declined fill must leave the target as it was, or this second fill would land on
            // altered pixels and could differ from the plain one.
            g.fillAll (c.colour);
            return false;
        });

        const auto drawnImage = paint ([&] (juce::Graphics& g)
        {
            g.fillAll (c.colour);
            return false;
        }).first;

        EXPECT_EQ (filled, c.fills);
        EXPECT_EQ (countDifferingPixels (filledImage, drawnImage), 0);
    }
}
