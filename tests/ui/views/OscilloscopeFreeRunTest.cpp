#include "ScopeRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Colour magenta { 0xffff00ff };

    // Mostly covered by the magenta trace: the grid and background beneath are grey.
    bool isTrace (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getRed() - c.getGreen() > 60 && c.getBlue() - c.getGreen() > 60;
    }
}

TEST (OscilloscopeFreeRunning, ColumnsAcrossTheWrapShowTheMinAndMaxOfTheirSamples)
{
    ScopeRig rig;
    auto& view = rig.view;
    view.setTimeDivision (0);                 // 125 ms: 6000 samples, 6.25 to a column
    view.setChannelMode (1);
    view.setSecondaryVisible (false);
    view.setPrimaryTraceColour (magenta);

    const auto signal = [] (juce::int64 n)
    {
        const auto v = 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 50.0 * (double) n / 48000.0);
        return std::pair<float, float> { v, -v };
    };

    rig.feed (signal, 1024);
    rig.snapshot();
    rig.feed (signal, 8000);                  // 9024 in all: wrapped, the cursor at 3024

    ASSERT_EQ (view.getWritePosition(), 3024);
    const auto image = rig.snapshot();

    // Display sample j holds signal sample 6000 + j before the cursor, j after it.
    const auto displayed = [] (int j) { return j < 3024 ? 6000 + j : j; };

    struct Extent { float top, bottom; };
    const auto extentOf = [&] (int x)
    {
        const auto a = (int) (x * 6.25);
        const auto b = (int) ((x + 1) * 6.25);
        auto low = 1.0f, high = -1.0f;

        for (int j = a; j < b; ++j)
        {
            const auto v = signal (displayed (j)).first;
            low = std::min (low, v);
            high = std::max (high, v);
        }

        // Lane: centre 200, half height 200, scale 0.75; in component rows.
        const auto top = ScopeRig::plotY + 200.0f - high * 150.0f;
        return Extent { top, std::max ((float) ScopeRig::plotY + 200.0f - low * 150.0f, top + 1.0f) };
    };

    int columnsChecked = 0;

    for (int x = 0; x < ScopeRig::plotWidth; ++x)
    {
        if (x >= 478 && x <= 506)             // the cursor, its fade and the column it splits
            continue;

        // Pixel column x lies between the envelope's vertices at x and x + 1.
        const auto here = extentOf (x);
        const auto next = x + 1 < ScopeRig::plotWidth ? extentOf (x + 1) : here;
        const auto px = ScopeRig::plotX + x;

        for (int y = (int) std::ceil (std::max (here.top, next.top)) + 1; y < (int) std::floor (std::min (here.bottom, next.bottom)) - 1; ++y)
            ASSERT_TRUE (isTrace (image, px, y)) << "column " << x << " row " << y << " should be drawn";

        for (int y = (int) std::floor (std::min (here.top, next.top)) - 6; y < (int) std::floor (std::min (here.top, next.top)) - 1; ++y)
            ASSERT_FALSE (isTrace (image, px, y)) << "column " << x << " row " << y << " lies above the envelope";

        for (int y = (int) std::ceil (std::max (here.bottom, next.bottom)) + 1; y < (int) std::ceil (std::max (here.bottom, next.bottom)) + 6; ++y)
            ASSERT_FALSE (isTrace (image, px, y)) << "column " << x << " row " << y << " lies below the envelope";

        // Every column shows its envelope, at least one pixel high.
        bool drawn = false;
        for (int y = (int) std::floor (std::min (here.top, next.top)) - 1; y <= (int) std::ceil (std::max (here.bottom, next.bottom)) + 1; ++y)
            drawn = drawn || isTrace (image, px, y);

        ASSERT_TRUE (drawn) << "column " << x << " is empty";

        ++columnsChecked;
    }

    EXPECT_GT (columnsChecked, 900);
}

TEST (OscilloscopeFreeRunning, AViewThatNeverSawPlayKeepsSweeping)
{
    ScopeRig rig;
    rig.view.setTimeDivision (0);

    // A host that is present but stopped, and one that sends nothing at all.
    for (const auto hostStopped : { true, false })
    {
        SCOPED_TRACE (hostStopped);
        const auto before = rig.played;
        const auto report = [&] (juce::int64 end) { if (hostStopped) rig.view.setTransportState ((double) end / 24000.0, false); };

        for (int block = 1; block <= 9; ++block)
        {
            rig.feed (ScopeRig::sine (300.0, 0.5f), 1024, 1024, report);
            ASSERT_EQ (rig.view.getWritePosition(), (int) ((before + 1024 * block) % 6000));
        }
    }
}

TEST (OscilloscopeFreeRunning, FrozenOrHiddenViewsAnalyseNothing)
{
    struct Case { bool freeze, hide; };

    for (const auto c : { Case { true, false }, Case { false, true } })
    {
        ScopeRig rig;
        rig.view.setTimeDivision (0);
        rig.feed (ScopeRig::sine (300.0, 0.5f), 1024);
        rig.view.setFrozen (c.freeze);
        rig.view.setVisible (! c.hide);

        rig.feed (ScopeRig::sine (300.0, 0.5f), 2048);
        EXPECT_EQ (rig.view.getWritePosition(), 1024);

        rig.view.setFrozen (false);
        rig.view.setVisible (true);
        rig.feed (ScopeRig::sine (300.0, 0.5f), 1024);
        EXPECT_EQ (rig.view.getWritePosition(), 2048);
    }
}
