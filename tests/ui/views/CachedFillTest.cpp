// A kept fill coverage paints exactly what juce::Graphics::fillPath paints, and never a stale
// coverage after the path, the winding, the clip, the origin or the pixel density changed.
#include "support/ComponentSnapshot.h"
#include "ui/views/CachedFill.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
    constexpr int size = 100;

    // Runs points + 1 vertices from x = 2 to x = 96, a line to the even ones and a cubic to the
    // odd ones, then closes along y = 95. Equal arguments give an equal path in a new object, so a
    // repeated step hands over the same contents, not the same instance.
    juce::Path underCurve (float amplitude, int points)
    {
        juce::Path p;
        p.startNewSubPath (2.0f, 95.0f);

        for (int i = 0; i <= points; ++i)
        {
            const auto x = 2.0f + 94.0f * (float) i / (float) points;
            const auto y = 50.0f + amplitude * std::sin ((float) i * 0.7f);

            if (i % 2 == 0)
                p.lineTo (x, y);
            else
                p.cubicTo (x - 1.0f, y - 6.0f, x - 0.5f, y + 6.0f, x, y);
        }

        p.lineTo (96.0f, 95.0f);
        p.closeSubPath();
        return p;
    }

    struct Step
    {
        // The defaults describe a plain fill at scale 1 over the whole image, so a step spells out
        // arguments only up to the last one it changes.
        Step (juce::Path p, bool r = false, float s = 1.0f, juce::Rectangle<int> c = { 0, 0, size, size },
              juce::Point<int> o = {})
            : path (std::move (p)), ramp (r), scale (s), clip (c), origin (o)
        {
        }

        juce::Path path;
        bool ramp;
        float scale;
        juce::Rectangle<int> clip;
        juce::Point<int> origin;
    };

    // The order of the calls sets the units. The scale comes before the clip, so { 10, 15, 60, 50
    // } at scale 2 covers image pixels 20 to 140 across and 30 to 130 down. The origin comes after
    // the clip, so it shifts the path and the ramp but leaves the clip in place.
    juce::Image paint (const Step& step, const std::function<void (juce::Graphics&)>& fill)
    {
        juce::Image image (juce::Image::RGB, (int) (size * step.scale), (int) (size * step.scale), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff182028));
        g.addTransform (juce::AffineTransform::scale (step.scale));
        g.reduceClipRegion (step.clip);
        g.setOrigin (step.origin);

        if (step.ramp)
            g.setGradientFill (juce::ColourGradient (juce::Colour (0x4c40e080), 0.0f, 0.0f,
                                                     juce::Colour (0x0040e080), 0.0f, 90.0f, false));
        else
            g.setColour (juce::Colour (0x1440e080));

        fill (g);
        return image;
    }
}

TEST (CachedFill, EveryStepPaintsWhatFillPathPaints)
{
    // Same vertices as the first step, so the winding flag alone tells the two paths apart.
    auto evenOdd = underCurve (30.0f, 40);
    evenOdd.setUsingNonZeroWinding (false);

    const Step steps[] {
        { underCurve (30.0f, 40) },
        { underCurve (30.0f, 40) },                                   // unchanged
        { underCurve (30.0f, 40), true },                             // the same coverage under a ramp
        { underCurve (20.0f, 40), true },                             // a new frame
        { underCurve (20.0f, 80) },                                   // more points
        { evenOdd },                                                  // the other winding rule
        { underCurve (30.0f, 40), false, 2.0f },                      // another pixel density
        { underCurve (30.0f, 40), false, 2.0f, { 10, 15, 60, 50 } },  // a smaller clip
        { underCurve (30.0f, 40), false, 2.0f, { 10, 15, 60, 50 }, { 5, -3 } },  // origin moved
        { juce::Path() },                                             // cleared
        { underCurve (30.0f, 40), false, 1.0f, { 0, 0, 3, 3 } },      // nothing within the clip
        { underCurve (30.0f, 40) },                                   // back in view
    };

    // One object lives through all the steps, so each step starts from what the one before it left
    // behind; the order of the table is part of the test.
    CachedFill fill;

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE (i);
        const auto& step = steps[i];
        const auto kept = paint (step, [&] (juce::Graphics& g)
        {
            if (step.ramp)
                fill.fillWithRamp (g, step.path);
            else
                fill.fill (g, step.path);
        });
        const auto direct = paint (step, [&] (juce::Graphics& g) { g.fillPath (step.path); });

        EXPECT_EQ (countDifferingPixels (kept, direct), 0);
    }
}
