#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Which display samples the oscilloscope's visible part holds at a zoom and scroll position,
// and how they spread over the pixel columns of an image that wide.
class ColumnMapping
{
public:
    ColumnMapping (int displayCount, float zoom, float scrollOffset, int imageWidth) noexcept;

    // The start of the visible part as a fraction of the window: the offset within [0, 1 - 1/zoom].
    static float visibleStart (float zoom, float scrollOffset) noexcept;

    int getFirst() const noexcept              { return first; }
    int getLast() const noexcept               { return last; }
    int getWidth() const noexcept              { return width; }
    double getSamplesPerColumn() const noexcept { return samplesPerColumn; }

    // The display samples [A, B) of column x, limited to the visible part's end.
    juce::Range<int> samplesOfColumn (int x) const noexcept;

    // The columns [colA, colB) that hold display samples [from, to), within the image.
    juce::Range<int> columnsFor (int from, int to) const noexcept;

    // Where the cursor before display sample writePosition stands in a plot that wide, when it
    // stands within the window and the visible part.
    std::optional<float> cursorX (int writePosition, float plotWidth) const noexcept;

    // A trace's lane: the whole height, or the upper (primary) or lower half when split.
    struct Lane
    {
        float centre = 0.0f;
        float halfHeight = 0.0f;

        // Image y of a sample value, kept within the lane.
        float yFor (float value, float verticalScale) const noexcept;
    };

    static Lane laneFor (bool primary, bool split, float imageHeight) noexcept;

private:
    int displayCount;
    int first = 0, last = 0, width = 0;
    double samplesPerColumn = 0.0;
};
