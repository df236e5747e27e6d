// OscilloscopeView: the waveform image's columns, and paint.
#include "OscilloscopeView.h"

#include "engine/StringTables.h"
#include "ui/toolkit/JuceCompat.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float secondaryAlpha = 0.7f;   // 0xb2
    constexpr float hueSaturation = 0.85f;
    constexpr float hueBrightness = 0.95f;

    // A vertical span in image pixels. As y grows downwards, top is the smaller number.
    struct Extent
    {
        float top, bottom;
    };

    // The column's samples reduced to one envelope slice, at least one pixel high.
    Extent extentOf (const std::vector<float>& trace, juce::Range<int> samples, ColumnMapping::Lane lane, float scale)
    {
        // The range must hold at least one sample and lie inside the trace, since both results are
        // dereferenced; the callers skip columns that fail this.
        const auto* begin = trace.data() + samples.getStart();
        const auto [low, high] = std::minmax_element (begin, begin + samples.getLength());
        const auto yLow = lane.yFor (*low, scale);
        const auto yHigh = lane.yFor (*high, scale);
        const auto top = std::min (yLow, yHigh);
        // A flat run with both values at y = 50 becomes 50 to 51, so silence still draws a line.
        return { top, std::max (std::max (yLow, yHigh), top + 1.0f) };
    }
}

// Built afresh from the current zoom, offset and image width, so a mapping must not be kept across
// a change of these. Without an image the width is 0.
ColumnMapping OscilloscopeView::currentMapping() const noexcept
{
    return { displayCount, zoom, scrollOffset, waveformImage.isValid() ? waveformImage.getWidth() : 0 };
}

void OscilloscopeView::clearWaveform (juce::Rectangle<int> area)
{
    if (! waveformImage.isValid())
        return;

    // The composite holds a picture blended from this image, so it has to hear of the same area or
    // it would go on showing the old pixels.
    waveformImage.clear (area);
    composite.markWaveformStale (area);
}

// Draws the samples from up to but not including to. The range is first widened to pixel columns,
// then those columns are cleared over the full height and redrawn for both traces, because the two
// can share pixels. An empty range draws nothing, which lets callers pass the two halves of a
// wrapped range without checking them.
void OscilloscopeView::renderWaveformColumns (int from, int to)
{
    if (! waveformImage.isValid() || displayCount <= 0 || from >= to)
        return;

    if (waveformImage.getWidth() <= 0 || waveformImage.getHeight() <= 0)
        return;

    const auto mapping = currentMapping();

    if (mapping.getLast() - mapping.getFirst() < 2)
        return;

    const auto columns = mapping.columnsFor (from, to);

    if (columns.isEmpty())
        return;

    // Clearing must come before drawing: the secondary trace is translucent and would grow denser
    // with each pass over the same column.
    clearWaveform ({ columns.getStart(), 0, columns.getLength(), waveformImage.getHeight() });

    juce::Graphics g (waveformImage);
    const auto height = (float) waveformImage.getHeight();
    const auto primaryLane = ColumnMapping::laneFor (true, splitView, height);
    const auto secondaryLane = ColumnMapping::laneFor (false, splitView, height);

    // Hues replace the fixed colours, those of reference mode included. In both branches the
    // secondary trace goes first, so that the primary lies on top.
    if (spectralColouring && ! primaryHues.empty())
    {
        if (secondaryVisible)
            drawSpectralColumns (g, mapping, columns, secondaryTrace, secondaryHues, secondaryLane, secondaryAlpha);

        if (primaryVisible)
            drawSpectralColumns (g, mapping, columns, primaryTrace, primaryHues, primaryLane, 1.0f);

        return;
    }

    const auto primary = referenceMode ? referencePrimaryColour : primaryColour;
    const auto secondary = referenceMode ? referenceSecondaryColour : secondaryColour;

    if (secondaryVisible)
        drawTraceColumns (g, mapping, columns, to, secondaryTrace, secondaryLane, secondary, secondaryAlpha);

    if (primaryVisible)
        drawTraceColumns (g, mapping, columns, to, primaryTrace, primaryLane, primary, 1.0f);
}

