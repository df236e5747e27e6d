#pragma once

#include "engine/ParameterLayout.h"
#include "engine/TalvenorAudioProcessor.h"
#include "ui/views/AudioVisualizerBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Plays the processor's own pink noise through processBlock, as the audio thread would, and
// runs the timers of the views below a component, so a test or a benchmark sees a window as
// it looks while audio plays, without waiting for real time to pass.
class EditorPlayback
{
public:
    explicit EditorPlayback (TalvenorAudioProcessor& p, int blockSize = 512)
        : processor (p), buffer (juce::jmax (4, p.getTotalNumInputChannels()), blockSize)
    {
        setParameter (ParameterIds::testSignalType, 3.0f);        // pink noise
        setParameter (ParameterIds::testSignalLevelDb, -12.0f);
        setParameter (ParameterIds::testSignalEnable, 1.0f);
    }

    // Blocks covering at least the given time at the processor's rate.
    void play (double seconds)
    {
        const auto rate = processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
        const auto blocks = juce::jmax (1, (int) std::ceil (seconds * rate / buffer.getNumSamples()));

        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    // One tick of every view's own timer.
    static int tickViews (juce::Component& root)
    {
        int ticked = 0;

        for (auto* child : root.getChildren())
        {
            if (auto* view = dynamic_cast<AudioVisualizerBase*> (child))
            {
                view->timerCallback();
                ++ticked;
            }

            ticked += tickViews (*child);
        }

        return ticked;
    }

    // Plays and ticks in 16 ms steps, as the views' timers would see it.
    void run (juce::Component& root, double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.016)
        {
            play (0.016);
            tickViews (root);
        }
    }

private:
    void setParameter (const char* id, float value)
    {
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    TalvenorAudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
