#pragma once

#include "AudioFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Base of the audio views: owns the view's FIFO, takes blocks and the sample rate from the
// processor, and every 16 ms drains the FIFO, runs the view's analysis and repaints when
// something changed: new samples that changed the picture, a new rate or a request. Views also derive from IAudioDataSink and forward to pushAudio and
// setSampleRate here.
class AudioVisualizerBase : public juce::Component,
                            public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 16;

    AudioVisualizerBase (int fifoSize, int historySize);
    ~AudioVisualizerBase() override;

    // [audio thread] Channel 0 and 1 (or channel 0 twice for a mono block) into the FIFO.
    virtual void pushAudio (const juce::AudioBuffer<float>& buffer);

    // [any thread] Hands a rate over to the next tick. Only finite rates from 1 kHz to 1 MHz
    // are applied; 0 or below cancels a rate handed over before, anything else is ignored.
    virtual void setSampleRate (double newSampleRate);

    // [message thread] The view's analysis of the numNewSamples newest history samples.
    virtual void processNewData (int numNewSamples) = 0;

    // [message thread] Called by the tick after the current rate has changed.
    virtual void sampleRateChanged() {}

    // [message thread] The tick.
    void timerCallback() override;

protected:
    // [audio thread] Channel 0 and 1 (or channel 0 twice for a mono block) into a FIFO.
    static void pushBlock (AudioFifo& target, const juce::AudioBuffer<float>& buffer) noexcept;

    // [message thread]
    void resetFifo (int capacity) noexcept   { fifo.resetFifo (capacity); }
    void resizeHistory (int size)            { fifo.resizeHistory (size); }

    AudioFifo fifo;
    double currentSampleRate = 44100.0;
    std::atomic<double> pendingSampleRate { 0.0 };
    bool repaintRequested = false;
    // Set by a subclass during its analysis when the new samples left its picture as it was
    // (silence on a settled display, a frozen view): the tick then does not repaint for them.
    bool pictureUnchanged = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioVisualizerBase)
};
