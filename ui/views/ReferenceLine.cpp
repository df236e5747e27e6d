/*
 * Draws sloped level lines over a plot with logarithmic frequency and linear decibels, together
 * with a legend. Each enabled row is sampled into a path, and the parts outside the plot are left
 * out. The legend is built from the same rows and geometry, so a row with nothing visible gets no
 * label. Lines are stroked before the legend, which keeps the text on top.
 */
#include "ReferenceLine.h"

#include "ui/toolkit/Fonts.h"

#include <algorithm>
#include <cmath>

namespace
{
    // 257 points make 256 equal steps, with both ends of the range included.
    constexpr int numSamples = 257;

    float sampleFrequency (const DisplayRange& range, float octaves)
    {
        // With a minimum of 20 Hz, 3 octaves give 160 Hz. The limit below absorbs rounding at the
        // far end, and ordering its bounds lets it accept a reversed range.
        const auto f = range.minFrequency * std::exp2 (octaves);
        return juce::jlimit (juce::jmin (range.minFrequency, range.maxFrequency),
                             juce::jmax (range.minFrequency, range.maxFrequency), f);
    }

    float xOf (float f, juce::Rectangle<float> plot, const DisplayRange& range)
    {
        // Avoids the logarithm of a frequency that is not positive and a division by a span of
        // zero.
        if (f <= 0.0f || range.octaveSpan == 0.0f)
            return plot.getX();

        return plot.getX() + std::log2 (f / range.minFrequency) / range.octaveSpan * plot.getWidth();
    }

    float yOf (float level, juce::Rectangle<float> plot, const DisplayRange& range)
    {
        if (range.maxDb == range.minDb)
            return plot.getY();

        // From -100 to 0 dB, a level of -25 lies a quarter of the height below the top.
        return plot.getY() + (1.0f - (level - range.minDb) / (range.maxDb - range.minDb)) * plot.getHeight();
    }

    // The slope is in decibels per octave and anchorDb is the level at 1 kHz. A slope of -3 with
    // anchor 0 gives -3 dB at 2 kHz and +3 dB at 500 Hz; a displaySlope of 3 makes that row level.
    float levelAt (const ReferenceLine& row, float f, float displaySlope)
    {
        return row.anchorDb + (row.slope + displaySlope) * std::log2 (f / 1000.0f);
    }
}

std::array<ReferenceLine, ReferenceLine::numRows> ReferenceLine::defaultRows()
{
    return { { { 0.0f, 0.0f, juce::Colour (0xff888888), "Flat", false },
               { -3.0f, 0.0f, juce::Colour (0xff44aa88), "Pink", false },
               { -4.5f, 0.0f, juce::Colour (0xff8844aa), "Beige", false },
               { -6.0f, 0.0f, juce::Colour (0xffaa4444), "Brown", false } } };
}

juce::Path ReferenceLine::buildPath (juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope) const
{
    juce::Path path;
    // A path stores a marker and two coordinates for each point, hence three values per sample.
    path.preallocateSpace (3 * numSamples);
    auto previousVisible = false;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto f = sampleFrequency (range, (float) i / (float) (numSamples - 1) * range.octaveSpan);
        const auto x = xOf (f, plot, range);
        const auto y = yOf (levelAt (*this, f, displaySlope), plot, range);
        // One pixel of tolerance keeps a line that runs along the plot's edge. Leaving this band
        // ends the current piece, and coming back starts a new one.
        const auto visible = y >= plot.getY() - 1.0f && y <= plot.getBottom() + 1.0f;

        if (visible)
        {
            if (previousVisible)
                path.lineTo (x, y);
            else
                path.startNewSubPath (x, y);
        }

        previousVisible = visible;
    }

    return path;
}

float ReferenceLine::legendY (juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope) const
{
    // Measured 3 % in from the left edge, near where the legend stands. The result may lie outside
    // the plot; it serves to order the entries, not to place them.
    const auto f = sampleFrequency (range, 0.03f * range.octaveSpan);
    return yOf (levelAt (*this, f, displaySlope), plot, range);
}

std::vector<ReferenceLegendEntry> referenceLegend (const std::array<ReferenceLine, ReferenceLine::numRows>& rows,
                                                   juce::Rectangle<float> plot, const DisplayRange& range,
                                                   float displaySlope)
{
    std::vector<ReferenceLegendEntry> legend;

    for (const auto& row : rows)
        if (row.enabled && row.label.isNotEmpty() && ! row.buildPath (plot, range, displaySlope).isEmpty())
            legend.push_back ({ row.legendY (plot, range, displaySlope), row.label, row.colour });

    // The line that is highest near the left edge comes first, and rows at equal height keep their
    // order in the table.
    std::stable_sort (legend.begin(), legend.end(), [] (const auto& a, const auto& b) { return a.y < b.y; });
    return legend;
}

juce::Rectangle<float> referenceLegendSlot (juce::Rectangle<float> plot, int n)
{
    // Slots are 17 apart and 16 high, leaving a gap of one: slot 2 starts 38 below the plot's top.
    return { plot.getX() + 4.0f, plot.getY() + 4.0f + 17.0f * (float) n, 44.0f, 16.0f };
}

void drawReferenceLines (const std::array<ReferenceLine, ReferenceLine::numRows>& rows, juce::Graphics& g,
                         juce::Rectangle<float> plot, const DisplayRange& range, float displaySlope,
                         ReferenceLineStrokes& strokes)
{
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];

        if (! row.enabled)
            continue;

        const auto path = row.buildPath (plot, range, displaySlope);

        if (path.isEmpty())
            continue;

        // Kept strokes are matched by row index, so switching one row off does not hand its
        // strokes to another.
        auto& kept = strokes.rows[i];
        // The faint halo goes down first, so that the stronger core covers it.
        g.setColour (row.colour.withAlpha ((juce::uint8) 0x40));
        kept.halo.stroke (g, path);
        g.setColour (row.colour.withAlpha ((juce::uint8) 0xd9));
        kept.core.stroke (g, path);
    }

    const auto legend = referenceLegend (rows, plot, range, displaySlope);

    if (legend.empty())
        return;

    g.setFont (Fonts::mono (14.0f));

    for (size_t n = 0; n < legend.size(); ++n)
    {
        g.setColour (legend[n].colour.withAlpha ((juce::uint8) 0xe6));
        g.drawText (legend[n].label, referenceLegendSlot (plot, (int) n), juce::Justification::centredLeft, false);
    }
}
