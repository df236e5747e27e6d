#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// Lock-free single-producer single-consumer stereo sample FIFO with two history rings.
// The audio thread pushes blocks and drops what does not fit; the message thread moves
// everything that arrived into the rings, where the owner's analysis reads the newest samples.
class AudioFifo
{
public:
    AudioFifo (int fifoSize, int historySize);

    // [audio thread] Copies as much of the block as fits; the rest is dropped.
    void push (const float* left, const float* right, int numSamples) noexcept;

    // [message thread] Moves every waiting sample into the history rings; returns how many.
    int pullToHistory() noexcept;

    // [message thread] Marks every waiting sample as read without copying it.
    void discardPending() noexcept;

    // [message thread] Empties the FIFO and sets a new usable capacity (kept within the storage).
    void resetFifo (int capacity) noexcept;

    // [message thread] Both rings become size zeros, the write index 0.
    void resizeHistory (int size);

    const std::vector<float>& getHistoryLeft() const noexcept   { return historyLeft; }
    const std::vector<float>& getHistoryRight() const noexcept  { return historyRight; }
    int getHistoryWriteIndex() const noexcept                   { return historyWriteIndex; }
    int getHistorySize() const noexcept                         { return historySize; }

    int getCapacity() const noexcept                            { return positions.getTotalSize(); }
    int getStorageSize() const noexcept                         { return (int) bufferLeft.size(); }
    int getNumReady() const noexcept                            { return positions.getNumReady(); }

private:
    void copyBlockToHistory (int start, int size) noexcept;

    std::atomic<bool> active { true };
    std::atomic<bool> pushInProgress { false };
    juce::AbstractFifo positions;
    std::vector<float> bufferLeft, bufferRight;
    std::vector<float> historyLeft, historyRight;
    int historyWriteIndex = 0;
    int historySize = 0;

    JUCE_DECLARE_NON_COPYABLE (AudioFifo)
};
