#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the loudness panel puts its parts for a given size: the bar column on the left, the
// reset button top right, the five readouts below it and the block of three maximum
// trackers at the bottom. Tracker rows keep their height even where the block has none.
class LufsMeterLayout
{
public:
    struct ReadoutRow
    {
        juce::Rectangle<int> bounds;
        float labelFont, valueFont, unitFont;
        int gap;
        bool highlighted;

        int labelHeight() const noexcept   { return (int) labelFont + 4; }
    };

    static constexpr int numReadouts = 5;
    static constexpr int numTrackers = 3;
    static constexpr int trackerRowHeight = 40;
    static constexpr int trackerRowPitch = 43;
    static constexpr int trackerLabelHeight = 15;
    static constexpr int trackerGap = 4;

    static LufsMeterLayout forSize (int width, int height);

    // The readout rows top to bottom within readoutArea (the last ones cut to what is left).
    std::array<ReadoutRow, numReadouts> readoutRows() const;

    juce::Rectangle<int> meterArea, readoutArea, maxTrackerArea, resetButtonArea;
    std::array<juce::Rectangle<int>, numTrackers> maxTrackerRows;
};
