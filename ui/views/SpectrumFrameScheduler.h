#pragma once

#include <juce_core/juce_core.h>

// Decides when a spectrum frame runs for one input: every hopSize new samples, after a
// warm-up, and only for a sample whose whole window of frameLength samples (ending at that
// sample) is in the history ring. One scheduler per input (main and ghost).
class SpectrumFrameScheduler
{
public:
    static constexpr int minOverlap = 2;
    static constexpr int maxOverlap = 8;

    static int clampOverlapFactor (int overlapFactor) noexcept;
    static int hopSizeFor (int fftSize, int overlapFactor) noexcept;

    // A ring that keeps a whole window behind every sample one pull can bring.
    static int historySizeFor (int fftSize, int fifoCapacity) noexcept  { return fftSize + fifoCapacity; }

    // [message thread] New hop size; the hop counter restarts.
    void setHopSize (int newHopSize) noexcept;

    // [message thread] Hop counter 0; frames resume once warmupSamples more samples arrived.
    void restart (int warmupSamples) noexcept;

    // [message thread] For the numNew newest samples of a ring of ringLength slots whose next
    // write slot is writeIndex, calls runFrame (ring index of the frame's oldest sample) for
    // every frame due, in time order. Returns the number of frames run.
    template <typename FrameCallback>
    int schedule (int numNew, int writeIndex, int ringLength, int frameLength, FrameCallback&& runFrame)
    {
        if (numNew <= 0 || frameLength <= 0 || ringLength < frameLength)
            return 0;

        if (warmupRemaining > numNew)
        {
            warmupRemaining -= numNew;
            return 0;
        }

        // Samples older than this have lost the start of their window to newer ones.
        const auto firstWholeWindow = numNew - 1 - (ringLength - frameLength);
        const auto firstSlot = (int) ((((juce::int64) writeIndex - numNew) % ringLength + ringLength) % ringLength);
        auto frames = 0;

        for (int t = 0; t < numNew; ++t)
        {
            if (warmupRemaining > 0)
                --warmupRemaining;

            ++hopCounter;

            if (hopCounter >= hopSize && warmupRemaining == 0 && t >= firstWholeWindow)
            {
                const auto slot = (firstSlot + t) % ringLength;
                runFrame ((slot - frameLength + 1 + ringLength) % ringLength);
                hopCounter = 0;
                ++frames;
            }
        }

        return frames;
    }

    int getHopSize() const noexcept          { return hopSize; }
    int getHopCounter() const noexcept       { return hopCounter; }
    int getWarmupRemaining() const noexcept  { return warmupRemaining; }

private:
    int hopSize = 2048;
    int hopCounter = 0;
    int warmupRemaining = 0;
};
