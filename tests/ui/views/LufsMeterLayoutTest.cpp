#include "ui/views/LufsMeterLayout.h"

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;
}

TEST (LufsMeterLayout, PartsForSizes)
{
    struct Case
    {
        int w, h;
        R meter, reset, readouts, trackers;
        int firstTrackerY;
    };

    const Case cases[] {
        // The editor's size: everything fits, the trackers sit at the bottom.
        { 180, 484, { 6, 6, 48, 472 }, { 156, 6, 18, 18 }, { 60, 24, 114, 232 }, { 60, 352, 114, 126 }, 352 },
        // Too short for the trackers: the readouts take what is left, the tracker block none.
        { 180, 240, { 6, 6, 48, 228 }, { 156, 6, 18, 18 }, { 60, 24, 114, 210 }, { 60, 234, 114, 0 }, 234 },
        // Narrower than the margins: every part is zero wide, the reset button has no size.
        { 10, 484, { 6, 6, 0, 472 }, { 6, 6, 0, 18 }, { 6, 24, 0, 232 }, { 6, 352, 0, 126 }, 352 },
        // The bar column alone.
        { 50, 484, { 6, 6, 38, 472 }, { 44, 6, 0, 18 }, { 44, 24, 0, 232 }, { 44, 352, 0, 126 }, 352 },
        // Lower than the margins.
        { 180, 8, { 6, 6, 48, 0 }, { 156, 6, 18, 0 }, { 60, 6, 114, 0 }, { 60, 6, 114, 0 }, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto layout = LufsMeterLayout::forSize (c.w, c.h);

        EXPECT_EQ (layout.meterArea, c.meter);
        EXPECT_EQ (layout.resetButtonArea, c.reset);
        EXPECT_EQ (layout.readoutArea, c.readouts);
        EXPECT_EQ (layout.maxTrackerArea, c.trackers);

        // Tracker rows keep 40 px, 43 apart, whatever the block's height.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (layout.maxTrackerRows[(size_t) k],
                       R (c.trackers.getX(), c.firstTrackerY + 43 * k, c.trackers.getWidth(), 40));
    }
}

TEST (LufsMeterLayout, ReadoutRowsAreCutToTheArea)
{
    struct Case
    {
        int h;
        int tops[5];
        int heights[5];
    };

    const Case cases[] {
        { 484, { 24, 74, 136, 176, 216 }, { 50, 50, 40, 40, 40 } },
        // 210 px: 50, 50, the gap of 12, 40, 40 and a last row of 18.
        { 240, { 24, 74, 136, 176, 216 }, { 50, 50, 40, 40, 18 } },
        // 100 px: nothing is left for the gap and the rows below it.
        { 130, { 24, 74, 124, 124, 124 }, { 50, 50, 0, 0, 0 } },
        { 105, { 24, 74, 99, 99, 99 }, { 50, 25, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.h);
        const auto rows = LufsMeterLayout::forSize (180, c.h).readoutRows();

        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].bounds, R (60, c.tops[i], 114, c.heights[i])) << "row " << i;
            EXPECT_EQ (rows[i].highlighted, i == 1);
            EXPECT_EQ (rows[i].labelHeight(), i < 2 ? 18 : 15);
            EXPECT_EQ (rows[i].gap, i < 2 ? 6 : 4);
        }
    }
}