// Builds one filled outline for the whole range: the column tops are added from left to right
// while the bottoms are collected, then the bottoms are added from right to left and the path is
// closed. This works because the trace has a single colour.
void OscilloscopeView::drawTraceColumns (juce::Graphics& g, const ColumnMapping& mapping, juce::Range<int> columns,
                                         int to, const std::vector<float>& trace, ColumnMapping::Lane lane,
                                         juce::Colour colour, float alpha) const
{
    const auto size = (int) trace.size();
    std::vector<juce::Point<float>> bottoms;
    juce::Path path;

    for (int x = columns.getStart(); x < columns.getEnd(); ++x)
    {
        auto samples = mapping.samplesOfColumn (x);
        // Samples from to onwards are not part of this update and are left out of the last column.
        // If that column covers samples 10 to 13 and to is 12, only 10 and 11 count.
        samples.setEnd (std::min (samples.getEnd(), to));

        // A skipped column adds no points, so the outline runs straight across the gap.
        if (samples.isEmpty() || samples.getStart() < 0 || samples.getEnd() > size)
            continue;

        const auto extent = extentOf (trace, samples, lane, verticalScale);

        if (bottoms.empty())
            path.startNewSubPath ((float) x, extent.top);
        else
            path.lineTo ((float) x, extent.top);

        bottoms.push_back ({ (float) x, extent.bottom });
    }

    if (bottoms.empty())
        return;

    // The last column reaches to its right edge: a range that ends on a column boundary would
    // otherwise leave that column cleared and empty until the next full render.
    const auto lastTop = path.getCurrentPosition().y;
    // For a single column at x = 5 the points at x = 6 turn a line without width into a rectangle
    // one pixel wide.
    const auto lastX = bottoms.back().x + 1.0f;
    path.lineTo (lastX, lastTop);
    path.lineTo (lastX, bottoms.back().y);

    for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it)
        path.lineTo (*it);

    path.closeSubPath();
    g.setColour (colour.withMultipliedAlpha (alpha));
    g.fillPath (path);
}

// Draws a separate rectangle for each column, since neighbouring columns can differ in hue and a
// single filled path could not show that.
void OscilloscopeView::drawSpectralColumns (juce::Graphics& g, const ColumnMapping& mapping, juce::Range<int> columns,
                                            const std::vector<float>& trace, const std::vector<float>& hues,
                                            ColumnMapping::Lane lane, float alpha) const
{
    const auto size = (int) trace.size();
    const auto lastHue = (int) hues.size() - 1;
    bool hasPrevious = false;
    Extent previous {};

    for (int x = columns.getStart(); x < columns.getEnd(); ++x)
    {
        const auto samples = mapping.samplesOfColumn (x);

        if (samples.isEmpty() || samples.getStart() < 0 || samples.getEnd() > size)
            continue;

        const auto extent = extentOf (trace, samples, lane, verticalScale);
        auto top = extent.top;
        auto bottom = extent.bottom;

        // Each column reaches over to its left neighbour, so a steep edge stays joined.
        if (hasPrevious)
        {
            // In y, a previous span of 40 to 50 and a current one of 10 to 20 stretch this column
            // to 10 to 40; with the two swapped, it covers 20 to 50.
            if (previous.top > bottom)
                bottom = previous.top;

            if (previous.bottom < top)
                top = previous.bottom;
        }

        // The column takes the hue of its middle sample: samples 100 up to 104 use index 102. The
        // inner max keeps the clamp's bounds in order when there are no hues, and the next line
        // then falls back to 0.
        const auto hueIndex = std::clamp ((samples.getStart() + samples.getEnd()) / 2, 0, std::max (lastHue, 0));
        const auto hue = lastHue >= 0 ? hues[(size_t) hueIndex] : 0.0f;

        g.setColour (juce::Colour::fromHSV (hue, hueSaturation, hueBrightness, alpha));
        g.fillRect (juce::Rectangle<float> ((float) x, top, 1.0f, std::max (1.0f, bottom - top)));

        // The extent before stretching is kept. Keeping the stretched one would let a single steep
        // edge lengthen the columns after it.
        previous = extent;
        hasPrevious = true;
    }
}

// Leaves the columns drawn by the analysis step alone unless a full render was requested or the
// image no longer fits the plot. The size test needs a valid image, so the first image comes from
// a request.
void OscilloscopeView::renderIfNeeded (float scale)
{
    if (primaryTrace.empty())
        return;

    // The traces are drawn in the pixels of the screen: one column per device pixel.
    const auto plot = plotArea.toNearestInt();
    const auto density = scale > 0.0f ? scale : 1.0f;
    const juce::Rectangle<int> pixels (juce::roundToInt ((float) plot.getWidth() * density),
                                       juce::roundToInt ((float) plot.getHeight() * density));

    if ((needsFullRender || (waveformImage.isValid() && waveformImage.getBounds() != pixels))
        && pixels.getWidth() > 0 && pixels.getHeight() > 0)
    {
        // An image of the right size is cleared and used again; only a new size allocates.
        if (waveformImage.isValid() && waveformImage.getBounds() == pixels)
            clearWaveform (waveformImage.getBounds());
        else
            waveformImage = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);

        renderWaveformColumns (0, writePosition);
        // Reached only when the plot has pixels, so a request made while it is empty stays pending
        // for a later paint.
        needsFullRender = false;
    }
}

