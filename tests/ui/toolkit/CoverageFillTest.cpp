// Filling through a kept scan-line coverage gives the pixels juce::Graphics::fillPath gives,
// and steps aside where it cannot.
#include "support/ComponentSnapshot.h"
#include "ui/toolkit/CoverageFill.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    constexpr int size = 90;

    juce::Path jaggedCurve()
    {
        juce::Random random (7);
        juce::Path p;
        p.startNewSubPath (-4.0f, 40.0f);

        for (int i = 0; i < 160; ++i)
        {
            const auto x = -4.0f + 0.6f * (float) i;
            const auto y = 40.0f + 30.0f * std::sin ((float) i * 0.11f) + 12.0f * random.nextFloat();

            if (i % 5 == 0)
                p.cubicTo (x - 0.4f, y - 8.0f, x - 0.2f, y + 8.0f, x, y);
            else
                p.lineTo (x, y);
        }

        return p;
    }

    juce::Path strokeOf (const juce::Path& p, float width)
    {
        juce::Path outline;
        juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, p);
        return outline;
    }

    juce::Path closedBelow (juce::Path p)
    {
        p.lineTo (92.0f, 120.0f);
        p.lineTo (-4.0f, 120.0f);
        p.closeSubPath();
        return p;
    }

    struct Drawn
    {
        juce::Image image;
        bool covered = false;
    };

    Drawn paint (juce::Image::PixelFormat format, float scale, const std::function<void (juce::Graphics&)>& prepare,
                 const juce::Path& path, ScanlineCoverage* coverage)
    {
        Drawn d { juce::Image (format, (int) std::ceil (size * scale), (int) std::ceil (size * scale), true) };
        juce::Graphics g (d.image);
        g.fillAll (juce::Colour (0xff203040));
        g.addTransform (juce::AffineTransform::scale (scale));
        prepare (g);

        if (coverage != nullptr && CoverageFill::fillPath (g, path, *coverage))
            d.covered = true;
        else
            g.fillPath (path);

        return d;
    }

    void expectSamePixels (juce::Image::PixelFormat format, float scale, const std::function<void (juce::Graphics&)>& prepare,
                           const juce::Path& path, ScanlineCoverage& coverage, bool covered = true)
    {
        const auto kept = paint (format, scale, prepare, path, &coverage);
        const auto direct = paint (format, scale, prepare, path, nullptr);

        EXPECT_EQ (kept.covered, covered);
        EXPECT_EQ (countDifferingPixels (kept.image, direct.image), 0);
    }

    const auto colour = [] (juce::uint32 argb) { return [argb] (juce::Graphics& g) { g.setColour (juce::Colour (argb)); }; };
}

TEST (CoverageFill, SamePixelsAsFillPath)
{
    const auto curve = jaggedCurve();
    auto evenOdd = closedBelow (curve);
    evenOdd.setUsingNonZeroWinding (false);

    juce::Path steepAndFlat;
    steepAndFlat.startNewSubPath (10.0f, 2.0f);
    steepAndFlat.lineTo (10.3f, 88.0f);
    steepAndFlat.lineTo (80.0f, 88.6f);
    steepAndFlat.lineTo (11.0f, 2.2f);
    steepAndFlat.closeSubPath();

    juce::Path farOutside;
    farOutside.addTriangle (-500.0f, -300.0f, 700.0f, 45.0f, -200.0f, 900.0f);

    juce::Path withinOnePixel;
    withinOnePixel.addTriangle (40.1f, 40.2f, 40.9f, 40.3f, 40.5f, 40.8f);

    juce::Path nowhere;
    nowhere.addRectangle (200.0f, 200.0f, 10.0f, 10.0f);

    const struct
    {
        const char* name;
        juce::Path path;
    } paths[] {
        { "a thin stroke", strokeOf (curve, 1.0f) },
        { "a wide mitered stroke", strokeOf (curve, 5.0f) },
        { "a fill under the curve", closedBelow (curve) },
        { "even-odd winding", evenOdd },
        { "steep and flat edges", steepAndFlat },
        { "far beyond the clip", farOutside },
        { "within one pixel", withinOnePixel },
        { "outside the clip", nowhere },
        { "an empty path", juce::Path() },
    };

    const struct
    {
        const char* name;
        juce::Image::PixelFormat format;
        float scale;
        std::function<void (juce::Graphics&)> prepare;
    } contexts[] {
        { "RGB, translucent", juce::Image::RGB, 1.0f, colour (0x59ff8040) },
        { "RGB at 2x", juce::Image::RGB, 2.0f, colour (0xccff8040) },
        { "RGB at 1.5x", juce::Image::RGB, 1.5f, colour (0x0fffffff) },
        { "RGB, opaque", juce::Image::RGB, 1.0f, colour (0xff40c0ff) },
        { "ARGB, opaque", juce::Image::ARGB, 1.0f, colour (0xff40c0ff) },
        { "ARGB at 2x", juce::Image::ARGB, 2.0f, colour (0x80ff0000) },
        { "a clip rectangle and a moved origin", juce::Image::RGB, 2.0f, [] (juce::Graphics& g)
          {
              g.reduceClipRegion (7, 9, 60, 50);
              g.setOrigin (3, -4);
              g.setColour (juce::Colour (0xa0e0e0e0));
          } },
        { "a gradient with opacity", juce::Image::RGB, 1.0f, [] (juce::Graphics& g)
          {
              g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue.withAlpha (0.2f), 60.0f, 80.0f, false));
              g.setOpacity (0.7f);
          } },
        { "a radial gradient", juce::Image::ARGB, 1.0f, [] (juce::Graphics& g)
          {
              g.setGradientFill (juce::ColourGradient (juce::Colours::yellow, 40.0f, 40.0f, juce::Colours::green.withAlpha (0.1f), 80.0f, 40.0f, true));
          } },
    };

    // One coverage for everything, as a view keeps one: nothing of an earlier path may remain.
    ScanlineCoverage coverage;

    for (const auto& c : contexts)
    {
        for (const auto& p : paths)
        {
            SCOPED_TRACE (std::string (c.name) + ", " + p.name);
            expectSamePixels (c.format, c.scale, c.prepare, p.path, coverage);
        }
    }
}

