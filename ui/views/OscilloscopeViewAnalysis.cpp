// OscilloscopeView: the analysis step, synchronised and free-running.
#include "OscilloscopeView.h"

#include "OscilloscopeTiming.h"

#include <algorithm>

void OscilloscopeView::processNewData (int numNewSamples)
{
    if (frozen || ! isVisible() || numNewSamples <= 0)
    {
        // Frozen or hidden, the picture stays as it is.
        pictureUnchanged = true;
        return;
    }

    const auto historyLength = fifo.getHistorySize();

    if (currentSampleRate <= 0.0 || historyLength <= 0 || ! ((double) windowMs * currentSampleRate / 1000.0 > 0.0))
        return;

    // The split's level followers decay towards zero in silence.
    const juce::ScopedNoDenormals noDenormals;

    if (samplesSinceClear < historyLength)
        samplesSinceClear += numNewSamples;

    const auto count = OscilloscopeTiming::displaySampleCount (windowMs, currentSampleRate, historyLength);

    if (count != displayCount)
        resizeDisplay (count);

    if (displayCount < 1)
        return;

    const auto state = transport.load();

    if (state.isPlaying)
    {
        hasPlayed = true;
        runSynchronised (state);
    }
    else if (! hasPlayed)
    {
        runFreeRunning (numNewSamples);
    }
}

void OscilloscopeView::resizeDisplay (int count)
{
    // assign keeps the capacity reserved at construction.
    displayCount = count;

    for (auto* v : { &primaryTrace, &secondaryTrace, &primaryHues, &secondaryHues })
        v->assign ((size_t) count, 0.0f);

    hueProgress = 0;
    hueCatchUpPending = false;
    writePosition = 0;
    requestFullRender();
}

void OscilloscopeView::transformInto (int displayIndex, int historyIndex)
{
    const auto pair = transform.apply (channelMode,
                                       fifo.getHistoryLeft()[(size_t) historyIndex],
                                       fifo.getHistoryRight()[(size_t) historyIndex]);
    primaryTrace[(size_t) displayIndex] = pair.primary;
    secondaryTrace[(size_t) displayIndex] = pair.secondary;
}

void OscilloscopeView::runSynchronised (const TransportSnapshot::State& state)
{
    const auto cursor = OscilloscopeTiming::cursorPosition (state.ppqPosition, timeDivision, bpm, currentSampleRate,
                                                            displayCount, samplesSinceClear);

    // A position that is not a number leaves the cursor where it was.
    if (! cursor.has_value())
        return;

    const auto pos = *cursor;
    const auto previous = writePosition;
    writePosition = pos;

    const auto historyLength = fifo.getHistorySize();
    const auto start = ((fifo.getHistoryWriteIndex() - pos) % historyLength + historyLength) % historyLength;
    const auto historyIndex = [start, historyLength] (int j) { return (start + j) % historyLength; };

    if (channelMode != 2)
    {
        for (int j = 0; j < pos; ++j)
            transformInto (j, historyIndex (j));

        renderWaveformColumns (0, pos);
    }
    else if (pos > previous)
    {
        // The level followers make the split incremental: only the new samples are computed.
        for (int j = previous; j < pos; ++j)
            transformInto (j, historyIndex (j));

        renderWaveformColumns (previous, pos);
    }
    else if (previous - pos > displayCount / 4)
    {
        // A new window has begun.
        clearWaveform (waveformImage.getBounds());

        for (int j = 0; j < pos; ++j)
            transformInto (j, historyIndex (j));

        renderWaveformColumns (0, pos);
    }
    else
    {
        // A small step back (host jitter) is ignored.
        writePosition = previous;
        return;
    }

    if (spectralColouring && pos > 0)
        catchUpHues (pos);
}

void OscilloscopeView::catchUpHues (int pos)
{
    if (pos < hueProgress)
        hueProgress = 0;

    // Switching colouring on late in a long window leaves thousands of chunks to compute:
    // they are spread over ticks so that no tick holds the message thread for long.
    int chunks = 0;

    while (hueProgress < pos && chunks < maxHueChunksPerTick)
    {
        const auto end = std::min (hueProgress + hueChunk, pos);
        computeHueChunk (hueProgress, end, pos, (hueProgress + end) / 2);
        hueProgress = end;
        ++chunks;
    }

    if (hueProgress < pos)
    {
        hueCatchUpPending = true;
    }
    else if (hueCatchUpPending)
    {
        // Columns drawn before their hues were known are drawn again once all are.
        hueCatchUpPending = false;
        requestFullRender();
        repaintRequested = true;
    }
}

void OscilloscopeView::computeHueChunk (int from, int to, int count, int centre)
{
    const auto primaryHue = centroid.computeHue (primaryTrace.data(), count, centre, currentSampleRate);
    const auto secondaryHue = centroid.computeHue (secondaryTrace.data(), count, centre, currentSampleRate);

    for (int i = from; i < to; ++i)
    {
        const auto index = (size_t) (i % displayCount);
        primaryHues[index] = primaryHue;
        secondaryHues[index] = secondaryHue;
    }
}

void OscilloscopeView::runFreeRunning (int numNewSamples)
{
    const auto historyLength = fifo.getHistorySize();
    const auto m = std::min (numNewSamples, displayCount);
    const auto start = ((fifo.getHistoryWriteIndex() - m) % historyLength + historyLength) % historyLength;

    for (int k = 0; k < m; ++k)
        transformInto ((writePosition + k) % displayCount, (start + k) % historyLength);

    const auto oldPosition = writePosition;
    const auto newPosition = (writePosition + m) % displayCount;

    if (newPosition > oldPosition)
    {
        renderWaveformColumns (oldPosition, newPosition);
    }
    else
    {
        renderWaveformColumns (oldPosition, displayCount);
        renderWaveformColumns (0, newPosition);
    }

    writePosition = newPosition;

    if (! spectralColouring)
        return;

    auto p = oldPosition;

    for (auto remaining = m; remaining > 0;)
    {
        const auto chunk = std::min (hueChunk, remaining);
        computeHueChunk (p, p + chunk, displayCount, (p + chunk / 2) % displayCount);
        p = (p + chunk) % displayCount;
        remaining -= chunk;
    }
}