// Returns false before anything is drawn, so that paint can fall back to drawing the layers one by
// one.
bool OscilloscopeView::paintComposite (juce::Graphics& g, float scale)
{
    // Only where the layers meet the screen's pixels exactly: a whole scale, an opaque
    // background and kept images of the sizes a paint would draw unscaled.
    if (scale < 1.0f || scale != std::round (scale) || ! backgroundColour.isOpaque() || ! backgroundImage.isValid())
        return false;

    // Component coordinates to device pixels: at scale 2 a plot at (10, 5) of 300 by 100 becomes
    // (20, 10) of 600 by 200.
    const auto device = [scale] (juce::Rectangle<int> r) { return (r.toFloat() * scale).toNearestInt(); };
    const auto plot = device (plotArea.toNearestInt());
    // Without traces an empty image is passed on and the waveform's size is not compared.
    const auto showTraces = ! primaryTrace.empty() && waveformImage.isValid();

    if (backgroundImage.getBounds() != device (getLocalBounds())
        || (showTraces && waveformImage.getBounds() != plot.withZeroOrigin()))
        return false;

    const auto& picture = composite.update ({ backgroundColour, backgroundImage,
                                              showTraces ? waveformImage : juce::Image(), plot });
    // The context works in component units while the picture is in device pixels. A picture 800
    // wide in a component 400 wide is drawn at 0.5, which the context's own scale of 2 cancels.
    g.drawImageTransformed (picture, juce::AffineTransform::scale ((float) getWidth() / (float) picture.getWidth(),
                                                                   (float) getHeight() / (float) picture.getHeight()));
    return true;
}

// Brings the kept images up to date first, then draws them, and last adds the cursor and the
// badge. Those two are painted afresh each time and are not stored in any image, so moving the
// cursor leaves no marks to erase.
void OscilloscopeView::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (scale > 0.0f && scale != backgroundScale)
    {
        // rebuildBackground reads this member, so it must be set first.
        backgroundScale = scale;
        rebuildBackground();
    }

    renderIfNeeded (scale);
    const auto plot = plotArea.toNearestInt();

    if (! paintComposite (g, scale))
    {
        g.fillAll (backgroundColour);

        if (backgroundImage.isValid())
            g.drawImageTransformed (backgroundImage,
                                    juce::AffineTransform::scale ((float) getWidth() / (float) backgroundImage.getWidth(),
                                                                  (float) getHeight() / (float) backgroundImage.getHeight()));

        if (! primaryTrace.empty() && waveformImage.isValid())
        {
            // Restores the clip and origin at the end of the block; the cursor block below sets
            // its own from the component's origin.
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (plot);
            g.setOrigin (plot.getPosition());
            g.drawImageTransformed (waveformImage,
                                    juce::AffineTransform::scale ((float) plot.getWidth() / (float) waveformImage.getWidth(),
                                                                  (float) plot.getHeight() / (float) waveformImage.getHeight()));
        }
    }

    if (primaryTrace.empty())
        return;

    {
        // paintCursor works in coordinates relative to the plot, and the clip cuts off a fade that
        // runs past the right edge.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plot);
        g.setOrigin (plot.getPosition());
        paintCursor (g, currentMapping());
    }

    paintBadge (g);
}

void OscilloscopeView::paintCursor (juce::Graphics& g, const ColumnMapping& mapping) const
{
    const auto width = plotArea.getWidth();
    const auto height = plotArea.getHeight();
    // No value means there is no cursor to draw in the current view, and the fade is dropped with
    // it.
    const auto x = mapping.cursorX (writePosition, width);

    if (! x.has_value())
        return;

    g.setColour (juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0xcc));
    g.drawVerticalLine ((int) *x, 0.0f, height);

    // The oldest samples ahead of the cursor fade out.
    const auto fadeStart = *x + 1.0f;
    const auto fadeEnd = *x + 0.02f * width;
    // The background colour is laid over the traces, strongest beside the cursor. In a plot 400
    // wide with the cursor at 100, it thins out from 101 to 108.
    g.setGradientFill (juce::ColourGradient (backgroundColour.withAlpha ((juce::uint8) 0xb2), fadeStart, 0.0f,
                                             backgroundColour.withAlpha ((juce::uint8) 0), fadeEnd, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (fadeStart, 0.0f, 0.02f * width, height));
}

void OscilloscopeView::paintBadge (juce::Graphics& g) const
{
    // A mode outside the table shows the nearest label instead of indexing past the end.
    const auto mode = juce::jlimit (0, kChannelModeLabels.size() - 1, channelMode);
    g.setColour (juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0x2e));
    g.setFont (juce::FontOptions (32.0f).withStyle ("Bold"));
    g.drawText (kChannelModeLabels[mode],
                juce::Rectangle<float> (plotArea.getX(), plotArea.getY(), plotArea.getWidth(), 36.0f).toNearestInt(),
                juce::Justification::centredTop, false);
}
