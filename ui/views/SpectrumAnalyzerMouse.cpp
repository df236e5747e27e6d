// The spectrum analyser's mouse zones: the band strip above the plot and the plot itself.
#include "SpectrumAnalyzer.h"

#include "AuditionBands.h"

namespace
{
    enum Zone
    {
        elsewhere = 0,
        bandStrip = 1,
        plot = 2
    };
}

bool SpectrumAnalyzer::isInsidePlot (juce::Point<float> p) const noexcept
{
    // The right and bottom edges are left out: with the plot's left at 40 and its right at 140, x
    // = 139.9 is inside and x = 140 is not.
    return p.x >= plotArea.getX() && p.y >= plotArea.getY()
        && p.x < plotArea.getRight() && p.y < plotArea.getBottom();
}

bool SpectrumAnalyzer::isOnBandStrip (juce::Point<float> p) const noexcept
{
    // Unlike the plot test, all four edges count as inside, so a point on a shared edge can pass
    // both tests; the mouse handlers let the strip win.
    return bandStripEnabled
        && p.y >= (float) bandStripTop && p.y <= (float) (bandStripTop + bandStripHeight)
        && p.x >= plotArea.getX() && p.x <= plotArea.getRight();
}

int SpectrumAnalyzer::bandAt (juce::Point<float> p) const noexcept
{
    // Besides a miss, -1 covers a plot without width, which has no frequency axis to map x onto.
    if (! isOnBandStrip (p) || plotArea.getWidth() <= 0.0f)
        return -1;

    return findBandIndex (range.xToFrequency (p.x - plotArea.getX(), plotArea.getWidth()));
}

void SpectrumAnalyzer::selectBand (int index)
{
    // The index is not range-checked here: callers pass a bandAt result only after testing that it
    // is not negative.
    const auto& band = kAuditionBands[(size_t) index];
    selectedBand = index;
    selectedBandLow = band.lowHz;
    selectedBandHigh = band.highHz;
    // Comes after selectedBand is set, because the layout renders the highlighted band into the
    // grid image.
    updateLayout();
    repaint();

    if (onBandAudition != nullptr)
        onBandAudition (true, band.centre(), band.q());
}

void SpectrumAnalyzer::repaintPlot()
{
    repaint (plotArea.toNearestInt());
}

void SpectrumAnalyzer::repaintBandStrip()
{
    repaint ((int) plotArea.getX(), bandStripTop, (int) plotArea.getWidth(), bandStripHeight);
}

void SpectrumAnalyzer::setHoverZone (int zone)
{
    // mouseMove calls this on every move; without the early return each one would push the hint
    // again.
    if (zone == hoverZone)
        return;

    hoverZone = zone;

    if (hintManager != nullptr)
    {
        if (zone == bandStrip)
            activeHint = hintManager->push ("CLICK | DRAG", "Audition band  |  Move between bands");
        else if (zone == plot)
            activeHint = hintManager->push ("R CLICK | DRAG", "Audition freq  |  Change Q");
        else
            activeHint.reset();
    }

    setMouseCursor (zone == bandStrip ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

//==============================================================================
void SpectrumAnalyzer::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto inPlot = isInsidePlot (p);

    if (inPlot)
    {
        updateHover (p);
        repaintPlot();
    }
    else if (deactivateHover())
    {
        repaintPlot();
    }

    const auto onStrip = isOnBandStrip (p);
    setHoverZone (onStrip ? bandStrip : inPlot ? plot : elsewhere);

    const auto band = onStrip ? bandAt (p) : -1;

    if (band != hoveredBand)
    {
        hoveredBand = band;
        repaintBandStrip();
    }
}

void SpectrumAnalyzer::mouseExit (const juce::MouseEvent&)
{
    if (deactivateHover())
        repaintPlot();

    // Set directly, so that re-entering either zone differs from the stored one and pushes its
    // hint again.
    hoverZone = elsewhere;
    activeHint.reset();
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (hoveredBand >= 0)
    {
        hoveredBand = -1;
        repaintBandStrip();
    }
}

void SpectrumAnalyzer::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // Tested before the buttons, so any button pressed on the strip selects a band.
    const auto band = bandAt (p);

    if (band >= 0)
    {
        selectBand (band);
        return;
    }

    if (! isInsidePlot (p))
        return;

    if (e.mods.isRightButtonDown())
        startFrequencyAudition (p);
    else
        resetDisplay();
}

void SpectrumAnalyzer::mouseDrag (const juce::MouseEvent& e)
{
    // A band is selected only while a press that began on the strip is held; dragging off the
    // strip keeps the last band.
    if (selectedBand >= 0 && isOnBandStrip (e.position))
    {
        const auto band = bandAt (e.position);

        // Staying within one band must not render the grid and call the listener again on every
        // drag event.
        if (band >= 0 && band != selectedBand)
            selectBand (band);
    }

    dragFrequencyAudition (e.position);
}

void SpectrumAnalyzer::mouseUp (const juce::MouseEvent& e)
{
    if (selectedBand >= 0)
    {
        // Cleared before updateLayout, otherwise the new grid image would keep the highlight.
        selectedBand = -1;
        selectedBandLow = 0.0f;
        selectedBandHigh = 0.0f;
        updateLayout();
        repaint();

        if (onBandAudition != nullptr)
            onBandAudition (false, 1000.0f, 1.0f);
    }

    endFrequencyAudition (e);
}
