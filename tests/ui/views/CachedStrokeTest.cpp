// A kept stroke outline paints exactly what juce::Graphics::strokePath paints, and never a
// stale outline after the path or the pixel density changed.
#include "support/ComponentSnapshot.h"
#include "ui/views/CachedStroke.h"
#include "ui/views/HoldStroke.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    constexpr int size = 120;

    juce::Path zigzag (float amplitude, int teeth, bool closeToBottom)
    {
        juce::Path p;
        p.startNewSubPath (2.0f, closeToBottom ? 100.0f : 50.0f);

        for (int i = 0; i <= teeth; ++i)
        {
            const auto x = 2.0f + 110.0f * (float) i / (float) teeth;
            const auto y = 50.0f + ((i % 2) == 0 ? -amplitude : amplitude);

            if (i % 3 == 0)
                p.lineTo (x, y);
            else
                p.cubicTo (x - 2.0f, y + 5.0f, x - 1.0f, y - 5.0f, x, y);
        }

        if (closeToBottom)
        {
            p.lineTo (112.0f, 100.0f);
            p.closeSubPath();
        }

        return p;
    }

    juce::Image paintAt (float scale, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, (int) (size * scale), (int) (size * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colours::orange);
        draw (g);
        return image;
    }

    struct Step
    {
        juce::Path path;
        float scale;
    };
}

TEST (CachedStroke, EveryStepPaintsWhatStrokePathPaints)
{
    auto evenOdd = zigzag (20.0f, 30, true);
    evenOdd.setUsingNonZeroWinding (false);

    struct Case
    {
        const char* name;
        juce::PathStrokeType type;
        std::vector<Step> steps;
    };

    const juce::PathStrokeType thin (1.0f);
    const juce::PathStrokeType mitered (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    const Case cases[] {
        { "the same curve painted again", thin, { { zigzag (20.0f, 30, true), 1.0f }, { zigzag (20.0f, 30, true), 1.0f } } },
        { "a curve moved by a new frame", thin, { { zigzag (20.0f, 30, true), 1.0f }, { zigzag (35.0f, 30, true), 1.0f } } },
        { "a curve with more points", thin, { { zigzag (20.0f, 10, false), 1.0f }, { zigzag (20.0f, 60, false), 1.0f } } },
        { "a curve with fewer points", thin, { { zigzag (20.0f, 60, false), 1.0f }, { zigzag (20.0f, 10, false), 1.0f } } },
        { "a cleared curve", thin, { { zigzag (20.0f, 30, true), 1.0f }, { juce::Path(), 1.0f } } },
        { "a curve after an empty one", thin, { { juce::Path(), 1.0f }, { zigzag (20.0f, 30, true), 1.0f } } },
        { "the other winding rule", thin, { { zigzag (20.0f, 30, true), 1.0f }, { evenOdd, 1.0f } } },
        { "a denser display", thin, { { zigzag (20.0f, 30, true), 1.0f }, { zigzag (20.0f, 30, true), 2.0f } } },
        { "back to the first density", mitered,
          { { zigzag (20.0f, 30, false), 2.0f }, { zigzag (20.0f, 30, false), 1.0f }, { zigzag (20.0f, 30, false), 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CachedStroke stroke (c.type);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& step = c.steps[i];
            const auto kept = paintAt (step.scale, [&] (juce::Graphics& g) { stroke.stroke (g, step.path); });
            const auto direct = paintAt (step.scale, [&] (juce::Graphics& g) { g.strokePath (step.path, c.type); });

            EXPECT_EQ (countDifferingPixels (kept, direct), 0);
        }
    }
}

TEST (CachedStroke, FillsWithTheCurrentColourEachTime)
{
    CachedStroke stroke (juce::PathStrokeType (3.0f));
    const auto path = zigzag (20.0f, 30, false);

    for (const auto colour : { juce::Colours::red, juce::Colours::blue.withAlpha (0.5f) })
    {
        juce::Image kept (juce::Image::ARGB, size, size, true), direct (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g (kept);
            g.setColour (colour);
            stroke.stroke (g, path);
        }
        {
            juce::Graphics g (direct);
            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (3.0f));
        }

        EXPECT_EQ (countDifferingPixels (kept, direct), 0) << colour.toDisplayString (true);
    }
}

TEST (HoldStroke, GlowAndCoreAsThreeStrokes)
{
    const auto colour = juce::Colour (0xff2080c0);
    const auto light = colour.interpolatedWith (juce::Colours::white, 0.45f);
    HoldStroke hold;

    for (const auto amplitude : { 20.0f, 30.0f })
    {
        SCOPED_TRACE (amplitude);
        const auto path = zigzag (amplitude, 30, false);
        const auto kept = paintAt (1.0f, [&] (juce::Graphics& g) { hold.paint (g, path, colour); });
        const auto direct = paintAt (1.0f, [&] (juce::Graphics& g)
        {
            for (const auto& [width, alpha] : { std::pair { 5.0f, 0.06f }, std::pair { 2.5f, 0.15f }, std::pair { 1.0f, 0.8f } })
            {
                g.setColour (light.withAlpha (alpha));
                g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
        });

        EXPECT_EQ (countDifferingPixels (kept, direct), 0);
    }
}

TEST (CachedStroke, AnUnchangedCurveFollowsTheClipAndOrigin)
{
    const juce::PathStrokeType type (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const auto path = zigzag (25.0f, 40, false);
    CachedStroke stroke (type);

    const struct
    {
        juce::Rectangle<int> clip;
        juce::Point<int> origin;
    } steps[] {
        { { 0, 0, size, size }, {} },
        { { 0, 0, size, size }, {} },
        { { 10, 20, 60, 50 }, {} },
        { { 10, 20, 60, 50 }, { 4, -3 } },
        { { 0, 0, size, size }, { 4, -3 } },
        { { 0, 0, size, size }, {} },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE (i);
        const auto& step = steps[i];
        const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw)
        {
            return paintAt (1.0f, [&] (juce::Graphics& g)
            {
                g.reduceClipRegion (step.clip);
                g.setOrigin (step.origin);
                draw (g);
            });
        };

        const auto kept = paint ([&] (juce::Graphics& g) { stroke.stroke (g, path); });
        const auto direct = paint ([&] (juce::Graphics& g) { g.strokePath (path, type); });

        EXPECT_EQ (countDifferingPixels (kept, direct), 0);
    }
}
