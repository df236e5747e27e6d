/*
 * Drives an oscilloscope view through its setters and synthetic mouse events and reads the result
 * back from its getters, the hint manager or a snapshot. The setters cover limits, fallbacks and
 * ignored values; the mouse tests cover zooming, panning and hints. Two tests also feed audio: one
 * counts allocations while the tempo ramps, the other checks that a view without room for a plot
 * paints plain background.
 */
#include "ScopeRig.h"

#include "support/AllocationCounter.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"

#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    void wheel (OscilloscopeView& view, juce::Point<float> at, float deltaX, float deltaY)
    {
        // The braces clear the flags too, so a test's event carries nothing but its two deltas.
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        view.mouseWheelMove (mouseEventAt (view, at), details);
    }

    // Sends the whole gesture in order, since a drag is measured from where the button went down.
    // The one jump from start to end stands for the entire movement.
    void drag (OscilloscopeView& view, juce::Point<float> from, juce::Point<float> to)
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        view.mouseDown (mouseEventAt (view, from, left));
        view.mouseDrag (mouseEventAt (view, to, left));
        view.mouseUp (mouseEventAt (view, to, left));
    }

    // The plot starts at (40, 24) and is 960 by 400, so this is its exact middle, at half the
    // visible window.
    const juce::Point<float> plotCentre { 40.0f + 480.0f, 24.0f + 200.0f };
}

TEST (OscilloscopeView, StartsWithItsDefaults)
{
    ScopeRig rig;
    auto& view = rig.view;

    // One beat at 120 bpm, which is what division 2 shows.
    EXPECT_EQ (view.getWindowLengthMs(), 500.0f);
    EXPECT_EQ (view.getVerticalScale(), 0.75f);
    EXPECT_EQ (view.getTimeDivision(), 2);
    EXPECT_FALSE (view.isSpectralColouring());
    EXPECT_FALSE (view.isSplitView());
    EXPECT_FALSE (view.isFrozen());
    EXPECT_EQ (view.getZoom(), 1.0f);
    // JUCE does not paint what lies behind an opaque component, so the view has to fill its whole
    // area itself.
    EXPECT_TRUE (view.isOpaque());
    EXPECT_TRUE (view.isTimerRunning());
}

TEST (OscilloscopeView, SettersKeepTheirValuesWithinLimits)
{
    struct ScaleCase { float value, stored; };

    for (const auto c : { ScaleCase { 0.05f, 0.1f }, ScaleCase { 2.0f, 2.0f }, ScaleCase { 9.0f, 5.0f },
                          ScaleCase { std::numeric_limits<float>::quiet_NaN(), 5.0f /* unchanged */ } })
    {
        ScopeRig rig;
        // Stored as 5, the upper limit, which differs from the default of 0.75. The NaN case can
        // then tell an ignored value from a reset to the default.
        rig.view.setVerticalScale (9.0f);
        rig.view.setVerticalScale (c.value);
        EXPECT_EQ (rig.view.getVerticalScale(), c.stored) << c.value;
    }

    struct ModeCase { int value, stored; };

    for (const auto c : { ModeCase { 1, 1 }, ModeCase { 2, 2 }, ModeCase { 7, 0 }, ModeCase { -1, 0 } })
    {
        ScopeRig rig;
        // Starting from 2 shows that an unknown mode falls back to 0 instead of leaving the old
        // one or moving to the nearest valid one.
        rig.view.setChannelMode (2);
        rig.view.setChannelMode (c.value);
        EXPECT_EQ (rig.view.getChannelMode(), c.stored) << c.value;
    }

    struct DivisionCase { int value; float ms; };

    // Unlike channel modes, divisions go to the nearest limit: -1 becomes 0 and 8 becomes 7.
    for (const auto c : { DivisionCase { -1, 125.0f }, DivisionCase { 3, 1000.0f }, DivisionCase { 8, 16000.0f } })
    {
        ScopeRig rig;
        rig.view.setTimeDivision (c.value);
        EXPECT_EQ (rig.view.getWindowLengthMs(), c.ms) << c.value;
    }
}

TEST (OscilloscopeView, TempoChangesBelowAHundredthAreIgnored)
{
    struct Case { std::vector<double> tempi; float ms; };

    // The window is one beat, 60000 / bpm. After 90 bpm, 90.009 would give about 666.60 ms, so an
    // unchanged 666.67 shows that the small step was dropped.
    const Case cases[] = {
        { { 119.995 }, 500.0f },
        { { 10.0 }, 3000.0f },                        // at least 20 bpm
        { { 60.0 }, 1000.0f },
        { { 90.0, 90.009 }, 666.6667f },
        { { std::numeric_limits<double>::quiet_NaN() }, 500.0f },
        { { std::numeric_limits<double>::infinity() }, 500.0f },
    };

    for (const auto& c : cases)
    {
        ScopeRig rig;

        for (const auto bpm : c.tempi)
            rig.view.setBpm (bpm);

        EXPECT_FLOAT_EQ (rig.view.getWindowLengthMs(), c.ms) << c.tempi.back();
    }
}

