/*
 * EditorLayout turns a window size, the full screen flag and the metering panel's state into
 * rectangles, so these tests need no editor or window. One compares the main areas for several
 * arrangements, the other the overlays, which keep their places in both modes.
 */
#include "ui/editor/EditorLayout.h"

#include <gtest/gtest.h>

TEST (EditorLayout, RectanglesForEachArrangement)
{
    using R = juce::Rectangle<int>;

    struct Case
    {
        const char* name;
        // Width, height, full screen, panel shown and panel width, in that order.
        EditorLayout::Input input;
        R hintBar, headerBar, footerBar, view, divider, metering;
        bool dividerShown;
    };

    // In the first row the bars leave 600 - 40 - 52 - 24 = 484 for the height of the view. Its
    // width is 1076 - 180 - 5 = 891, after the panel and the divider. In the last row the hint bar
    // keeps its height and starts at 10 - 24 = -14, while the view's height stops at 0.
    const Case cases[] = {
        { "1100 x 600, panel at 180", { 1100, 600, false, true, 180 },
          { 0, 576, 1100, 24 }, { 12, 0, 1076, 40 }, { 12, 524, 1076, 52 }, { 12, 40, 891, 484 }, { 903, 40, 5, 484 }, { 908, 40, 180, 484 }, true },
        { "1100 x 600, no panel", { 1100, 600, false, false, 180 },
          { 0, 576, 1100, 24 }, { 12, 0, 1076, 40 }, { 12, 524, 1076, 52 }, { 12, 40, 1076, 484 }, {}, {}, false },
        { "2200 x 1200, panel at 320", { 2200, 1200, false, true, 320 },
          { 0, 1176, 2200, 24 }, { 12, 0, 2176, 40 }, { 12, 1124, 2176, 52 }, { 12, 40, 1851, 1084 }, { 1863, 40, 5, 1084 }, { 1868, 40, 320, 1084 }, true },
        { "1100 x 600, panel at 160", { 1100, 600, false, true, 160 },
          { 0, 576, 1100, 24 }, { 12, 0, 1076, 40 }, { 12, 524, 1076, 52 }, { 12, 40, 911, 484 }, { 923, 40, 5, 484 }, { 928, 40, 160, 484 }, true },
        { "full screen 1500 x 800", { 1500, 800, true, true, 180 },
          { 0, 776, 1500, 24 }, {}, {}, { 0, 0, 1500, 776 }, {}, {}, false },
        { "full screen smaller than the hint bar", { 300, 10, true, false, 180 },
          { 0, -14, 300, 24 }, {}, {}, { 0, 0, 300, 0 }, {}, {}, false },
    };

    for (const auto& c : cases)
    {
        const EditorLayout layout (c.input);
        EXPECT_EQ (layout.hintBar, c.hintBar) << c.name;
        EXPECT_EQ (layout.headerBar, c.headerBar) << c.name;
        EXPECT_EQ (layout.footerBar, c.footerBar) << c.name;
        EXPECT_EQ (layout.view, c.view) << c.name;
        EXPECT_EQ (layout.divider, c.divider) << c.name;
        EXPECT_EQ (layout.meteringPanel, c.metering) << c.name;
        EXPECT_EQ (layout.dividerShown, c.dividerShown) << c.name;
    }
}

TEST (EditorLayout, OverlaysSitAtTheTopRightInBothModes)
{
    for (const auto fullscreen : { false, true })
    {
        const EditorLayout layout ({ 1300, 700, fullscreen, false, 180 });
        EXPECT_EQ (layout.backdrop, juce::Rectangle<int> (0, 0, 1300, 700));
        // 8 pixels from the right edge: 1300 - 8 - 380 = 912.
        EXPECT_EQ (layout.preferencePanel, juce::Rectangle<int> (912, 36, 380, 360));
        EXPECT_EQ (layout.calibrationPanel, juce::Rectangle<int> (912, 36, 380, 380));
        EXPECT_EQ (layout.performanceDisplay, juce::Rectangle<int> (1178, 2, 120, 34));
    }
}
