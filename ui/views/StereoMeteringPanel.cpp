/*
 * Turns new stereo history into three stacked meters and paints them. On a tick with new samples,
 * processNewData passes both rings to the trail and the analyser, then compares a snapshot of the
 * visible values with the last one to tell whether the picture changed. resized sets the section
 * rectangles that the snapshot and the drawing both read. paint lays the opaque background, then
 * draws the sections from top to bottom. The doubled trail is rendered lazily during painting,
 * guarded by a stale flag that new data and resizing set.
 */
#include "StereoMeteringPanel.h"

#include "AlignedImageDraw.h"
#include "MeterColours.h"
#include "SolidFill.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

namespace
{
    // 76 of 255, about 30 % opacity: the strong end of the gradients in both meters.
    constexpr juce::uint8 fillAlpha = 0x4c;
    // Used by both the snapshot and the drawing; if the two tests differed, a visible change could
    // pass as an unchanged picture.
    constexpr float correlationShownAbove = 0.01f;
    // In pixels of bar height, and likewise shared by the snapshot and the drawing.
    constexpr float barShownAbove = 0.5f;

    // A section's centred title in its top strip, lowered by inset; returns the strip's height.
    int drawSectionTitle (juce::Graphics& g, KeptText& label, juce::Rectangle<int> area, const char* title, int inset)
    {
        // A section clipped below the title height gives a shorter strip, so the height left under
        // it stays at 0 or more.
        const auto strip = juce::jmin (area.getHeight(), StereoPanelLayout::titleHeight);
        g.setColour (Theme::textDim);
        // With an inset of 2 and a full strip the text box starts 2 px lower and is 18 px high, so
        // it still ends at the strip's bottom.
        label.draw (g, title, juce::Rectangle<int> (area.getX(), area.getY() + inset, area.getWidth(), juce::jmax (0, strip - inset)),
                    juce::Justification::centred, true);
        return strip;
    }
}

StereoMeteringPanel::StereoMeteringPanel()
    : AudioVisualizerBase (8192, StereoAnalyser::historySize)
{
    // paint covers every pixel in the (always opaque) background: nothing beneath is drawn.
    setOpaque (true);
}

StereoMeteringPanel::~StereoMeteringPanel()
{
    // Ticks must end here, while the analyser and the trail that processNewData uses still exist;
    // members are destroyed before the base class.
    stopTimer();
    hoverHint.reset();
}

void StereoMeteringPanel::processNewData (int numNewSamples)
{
    // The smoothing moves on with each update, so repeating it on old samples would still shift
    // the readings: towards a correlation of 1, from 0 to 0.15 and then to 0.28.
    if (numNewSamples <= 0)
        return;

    const auto& left = fifo.getHistoryLeft();
    const auto& right = fifo.getHistoryRight();

    const auto trailMoved = goniometer.plot (left, right, Theme::background, Theme::accent);
    // Kept set until a paint renders the copy: several ticks may pass between paints, and a later
    // one without movement must not cancel an earlier change.
    doubledTrailStale = doubledTrailStale || trailMoved;
    analyser.updateCorrelation (left, right);
    // The spectrum needs the samples in time order, hence the write index; the correlation sums
    // over whole rings, where order does not matter.
    analyser.computeWidthPerOctave (left, right, fifo.getHistoryWriteIndex(), currentSampleRate);

    auto now = shownValues();
    // Compared before shown is replaced below. Both conditions are needed, since the trail can
    // move while the rounded text and the bars stay the same.
    pictureUnchanged = ! trailMoved && now == shown;
    shown = std::move (now);
}

