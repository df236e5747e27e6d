// Curves held to a band around the plot: the same pixels inside it as the curve itself,
// however far out its points lie, and a path no longer than the band allows.
#include "support/ComponentSnapshot.h"
#include "ui/views/ClippedCurvePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr int plotWidth = 320, plotHeight = 200;
    constexpr float margin = 8.0f;

    // One step of a curve: a move, a line, or a cubic (c1, c2, end).
    struct Step
    {
        enum Kind { move, line, cubic } kind;
        juce::Point<float> a, b = {}, c = {};
    };

    using Curve = std::vector<Step>;

    template <typename PathLike>
    void trace (PathLike& path, const Curve& curve, bool close)
    {
        for (const auto& s : curve)
        {
            if (s.kind == Step::move)
                path.startNewSubPath (s.a);
            else if (s.kind == Step::line)
                path.lineTo (s.a);
            else
                path.cubicTo (s.a, s.b, s.c);
        }

        if (close)
            path.closeSubPath();
    }

    juce::Path plain (const Curve& curve, bool close)
    {
        juce::Path p;
        trace (p, curve, close);
        return p;
    }

    juce::Path clipped (const Curve& curve, bool close)
    {
        juce::Path p;
        ClippedCurvePath builder (p, -margin, (float) plotHeight + margin);
        trace (builder, curve, close);
        return p;
    }

    // As the analyser builds its curves: Catmull-Rom through the points, straight where two
    // points are closer than a pixel, optionally closed down to the bottom.
    Curve catmullRom (const std::vector<juce::Point<float>>& points, bool toBottom)
    {
        Curve curve;
        const auto n = (int) points.size();
        const auto at = [&] (int j) { return points[(size_t) juce::jlimit (0, n - 1, j)]; };

        curve.push_back ({ Step::move, toBottom ? juce::Point<float> (points[0].x, (float) plotHeight) : points[0] });
        curve.push_back ({ Step::line, points[0] });

        for (int j = 0; j + 1 < n; ++j)
        {
            const auto p0 = at (j - 1), p1 = at (j), p2 = at (j + 1), p3 = at (j + 2);

            if (p2.x - p1.x < 1.0f)
                curve.push_back ({ Step::line, p2 });
            else
                curve.push_back ({ Step::cubic, p1 + (p2 - p0) / 6.0f, p2 - (p3 - p1) / 6.0f, p2 });
        }

        if (toBottom)
            curve.push_back ({ Step::line, { points.back().x, (float) plotHeight } });

        return curve;
    }

    // Levels across the plot, one every `step` pixels, from a function of the column.
    template <typename Level>
    std::vector<juce::Point<float>> pointsOf (float step, Level level)
    {
        std::vector<juce::Point<float>> points;

        for (auto x = -20.0f; x <= (float) plotWidth + 20.0f; x += step)
            points.push_back ({ x, level (x) });

        return points;
    }

    enum class Paint { fill, thinStroke, wideStroke };

    // The path painted white on black into the plot's rectangle, as the analyser clips it.
    juce::Image render (const juce::Path& path, Paint paint)
    {
        juce::Image image (juce::Image::ARGB, plotWidth, plotHeight, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);

        if (paint == Paint::fill)
            g.fillPath (path);
        else
            g.strokePath (path, juce::PathStrokeType (paint == Paint::thinStroke ? 1.0f : 5.0f));

        return image;
    }

    // The largest difference between two renderings, in levels of 255.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest = std::max (largest, std::abs ((int) a.getPixelAt (x, y).getRed() - (int) b.getPixelAt (x, y).getRed()));

        return largest;
    }

    float lengthOf (const juce::Path& path)
    {
        float length = 0.0f;

        for (juce::PathFlatteningIterator it (path); it.next();)
            length += juce::Point<float> (it.x1, it.y1).getDistanceFrom ({ it.x2, it.y2 });

        return length;
    }

    // The band, widened by what a stroke adds.
    bool withinBand (const juce::Path& path, float slack = 0.0f)
    {
        const auto bounds = path.getBounds();
        return bounds.getY() >= -margin - slack && bounds.getBottom() <= (float) plotHeight + margin + slack;
    }
}

