#pragma once

#include <juce_graphics/juce_graphics.h>

// Builds a path whose y stays within a horizontal band [top, bottom]. Each line or cubic added
// is cut where it leaves the band, and whatever lies beyond runs along the band's edge
// instead: inside the band the path is the curve that was added (a segment that stays inside
// is copied unchanged), while beyond it nothing is longer than the curve is wide, however far
// out the points lie. So a stroke, dash or fill of it costs what the visible curve costs.
// Meant for curves running left to right; a y that is not a number reads as the bottom edge.
class ClippedCurvePath
{
public:
    ClippedCurvePath (juce::Path& target, float top, float bottom) noexcept;

    void startNewSubPath (juce::Point<float> p);

    // Inline: nearly every segment of a spectrum lies inside the band and is copied as it is.
    void lineTo (juce::Point<float> p)
    {
        const auto from = current;
        current = p;

        if (isInside (from.y) && isInside (p.y))
            path.lineTo (p);
        else
            clippedLine (from.toDouble(), p.toDouble());
    }

    void cubicTo (juce::Point<float> c1, juce::Point<float> c2, juce::Point<float> end)
    {
        const auto from = current;
        current = end;

        // The curve lies within its control points.
        if (isInside (from.y) && isInside (c1.y) && isInside (c2.y) && isInside (end.y))
            path.cubicTo (c1, c2, end);
        else
            clippedCubic (from.toDouble(), c1.toDouble(), c2.toDouble(), end.toDouble(), 0);
    }

    void closeSubPath()    { path.closeSubPath(); }

private:
    using Point = juce::Point<double>;

    bool isInside (float y) const noexcept      { return y >= top && y <= bottom; }
    double clampY (double y) const noexcept;
    void clippedLine (Point from, Point to);
    void clippedCubic (Point p0, Point p1, Point p2, Point p3, int depth);

    juce::Path& path;
    const float top, bottom;
    juce::Point<float> current;  // where the curve added so far ends, before clipping
};