StereoMeteringPanel::ShownValues StereoMeteringPanel::shownValues() const
{
    ShownValues v;
    const auto correlation = analyser.getCorrelation();
    // A hidden indicator counts as 0, so small movements do not force a repaint. The text is kept
    // separately because it can still change: 0.004 to 0.006 turns "0.00" into "0.01" with the
    // indicator hidden both times.
    v.correlation = std::abs (correlation) > correlationShownAbove ? correlation : 0.0f;
    v.correlationText = juce::String ((double) correlation, 2);

    const auto bh = widthBarsHeight();

    for (size_t b = 0; b < v.widths.size(); ++b)
    {
        const auto width = analyser.getWidths()[b];
        // With bars 100 px high, a width of 0.004 gives 0.4 px and is stored as -1, while 0.006
        // gives 0.6 px and is kept. A drawn bar has a positive width, so -1 cannot be mistaken for
        // one.
        v.widths[b] = bh * juce::jlimit (0.0f, 1.0f, width) > barShownAbove ? width : -1.0f;
    }

    return v;
}

// The height left between title and label row, used by both the snapshot and the drawing so that
// they hide the same bars. A section 118 px high leaves 78; one of 30 px gives 20 to the title, 10
// to the labels and 0 to the bars.
float StereoMeteringPanel::widthBarsHeight() const noexcept
{
    const auto h = layout.widthArea.getHeight();
    const auto t = juce::jmin (h, StereoPanelLayout::titleHeight);
    const auto lh = juce::jmin (20, h - t);
    return (float) juce::jmax (0, h - t - lh);
}

void StereoMeteringPanel::mouseEnter (const juce::MouseEvent&)
{
    // The pointer is null until setHintManager is called. The handle is held until the mouse
    // leaves or the panel goes.
    if (hintManager != nullptr)
        hoverHint = hintManager->push ("DRAG", "Divider to resize  |  Goniometer  |  Correlation  |  Width");
}

void StereoMeteringPanel::mouseExit (const juce::MouseEvent&)
{
    hoverHint.reset();
}

void StereoMeteringPanel::resized()
{
    // The layout comes first because the trail takes its size from it; the doubled copy was made
    // for the old size and must be rendered again.
    layout = StereoPanelLayout::forSize (getWidth(), getHeight());
    goniometer.reset (layout.goniometerImageArea.getWidth(), Theme::background);
    doubledTrailStale = true;
}

void StereoMeteringPanel::paint (juce::Graphics& g)
{
    SolidFill::fillAllOrDraw (g, Theme::background);
    g.setFont (Fonts::mono (14.0f));

    drawGoniometer (g);
    g.setColour (Theme::border);
    // This line lies on the first pixel row of the section below, so it is drawn before that
    // section's content. The colour is set again because the sections change it.
    g.fillRect (0, layout.goniometerArea.getBottom(), getWidth(), 1);

    drawCorrelation (g);
    g.setColour (Theme::border);
    g.fillRect (0, layout.correlationArea.getBottom(), getWidth(), 1);

    drawWidthPerOctave (g);
}

void StereoMeteringPanel::drawGoniometer (juce::Graphics& g)
{
    const auto area = layout.goniometerArea;
    const auto image = layout.goniometerImageArea;
    const auto ix = image.getX();
    const auto iy = image.getY();
    const auto a = image.getWidth();

    g.setColour (Theme::textDim);
    labels[goniometerTitle].draw (g, "Goniometer", juce::Rectangle<int> (area.getX(), area.getY(), area.getWidth(), StereoPanelLayout::titleHeight),
                                  juce::Justification::centred, true);

    // The trail goes down before the cross, ring and letters, which would otherwise be covered by
    // it.
    drawTrail (g, image);

    const auto cx = (float) (ix + a / 2);
    const auto cy = (float) (iy + a / 2);
    const auto fa = (float) a;

    // As drawLine and drawEllipse build them (a circle as two ellipses, even-odd), filled from
    // kept coverages while the panel keeps its size.
    g.setColour (Theme::surface.withAlpha ((juce::uint8) 0x99));
    juce::Path shape;
    shape.addLineSegment ({ cx, (float) iy, cx, (float) iy + fa }, 0.5f);
    scaleFills[0].fill (g, shape);

    shape.clear();
    shape.addLineSegment ({ (float) ix, cy, (float) ix + fa, cy }, 0.5f);
    scaleFills[1].fill (g, shape);

    // The ring spans 90 % of the image: 180 px across in a 200 px square, leaving 10 px on each
    // side.
    const juce::Rectangle<float> ring (cx - 0.45f * fa, cy - 0.45f * fa, 0.9f * fa, 0.9f * fa);
    shape.clear();
    shape.addEllipse (ring.expanded (0.25f));
    shape.addEllipse (ring.reduced (0.25f));
    // Even-odd leaves the inner ellipse empty, so a band 0.5 px wide remains; non-zero winding
    // would fill the whole disc.
    shape.setUsingNonZeroWinding (false);
    scaleFills[2].fill (g, shape);

    const auto icy = iy + a / 2;
    g.setColour (Theme::textDim);
    // The M, L and R boxes reach 6 px outside the image, while the S box ends flush with its
    // bottom edge.
    labels[midLabel].draw (g, "M", juce::Rectangle<int> (ix, iy - 6, a, 18), juce::Justification::centred, true);
    labels[leftLabel].draw (g, "L", juce::Rectangle<int> (ix - 6, icy - 9, 18, 18), juce::Justification::centred, true);
    labels[rightLabel].draw (g, "R", juce::Rectangle<int> (ix + a - 12, icy - 9, 18, 18), juce::Justification::centred, true);
    labels[sideLabel].draw (g, "S", juce::Rectangle<int> (ix, iy + a - 18, a, 18), juce::Justification::centred, true);
}

