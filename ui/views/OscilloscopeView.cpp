/*
 * Settings, layout and clearing of the view. A setter stores its value and then asks for as much
 * redrawing as the change needs: a repaint, a full render of the waveform as well, or a rebuilt
 * background where the grid changes. Tempo and division both pass through updateWindowLength,
 * which derives the window length before the grid is rebuilt from it.
 */
#include "OscilloscopeView.h"

#include "OscilloscopeTiming.h"

#include "ui/toolkit/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double lowestBpm = 20.0;
    constexpr double smallestBpmChange = 0.01;
    constexpr float lowestScale = 0.1f;
    constexpr float highestScale = 5.0f;
}

OscilloscopeView::OscilloscopeView()
    : AudioVisualizerBase (fifoSize, historySize),
      primaryColour (Theme::accent),
      secondaryColour (Theme::traceSecondary),
      referencePrimaryColour (Theme::referencePrimary),
      referenceSecondaryColour (Theme::referenceSecondary),
      backgroundColour (Theme::background),
      gridColour (Theme::surface.withAlpha ((juce::uint8) 0x80))
{
    // The window follows the host tempo; reserving the largest window once keeps tempo
    // changes from reallocating the display.
    for (auto* v : { &primaryTrace, &secondaryTrace, &primaryHues, &secondaryHues })
        v->reserve ((size_t) historySize);

    applyThemeColours();
    setOpaque (true);
}

OscilloscopeView::~OscilloscopeView()
{
    // Stopped while the members still exist, so no tick can reach a partly destroyed view.
    stopTimer();
}

void OscilloscopeView::setTransportState (double ppqPositionAtBlockEnd, bool playing)
{
    // Called on the audio thread, so it only stores into the snapshot and touches no other member.
    transport.store (ppqPositionAtBlockEnd, playing);
}

void OscilloscopeView::setPrimaryVisible (bool visible)
{
    primaryVisible = visible;
    redrawAll();
}

void OscilloscopeView::setSecondaryVisible (bool visible)
{
    secondaryVisible = visible;
    redrawAll();
}

void OscilloscopeView::setGhostVisible (bool visible)
{
    ghostVisible = visible;
    // Unlike the trace switches above, this does not ask for a full render of the waveform.
    repaint();
}

void OscilloscopeView::setChannelMode (int mode)
{
    // A mode other than 1 or 2 falls back to 0.
    channelMode = (mode == 1 || mode == 2) ? mode : 0;
    // The level followers start afresh, so levels from the previous mode do not carry over into
    // the new one.
    transform.reset();
    redrawAll();
}

void OscilloscopeView::setReferenceMode (bool referenceOn)
{
    referenceMode = referenceOn;
    redrawAll();
}

void OscilloscopeView::setVerticalScale (float scale)
{
    requestFullRender();
    // A value that is not a number keeps the scale.
    if (! std::isnan (scale))
        verticalScale = std::clamp (scale, lowestScale, highestScale);
    rebuildBackground();
    repaint();
}

void OscilloscopeView::setTimeDivision (int division)
{
    timeDivision = OscilloscopeTiming::clampDivision (division);
    updateWindowLength();
    // The stored samples were placed for the old window length, so a new division starts with
    // empty traces. A tempo change in setBpm keeps them.
    clearTraces();
}

void OscilloscopeView::setBpm (double newBpm)
{
    // A tempo that is not finite would leave no window at all.
    if (! std::isfinite (newBpm))
        return;

    // The floor also bounds the window: at 20 bpm the longest division, 32 beats, lasts 96000 ms.
    const auto b = std::max (newBpm, lowestBpm);

    // Compared with the last tempo accepted, so slow drift still gets through: from 120, 120.006
    // is ignored but 120.012 is taken.
    if (std::abs (b - bpm) >= smallestBpmChange)
    {
        bpm = b;
        updateWindowLength();
    }
}

void OscilloscopeView::setSpectralColouring (bool on)
{
    spectralColouring = on;
    redrawAll();
}

void OscilloscopeView::setSplitView (bool split)
{
    requestFullRender();
    splitView = split;
    rebuildBackground();
    repaint();
}

void OscilloscopeView::setPrimaryTraceColour (juce::Colour colour)
{
    primaryColour = colour;
    redrawAll();
}

void OscilloscopeView::setSecondaryTraceColour (juce::Colour colour)
{
    secondaryColour = colour;
    redrawAll();
}

void OscilloscopeView::setReferencePrimaryTraceColour (juce::Colour colour)
{
    referencePrimaryColour = colour;
    redrawAll();
}

void OscilloscopeView::setReferenceSecondaryTraceColour (juce::Colour colour)
{
    referenceSecondaryColour = colour;
    redrawAll();
}

void OscilloscopeView::applyThemeColours()
{
    backgroundColour = Theme::background;
    gridColour = Theme::surface.withAlpha ((juce::uint8) 0x80);
    // A new background colour or grid leaves the trace colours alone; those change only through
    // their own setters.
    requestFullRender();
    rebuildBackground();
    repaint();
}

void OscilloscopeView::updateWindowLength()
{
    windowMs = OscilloscopeTiming::windowLengthMs (bpm, timeDivision);
    rebuildBackground();
    repaint();
}

void OscilloscopeView::clearTraces()
{
    // Zeroes the values but keeps the vectors' lengths.
    for (auto* v : { &primaryTrace, &secondaryTrace, &primaryHues, &secondaryHues })
        std::fill (v->begin(), v->end(), 0.0f);

    writePosition = 0;
    // Until the first clear this holds the largest int, which limits nothing; from here it counts
    // from zero.
    samplesSinceClear = 0;
    // Hue progress goes back together with the write position, since the columns it covered are
    // now empty.
    hueProgress = 0;
    hueCatchUpPending = false;

    clearWaveform (waveformImage.getBounds());
    repaint();
}

void OscilloscopeView::resized()
{
    writePosition = 0;
    requestFullRender();

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // Margins of 40 left, 24 top, 22 right and 26 bottom leave room for the labels: 800 by 400
    // gives a plot of 738 by 350. A view smaller than its margins gets a zero size instead of a
    // negative one, and OscilloscopeGrid then produces nothing.
    plotArea = { 40.0f, 24.0f,
                 std::max (0.0f, std::max (0.0f, width - 40.0f) - 22.0f),
                 std::max (0.0f, std::max (0.0f, height - 24.0f) - 26.0f) };

    rebuildBackground();
}

void OscilloscopeView::sampleRateChanged()
{
    rebuildBackground();
}
