#include "CalibrationPanelRig.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host may write the test-signal parameters from its own thread while the panel opens
// and closes; a closed panel's bindings must be gone (the address sanitizer checks it).
TEST (CalibrationPanelConcurrency, PanelsComeAndGoWhileAnotherThreadChangesTheParameters)
{
    CalibrationRig rig;
    rig.panel.reset();

    const char* const ids[] { ParameterIds::testSignalEnable, ParameterIds::testSignalType,
                              ParameterIds::testSignalStereoMode, ParameterIds::testSignalFreq,
                              ParameterIds::testSignalLevelDb, ParameterIds::testSignalSweepRate };

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

    std::thread host ([&]
    {
        juce::Random random (11);

        while (! stop.load())
        {
            for (auto* id : ids)
                rig.processor.parameters.getParameter (id)->setValueNotifyingHost (random.nextFloat());

            rounds.fetch_add (1);
            std::this_thread::yield();
        }
    });

    for (int i = 0; i < 8; ++i)
    {
        auto panel = std::make_unique<CalibrationPanel> (rig.processor.parameters);
        panel->setBounds (0, 0, 380, 380);

        // Let some changes reach the panel through the message loop, then close it with
        // more on their way.
        const auto seen = rounds.load();
        EXPECT_TRUE (pumpUntil ([&] { return rounds.load() > seen + 1; }));
        pumpMessages (1);
        panel.reset();
    }

    pumpMessages (5);
    stop = true;
    host.join();
    pumpMessages (5);

    // Once the writes stop, a panel shows what the parameters hold.
    CalibrationPanel last (rig.processor.parameters);
    const auto raw = [&rig] (const char* id) { return rig.processor.parameters.getRawParameterValue (id)->load(); };
    EXPECT_EQ (last.enableToggle.getToggleState(), raw (ParameterIds::testSignalEnable) > 0.5f);
    EXPECT_EQ (last.typeCombo.getSelectedItemIndex(), juce::roundToInt (raw (ParameterIds::testSignalType)));
    EXPECT_EQ (last.stereoCombo.getSelectedItemIndex(), juce::roundToInt (raw (ParameterIds::testSignalStereoMode)));
    EXPECT_FLOAT_EQ ((float) last.levelSlider.getValue(), raw (ParameterIds::testSignalLevelDb));
}
