// The spectrum analyser's painting, back to front.
#include "SpectrumAnalyzer.h"

#include "AuditionBands.h"
#include "ui/toolkit/JuceCompat.h"
#include "ui/toolkit/Theme.h"

namespace
{
    // Alphas are out of 255: 0x14 is 20, about 8%, and 0x59 is 89, about 35%, so the ghost's
    // outline stands out from its faint fill.
    constexpr juce::uint8 ghostFillAlpha = 0x14;
    constexpr juce::uint8 ghostStrokeAlpha = 0x59;
    // Alphas at the top of the ramps, about 30% and 25%; updateFillRamps fades both to 0 at the
    // plot's bottom.
    constexpr juce::uint8 primaryRampAlpha = 0x4c;
    constexpr juce::uint8 secondaryRampAlpha = 0x40;
}

void SpectrumAnalyzer::paint (juce::Graphics& g)
{
    // A see-through background cannot be kept in an opaque image. The hover's range bars lie
    // between the channel label and the curves: while they show, the layer is drawn with them
    // on every paint.
    if (! backgroundColour.isOpaque())
    {
        // No picture is kept on this path: the curves are drawn straight into g on each paint.
        paintBackdropAndCurves (g, true);
    }
    else
    {
        const auto inputs = curveLayerInputs (g);
        // The layer calls the lambda only when its kept image is out of date, and within this
        // call, so capturing the local inputs by reference holds.
        curveLayer.paint (g, inputs, curveLayerPaths(),
                          [this, &inputs] (juce::Graphics& layer) { paintBackdropAndCurves (layer, inputs.rangeBars); },
                          ghostWaitsForMain);
    }

    {
        // The reference lines and target curve are drawn relative to the plot. The scope restores
        // the origin before the band overlays, which add the plot's position themselves.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plotArea.toNearestInt());
        g.setOrigin (plotArea.getPosition().toInt());

        paintReferenceLines (g);
        paintTargetCurve (g);
    }

    paintAuditionOverlay (g);
    paintBandHover (g);
    paintSelectedBand (g);
    paintCrosshair (g);
}

// Paint steps 1 to 9: background, grid, glow, channel label, the range bars when asked, and
// the ghost, main and hold curves clipped to the plot.
void SpectrumAnalyzer::paintBackdropAndCurves (juce::Graphics& g, bool withRangeBars)
{
    // g is either the component's own context or the curve layer's image. Whatever is drawn from
    // here on must depend only on what curveLayerInputs and curveLayerPaths report, or the kept
    // image would go on showing an old state.
    backdrop.paint (g, getWidth(), getHeight(), backgroundColour, gridImage, gridParams);

    paintGlow (g);
    paintChannelModeLabel (g);

    if (withRangeBars)
        paintRangeBars (g);

    // The clip is set while coordinates are still the component's; after the origin moves, the
    // plot's top left is (0, 0), which is what the plot-relative paths expect.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (plotArea.toNearestInt());
    g.setOrigin (plotArea.getPosition().toInt());

    paintGhostCurves (g);
    paintMainCurves (g);
    paintHoldCurves (g);
}

SpectrumCurveLayer::Inputs SpectrumAnalyzer::curveLayerInputs (juce::Graphics& g) const
{
    // Each value that changes the picture below the reference lines belongs here, since the layer
    // compares these fields to decide whether to redraw.
    SpectrumCurveLayer::Inputs in;
    in.width = getWidth();
    in.height = getHeight();
    in.scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    in.plot = plotArea;
    in.backgroundArgb = backgroundColour.getARGB();
    in.traceArgb = { primaryColour.getARGB(), secondaryColour.getARGB(),
                     referencePrimaryColour.getARGB(), referenceSecondaryColour.getARGB() };
    in.referenceMode = referenceMode;
    in.primaryVisible = primaryVisible;
    in.secondaryVisible = secondaryVisible;
    in.ghostVisible = ghostVisible;
    in.holdOn = peakHold.enabled;
    in.solidFill = solidFill;
    in.glowLevel = shownGlowLevel();
    in.channelMode = channelMode;
    // The grid image itself is not compared; a changed number is what tells the layer that the
    // grid differs.
    in.gridGeneration = gridGeneration;
    in.rangeBars = hover.isActive();
    return in;
}

SpectrumCurveLayer::Paths SpectrumAnalyzer::curveLayerPaths() const
{
    // The order is fixed by the slot numbers in SpectrumCurveLayer::isDrawn and isGhostSlot: 0 and
    // 1 main, 2 and 3 ghost, 4 and 5 main holds, 6 and 7 ghost holds. The pointers lead to members
    // and the layer copies the paths it needs to keep.
    return { &primaryPath, &secondaryPath, &ghost.primaryPath, &ghost.secondaryPath,
             &mainPrimaryHoldPath, &mainSecondaryHoldPath, &ghostPrimaryHoldPath, &ghostSecondaryHoldPath };
}