TEST (CoverageFill, RandomPolygonsMatchFillPath)
{
    juce::Random random (31);
    ScanlineCoverage coverage;

    for (int i = 0; i < 300; ++i)
    {
        juce::Path p;
        p.setUsingNonZeroWinding (i % 2 == 0);
        const auto points = 3 + random.nextInt (60);
        const auto spread = i % 3 == 0 ? 140.0f : 95.0f;

        p.startNewSubPath (random.nextFloat() * spread - 5.0f, random.nextFloat() * spread - 5.0f);

        for (int k = 0; k < points; ++k)
            p.lineTo (random.nextFloat() * spread - 5.0f, random.nextFloat() * spread - 5.0f);

        p.closeSubPath();

        SCOPED_TRACE (i);
        expectSamePixels (juce::Image::RGB, i % 4 == 0 ? 2.0f : 1.0f, colour (0x90ffa020), p, coverage);
    }
}

TEST (CoverageFill, StepsAsideWhereTheClipIsNotOneRectangle)
{
    const auto outline = strokeOf (jaggedCurve(), 2.5f);
    ScanlineCoverage coverage;

    const struct
    {
        const char* name;
        std::function<void (juce::Graphics&)> prepare;
    } cases[] {
        { "two rectangles", [] (juce::Graphics& g)
          {
              g.excludeClipRegion ({ 30, 30, 20, 20 });
              g.setColour (juce::Colours::orange);
          } },
        { "a clip path", [] (juce::Graphics& g)
          {
              juce::Path round;
              round.addEllipse (5.0f, 5.0f, 70.0f, 70.0f);
              g.reduceClipRegion (round);
              g.setColour (juce::Colours::orange);
          } },
        { "a tiled image fill", [] (juce::Graphics& g)
          {
              juce::Image tile (juce::Image::ARGB, 4, 4, true);
              tile.setPixelAt (1, 1, juce::Colours::white);
              g.setTiledImageFill (tile, 0, 0, 1.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSamePixels (juce::Image::RGB, 1.0f, c.prepare, outline, coverage, false);
    }
}

// A coverage filled again unchanged is filled from runs written down on an earlier fill: each
// fill, in any colour over any pixels, still paints what fillPath paints, and a new path is
// never filled from the old one's runs.
TEST (CoverageFill, FilledAgainAsFillPathFills)
{
    const auto curve = jaggedCurve();

    juce::Path withinOnePixel;
    withinOnePixel.addTriangle (40.1f, 40.2f, 40.9f, 40.3f, 40.5f, 40.8f);

    const juce::Path paths[] { strokeOf (curve, 1.0f), strokeOf (curve, 5.0f), closedBelow (curve), withinOnePixel };
    const juce::uint32 colours[] { 0x59ff8040, 0xff40c0ff, 0x0fffffff, 0xe0102030 };

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
    {
        ScanlineCoverage coverage;

        for (size_t p = 0; p < std::size (paths); ++p)
        {
            coverage.forget();   // as the coverage's owner does when its path changes

            for (int fill = 0; fill < 5; ++fill)
            {
                SCOPED_TRACE ("scale " + juce::String (scale) + ", path " + juce::String ((int) p) + ", fill " + juce::String (fill));

                // Under a gradient, so that every pixel blended over differs from its neighbours.
                const auto prepare = [&] (juce::Graphics& g)
                {
                    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff80a0ff).withRotatedHue (0.1f * (float) fill), 0.0f, 0.0f,
                                                             juce::Colour (0xff302010), 70.0f, 90.0f, false));
                    g.fillAll();
                    g.setColour (juce::Colour (colours[(size_t) fill % std::size (colours)]));
                };

                Drawn kept { juce::Image (juce::Image::RGB, (int) std::ceil (size * scale), (int) std::ceil (size * scale), true) };
                {
                    juce::Graphics g (kept.image);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    prepare (g);
                    kept.covered = CoverageFill::fillPath (g, paths[p], coverage, true);
                }

                const auto direct = paint (juce::Image::RGB, scale, prepare, paths[p], nullptr);

                EXPECT_TRUE (kept.covered);
                EXPECT_EQ (countDifferingPixels (kept.image, direct.image), 0);
            }
        }
    }
}
