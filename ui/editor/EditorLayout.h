#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor puts its parts for a window size: the nested rows and columns of the
// normal layout, the full-screen layout and the overlays. Plain rectangles, so it holds
// also for parts that are not built. [message thread]
class EditorLayout
{
public:
    struct Input
    {
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        bool meteringShown = false;   // the stereo or the loudness panel
        int meteringWidth = 180;
    };

    explicit EditorLayout (const Input& input);

    juce::Rectangle<int> hintBar, headerBar, footerBar;
    juce::Rectangle<int> view;              // the shown view; both views in full screen
    juce::Rectangle<int> divider, meteringPanel;
    bool dividerShown = false;

    juce::Rectangle<int> backdrop, preferencePanel, calibrationPanel, performanceDisplay;

    static constexpr int minWidth = 1100, maxWidth = 2200;
    static constexpr int minHeight = 600, maxHeight = 1200;
    static constexpr int minMeteringWidth = 160, maxMeteringWidth = 320;
    static constexpr int hintBarHeight = 24, headerHeight = 40, footerHeight = 52;
    static constexpr int sideMargin = 12, dividerWidth = 5;

private:
    void layOutNormal (const Input&);
    void layOutFullscreen (const Input&);
};
