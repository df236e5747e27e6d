/*
 * Checks the arithmetic behind the oscilloscope's time axis, with no view or audio involved. A
 * tempo and a division give a window length in milliseconds, that length and a sample rate give a
 * sample count, and the host's beat position gives the cursor's place within that count. The tests
 * follow this chain with tables of expected values.
 */
#include "ui/views/OscilloscopeTiming.h"

#include <gtest/gtest.h>

#include <limits>

TEST (OscilloscopeTiming, WindowLengthsAt120BpmForEveryDivision)
{
    struct Case { int division; float ms; };

    // At 120 bpm a beat lasts 500 ms, which is division 2. Each step up doubles the window, from a
    // quarter of a beat (125 ms) to 32 beats (16 s).
    const Case cases[] = { { 0, 125.0f }, { 1, 250.0f }, { 2, 500.0f }, { 3, 1000.0f },
                           { 4, 2000.0f }, { 5, 4000.0f }, { 6, 8000.0f }, { 7, 16000.0f },
                           // Out of range divisions are kept within 0..7.
                           { -3, 125.0f }, { 12, 16000.0f } };

    for (const auto& c : cases)
        EXPECT_EQ (OscilloscopeTiming::windowLengthMs (120.0, c.division), c.ms) << "division " << c.division;
}

TEST (OscilloscopeTiming, DisplaySamplesFollowRateAndStopAtTheHistory)
{
    struct Case { double bpm; int division; double rate; int expected; };

    const Case cases[] = {
        { 120.0, 4, 48000.0, 96000 },
        { 120.0, 7, 48000.0, 768000 },
        { 120.0, 0, 44100.0, 5512 },    // 125 ms of 44.1 kHz, truncated
        { 20.0, 7, 48000.0, 1048576 },  // 96 s of audio: the whole history
        { 120.0, 2, 0.0, 0 },
        { 120.0, 2, -48000.0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto ms = OscilloscopeTiming::windowLengthMs (c.bpm, c.division);
        EXPECT_EQ (OscilloscopeTiming::displaySampleCount (ms, c.rate, 1048576), c.expected)
            << c.bpm << " bpm, division " << c.division << ", " << c.rate << " Hz";
    }

    // A window far longer than an int can count stops at the history, not at undefined behaviour.
    EXPECT_EQ (OscilloscopeTiming::displaySampleCount (1.0e30f, 48000.0, 1048576), 1048576);
}

TEST (OscilloscopeTiming, CursorFollowsTheBeatPhaseWithinItsLimits)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr int bar = 4;
    // So large that the samples since the clearing do not limit the cursor in the cases that use
    // it.
    constexpr int lots = 1 << 30;

    struct Case { const char* what; double ppq; int division; int displayCount; int sinceClear; std::optional<int> expected; };

    // A beat is 24000 samples at 120 bpm and 48 kHz, so phase 1.3 gives 31200, while 3.99 would
    // give 95760 and stops at the window's 90000.
    const Case cases[] = {
        { "1.3 beats into a bar", 5.3, bar, 96000, lots, 31200 },
        { "a negative position wraps", -0.5, bar, 96000, lots, 84000 },
        { "exactly on the bar", 8.0, bar, 96000, lots, 0 },
        { "a quarter note window", 7.25, 2, 24000, lots, 6000 },
        { "limited by the samples since clearing", 5.3, bar, 96000, 10000, 10000 },
        { "limited by the window", 3.99, bar, 90000, lots, 90000 },
        { "a position that is not a number", nan, bar, 96000, lots, std::nullopt },
        { "an infinite position", inf, bar, 96000, lots, std::nullopt },
        { "minus infinity", -inf, bar, 96000, lots, std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OscilloscopeTiming::cursorPosition (c.ppq, c.division, 120.0, 48000.0, c.displayCount, c.sinceClear),
                   c.expected) << c.what;

    // The phase is at least zero and less than the window's beats: half a beat before zero is 3.5,
    // and a whole bar before it is 0, not 4.
    EXPECT_DOUBLE_EQ (OscilloscopeTiming::beatPhase (-0.5, bar), 3.5);
    EXPECT_DOUBLE_EQ (OscilloscopeTiming::beatPhase (-4.0, bar), 0.0);
}
