// A path filled with a vertical ramp through the row loop gets exactly the pixels of
// juce::Graphics::fillPath, and any other fill or target is left to fillPath.
#include "support/ComponentSnapshot.h"
#include "ui/views/VerticalRampFill.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Builds a closed outline from a baseline at y = 75 up to a ragged top edge, mixing line and
    // cubic segments, with an ellipse laid over it. The caller picks the winding rule, which
    // decides whether the overlap is filled or left as a hole.
    juce::Path jaggedCurve (bool evenOdd)
    {
        juce::Path p;
        p.startNewSubPath (4.0f, 75.0f);
        // The fixed seed gives the same outline on each call, so the two winding variants differ
        // in nothing but their rule.
        juce::Random random (3);

        for (int i = 0; i <= 60; ++i)
        {
            const auto x = 4.0f + (float) i * 1.37f;
            const auto y = 15.0f + random.nextFloat() * 50.0f;

            if (i % 4 == 0)
                p.cubicTo (x - 1.0f, y - 6.0f, x - 0.5f, y + 6.0f, x, y);
            else
                p.lineTo (x, y);
        }

        // The last point of the loop has x = 4 + 60 * 1.37 = 86.2, so this edge drops straight
        // down to the baseline.
        p.lineTo (86.2f, 75.0f);
        p.closeSubPath();
        p.addEllipse (20.0f, 30.0f, 30.0f, 20.0f);  // overlaps: the winding rule matters
        p.setUsingNonZeroWinding (! evenOdd);
        return p;
    }

    juce::Image targetImage (juce::Image::PixelFormat format, float scale)
    {
        juce::Image image (format, juce::roundToInt (90 * scale), juce::roundToInt (80 * scale), true);
        juce::Graphics g (image);
        // The background changes from column to column, so a blend that misreads the destination
        // pixel shows up as a difference.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040), 0.0f, 0.0f,
                                                 juce::Colour (0xffe0d0c0), (float) image.getWidth(), 0.0f, false));
        g.fillAll();
        return image;
    }

    // Both ends share one colour and x = 0, so only alpha changes, and only with y. A top greater
    // than bottom turns the ramp round, making it stronger towards the bottom.
    juce::ColourGradient downRamp (float top, float bottom, juce::uint8 topAlpha = 0x4c)
    {
        const auto c = juce::Colour (0xff40c080);
        return juce::ColourGradient (c.withAlpha (topAlpha), 0.0f, top, c.withAlpha ((juce::uint8) 0), 0.0f, bottom, false);
    }

    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        float scale;
        std::function<void (juce::Graphics&)> prepare;  // fill, clip, origin
        juce::Path path;
        // The result expected from VerticalRampFill::fillPath: true when the row loop handles the
        // fill, false when it leaves the drawing to the caller.
        bool rowLoop;
    };
}

TEST (VerticalRampFill, SamePixelsAsFillPath)
{
    const auto curve = jaggedCurve (false);
    // The gradient is captured by value because the returned function runs long after the argument
    // has gone.
    const auto ramp = [] (juce::ColourGradient gradient) { return [gradient] (juce::Graphics& g) { g.setGradientFill (gradient); }; };

    const Case cases[] {
        { "the main curve's ramp", juce::Image::RGB, 1.0f, ramp (downRamp (0.0f, 70.0f)), curve, true },
        { "at 2x", juce::Image::RGB, 2.0f, ramp (downRamp (0.0f, 70.0f)), curve, true },
        { "at 1.5x", juce::Image::RGB, 1.5f, ramp (downRamp (0.0f, 70.0f)), curve, true },
        { "rising towards the bottom", juce::Image::RGB, 1.0f, ramp (downRamp (70.0f, 5.0f, 0xc0)), curve, true },
        { "opaque ends", juce::Image::RGB, 1.0f, ramp (downRamp (10.0f, 60.0f, 0xff)), curve, true },
        { "even-odd winding", juce::Image::RGB, 1.0f, ramp (downRamp (0.0f, 70.0f)), jaggedCurve (true), true },
        { "with opacity", juce::Image::RGB, 1.0f, [] (juce::Graphics& g) { g.setGradientFill (downRamp (0.0f, 70.0f)); g.setOpacity (0.6f); }, curve, true },
        { "clipped, origin moved", juce::Image::RGB, 2.0f, [] (juce::Graphics& g)
          {
              // The clip is set before the origin moves, so it stays at (10, 12) while the path
              // shifts by (3, 5) against it.
              g.reduceClipRegion (10, 12, 50, 40);
              g.setOrigin (3, 5);
              g.setGradientFill (downRamp (0.0f, 70.0f));
          }, curve, true },
        { "clipped to a path", juce::Image::RGB, 1.0f, [] (juce::Graphics& g)
          {
              juce::Path p;
              p.addEllipse (5.0f, 5.0f, 60.0f, 60.0f);
              g.reduceClipRegion (p);
              g.setGradientFill (downRamp (0.0f, 70.0f));
          }, curve, true },
        { "outside the clip", juce::Image::RGB, 1.0f, [] (juce::Graphics& g) { g.reduceClipRegion (0, 0, 3, 3); g.setGradientFill (downRamp (0.0f, 70.0f)); }, curve, true },
        { "long rows of partial cover", juce::Image::RGB, 1.0f, ramp (downRamp (0.0f, 70.0f, 0xe0)), []
          {
              juce::Path p;
              // The top edge at 10.3 covers 0.7 of its pixel row and the bottom edge at 50.75
              // covers 0.75, giving runs of 77 equally covered pixels.
              p.addRectangle (3.0f, 10.3f, 77.0f, 40.45f);
              return p;
          }(), true },
        { "an empty path", juce::Image::RGB, 1.0f, ramp (downRamp (0.0f, 70.0f)), juce::Path(), true },
        { "a slanted ramp", juce::Image::RGB, 1.0f, ramp (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue.withAlpha (0.2f), 40.0f, 70.0f, false)), curve, false },
        { "a radial ramp", juce::Image::RGB, 1.0f, ramp (juce::ColourGradient (juce::Colours::red, 40.0f, 40.0f, juce::Colours::blue.withAlpha (0.2f), 40.0f, 70.0f, true)), curve, false },
        { "a solid colour", juce::Image::RGB, 1.0f, [] (juce::Graphics& g) { g.setColour (juce::Colours::red.withAlpha (0.5f)); }, curve, false },
        { "an ARGB target", juce::Image::ARGB, 1.0f, ramp (downRamp (0.0f, 70.0f)), curve, false },
    };

    // Shared by all cases, so anything left over from one path or scale would show in the next.
    ScanlineCoverage coverage;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Each call paints on a new target with the same scale and preparation, so the two images
        // can differ only through the fill passed in.
        const auto paint = [&] (const std::function<bool (juce::Graphics&)>& fill)
        {
            auto target = targetImage (c.format, c.scale);
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            c.prepare (g);
            const auto used = fill (g);
            return std::pair { target, used };
        };

        const auto [looped, used] = paint ([&] (juce::Graphics& g)
        {
            if (VerticalRampFill::fillPath (g, c.path, coverage))
                return true;

            // A refusal must leave the target untouched, since pixels already blended would be
            // blended twice here.
            g.fillPath (c.path);
            return false;
        });

        const auto filled = paint ([&] (juce::Graphics& g) { g.fillPath (c.path); return false; }).first;

        // Without this check, a row loop that refused every case would still pass the pixel
        // comparison.
        EXPECT_EQ (used, c.rowLoop);
        EXPECT_EQ (countDifferingPixels (looped, filled), 0);
    }
}