TEST (OscilloscopeView, TempoRampKeepsTheDisplayStorage)
{
    ScopeRig rig;
    rig.view.setTimeDivision (7);
    rig.feed (ScopeRig::sine (100.0, 0.5f), 4096);

    // The editor passes the host tempo every 200 ms; each new window size is taken at the next
    // tick, from the storage reserved at construction.
    size_t allocations = 0;

    for (double bpm = 120.0; bpm > 90.0; bpm -= 1.5)
    {
        rig.view.setBpm (bpm);
        // Starts counting after setBpm, so only the allocations of the tick that takes the new
        // window size are counted.
        const ScopedAllocationCount count;
        rig.view.processNewData (512);
        allocations += count.allocations();
    }

    EXPECT_EQ (allocations, 0u);
    // The last tempo of the loop is 91.5 bpm: 32 beats of about 655.74 ms at 48 samples per ms,
    // roughly 1007213 samples.
    EXPECT_NEAR (rig.view.getDisplayCount(), 60000.0 / 91.5 * 32.0 * 48.0, 1.0);
}

TEST (OscilloscopeView, WheelZoomsAroundTheMouseWithinOneTo32)
{
    ScopeRig rig;
    auto& view = rig.view;

    wheel (view, plotCentre, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ (view.getZoom(), 1.5f);
    // The time under the mouse (the middle) stays: 0.5 = offset + 0.5 / 1.5.
    EXPECT_FLOAT_EQ (view.getScrollOffset(), 0.5f - 0.5f / 1.5f);

    wheel (view, plotCentre, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ (view.getZoom(), 2.25f);

    // Each step multiplies the zoom by 1.5. Seven more would already pass 32, so the remaining
    // ones press against the limit.
    for (int i = 0; i < 20; ++i)
        wheel (view, plotCentre, 0.0f, 0.25f);

    EXPECT_EQ (view.getZoom(), 32.0f);

    for (int i = 0; i < 40; ++i)
        wheel (view, plotCentre, 0.0f, -0.25f);

    EXPECT_EQ (view.getZoom(), 1.0f);
    // At zoom 1 the whole window is visible, which leaves 0 as the only possible offset.
    EXPECT_EQ (view.getScrollOffset(), 0.0f);

    // Outside the plot the wheel does nothing.
    wheel (view, { 10.0f, 100.0f }, 0.0f, 0.25f);
    EXPECT_EQ (view.getZoom(), 1.0f);
}

TEST (OscilloscopeView, PanningOnlyWhenZoomedIn)
{
    struct Case { float zoomWheel; float expectedAfterDrag; float expectedAfterHorizontal; };

    // At zoom 1 neither drag nor horizontal wheel moves anything. At zoom 4 (wheel 1.5):
    // dragging 240 px right moves a quarter of the plot, a sixteenth of the window, earlier;
    // a horizontal wheel of 0.25 moves 0.25 * 2 / 4 of the window earlier.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 1.5f, 0.375f - 0.0625f, 0.375f - 0.0625f - 0.125f },
    };

    for (const auto& c : cases)
    {
        ScopeRig rig;
        auto& view = rig.view;

        // Zooming from 1 to 4 around the middle puts the offset at 0.5 - 0.5 / 4 = 0.375, where
        // the expected values start.
        if (c.zoomWheel != 0.0f)
            wheel (view, plotCentre, 0.0f, c.zoomWheel);

        drag (view, plotCentre, plotCentre.translated (240.0f, 0.0f));
        EXPECT_FLOAT_EQ (view.getScrollOffset(), c.expectedAfterDrag) << "zoom " << view.getZoom();

        wheel (view, plotCentre, 0.25f, 0.0f);
        EXPECT_FLOAT_EQ (view.getScrollOffset(), c.expectedAfterHorizontal) << "zoom " << view.getZoom();
    }

    // A drag far to the left stops at the window's end.
    ScopeRig rig;
    wheel (rig.view, plotCentre, 0.0f, 1.5f);
    drag (rig.view, plotCentre, plotCentre.translated (-5000.0f, 0.0f));
    // A quarter of the window is visible at zoom 4, so the largest offset is 1 - 1 / 4. Unlimited,
    // the drag would have reached about 1.68.
    EXPECT_FLOAT_EQ (rig.view.getScrollOffset(), 0.75f);
}

TEST (OscilloscopeView, HintWhileTheMouseIsOver)
{
    // Declared before the rig so that it outlives the view, which is given its address.
    HintManager hints;
    ScopeRig rig;
    rig.view.setHintManager (&hints);

    rig.view.mouseEnter (mouseEventAt (rig.view, plotCentre));
    EXPECT_EQ (hints.getCurrentHint().key, "KEY | SCROLL");
    EXPECT_EQ (hints.getCurrentHint().text, "X: Split  |  Wheel: Zoom");

    rig.view.mouseExit (mouseEventAt (rig.view, plotCentre));
    EXPECT_TRUE (hints.getEntries().empty());

    // Without a manager nothing is pushed.
    ScopeRig other;
    other.view.mouseEnter (mouseEventAt (other.view, plotCentre));
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST (OscilloscopeView, AZeroSizedPlotDrawsNothingButTheBackground)
{
    for (const auto theme : { Theme::dark, Theme::light, Theme::balanced })
    {
        const ScopedTheme scopedTheme (theme);
        ScopeRig rig (55, 40);   // plot 0 x 0
        rig.feed (ScopeRig::sine (100.0, 0.9f), 4096);

        const auto image = rig.snapshot();
        // With a tolerance of 0 and a count equal to the image's area, a single pixel of trace,
        // grid or label would fail this.
        EXPECT_EQ (countPixelsNear (image, Theme::background, 0), image.getWidth() * image.getHeight()) << theme;
    }
}
