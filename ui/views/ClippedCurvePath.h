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
    void lineTo (juce::Point<float> p);
    void cubicTo (juce::Point<float> c1, juce::Point<float> c2, juce::Point<float> end);
    void closeSubPath();

private:
    using Point = juce::Point<double>;

    bool isInside (double y) const noexcept     { return y >= top && y <= bottom; }
    double clampY (double y) const noexcept;
    void clippedLine (Point from, Point to);
    void clippedCubic (Point p0, Point p1, Point p2, Point p3, int depth);

    juce::Path& path;
    const double top, bottom;
    Point current;  // where the curve added so far ends, before clipping
};
