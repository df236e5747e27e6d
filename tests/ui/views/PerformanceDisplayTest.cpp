/*
 * Tests the small performance display at two levels: the readout that turns statistics into texts
 * and colours, and the component that paints them. Most tests write chosen statistics straight
 * into a processor, take a snapshot of the display and look for the threshold colours in its two
 * text lines. Others cover the click that resets the statistics, a display without a processor,
 * one too narrow for text, and the repaint timer.
 */
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/HostLikePrepare.h"
#include "support/MouseEvents.h"
#include "ui/views/PerformanceDisplay.h"
#include "ui/views/PerformanceReadout.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour white (0xffffffff);
    const juce::Colour frame (0xff808080);
    // Two strips of 14 rows, one directly below the other: rows 5 to 18 and 19 to 32 of a display
    // 34 high. Ink in one is not counted for the other.
    const juce::Rectangle<int> averageLine (5, 5, 110, 14);
    const juce::Rectangle<int> cpuLine (5, 19, 110, 14);

    struct Rig
    {
        explicit Rig (bool withProcessor = true)
        {
            display.setSize (120, 34);

            // Without this call the processor still exists but the display does not know it, so a
            // test can check that its statistics stay untouched.
            if (withProcessor)
                display.setProcessor (&processor);
        }

        // Overwrites the measured values, so a test gets exact numbers that hold until a block is
        // processed or the display is clicked.
        void setStats (double averageMs, double cpuPercent)
        {
            processor.performanceStats.averageMs = averageMs;
            processor.performanceStats.cpuPercent = cpuPercent;
        }

        // Declared before the display so that it is destroyed after it; the display is given a
        // pointer to it.
        TalvenorAudioProcessor processor;
        PerformanceDisplay display;
    };

    // Walks the bounds of a only, so both images must have the same size, as the snapshots
    // compared here do.
    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    int inkIn (const juce::Image& image, juce::Rectangle<int> line, juce::Colour colour)
    {
        // The tolerance lets text pixels that are slightly blended with the background count as
        // well.
        return countPixelsNear (image, colour, 40, line);
    }
}

TEST (PerformanceReadout, TextsAndColoursAroundEachThreshold)
{
    struct Case
    {
        double averageMs, cpuPercent;
        const char* averageText;
        const char* cpuText;
        juce::Colour averageColour, cpuColour;
    };

    const auto good = PerformanceReadout::good, warning = PerformanceReadout::warning, overload = PerformanceReadout::overload;

    // The colour follows the raw value and the text the rounded one: 0.9999 reads 1.000 ms but is
    // still good, while 1.0 is already a warning. A threshold belongs to the higher level, and
    // load above 100 % is shown as it is.
    const Case cases[] {
        { 0.0, 0.0, "Avg: 0.000 ms", "CPU: 0.0%", good, good },
        { 0.1234, 2.46, "Avg: 0.123 ms", "CPU: 2.5%", good, good },
        { 0.9999, 24.999, "Avg: 1.000 ms", "CPU: 25.0%", good, good },
        { 1.0, 25.0, "Avg: 1.000 ms", "CPU: 25.0%", warning, warning },
        { 2.9999, 74.99, "Avg: 3.000 ms", "CPU: 75.0%", warning, warning },
        { 3.0, 75.0, "Avg: 3.000 ms", "CPU: 75.0%", overload, overload },
        { 12.5, 250.0, "Avg: 12.500 ms", "CPU: 250.0%", overload, overload },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.averageMs) + " ms, " + juce::String (c.cpuPercent) + " %");
        PerformanceStats stats;
        stats.averageMs = c.averageMs;
        stats.cpuPercent = c.cpuPercent;

        const auto readout = PerformanceReadout::of (stats);
        EXPECT_EQ (readout.averageText, c.averageText);
        EXPECT_EQ (readout.cpuText, c.cpuText);
        EXPECT_EQ (readout.averageTextColour, c.averageColour);
        EXPECT_EQ (readout.cpuTextColour, c.cpuColour);
    }
}

TEST (PerformanceDisplay, LinesArePaintedInTheirThresholdColours)
{
    struct Case
    {
        double averageMs, cpuPercent;
        juce::Colour averageColour, cpuColour;
    };

    const auto good = PerformanceReadout::good, warning = PerformanceReadout::warning, overload = PerformanceReadout::overload;

    // The last two cases put the lines at opposite levels, which shows that each takes its colour
    // from its own value.
    const Case cases[] {
        { 0.999, 24.9, good, good },
        { 1.0, 25.0, warning, warning },
        { 2.999, 74.9, warning, warning },
        { 3.0, 75.0, overload, overload },
        { 0.5, 80.0, good, overload },
        { 5.0, 10.0, overload, good },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.averageMs) + " ms, " + juce::String (c.cpuPercent) + " %");
        Rig rig;
        rig.setStats (c.averageMs, c.cpuPercent);
        const auto image = snapshotOf (rig.display);

        for (const auto colour : { good, warning, overload })
        {
            // Works both ways: the expected colour must appear in the line, and the other two must
            // not.
            EXPECT_EQ (inkIn (image, averageLine, colour) > 0, colour == c.averageColour) << colour.toDisplayString (false);
            EXPECT_EQ (inkIn (image, cpuLine, colour) > 0, colour == c.cpuColour) << colour.toDisplayString (false);
        }

        // The frame, and the translucent black inside it.
        EXPECT_EQ (image.getPixelAt (0, 0), frame);
        EXPECT_EQ (image.getPixelAt (119, 33), frame);
        // The point lies inside the frame but left of and above the text, so only the fill is
        // there: black at alpha 0xcc, 80 % opaque.
        EXPECT_TRUE (coloursNear (image.getPixelAt (2, 2), juce::Colour (0xcc000000), 1));
    }
}