TEST (ClippedCurvePath, InsideThePlotTheCurveLooksTheSameHoweverFarOutItGoes)
{
    struct Case
    {
        const char* name;
        std::vector<juce::Point<float>> points;
    };

    const Case cases[] {
        { "peaks above the top", pointsOf (12.0f, [] (float x) { return 100.0f - 180.0f * std::sin (x * 0.05f); }) },
        { "dips below the bottom", pointsOf (9.0f, [] (float x) { return 150.0f + 120.0f * std::cos (x * 0.07f); }) },
        { "far out and back, every point", pointsOf (6.0f, [] (float x) { return ((int) x / 6) % 2 == 0 ? -7500.0f : 7700.0f; }) },
        { "far out in runs, with plain stretches", pointsOf (5.0f, [] (float x)
                                                             {
                                                                 const auto run = ((int) x / 40) % 3;
                                                                 return run == 0 ? -7500.0f : run == 1 ? 7700.0f : 60.0f + 0.3f * x;
                                                             }) },
        { "sub-pixel steps through the edges", pointsOf (0.4f, [] (float x) { return 100.0f + 400.0f * std::sin (x * 0.3f); }) },
        { "one point far above", pointsOf (20.0f, [] (float x) { return std::abs (x - 160.0f) < 1.0f ? -9000.0f : 120.0f; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (const auto toBottom : { false, true })
        {
            const auto curve = catmullRom (c.points, toBottom);
            const auto original = plain (curve, toBottom);
            const auto held = clipped (curve, toBottom);

            EXPECT_TRUE (withinBand (held)) << held.getBounds().toString();

            for (const auto paint : { Paint::fill, Paint::thinStroke, Paint::wideStroke })
            {
                if (paint == Paint::fill && ! toBottom)
                    continue;

                // Within the renderer's rounding: pieces of a cut cubic flatten a little
                // differently from the whole.
                EXPECT_LE (largestDifference (render (original, paint), render (held, paint)), 12)
                    << "paint " << (int) paint << (toBottom ? ", closed" : ", open");
            }
        }
    }
}

TEST (ClippedCurvePath, ACurveInsideTheBandIsCopiedUnchanged)
{
    // Control points beyond the band, the curve itself inside it.
    const Curve overshooting { { Step::move, { 0.0f, 10.0f } },
                               { Step::cubic, { 30.0f, -20.0f }, { 60.0f, 230.0f }, { 90.0f, 190.0f } },
                               { Step::line, { 120.0f, 100.0f } } };
    const auto plainCurve = catmullRom (pointsOf (10.0f, [] (float x) { return 100.0f + 80.0f * std::sin (x * 0.03f); }), true);

    for (const auto* curve : { &overshooting, &plainCurve })
        EXPECT_EQ (clipped (*curve, false), plain (*curve, false));
}

TEST (ClippedCurvePath, LevelsBeyondAnySpectrumMakeAPathOfBoundedLength)
{
    struct Case
    {
        const char* name;
        float far;
    };

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    const Case cases[] {
        { "1e30 dB", 1.0e30f * (float) plotHeight / 73.0f },
        { "largest float", std::numeric_limits<float>::max() },
        { "infinity", inf },
        { "not a number", nan },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto points = pointsOf (4.0f, [&c] (float x) { return ((int) x / 4) % 2 == 0 ? -c.far : c.far; });

        for (const auto toBottom : { false, true })
        {
            const auto held = clipped (catmullRom (points, toBottom), toBottom);

            ASSERT_TRUE (held.getBounds().isFinite()) << held.getBounds().toString();
            EXPECT_TRUE (withinBand (held)) << held.getBounds().toString();

            // At most twice the band's height for every point, whatever the levels.
            const auto limit = 2.0f * (float) points.size() * ((float) plotHeight + 2.0f * margin);
            EXPECT_LE (lengthOf (held), limit);

            // Dashed as the target is: as many dashes as the length allows.
            juce::Path dashed;
            const float dashes[] { 4.0f, 3.0f };
            juce::PathStrokeType (1.2f).createDashedStroke (dashed, held, dashes, 2);
            EXPECT_TRUE (withinBand (dashed, 4.0f)) << dashed.getBounds().toString();
        }
    }
}

TEST (ClippedCurvePath, ANotANumberLevelLiesOnTheBottomEdge)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    juce::Path p;
    ClippedCurvePath builder (p, -margin, (float) plotHeight + margin);
    builder.startNewSubPath ({ 0.0f, 50.0f });
    builder.lineTo ({ 10.0f, nan });
    builder.lineTo ({ 20.0f, 50.0f });

    juce::Path expected;
    expected.startNewSubPath (0.0f, 50.0f);
    expected.lineTo (10.0f, (float) plotHeight + margin);
    expected.lineTo (20.0f, 50.0f);
    EXPECT_EQ (p, expected);
}
