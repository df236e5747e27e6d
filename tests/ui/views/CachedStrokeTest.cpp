// A kept stroke outline paints exactly what juce::Graphics::strokePath paints, and never a
// stale outline after the path or the pixel density changed.
#include "support/ComponentSnapshot.h"
#include "ui/views/CachedStroke.h"
#include "ui/views/HoldStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    constexpr int size = 120;

    // Even vertices lie amplitude above y = 50 and odd ones amplitude below, so an amplitude of 20
    // swings between 30 and 70. Every third vertex is reached by a line and the others by cubics,
    // which puts both kinds of segment into the outline. Closing adds a right side and a base at y
    // = 100.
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

    // Kept and direct painting both go through here, so the draw callback is the only thing that
    // can make their images differ.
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
    // Differs from the plain closed zigzag in its winding flag only, so comparing points alone
    // would not notice the change.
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

    // The first step of a case fills the empty stroke; the steps after it are the ones that meet
    // an outline kept from something else.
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
        // New for each case but shared by its steps, so nothing carries over from one case to the
        // next.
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

// The path is the same in both rounds and only the colour changes, so a colour kept along with the
// outline would show up in the second round.
TEST (CachedStroke, FillsWithTheCurrentColourEachTime)
{
    CachedStroke stroke (juce::PathStrokeType (3.0f));
    const auto path = zigzag (20.0f, 30, false);

    for (const auto colour : { juce::Colours::red, juce::Colours::blue.withAlpha (0.5f) })
    {
        // The inner blocks end each Graphics before the two images are compared.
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
    // Moves each channel 45 % of the way to white: red goes from 32 to about 132.
    const auto light = colour.interpolatedWith (juce::Colours::white, 0.45f);
    // Kept over both amplitudes, so the second round has to replace all that was kept for the
    // first curve.
    HoldStroke hold;

    for (const auto amplitude : { 20.0f, 30.0f })
    {
        SCOPED_TRACE (amplitude);
        const auto path = zigzag (amplitude, 30, false);
        const auto kept = paintAt (1.0f, [&] (juce::Graphics& g) { hold.paint (g, path, colour); });
        const auto direct = paintAt (1.0f, [&] (juce::Graphics& g)
        {
            // Widest first, so the core ends up on top of the glow. Where all three overlap, the
            // opacity adds up to 1 - 0.94 * 0.85 * 0.2, about 0.84; one fill of a merged outline
            // would not give these sums.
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

    // After the repeated first entry, each step changes either the clip or the origin, never both,
    // so a failing index points at the one that was missed.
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
            // The clip is set before the origin moves, so it stays put in the image while the
            // curve slides beneath it.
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

namespace
{
    // A peak-hold curve as the analyser builds one: a point per pixel column where bins
    // crowd (the right), cubics between points further apart (the left).
    struct HoldCurve
    {
        // In ascending x with at most one point per pixel column; path() relies on that order, and
        // rise() keeps it.
        std::vector<juce::Point<float>> points;
        float turnBack = 0.0f;   // how far each cubic's first control point reaches back

        // Bin 1 lands on x = 2, as log 1 is 0. At a width of 320, bin 2 is already at about 36,
        // while bins 598 and 599 are less than 0.1 px apart and mostly share a column.
        HoldCurve (int width, float height, juce::Random& random, float backwards)
            : turnBack (backwards)
        {
            for (int bin = 1; bin < 600; ++bin)
            {
                const auto x = 2.0f + (float) (width - 4) * std::log ((float) bin) / std::log (600.0f);
                const auto y = height * (0.6f + 0.3f * random.nextFloat());

                // Casting to int gives the column. A further bin in the same column keeps the
                // first bin's x and the smaller y, which is the higher level on screen.
                if (points.empty() || (int) x != (int) points.back().x)
                    points.emplace_back (x, y);
                else
                    points.back().y = juce::jmin (points.back().y, y);
            }
        }

        juce::Path path() const
        {
            juce::Path p;
            const auto n = (int) points.size();
            // Indices past either end repeat the end point, so the first and last segments get a
            // tangent from the neighbours they do have.
            const auto at = [&] (int j) { return points[(size_t) juce::jlimit (0, n - 1, j)]; };
            p.startNewSubPath (points.front());
            p.lineTo (points.front());

            for (int j = 0; j + 1 < n; ++j)
            {
                const auto p0 = at (j - 1), p1 = at (j), p2 = at (j + 1), p3 = at (j + 2);

                // The gap counts, not the column: 100.9 to 101.1 gives a line, 100.1 to 101.8 a
                // cubic. With a turnBack of 8, the first control point falls left of p1 whenever
                // p0 and p2 are less than 48 px apart.
                if (p2.x - p1.x < 1.0f)
                    p.lineTo (p2);
                else
                    p.cubicTo (p1 + (p2 - p0) / 6.0f - juce::Point<float> (turnBack, 0.0f), p2 - (p3 - p1) / 6.0f, p2);
            }

            return p;
        }

        // Some columns rise, by a little or in a spike, now and then at either end, and some
        // with another bin of the column on top (the point moves within its column, and the
        // segments on either side may turn from a line into a curve or back).
        void rise (juce::Random& random, int columns)
        {
            for (int k = 0; k < columns; ++k)
            {
                const auto pick = random.nextInt (5);
                // Two picks in five go straight to an end point, which a uniform choice among all
                // the columns would seldom hit.
                const auto j = pick == 0 ? 0 : pick == 1 ? (int) points.size() - 1 : random.nextInt ((int) points.size());
                auto& p = points[(size_t) j];
                // A hold only rises, so y only shrinks: by less than 0.3 px or by up to 12 px. The
                // floor of -3 lets peaks pass a little above the top edge without running away
                // over many steps.
                p.y = juce::jmax (-3.0f, p.y - (random.nextBool() ? 0.3f : 12.0f) * random.nextFloat());

                // The factor 0.99 keeps x below the next whole number: a point at 100.4 lands from
                // 100 up to 100.99. So columns stay distinct and the points stay in order.
                if (random.nextInt (3) == 0)
                    p.x = std::floor (p.x) + 0.99f * random.nextFloat();
            }
        }
    };
}

// A hold rising in a few places has its kept coverage patched where the outline moved; every
// step paints what strokePath paints, whatever the width, density, image format or clip, and
// for a curve whose corners may reach sideways (it turns back) as well.
TEST (CachedStroke, AHoldRisingInPlacesPaintsWhatStrokePathPaints)
{
    constexpr int width = 320, height = 110;

    struct Context
    {
        juce::Image::PixelFormat format;
        float scale;
        juce::Rectangle<int> clip;   // in the image's own pixels
        juce::Point<int> origin;
    };

    const Context contexts[] {
        { juce::Image::RGB, 1.0f, { 0, 0, width, height }, {} },
        { juce::Image::RGB, 2.0f, { 0, 0, 2 * width, 2 * height }, {} },
        { juce::Image::RGB, 1.5f, { 0, 0, 480, 165 }, {} },
        { juce::Image::ARGB, 1.0f, { 0, 0, width, height }, {} },
        { juce::Image::RGB, 1.0f, { 37, 5, 250, 90 }, { 7, 3 } },
        { juce::Image::RGB, 2.0f, { 75, 11, 400, 200 }, { 5, -2 } },
    };

    // Each pair is the stroke's thickness and how far the cubics turn back.
    for (const auto& [thickness, backwards] : { std::pair { 5.0f, 0.0f }, std::pair { 2.5f, 0.0f }, std::pair { 1.0f, 0.0f },
                                                std::pair { 5.0f, 8.0f }, std::pair { 2.5f, 3.0f } })
    {
        for (size_t c = 0; c < std::size (contexts); ++c)
        {
            SCOPED_TRACE (juce::String (thickness) + " px, turning back " + juce::String (backwards) + ", context " + juce::String ((int) c));
            const auto& context = contexts[c];
            const juce::PathStrokeType type (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
            // A fixed seed for each context makes a failing step repeat on every run. The same
            // generator shapes the curve first and then drives its rises, so the order of the
            // calls matters too.
            juce::Random random (17 + (int) c);
            HoldCurve hold (width, (float) height, random, backwards);
            // Lives through all 40 steps, so each paint builds on what the earlier ones left.
            CachedStroke stroke (type);

            // Here the clip comes before the scale, unlike a clip set inside paintAt, so it counts
            // image pixels. The origin comes after the scale: { 5, -2 } at scale 2 moves the curve
            // by 10 and -4 pixels.
            const auto paintIn = [&] (juce::Rectangle<int> clip, const std::function<void (juce::Graphics&)>& draw)
            {
                const auto w = juce::roundToInt ((float) width * context.scale), h = juce::roundToInt ((float) height * context.scale);
                juce::Image image (context.format, w, h, true);
                juce::Graphics g (image);
                g.reduceClipRegion (clip);
                g.addTransform (juce::AffineTransform::scale (context.scale));
                g.setOrigin (context.origin);
                g.setColour (juce::Colour (0xccf0a040));
                draw (g);
                return image;
            };
            const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw) { return paintIn (context.clip, draw); };

            // Steps 12, 25 and 38 make 200 rises; the others make one to four.
            for (int step = 0; step < 40; ++step)
            {
                SCOPED_TRACE (step);
                // Mostly a few columns; now and then nearly all (a whole build again).
                hold.rise (random, step % 13 == 12 ? 200 : 1 + random.nextInt (4));
                const auto path = hold.path();
                const auto direct = paint ([&] (juce::Graphics& g) { g.strokePath (path, type); });

                // Painted again as a layer repaints a hold that stayed: the coverage is then
                // filled from what an earlier fill wrote down, until the next patch.
                for (int again = 0; again < 3; ++again)
                {
                    const auto kept = paint ([&] (juce::Graphics& g) { stroke.stroke (g, path); });
                    // Stops at the first difference, since the later steps start from the state
                    // that produced it.
                    ASSERT_EQ (countDifferingPixels (kept, direct), 0) << again;
                }

                // Now and then the same curve under another clip: a patched coverage serves
                // only its own.
                if (step % 10 == 9)
                {
                    // Takes a fifth of the width off each side and keeps the height: 320 pixels
                    // become the middle 192. The next step goes back to the full clip with a
                    // changed curve, so it must not reuse the narrow coverage.
                    const auto clip = context.clip.reduced (context.clip.getWidth() / 5, 0);
                    const auto keptElsewhere = paintIn (clip, [&] (juce::Graphics& g) { stroke.stroke (g, path); });
                    const auto directElsewhere = paintIn (clip, [&] (juce::Graphics& g) { g.strokePath (path, type); });

                    ASSERT_EQ (countDifferingPixels (keptElsewhere, directElsewhere), 0);
                }
            }
        }
    }
}