void StereoMeteringPanel::drawTrail (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto& trail = goniometer.getImage();
    // Graphics composites images with the current colour's alpha, so this colour matters for the
    // image as well as for the fill below.
    g.setColour (Theme::background);

    // On a 2x screen the trail is kept doubled in device pixels, exactly as the renderer would
    // resample it, and resampled again only after it changed.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 2.0f && trail.isValid() && Theme::background.isOpaque())
    {
        // The background is part of the rendered copy, so a theme change needs a new one even when
        // the trail stood still.
        if (doubledTrailStale || doubledTrail.getBackground() != Theme::background)
        {
            doubledTrail.render (trail, Theme::background);
            doubledTrailStale = false;
        }

        // Halving comes before the offset: a 400 px copy covers 200 logical units, and the offset
        // is already in logical units.
        const auto placement = juce::AffineTransform::scale (0.5f).translated ((float) area.getX(), (float) area.getY());

        AlignedImageDraw::drawOrDrawTransformed (g, doubledTrail.getImage(), placement);
        return;
    }

    // The panel's own fill has already put an opaque background there.
    if (! Theme::background.isOpaque())
        g.fillRect (area);

    const auto placement = juce::AffineTransform::translation ((float) area.getX(), (float) area.getY());

    if (trail.isValid())
        AlignedImageDraw::drawOrDrawTransformed (g, trail, placement);
}

