// The range, colour, FFT and reference-line settings of the spectrum analyser.
#include "SpectrumAnalyzer.h"

#include <cmath>

namespace
{
    // Guards every use of referenceLines by index: setters ignore a bad row without repainting,
    // and getters return a fixed fallback.
    bool isRow (int index) noexcept
    {
        return index >= 0 && index < ReferenceLine::numRows;
    }
}

//==============================================================================
void SpectrumAnalyzer::setDbRange (float minDb, float maxDb)
{
    // One bad limit rejects the whole call, so the old range stays intact.
    if (! std::isfinite (minDb) || ! std::isfinite (maxDb))
        return;

    range.minDb = minDb;
    // The top is kept at least 1 dB above the bottom, so the span is never zero or negative: -90
    // and -100 give -90 to -89.
    range.maxDb = juce::jmax (maxDb, minDb + 1.0f);
    processor.setFloorDb (minDb);
    updateLayout();
    repaint();
}

void SpectrumAnalyzer::setFrequencyRange (float minHz, float maxHz)
{
    // An infinite limit or a NaN maximum is refused, but a NaN minimum passes and is taken as 1 Hz
    // below.
    if (std::isinf (minHz) || ! std::isfinite (maxHz))
        return;

    // NaN needs its own test because jmax compares with less-than and would hand a NaN first
    // argument back. The floor of 1 Hz keeps the division and logarithm below valid.
    const auto lowest = std::isnan (minHz) ? 1.0f : juce::jmax (minHz, 1.0f);

    range.requestedMinFrequency = lowest;
    range.minFrequency = lowest;
    range.maxFrequency = juce::jmax (maxHz, lowest + 1.0f);
    // The maximum is at least 1 Hz above the minimum, so the span is above zero for ordinary audio
    // ranges: 20 to 20480 Hz is a ratio of 1024, or 10 octaves.
    range.octaveSpan = std::log2 (range.maxFrequency / range.minFrequency);

    // Bin positions depend on the plot's width, so there is nothing to work out until the plot has
    // one.
    if (plotArea.getWidth() > 0.0f)
        rebuildBinPositions();

    updateLayout();
    repaint();
}

float SpectrumAnalyzer::getMinDb() const                  { return range.minDb; }
float SpectrumAnalyzer::getMaxDb() const                  { return range.maxDb; }
float SpectrumAnalyzer::getMinFrequency() const           { return range.minFrequency; }
float SpectrumAnalyzer::getMaxFrequency() const           { return range.maxFrequency; }
float SpectrumAnalyzer::getRequestedMinFrequency() const  { return range.requestedMinFrequency; }

void SpectrumAnalyzer::setSolidFill (bool solid)
{
    // A repaint is enough: solidFill is one of the curve layer's inputs, so the change makes it
    // redraw its image.
    solidFill = solid;
    repaint();
}

bool SpectrumAnalyzer::isSolidFill() const
{
    return solidFill;
}

//==============================================================================
void SpectrumAnalyzer::setPrimaryColour (juce::Colour colour)             { primaryColour = colour; repaint(); }
// The trace colours are compared both by the curve layer and by updateFillRamps, so the setters
// need only ask for a repaint.
void SpectrumAnalyzer::setSecondaryColour (juce::Colour colour)           { secondaryColour = colour; repaint(); }
void SpectrumAnalyzer::setReferencePrimaryColour (juce::Colour colour)    { referencePrimaryColour = colour; repaint(); }
void SpectrumAnalyzer::setReferenceSecondaryColour (juce::Colour colour)  { referenceSecondaryColour = colour; repaint(); }
juce::Colour SpectrumAnalyzer::getPrimaryColour() const                   { return primaryColour; }
juce::Colour SpectrumAnalyzer::getSecondaryColour() const                 { return secondaryColour; }
juce::Colour SpectrumAnalyzer::getReferencePrimaryColour() const          { return referencePrimaryColour; }
juce::Colour SpectrumAnalyzer::getReferenceSecondaryColour() const        { return referenceSecondaryColour; }

