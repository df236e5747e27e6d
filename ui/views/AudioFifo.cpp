#include "AudioFifo.h"

#include <algorithm>
#include <thread>

AudioFifo::AudioFifo (int fifoSize, int historySize_)
    : positions (juce::jmax (1, fifoSize)),
      bufferLeft ((size_t) juce::jmax (1, fifoSize), 0.0f),
      bufferRight ((size_t) juce::jmax (1, fifoSize), 0.0f)
{
    resizeHistory (historySize_);
}

void AudioFifo::push (const float* left, const float* right, int numSamples) noexcept
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    // Announce the push before testing the flag: a reset that clears the flag then sees
    // this push and lets it finish before it touches the positions.
    pushInProgress.store (true);

    if (active.load())
    {
        int start1, size1, start2, size2;
        positions.prepareToWrite (numSamples, start1, size1, start2, size2);

        if (size1 + size2 > 0)
        {
            jassert (start1 + size1 <= (int) bufferLeft.size() && size2 <= (int) bufferLeft.size());

            std::copy (left, left + size1, bufferLeft.begin() + start1);
            std::copy (right, right + size1, bufferRight.begin() + start1);
            std::copy (left + size1, left + size1 + size2, bufferLeft.begin() + start2);
            std::copy (right + size1, right + size1 + size2, bufferRight.begin() + start2);

            positions.finishedWrite (size1 + size2);
        }
    }

    pushInProgress.store (false, std::memory_order_release);
}

int AudioFifo::pullToHistory() noexcept
{
    const auto ready = positions.getNumReady();

    if (ready <= 0)
        return 0;

    if (historySize <= 0 || historyWriteIndex < 0 || historyWriteIndex >= historySize)
    {
        positions.finishedRead (ready);
        return 0;
    }

    int start1, size1, start2, size2;
    positions.prepareToRead (ready, start1, size1, start2, size2);

    copyBlockToHistory (start1, size1);
    copyBlockToHistory (start2, size2);

    positions.finishedRead (size1 + size2);
    return size1 + size2;
}

void AudioFifo::copyBlockToHistory (int start, int size) noexcept
{
    if (size <= 0)
        return;

    // Samples that the same block overwrites again are skipped; the write index still
    // advances by the whole block.
    const auto skipped = juce::jmax (0, size - historySize);
    historyWriteIndex = (int) (((juce::int64) historyWriteIndex + skipped) % historySize);

    auto source = start + skipped;
    auto remaining = size - skipped;

    while (remaining > 0)
    {
        const auto chunk = juce::jmin (remaining, historySize - historyWriteIndex);

        std::copy_n (bufferLeft.begin() + source, chunk, historyLeft.begin() + historyWriteIndex);
        std::copy_n (bufferRight.begin() + source, chunk, historyRight.begin() + historyWriteIndex);

        historyWriteIndex = (historyWriteIndex + chunk) % historySize;
        source += chunk;
        remaining -= chunk;
    }
}

void AudioFifo::discardPending() noexcept
{
    const auto ready = positions.getNumReady();

    if (ready > 0)
        positions.finishedRead (ready);
}

void AudioFifo::resetFifo (int capacity) noexcept
{
    active.exchange (false);

    // A push that passed the flag test before it was cleared finishes first; it is two
    // bounded copies, and the audio thread itself never waits here.
    while (pushInProgress.load())
        std::this_thread::yield();

    positions.setTotalSize (juce::jlimit (1, (int) bufferLeft.size(), capacity));
    active.store (true, std::memory_order_release);
}

void AudioFifo::resizeHistory (int size)
{
    historySize = juce::jmax (0, size);
    historyLeft.assign ((size_t) historySize, 0.0f);
    historyRight.assign ((size_t) historySize, 0.0f);
    historyWriteIndex = 0;
}