void StereoMeteringPanel::drawCorrelation (juce::Graphics& g)
{
    const auto area = layout.correlationArea;
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    const auto t = drawSectionTitle (g, labels[correlationTitle], area, "Correlation", 0);

    const auto lh = juce::jmin (20, h - t);
    const auto ly = y + h - lh;
    // At the full 62 px the title and the labels take 20 each and the gaps 4, which leaves a bar
    // 18 px high. Smaller sections clamp to an empty bar.
    const juce::Rectangle<int> bar (x + 4, y + t + 2, juce::jmax (0, w - 8), juce::jmax (0, h - t - lh - 4));
    const auto barX = (float) bar.getX();
    const auto barY = (float) bar.getY();
    const auto barWidth = (float) bar.getWidth();
    const auto barHeight = (float) bar.getHeight();

    g.setColour (Theme::background);
    g.fillRect (bar);

    const auto correlation = analyser.getCorrelation();
    const auto centre = barX + barWidth * 0.5f;
    // Maps -1 to the left end and +1 to the right: in a bar 200 px wide, 0.5 lies 150 px in and 0
    // at the centre, 100.
    const auto pos = barX + (correlation + 1.0f) * 0.5f * barWidth;
    const auto colour = correlation >= 0.0f ? Theme::accent : MeterColours::red;

    if (std::abs (correlation) > correlationShownAbove && ! bar.isEmpty())
    {
        // The fill grows from the centre towards the reading, on whichever side it lies.
        const auto from = juce::jmin (centre, pos);
        const auto to = juce::jmax (centre, pos);

        // The gradient runs from centre to reading even when that is leftwards, so the strong end
        // meets the indicator. The threshold above keeps its two points apart.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0), centre, barY,
                                                 colour.withAlpha (fillAlpha), pos, barY, false));
        g.fillRect (juce::Rectangle<float> (from, barY, to - from, barHeight));

        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> (pos - 0.5f, barY, 1.0f, barHeight));
    }

    if (bar.getHeight() > 0)
    {
        g.setColour (Theme::textDim);
        // Drawn after the fill so that the zero mark stays visible.
        g.fillRect (juce::roundToInt (centre), bar.getY(), 1, bar.getHeight());
    }

    g.setColour (Theme::textDim);
    labels[minusOneLabel].draw (g, "-1", juce::Rectangle<int> (x, ly, 16, lh), juce::Justification::centredLeft, true);
    labels[zeroLabel].draw (g, "0", juce::Rectangle<int> (x, ly, w, lh), juce::Justification::centred, true);
    labels[plusOneLabel].draw (g, "+1", juce::Rectangle<int> (x + w - 16, ly, 16, lh), juce::Justification::centredRight, true);

    g.setColour (Theme::text);
    // The format must match correlationText in shownValues, or a changed number could go
    // unnoticed.
    labels[correlationValue].draw (g, juce::String ((double) correlation, 2), bar, juce::Justification::centred, true);
}

void StereoMeteringPanel::drawWidthPerOctave (juce::Graphics& g)
{
    const auto area = layout.widthArea;
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    const auto t = drawSectionTitle (g, labels[widthTitle], area, "Width / Octave", 2);

    const auto lh = juce::jmin (20, h - t);
    const auto ly = y + h - lh;
    const auto top = (float) (y + t);
    const auto bh = widthBarsHeight();
    // A panel 208 px wide gives slots of 20 px, with bars 18 px wide after a 1 px gap on both
    // sides.
    const auto slot = (float) juce::jmax (0, w - 8) / (float) StereoAnalyser::numBands;
    const auto& widths = analyser.getWidths();

    for (int b = 0; b < StereoAnalyser::numBands; ++b)
    {
        const auto sx = (float) x + 4.0f + (float) b * slot;
        const auto width = widths[(size_t) b];
        // The colour shifts from the accent towards the secondary trace as the side share grows.
        const auto barColour = Theme::accent.interpolatedWith (Theme::traceSecondary, width);

        g.setColour (Theme::background);
        g.fillRect (juce::Rectangle<float> (sx + 1.0f, top, slot - 2.0f, bh));

        const auto height = bh * juce::jlimit (0.0f, 1.0f, width);

        if (height > barShownAbove)
        {
            const auto barTop = top + bh - height;
            g.setGradientFill (juce::ColourGradient (barColour.withAlpha (fillAlpha), 0.0f, barTop,
                                                     barColour.withAlpha ((juce::uint8) 0), 0.0f, top + bh, false));
            g.fillRect (juce::Rectangle<float> (sx + 1.0f, barTop, slot - 2.0f, height));

            g.setColour (barColour);
            g.fillRect (juce::Rectangle<float> (sx + 1.0f, barTop, slot - 2.0f, 1.0f));
        }

        if (b % 2 == 0)
        {
            g.setColour (Theme::textDim);
            // Bands 0, 2, 4, 6 and 8 use the five entries from firstBandLabel on; skipping the odd
            // ones gives each name two slots of room.
            labels[(size_t) (firstBandLabel + b / 2)].draw (g, StereoAnalyser::bandLabels[(size_t) b],
                                                            juce::Rectangle<float> (sx, (float) ly, 2.0f * slot, 20.0f),
                                                            juce::Justification::centred, true);
        }
    }
}
