// Closing the window while the right button still holds a frequency audition.

#include "EditorRig.h"
#include "support/MouseEvents.h"

#include <cmath>

namespace
{
    // Level of the last of 40 blocks of a 100 Hz tone through the processor.
    float levelOf100HzTone (TalvenorAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Kept outside the block loop so that the tone runs on unbroken; a restart in each block
        // would add jumps with energy far from 100 Hz.
        double phase = 0.0;
        float level = 0.0f;

        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = 0.5f * (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 100.0 / 48000.0;
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }

            processor.processBlock (buffer, midi);
            // Processing is in place, so the buffer now holds the output. Only the last value
            // survives, after 40 * 512 samples, about 0.43 s, which gives a filter time to settle.
            level = buffer.getRMSLevel (0, 0, buffer.getNumSamples());
        }

        return level;
    }
}

TEST (TalvenorAudioProcessorEditor, ClosingMidAuditionLeavesTheProcessorUnfiltered)
{
    EditorRig rig;
    // Measured before the window opens, as the reference for both later levels.
    const auto plain = levelOf100HzTone (rig.processor);

    auto& analyzer = rig.open().getSpectrumAnalyzer();
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto bounds = analyzer.getLocalBounds().toFloat();
    analyzer.mouseDown (mouseEventAt (analyzer, bounds.getRelativePoint (0.8f, 0.4f), right));
    // No mouseUp follows, so the audition is still held when the window closes and only the close
    // can end it.
    analyzer.mouseDrag (mouseEventAt (analyzer, bounds.getRelativePoint (0.82f, 0.4f), right));

    const auto auditioned = levelOf100HzTone (rig.processor);
    rig.close();
    const auto afterClose = levelOf100HzTone (rig.processor);

    // Both limits are relative to the plain level, so the processor's own gain does not matter.
    EXPECT_LT (auditioned, 0.5f * plain) << "a band-pass far above 100 Hz while the button is held";
    EXPECT_NEAR (afterClose, plain, 0.05f * plain) << "the window's close ends the audition";
}
