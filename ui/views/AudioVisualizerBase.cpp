#include "AudioVisualizerBase.h"

#include "SampleRateRange.h"

AudioVisualizerBase::AudioVisualizerBase (int fifoSize, int historySize)
    : fifo (fifoSize, historySize)
{
    startTimer (timerIntervalMs);
}

AudioVisualizerBase::~AudioVisualizerBase()
{
    stopTimer();
}

void AudioVisualizerBase::pushAudio (const juce::AudioBuffer<float>& buffer)
{
    pushBlock (fifo, buffer);
}

void AudioVisualizerBase::pushBlock (AudioFifo& target, const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples <= 0 || numChannels <= 0)
        return;

    const auto* left = buffer.getReadPointer (0);
    const auto* right = numChannels > 1 ? buffer.getReadPointer (1) : left;

    target.push (left, right, numSamples);
}

void AudioVisualizerBase::setSampleRate (double newSampleRate)
{
    // 0 or below cancels a rate handed over before; any other rate outside the range is ignored.
    if (newSampleRate <= 0.0 || SampleRateRange::contains (newSampleRate))
        pendingSampleRate.store (newSampleRate);
}

void AudioVisualizerBase::timerCallback()
{
    const auto rate = pendingSampleRate.exchange (0.0);
    const auto rateTaken = SampleRateRange::contains (rate);

    if (rateTaken)
    {
        currentSampleRate = rate;
        sampleRateChanged();
    }

    const auto numNew = fifo.pullToHistory();
    pictureUnchanged = false;
    processNewData (numNew);

    if ((numNew > 0 && ! pictureUnchanged) || rateTaken || repaintRequested)
    {
        repaintRequested = false;
        repaint();
    }
}
