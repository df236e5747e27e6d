#include "ui/views/StereoPanelLayout.h"

#include <gtest/gtest.h>

TEST (StereoPanelLayout, SectionsForSizes)
{
    using R = juce::Rectangle<int>;

    struct Case
    {
        int w, h, s;
        R goniometer, correlation, width, image;
    };

    const Case cases[] {
        // The editor's size: a square goniometer as wide as the panel.
        { 180, 484, 180, { 0, 0, 180, 180 }, { 0, 180, 180, 62 }, { 0, 242, 180, 242 }, { 10, 20, 160, 160 } },
        // Below 218 px s is 60 whatever the width; from 218 on it follows the width.
        { 40, 217, 60, { 0, 0, 40, 60 }, { 0, 60, 40, 62 }, { 0, 122, 40, 95 }, { 0, 20, 40, 40 } },
        { 40, 218, 40, { 0, 0, 40, 40 }, { 0, 40, 40, 62 }, { 0, 102, 40, 116 }, { 10, 20, 20, 20 } },
        { 180, 218, 60, { 0, 0, 180, 60 }, { 0, 60, 180, 62 }, { 0, 122, 180, 96 }, { 70, 20, 40, 40 } },
        // Tall and narrow: s is the width.
        { 100, 600, 100, { 0, 0, 100, 100 }, { 0, 100, 100, 62 }, { 0, 162, 100, 438 }, { 10, 20, 80, 80 } },
        // Too low for all three: the sections are cut, the picture keeps at least one pixel.
        { 180, 100, 60, { 0, 0, 180, 60 }, { 0, 60, 180, 40 }, { 0, 122, 180, 0 }, { 70, 20, 40, 40 } },
        { 10, 10, 60, { 0, 0, 10, 10 }, { 0, 60, 10, 0 }, { 0, 122, 10, 0 }, { 0, 15, 10, 10 } },
        { 0, 0, 60, { 0, 0, 0, 0 }, { 0, 60, 0, 0 }, { 0, 122, 0, 0 }, { 0, 20, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto layout = StereoPanelLayout::forSize (c.w, c.h);

        EXPECT_EQ (layout.goniometerSize, c.s);
        EXPECT_EQ (layout.goniometerArea, c.goniometer);
        EXPECT_EQ (layout.correlationArea, c.correlation);
        EXPECT_EQ (layout.widthArea, c.width);
        EXPECT_EQ (layout.goniometerImageArea, c.image);
    }
}
