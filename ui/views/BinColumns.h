#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The spectrum's bins from 1 on, grouped into runs by the pixel column their x falls in (x
// truncated towards zero); positions rise with the bin, so each column's bins are adjacent.
// A curve gets one point per column: its first loudest bin, the one with the smallest y.
// The runs follow the positions; the levels change with every frame. [message thread]
class BinColumns
{
public:
    // Called whenever the positions change, before points are picked from them.
    void assign (const std::vector<float>& binX);

    // One point per column of bins 1 .. count - 1 into points (cleared first), y being
    // (1 - (level - minDb) / levelSpan) * height, or 0 when levelSpan is 0. In each column
    // the first bin of the smallest y wins, with its own x.
    void pickPoints (const std::vector<float>& binX, const float* levels, int count, float minDb, float levelSpan,
                     float height, std::vector<juce::Point<float>>& points);

private:
    std::vector<int> runStarts;  // the first bin of each column, then the number of bins
    std::vector<float> ys;
};