//==============================================================================
void SpectrumAnalyzer::setFftOrder (int order)
{
    // Orders come from settings, saved state and presets: keep them to what the engine and
    // the FIFO storage can hold.
    fftOrder = SpectrumProcessor::clampOrder (order);
    // All sizes follow from the order: 12 gives a window of 4096 samples, a FIFO of 8192 and 2049
    // bins, the extra one because both 0 Hz and half the sample rate are counted.
    fftSize = 1 << fftOrder;
    fifoCapacity = 2 * fftSize;
    numBins = fftSize / 2 + 1;
    hopSize = SpectrumFrameScheduler::hopSizeFor (fftSize, overlapFactor);

    processor.setFftOrder (fftOrder, range.minDb);
    processor.setSampleRate (currentSampleRate);

    // Rings that keep a whole window behind every sample of a full FIFO.
    const auto historySize = SpectrumFrameScheduler::historySizeFor (fftSize, fifoCapacity);
    // The main and ghost histories get the same size and their schedulers the same hop, so both
    // sides must be updated together.
    resizeHistory (historySize);
    mainScheduler.setHopSize (hopSize);
    mainScheduler.restart (fftSize);

    // Old levels belong to another bin count, so every bin starts again at the bottom of the dB
    // range.
    primaryDb.assign ((size_t) numBins, range.minDb);
    secondaryDb.assign ((size_t) numBins, range.minDb);
    ghost.scheduler.setHopSize (hopSize);
    ghost.resize (fftSize, historySize, range.minDb, fftSize);
    peakHold.resize (numBins, range.minDb);

    resetFifo (fifoCapacity);
    ghost.fifo.resetFifo (fifoCapacity);

    if (plotArea.getWidth() > 0.0f)
    {
        // The bin count has changed, so the bin positions are worked out again before the layout
        // is updated.
        rebuildBinPositions();
        updateLayout();
    }

    repaint();
}

int SpectrumAnalyzer::getFftOrder() const
{
    return fftOrder;
}

void SpectrumAnalyzer::setOverlapFactor (int factor)
{
    overlapFactor = SpectrumFrameScheduler::clampOverlapFactor (factor);
    // Only the hop changes. The buffers are sized from fftSize and the FIFO capacity, so none is
    // resized and no history is dropped here.
    hopSize = SpectrumFrameScheduler::hopSizeFor (fftSize, overlapFactor);
    mainScheduler.setHopSize (hopSize);
    ghost.scheduler.setHopSize (hopSize);
}

int SpectrumAnalyzer::getOverlapFactor() const
{
    return overlapFactor;
}

void SpectrumAnalyzer::setSmoothingMode (int mode)
{
    smoothingMode = mode;
    processor.setSmoothing (mode);
    repaint();
}

int SpectrumAnalyzer::getSmoothingMode() const
{
    return smoothingMode;
}

void SpectrumAnalyzer::setCurveDecay (float decay)
{
    if (! std::isfinite (decay))
        return;

    // Held within 0 to 1: -0.2 becomes 0 and 1.5 becomes 1. The processor gets the limited value,
    // the same one getCurveDecay returns.
    curveDecay = decay < 0.0f ? 0.0f : juce::jmin (decay, 1.0f);
    processor.setDecay (curveDecay);
}

float SpectrumAnalyzer::getCurveDecay() const
{
    return curveDecay;
}

void SpectrumAnalyzer::setSlope (float dbPerOctave)
{
    if (! std::isfinite (dbPerOctave))
        return;

    // Limited to 9 dB per octave either way, so 12 is stored and passed on as 9.
    slopeDbPerOctave = dbPerOctave < -9.0f ? -9.0f : juce::jmin (dbPerOctave, 9.0f);
    processor.setSlope (slopeDbPerOctave);
    repaint();
}

float SpectrumAnalyzer::getSlope() const
{
    return slopeDbPerOctave;
}

//==============================================================================
void SpectrumAnalyzer::setReferenceLineEnabled (int index, bool enabled)
{
    if (! isRow (index))
        return;

    referenceLines[(size_t) index].enabled = enabled;
    repaint();
}

bool SpectrumAnalyzer::isReferenceLineEnabled (int index) const
{
    // The row test comes first and stops the evaluation, so a bad index never reaches the array.
    return isRow (index) && referenceLines[(size_t) index].enabled;
}

void SpectrumAnalyzer::setReferenceLineAnchorDb (int index, float dbAt1k)
{
    if (! isRow (index) || ! std::isfinite (dbAt1k))
        return;

    referenceLines[(size_t) index].anchorDb = dbAt1k;
    repaint();
}

float SpectrumAnalyzer::getReferenceLineAnchorDb (int index) const
{
    // 0 is also a valid anchor, so a caller cannot tell a bad row from this value alone.
    return isRow (index) ? referenceLines[(size_t) index].anchorDb : 0.0f;
}

void SpectrumAnalyzer::setReferenceLineColour (int index, juce::Colour colour)
{
    if (! isRow (index))
        return;

    referenceLines[(size_t) index].colour = colour;
    repaint();
}

juce::Colour SpectrumAnalyzer::getReferenceLineColour (int index) const
{
    // A bad row gives an opaque mid grey.
    return isRow (index) ? referenceLines[(size_t) index].colour : juce::Colour (0xff808080);
}

void SpectrumAnalyzer::setReferenceLineLabel (int index, const juce::String& label)
{
    if (! isRow (index))
        return;

    referenceLines[(size_t) index].label = label;
    repaint();
}

juce::String SpectrumAnalyzer::getReferenceLineLabel (int index) const
{
    return isRow (index) ? referenceLines[(size_t) index].label : juce::String();
}