TEST (PerformanceDisplay, ClickZeroesTheProcessorsStatistics)
{
    Rig rig;
    prepareLikeAHost (rig.processor, 48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;

    // The measured cost depends on the machine, so it is only required to be above zero before
    // fixed values replace it.
    for (int i = 0; i < 20; ++i)
        rig.processor.processBlock (block, midi);

    // Real blocks leave some cost behind; make it visible in both colours' ranges.
    ASSERT_GT (rig.processor.performanceStats.averageMs.load(), 0.0);
    rig.setStats (2.0, 50.0);
    ASSERT_GT (inkIn (snapshotOf (rig.display), averageLine, PerformanceReadout::warning), 0);

    // The right button, at the centre of the display: the reset is not limited to left clicks.
    const auto click = mouseEventAt (rig.display, { 60.0f, 17.0f }, juce::ModifierKeys::rightButtonModifier);
    rig.display.mouseDown (click);

    EXPECT_EQ (rig.processor.performanceStats.averageMs.load(), 0.0);
    EXPECT_EQ (rig.processor.performanceStats.cpuPercent.load(), 0.0);

    // Shows what a display of statistics that never moved shows: Avg: 0.000 ms and CPU: 0.0%.
    Rig untouched;
    EXPECT_TRUE (sameImages (snapshotOf (rig.display), snapshotOf (untouched.display)));
    EXPECT_EQ (PerformanceReadout::of (untouched.processor.performanceStats).averageText, "Avg: 0.000 ms");
    EXPECT_EQ (PerformanceReadout::of (untouched.processor.performanceStats).cpuText, "CPU: 0.0%");
    // Two displays without any text would also match each other, so this makes sure that the
    // zeroed reading is really painted.
    EXPECT_GT (inkIn (snapshotOf (rig.display), averageLine, PerformanceReadout::good), 0);
}

TEST (PerformanceDisplay, WithoutAProcessorOnlyTheFrameAndNoProcessor)
{
    Rig rig (false);
    // Both values lie in the warning range, so a display that read them would show that colour
    // below.
    rig.setStats (2.0, 50.0);
    const auto before = snapshotOf (rig.display);

    EXPECT_GT (countPixelsNear (before, white, 40, { 20, 8, 80, 18 }), 5) << "centred white text";
    EXPECT_EQ (countPixelsNear (before, white, 40, { 1, 1, 15, 32 }), 0) << "nothing at the left";

    for (const auto colour : { PerformanceReadout::good, PerformanceReadout::warning, PerformanceReadout::overload })
        EXPECT_EQ (countPixelsNear (before, colour, 40), 0);

    // The click has no processor to reset, and must neither crash nor change the picture.
    clickOn (rig.display);
    EXPECT_EQ (rig.processor.performanceStats.averageMs.load(), 2.0) << "not this display's processor";
    EXPECT_TRUE (sameImages (before, snapshotOf (rig.display)));

    // Once the editor clears the pointer the display is back to this.
    Rig cleared;
    cleared.display.setProcessor (nullptr);
    EXPECT_TRUE (sameImages (before, snapshotOf (cleared.display)));
}

TEST (PerformanceDisplay, NarrowerThanTenPixelsDrawsOnlyTheFrame)
{
    Rig rig;
    rig.setStats (0.5, 5.0);
    // The text lines are 10 pixels narrower than the display, 110 of 120, so a width of 9 leaves
    // them no room. Columns 0 and 8 are then the frame's two sides.
    rig.display.setSize (9, 34);
    const auto image = snapshotOf (rig.display);

    EXPECT_EQ (countPixelsNear (image, PerformanceReadout::good, 60), 0);
    EXPECT_EQ (image.getPixelAt (0, 10), frame);
    EXPECT_EQ (image.getPixelAt (8, 10), frame);
}

TEST (PerformanceDisplay, RepaintsEveryHundredMilliseconds)
{
    // Neither sized nor given a processor, so the timer must already run from construction.
    PerformanceDisplay display;
    EXPECT_TRUE (display.isTimerRunning());
    EXPECT_EQ (display.getTimerInterval(), 100);
}