void SpectrumAnalyzer::paintGlow (juce::Graphics& g)
{
    if (subBassLevel <= glowThreshold)
        return;

    // Both width and strength grow with the level: at 0.5 on a plot 1000 wide the glow is 90 wide,
    // with alpha 0.5 * 0.45 * 255 = 57.
    const auto w = plotArea.getWidth() * 0.18f * subBassLevel;
    const auto alpha = (juce::uint8) juce::roundToInt (subBassLevel * 0.45f * 255.0f);
    const auto colour = juce::Colour (0xffff4400).withAlpha (alpha);

    // Both ends share the same y, so the colour fades only from left to right and reaches zero
    // alpha at the right edge of the filled strip.
    g.setGradientFill (juce::ColourGradient (colour, plotArea.getX(), 0.0f,
                                             colour.withAlpha ((juce::uint8) 0), plotArea.getX() + w, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (plotArea.getX(), plotArea.getY(), w, plotArea.getHeight()));
}

void SpectrumAnalyzer::paintChannelModeLabel (juce::Graphics& g)
{
    // Mode 1 and mode 2 have their own labels; every other value shows M/S.
    const auto* label = channelMode == 1 ? "L/R" : channelMode == 2 ? "TRN" : "M/S";

    // withAlpha also has a float overload taking 0 to 1; the cast picks the one that takes a byte.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
    g.setFont (juce::FontOptions (32.0f).withStyle ("Bold"));
    g.drawText (label,
                juce::Rectangle<int> (juce::roundToInt (plotArea.getX()), juce::roundToInt (plotArea.getY()),
                                      juce::roundToInt (plotArea.getWidth()), 36),
                juce::Justification::centredTop, false);
}

void SpectrumAnalyzer::paintGhostCurves (juce::Graphics& g)
{
    // An empty primary ghost path hides the secondary ghost too. SpectrumCurveLayer::isDrawn
    // relies on this: it keeps watching the primary ghost path even while the primary trace is
    // hidden.
    if (! ghostVisible || ghost.primaryPath.isEmpty())
        return;

    // The ghost wears the pair of colours the main curves do not: in reference mode the main
    // curves take the reference colours and the ghost takes the other two.
    const auto ghostPrimary = referenceMode ? primaryColour : referencePrimaryColour;
    const auto ghostSecondary = referenceMode ? secondaryColour : referenceSecondaryColour;

    const auto draw = [&g] (const juce::Path& path, CachedFill& fill, CachedStroke& stroke, juce::Colour colour)
    {
        g.setColour (colour.withAlpha (ghostFillAlpha));
        fill.fill (g, path);
        g.setColour (colour.withAlpha (ghostStrokeAlpha));
        stroke.stroke (g, path);
    };

    // Secondary goes first so that the primary trace lies on top; the main and hold curves keep
    // the same order.
    if (secondaryVisible)
        draw (ghost.secondaryPath, ghostSecondaryFill, ghostSecondaryStroke, ghostSecondary);

    if (primaryVisible)
        draw (ghost.primaryPath, ghostPrimaryFill, ghostPrimaryStroke, ghostPrimary);
}

void SpectrumAnalyzer::updateFillRamps()
{
    const auto mainPrimary = referenceMode ? referencePrimaryColour : primaryColour;
    const auto mainSecondary = referenceMode ? referenceSecondaryColour : secondaryColour;

    // The ramps are rebuilt only when a colour or the plot's top or height has changed. Exact
    // float comparison is enough, as the stored values are plain copies from the last rebuild.
    if (fillRamps.primaryColour == mainPrimary && fillRamps.secondaryColour == mainSecondary
        && fillRamps.plotY == plotArea.getY() && fillRamps.plotHeight == plotArea.getHeight())
        return;

    // The paths are plot-relative: the ramps run from the plot's top (0) to its bottom.
    const auto bottom = plotArea.getHeight();
    fillRamps.primary = juce::ColourGradient (mainPrimary.withAlpha (primaryRampAlpha), 0.0f, 0.0f,
                                              mainPrimary.withAlpha ((juce::uint8) 0), 0.0f, bottom, false);
    fillRamps.secondary = juce::ColourGradient (mainSecondary.withAlpha (secondaryRampAlpha), 0.0f, 0.0f,
                                                mainSecondary.withAlpha ((juce::uint8) 0), 0.0f, bottom, false);
    fillRamps.primaryColour = mainPrimary;
    fillRamps.secondaryColour = mainSecondary;
    fillRamps.plotY = plotArea.getY();
    fillRamps.plotHeight = plotArea.getHeight();
}

void SpectrumAnalyzer::paintMainCurves (juce::Graphics& g)
{
    const auto mainPrimary = referenceMode ? referencePrimaryColour : primaryColour;
    const auto mainSecondary = referenceMode ? referenceSecondaryColour : secondaryColour;

    // A solid fill does not read the ramps, so they may lag behind the colours meanwhile; the
    // first paint with ramps brings them up to date before draw uses them.
    if (! solidFill)
        updateFillRamps();

    const auto draw = [&] (const juce::Path& path, CachedFill& fill, CachedStroke& stroke, juce::Colour colour,
                           const juce::ColourGradient& ramp)
    {
        if (path.isEmpty())
            return;

        if (solidFill)
        {
            g.setColour (colour.withAlpha (0.5f));
            fill.fill (g, path);
        }
        else
        {
            g.setGradientFill (ramp);
            fill.fillWithRamp (g, path);
        }

        // The stroke follows the fill so that the outline is not tinted by it.
        g.setColour (colour);
        stroke.stroke (g, path);
    };

    if (secondaryVisible)
        draw (secondaryPath, mainSecondaryFill, mainSecondaryStroke, mainSecondary, fillRamps.secondary);

    if (primaryVisible)
        draw (primaryPath, mainPrimaryFill, mainPrimaryStroke, mainPrimary, fillRamps.primary);
}

void SpectrumAnalyzer::paintHoldCurves (juce::Graphics& g)
{
    // The conditions in this method are mirrored by slots 4 to 7 in SpectrumCurveLayer::isDrawn;
    // change them together, or a hold curve could change without the kept image being redrawn.
    if (! peakHold.enabled)
        return;

    const auto mainPrimary = referenceMode ? referencePrimaryColour : primaryColour;
    const auto mainSecondary = referenceMode ? referenceSecondaryColour : secondaryColour;
    const auto ghostPrimary = referenceMode ? primaryColour : referencePrimaryColour;
    const auto ghostSecondary = referenceMode ? secondaryColour : referenceSecondaryColour;

    if (ghostVisible)
    {
        // Each hold curve has its own stroke object: 0 and 1 for the main pair, 2 and 3 for the
        // ghost pair. Ghost holds are painted first, beneath the main ones.
        if (secondaryVisible)
            holdStrokes[3].paint (g, ghostSecondaryHoldPath, ghostSecondary);

        if (primaryVisible)
            holdStrokes[2].paint (g, ghostPrimaryHoldPath, ghostPrimary);
    }

    if (secondaryVisible)
        holdStrokes[1].paint (g, mainSecondaryHoldPath, mainSecondary);

    if (primaryVisible)
        holdStrokes[0].paint (g, mainPrimaryHoldPath, mainPrimary);
}

void SpectrumAnalyzer::paintBandHover (juce::Graphics& g)
{
    // A selected band suppresses the hover highlight. The index is checked at both ends before it
    // is used on the table.
    if (! bandStripEnabled || hoveredBand < 0 || hoveredBand >= (int) kAuditionBands.size() || selectedBand >= 0)
        return;

    const auto& band = kAuditionBands[(size_t) hoveredBand];
    // The band is cut to the visible range: one from 20 to 60 Hz in a view starting at 30 Hz is
    // drawn from 30 to 60. A band wholly outside leaves lo at or above hi and is skipped.
    const auto lo = juce::jmax (range.minFrequency, band.lowHz);
    const auto hi = juce::jmin (range.maxFrequency, band.highHz);

    if (! (lo < hi))
        return;

    const auto x1 = range.frequencyToX (lo, plotArea.getWidth());
    const auto x2 = range.frequencyToX (hi, plotArea.getWidth());

    g.setColour (Theme::accentBlue.withAlpha ((juce::uint8) 0x2e));
    g.fillRect (juce::Rectangle<float> (plotArea.getX() + x1, (float) bandStripTop, x2 - x1, (float) bandStripHeight));
}

void SpectrumAnalyzer::paintSelectedBand (juce::Graphics& g)
{
    // Written as "not less than" so that equal, reversed and NaN edges all return here.
    if (selectedBand < 0 || ! (selectedBandLow < selectedBandHigh))
        return;

    const auto lo = juce::jmax (range.minFrequency, selectedBandLow);
    const auto hi = juce::jmin (range.maxFrequency, selectedBandHigh);

    if (! (lo < hi))
        return;

    const auto left = plotArea.getX() + range.frequencyToX (lo, plotArea.getWidth());
    const auto right = plotArea.getX() + range.frequencyToX (hi, plotArea.getWidth());

    // The tint runs from clear at the plot's top to 0x26, about 15%, at its bottom.
    g.setGradientFill (juce::ColourGradient (Theme::accentBlue.withAlpha ((juce::uint8) 0), 0.0f, plotArea.getY(),
                                             Theme::accentBlue.withAlpha ((juce::uint8) 0x26), 0.0f, plotArea.getBottom(), false));
    g.fillRect (juce::Rectangle<float> (left, plotArea.getY(), right - left, plotArea.getHeight()));

    g.setColour (Theme::accentBlue.withAlpha ((juce::uint8) 0x99));

    // An edge line is drawn only where the band really ends inside the view; where the view cuts
    // the band off, a line would mark a false edge. The cast to int puts the line on a whole
    // coordinate, 120.7 becoming 120.
    if (lo > range.minFrequency)
        g.fillRect (juce::Rectangle<float> ((float) (int) left, plotArea.getY(), 1.0f, plotArea.getHeight()));

    if (hi < range.maxFrequency)
        g.fillRect (juce::Rectangle<float> ((float) (int) right, plotArea.getY(), 1.0f, plotArea.getHeight()));
}
