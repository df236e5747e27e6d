/*
 * Runs audio blocks and transport reports on one thread against a view's ticks and snapshots on
 * another, and checks after each tick that the write position stays between 0 and the display
 * count.
 */
#include "ScopeRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The audio thread delivers blocks and the transport (playing, stopped, jumping, not a
// number) while the message thread ticks and paints.
TEST (OscilloscopeViewConcurrency, TransportChangesWhileTicksRun)
{
    ScopeRig rig;
    auto& view = rig.view;
    view.setTimeDivision (0);
    view.setChannelMode (2);
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::Random random (7);
        double ppq = -2.0;

        for (int k = 0; ! stop.load(); ++k)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

            view.pushAudio (block);
            ppq += 256.0 / 24000.0;

            // Every 97th block, the first included, jumps back three beats.
            if (k % 97 == 0)
                ppq -= 3.0;

            const auto reported = k % 53 == 0 ? std::numeric_limits<double>::quiet_NaN() : ppq;
            // Plays for 80 blocks, then stops for 40: block 79 gives 1, block 80 gives 2.
            view.setTransportState (reported, (k / 40) % 3 != 2);
            std::this_thread::yield();
        }
    });

    for (int tick = 0; tick < 300; ++tick)
    {
        view.timerCallback();
        ASSERT_GE (view.getWritePosition(), 0);
        ASSERT_LE (view.getWritePosition(), view.getDisplayCount());

        if (tick % 50 == 0)
            rig.snapshot();
    }

    // The thread holds rig and stop by reference, so it must end before they go out of scope.
    stop = true;
    audio.join();
}
