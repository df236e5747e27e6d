// The kept coverage hands a filler the same calls juce::EdgeTable::iterate does, wherever its
// bounds lie.
#include "ui/toolkit/ScanlineCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    struct Call
    {
        int kind, y, x, width, level;

        bool operator== (const Call& o) const noexcept
        {
            return kind == o.kind && y == o.y && x == o.x && width == o.width && level == o.level;
        }
    };

    struct RecordingFiller
    {
        std::vector<Call> calls;
        int y = 0;

        void setEdgeTableYPos (int newY) noexcept               { y = newY; }
        void handleEdgeTablePixel (int x, int level)              { calls.push_back ({ 0, y, x, 1, level }); }
        void handleEdgeTablePixelFull (int x)                     { calls.push_back ({ 1, y, x, 1, 255 }); }
        void handleEdgeTableLine (int x, int width, int level)    { calls.push_back ({ 2, y, x, width, level }); }
    };

    juce::Path strokedCurve()
    {
        juce::Random random (3);
        juce::Path curve;
        curve.startNewSubPath (-60.0f, 20.0f);

        for (int i = 1; i < 120; ++i)
            curve.lineTo (-60.0f + 1.3f * (float) i, 20.0f + 25.0f * std::sin ((float) i * 0.2f) + 9.0f * random.nextFloat());

        juce::Path outline;
        juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered).createStrokedPath (outline, curve);
        return outline;
    }
}

TEST (ScanlineCoverage, SameCallsAsTheEdgeTable)
{
    const auto path = strokedCurve();

    const struct
    {
        const char* name;
        juce::Rectangle<int> bounds;
        juce::AffineTransform transform;
    } cases[] {
        { "bounds from the origin", { 0, 0, 90, 70 }, {} },
        { "bounds right of the origin", { 13, 4, 60, 50 }, {} },
        { "bounds reaching left of the origin", { -45, -6, 110, 80 }, {} },
        { "scaled, left of the origin", { -90, -10, 200, 150 }, juce::AffineTransform::scale (1.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingFiller fromTable, fromCoverage;

        juce::EdgeTable table (c.bounds, path, c.transform);
        table.iterate (fromTable);

        ScanlineCoverage coverage;
        coverage.build (c.bounds, path, c.transform);
        coverage.iterate (fromCoverage);

        EXPECT_FALSE (fromTable.calls.empty());
        EXPECT_TRUE (fromTable.calls == fromCoverage.calls);
    }
}
