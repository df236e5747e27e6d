#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Records every area a visible component asks to repaint, without a window: installed as the
// component's cached image, which repaint() invalidates. A whole-component repaint is logged
// as the largest rectangle.
struct RepaintLog : juce::CachedComponentImage
{
    explicit RepaintLog (std::vector<juce::Rectangle<int>>& areasToFill) : areas (areasToFill) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back (everything()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
    void releaseResources() override {}

    static juce::Rectangle<int> everything() { return { 0, 0, 1 << 24, 1 << 24 }; }

    std::vector<juce::Rectangle<int>>& areas;
};
