#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The elements of an open curve (one sub-path of lines and curves, never closed, as a peak-hold
// curve is), each with the points it is drawn from and how far it reaches left and right, so
// that two versions of a curve can be compared element by element and a stretch of one copied
// out as a path of its own. [message thread]
class CurveElements
{
public:
    // Reads the path; false (and nothing held) when it is not one open sub-path of lines,
    // quadratics and cubics.
    bool assign (const juce::Path& path);

    // Elements, the sub-path's start being element 0.
    int size() const noexcept   { return (int) elements.size(); }

    // Element i is the same kind of element with the same points in both (both holding as
    // many).
    bool sameElement (int i, const CurveElements& other) const noexcept;

    // Where element i reaches in x, its start point and every control point included (a
    // curve stays within its control points).
    juce::Range<float> reachOf (int i) const noexcept;

    // Every element runs left to right (its points' x never fall): then no part of its stroke
    // lies further left or right of it than half the stroke's width, mitred corners included.
    bool runsLeftToRight() const noexcept   { return leftToRight; }

    // Elements first to last (from 1) as a new sub-path starting where element first starts.
    void copyRange (int first, int last, juce::Path& into) const;

private:
    struct Element
    {
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> from, p1, p2, p3;   // from: where it starts; p3 (or p2, p1): where it ends
        float left = 0.0f, right = 0.0f;
    };

    std::vector<Element> elements;
    bool leftToRight = false;
};
