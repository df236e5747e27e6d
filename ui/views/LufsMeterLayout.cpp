/*
 * Divides the panel by slicing strips off one shrinking rectangle, so the order of the cuts
 * decides which part gets the space when the panel is small. Each cut is capped at what is left,
 * which makes later areas shrink to nothing instead of going negative. readoutRows then splits the
 * readout area that forSize has set.
 */
#include "LufsMeterLayout.h"

LufsMeterLayout LufsMeterLayout::forSize (int width, int height)
{
    LufsMeterLayout layout;
    auto inner = juce::Rectangle<int> (6, 6, juce::jmax (0, width - 12), juce::jmax (0, height - 12));

    layout.meterArea = inner.removeFromLeft (juce::jmin (48, inner.getWidth()));
    inner.removeFromLeft (juce::jmin (6, inner.getWidth()));

    auto topStrip = inner.removeFromTop (juce::jmin (18, inner.getHeight()));
    layout.resetButtonArea = topStrip.removeFromRight (juce::jmin (18, topStrip.getWidth()));

    layout.readoutArea = inner.removeFromTop (juce::jmin (232, inner.getHeight()));
    layout.maxTrackerArea = inner.removeFromBottom (juce::jmin (126, inner.getHeight()));

    // Rows start 0, 43 and 86 pixels down, and the last ends at 86 + 40 = 126, the height cut for
    // the block above.
    for (int k = 0; k < numTrackers; ++k)
        layout.maxTrackerRows[(size_t) k] = { layout.maxTrackerArea.getX(),
                                              layout.maxTrackerArea.getY() + trackerRowPitch * k,
                                              layout.maxTrackerArea.getWidth(),
                                              trackerRowHeight };

    return layout;
}

std::array<LufsMeterLayout::ReadoutRow, LufsMeterLayout::numReadouts> LufsMeterLayout::readoutRows() const
{
    std::array<ReadoutRow, numReadouts> rows;
    auto top = readoutArea.getY();
    auto remaining = readoutArea.getHeight();

    for (int i = 0; i < numReadouts; ++i)
    {
        const auto large = i < 2;

        // Sets the two large rows apart: 50 + 50 + 12 + 3 * 40 = 232, the full height of the
        // readout area.
        if (i == 2)
        {
            const auto gap = juce::jmin (12, remaining);
            top += gap;
            remaining -= gap;
        }

        const auto used = juce::jmin (large ? 50 : 40, remaining);

        rows[(size_t) i] = { { readoutArea.getX(), top, readoutArea.getWidth(), used },
                             large ? 14.0f : 11.0f,
                             large ? 24.0f : 18.0f,
                             large ? 12.0f : 11.0f,
                             large ? 6 : 4,
                             i == 1 };
        top += used;
        remaining -= used;
    }

    return rows;
}
