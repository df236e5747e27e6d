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
        playBlocks (juce::jmax (1, (int) std::ceil (seconds * rate() / buffer.getNumSamples())));
    }

    void playBlocks (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();

            // Channels past the main pair are the sidechain's when the host routed one.
            if (sidechainNoise)
                for (int ch = 2; ch < juce::jmin (4, buffer.getNumChannels()); ++ch)
                    for (int s = 0; s < buffer.getNumSamples(); ++s)
                        buffer.setSample (ch, s, (random.nextFloat() * 2.0f - 1.0f) * 0.25f);

            processor.processBlock (buffer, midi);
        }
    }

    // The pink noise on or off (off: the host's silence reaches the views).
    void setNoise (bool on)                 { setParameter (ParameterIds::testSignalEnable, on ? 1.0f : 0.0f); }

    // White noise into the sidechain channels of every block from now on.
    void setSidechainNoise (bool on)        { sidechainNoise = on; }

    int getBlockSize() const noexcept       { return buffer.getNumSamples(); }

    double rate() const
    {
        return processor.getSampleRate() > 0.0 ? processor.getSampleRate() : 48000.0;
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
    juce::Random random { 7 };
    bool sidechainNoise = false;
};
