/*
 * Turns zoom and scroll into a range of samples, first up to but not including last, and fixes one
 * ratio of samples to columns at construction. The column queries convert through that ratio in
 * either direction.
 */
#include "ColumnMapping.h"

#include <algorithm>
#include <cmath>

ColumnMapping::ColumnMapping (int count, float zoom, float scrollOffset, int imageWidth) noexcept
    : displayCount (std::max (count, 0)),
      width (std::max (imageWidth, 0))
{
    const auto start = visibleStart (zoom, scrollOffset);
    // 1000 samples at zoom 4 and offset 0.5 give first 500 and last 750; an image 100 wide then
    // has 2.5 samples per column.
    first = (int) ((float) displayCount * start);
    last = std::min ((int) ((start + 1.0f / zoom) * (float) displayCount), displayCount);

    if (width > 0)
        samplesPerColumn = (double) (last - first) / (double) width;
}

float ColumnMapping::visibleStart (float zoom, float scrollOffset) noexcept
{
    // The inner max keeps the upper bound from going below 0 at a zoom under 1, as std::clamp
    // needs ordered bounds.
    return std::clamp (scrollOffset, 0.0f, std::max (0.0f, 1.0f - 1.0f / zoom));
}

juce::Range<int> ColumnMapping::samplesOfColumn (int x) const noexcept
{
    const auto a = first + (int) ((double) x * samplesPerColumn);
    // The end is computed as the next column's start, so neighbours leave no gap: at 2.5 per
    // column, [0, 2) then [2, 5) past first.
    const auto b = std::min (first + (int) ((double) (x + 1) * samplesPerColumn), last);
    return { a, std::max (a, b) };
}

juce::Range<int> ColumnMapping::columnsFor (int from, int to) const noexcept
{
    if (samplesPerColumn <= 0.0)
        return {};

    const auto colA = std::clamp ((int) ((double) (from - first) / samplesPerColumn), 0, width);
    // Rounded up, so that a partly covered last column counts.
    const auto colB = std::clamp ((int) std::ceil ((double) (to - first) / samplesPerColumn), 0, width);
    return { colA, std::max (colA, colB) };
}

std::optional<float> ColumnMapping::cursorX (int writePosition, float plotWidth) const noexcept
{
    if (writePosition <= 0 || writePosition >= displayCount || last <= first)
        return std::nullopt;

    if (writePosition < first || writePosition > last)
        return std::nullopt;

    return (float) (writePosition - first) / (float) (last - first) * plotWidth;
}

float ColumnMapping::Lane::yFor (float value, float verticalScale) const noexcept
{
    const auto y = centre - value * halfHeight * verticalScale;
    return std::clamp (y, centre - halfHeight, centre + halfHeight);
}

ColumnMapping::Lane ColumnMapping::laneFor (bool primary, bool split, float imageHeight) noexcept
{
    if (! split)
        return { 0.5f * imageHeight, 0.5f * imageHeight };

    return { (primary ? 0.25f : 0.75f) * imageHeight, 0.25f * imageHeight };
}
