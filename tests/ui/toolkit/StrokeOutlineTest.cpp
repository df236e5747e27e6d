// The stroker's outline written as lines is, float for float, what walking the outline that
// juce::PathStrokeType::createStrokedPath builds gives the edge table, with the same bounds.
#include "ui/toolkit/StrokeOutline.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Segment = ScanlineCoverage::Segment;

    // The lines juce::EdgeTable takes from a path under a transform.
    std::vector<Segment> linesOf (const juce::Path& path, const juce::AffineTransform& transform)
    {
        std::vector<Segment> lines;

        for (juce::PathFlatteningIterator it (path, transform); it.next();)
            lines.push_back ({ it.x1, it.y1, it.x2, it.y2 });

        return lines;
    }

    // A spectrum-like curve: jumps up and down from column to column, smoothed as cubics
    // between neighbours, with runs of repeated and nearly repeated points.
    juce::Path jaggedCurve (int points, bool closed)
    {
        juce::Random random (points);
        juce::Path p;
        auto y = 40.0f;
        p.startNewSubPath (0.0f, y);

        for (int i = 1; i < points; ++i)
        {
            const auto x = (float) i * 2.5f;
            const auto previous = y;

            if (i % 17 == 0)
                y = previous;                                       // a flat step
            else if (i % 23 == 0)
                y = previous + 0.00001f;                            // shorter than the stroker keeps
            else
                y = juce::jlimit (0.0f, 120.0f, y + (random.nextFloat() - 0.5f) * 60.0f);

            if (i % 3 == 0)
                p.cubicTo (x - 1.6f, previous, x - 0.8f, y, x, y);
            else
                p.lineTo (x, y);
        }

        if (closed)
        {
            p.lineTo ((float) points * 2.5f, 130.0f);
            p.lineTo (0.0f, 130.0f);
            p.closeSubPath();
        }

        return p;
    }

    // Joints of every kind the stroker tells apart: parallel lines meeting head on and turning
    // back, flat and upright lines meeting lines at an angle, hairpins beyond the miter
    // limit, lines of no length within and at the end, and a subpath of one point.
    juce::Path corners()
    {
        juce::Path p;
        p.startNewSubPath (10.0f, 10.0f);
        p.lineTo (30.0f, 10.0f);
        p.lineTo (50.0f, 10.0f);    // straight on
        p.lineTo (20.0f, 10.0f);    // straight back
        p.lineTo (40.0f, 30.0f);    // from flat to slanted
        p.lineTo (40.0f, 60.0f);    // to upright
        p.lineTo (40.0f, 20.0f);    // upright, turning back
        p.lineTo (45.0f, 90.0f);    // a hairpin
        p.lineTo (45.0f, 90.0f);    // nowhere
        p.lineTo (46.0f, 10.0f);    // another hairpin
        p.lineTo (70.0f, 12.0f);
        p.startNewSubPath (80.0f, 80.0f);   // a subpath of one point
        p.startNewSubPath (90.0f, 20.0f);
        p.lineTo (120.0f, 50.0f);
        p.lineTo (90.0f, 50.0f);
        p.closeSubPath();                   // closed, a joint at the start
        p.startNewSubPath (130.0f, 10.0f);
        p.lineTo (130.0f, 40.0f);
        p.lineTo (130.0f, 40.0f);           // ending on a line of no length
        return p;
    }
}

TEST (StrokeOutline, LinesAndBoundsAreThoseOfTheStrokedPath)
{
    const struct
    {
        const char* name;
        juce::Path path;
    } sources[] {
        { "an open curve", jaggedCurve (400, false) },
        { "a curve closed to the bottom", jaggedCurve (300, true) },
        { "corners", corners() },
        { "an empty path", juce::Path() },
        { "a single point", [] { juce::Path p; p.startNewSubPath (3.0f, 4.0f); return p; }() },
    };

    const juce::PathStrokeType types[] {
        juce::PathStrokeType (1.0f),
        juce::PathStrokeType (5.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
        juce::PathStrokeType (2.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::butt),
        juce::PathStrokeType (0.0f),
    };

    const struct
    {
        float accuracy;
        juce::AffineTransform source, device;
    } placements[] {
        { 1.0f, {}, {} },
        { 1.0f, {}, juce::AffineTransform::translation (30.5f, -2.25f) },
        { 2.0f, {}, juce::AffineTransform::scale (2.0f).translated (60.0f, 40.0f) },
        { 1.5f, juce::AffineTransform::scale (1.3f, 0.7f).translated (4.0f, 1.0f), juce::AffineTransform::scale (1.5f) },
        { 1.0f, {}, juce::AffineTransform::rotation (0.3f) },
    };

    StrokeOutline outline;   // one outline for all, as a kept stroke uses it

    for (const auto& source : sources)
        for (const auto& type : types)
            for (const auto& placement : placements)
            {
                SCOPED_TRACE (juce::String (source.name) + ", width " + juce::String (type.getStrokeThickness())
                              + ", joints " + juce::String ((int) type.getJointStyle())
                              + ", accuracy " + juce::String (placement.accuracy));

                juce::Path stroked;
                type.createStrokedPath (stroked, source.path, placement.source, placement.accuracy);
                const auto expected = linesOf (stroked, placement.device);

                outline.build (type, source.path, placement.source, placement.accuracy, placement.device);

                EXPECT_EQ (outline.isEmpty(), stroked.isEmpty());
                EXPECT_EQ (outline.getBounds(), stroked.getBounds());
                EXPECT_EQ (outline.getBoundsTransformed(), stroked.getBoundsTransformed (placement.device));
                ASSERT_EQ (outline.lines.size(), expected.size());

                for (size_t i = 0; i < expected.size(); ++i)
                {
                    const auto& a = outline.lines[i];
                    const auto& b = expected[i];
                    ASSERT_TRUE (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2)
                        << "line " << i << ": " << a.x1 << "," << a.y1 << " " << a.x2 << "," << a.y2
                        << " where the stroked path has " << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
                }
            }
}
