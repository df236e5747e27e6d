/*
 * Computes the grid's lines and labels once, in the constructor, from a copy of the parameters,
 * and leaves the drawing to whoever reads the two lists. The amplitude part, for one lane or two,
 * goes in before the time grid, so list order is also painting order. An empty plot leaves both
 * lists empty.
 */
#include "OscilloscopeGrid.h"

#include "ColumnMapping.h"

#include <cmath>

namespace
{
    constexpr juce::uint8 centreAlpha = 0xcc;
    constexpr juce::uint8 fullScaleAlpha = 0xbf;
    constexpr juce::uint8 timeLineAlpha = 0x80;
    constexpr int timeDivisions = 8;
}

OscilloscopeGrid::OscilloscopeGrid (const Params& p) : params (p)
{
    if (params.plot.getWidth() <= 0.0f || params.plot.getHeight() <= 0.0f)
        return;

    if (params.split)
        addSplitLanes();
    else
        addSingleLane();

    addTimeGrid();
}

juce::String OscilloscopeGrid::amplitudeText (float value, float verticalScale)
{
    if (value == 0.0f)
        return "0";

    // Dividing by the scale gives the sample value that reaches this height: at a scale of 0.75
    // the top edge, value 1, reads 1.33. The scale must not be zero.
    return juce::String (value / verticalScale, 2);
}

juce::String OscilloscopeGrid::timeText (double ms)
{
    if (ms >= 1000.0)
        return juce::String (ms / 1000.0, 1) + "s";

    // The cast drops the fraction, so a line at 62.5 ms reads 62ms.
    return juce::String ((int) ms) + "ms";
}

int OscilloscopeGrid::labelStride (float zoom) noexcept
{
    // Zoom 1 gives 2, a label on every second line; zoom 1.5 gives 1.33, rounded to 1. Zoom 32
    // rounds to 0, which the next line raises to 1 because addTimeGrid takes a remainder by the
    // stride.
    const auto stride = (int) std::round (2.0f / zoom);
    return stride >= 2 ? stride : 1;
}

void OscilloscopeGrid::addHorizontal (float y, juce::Colour colour)
{
    // Dropping the fraction puts the line on one whole row instead of smearing it over two.
    lines.push_back ({ { params.plot.getX(), std::trunc (y), params.plot.getWidth(), 1.0f }, colour });
}

void OscilloscopeGrid::addAmplitudeLabel (float y, float value)
{
    labels.push_back ({ amplitudeText (value, params.verticalScale),
                        { params.plot.getX() - 40.0f, y - 6.0f, 36.0f, 12.0f },
                        juce::Justification::centredRight });
}

void OscilloscopeGrid::addSingleLane()
{
    const auto& plot = params.plot;
    const auto centre = plot.getY() + plot.getHeight() / 2.0f;
    const auto half = plot.getHeight() / 2.0f;

    for (const auto f : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        addHorizontal (centre - f * half, params.gridColour);
        addHorizontal (centre + f * half, params.gridColour);
    }

    addHorizontal (centre, params.gridColour.withAlpha (centreAlpha));

    // Where a full-scale sample lands, while that lies inside the plot.
    if (params.verticalScale < 1.0f)
    {
        const auto marker = params.markerColour.withAlpha (fullScaleAlpha);
        // With a half height of 100 and a scale of 0.75 the markers lie 75 from the centre, over
        // the 0.75 grid lines added earlier.
        addHorizontal (centre - half * params.verticalScale, marker);
        addHorizontal (centre + half * params.verticalScale, marker);
    }

    addAmplitudeLabel (centre, 0.0f);
    addAmplitudeLabel (plot.getY(), 1.0f);
    addAmplitudeLabel (plot.getBottom(), -1.0f);
    addAmplitudeLabel (plot.getY() + plot.getHeight() / 4.0f, 0.5f);
    addAmplitudeLabel (plot.getY() + plot.getHeight() * 3.0f / 4.0f, -0.5f);
}

void OscilloscopeGrid::addSplitLanes()
{
    const auto& plot = params.plot;
    // Each lane takes half the plot, so half a lane is a quarter of it: a plot 400 high from 0 has
    // centres at 100 and 300.
    const auto half = plot.getHeight() / 4.0f;

    for (const auto centre : { plot.getY() + plot.getHeight() / 4.0f, plot.getY() + 3.0f * plot.getHeight() / 4.0f })
    {
        addHorizontal (centre, params.gridColour.withAlpha (centreAlpha));
        addHorizontal (centre - half, params.gridColour);
        addHorizontal (centre + half, params.gridColour);

        addAmplitudeLabel (centre - half, 1.0f);
        addAmplitudeLabel (centre, 0.0f);
        addAmplitudeLabel (centre + half, -1.0f);
    }

    // Both lanes already put an edge line here; this one, added later, makes the divider stand
    // out.
    addHorizontal (plot.getY() + plot.getHeight() / 2.0f, params.gridColour.withAlpha (centreAlpha));
}

void OscilloscopeGrid::addTimeGrid()
{
    const auto step = (double) params.windowMs / timeDivisions;

    // The negated comparison also refuses a step that is not a number; the line indices below need
    // a finite, positive divisor.
    if (! (step > 0.0) || ! std::isfinite (step))
        return;

    const auto& plot = params.plot;
    const auto start = (double) ColumnMapping::visibleStart (params.zoom, params.scrollOffset);
    const auto tStart = start * params.windowMs;
    const auto tEnd = (start + 1.0 / params.zoom) * params.windowMs;
    const auto firstLine = (int) std::ceil (tStart / step);
    const auto lastLine = (int) std::floor (tEnd / step);
    const auto stride = labelStride (params.zoom);
    const auto lineColour = params.markerColour.withAlpha (timeLineAlpha);

    for (int i = firstLine; i <= lastLine; ++i)
    {
        const auto t = i * step;
        const auto x = (float) ((t - tStart) / (tEnd - tStart) * plot.getWidth() + plot.getX());
        lines.push_back ({ { std::trunc (x), plot.getY(), 1.0f, plot.getHeight() }, lineColour });

        // Counting from the first visible line means the leftmost one has a label at any scroll
        // position.
        if ((i - firstLine) % stride == 0)
            labels.push_back ({ timeText (t), { x - 24.0f, plot.getBottom() + 2.0f, 48.0f, 14.0f },
                                juce::Justification::centred });
    }
}
