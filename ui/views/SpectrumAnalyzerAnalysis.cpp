// The spectrum analyser's tick, curve paths, layout and bin positions.
#include "SpectrumAnalyzer.h"

#include "ClippedCurvePath.h"
#include "SpectrumGrid.h"

#include <cmath>
#include <cstring>

namespace
{
    constexpr float glowRise = 0.6f;
    constexpr float glowFall = 0.05f;

    // How far beyond the plot's top and bottom a curve path may reach (the widest curve
    // stroke is 5 px, its mitred corners there point away from the plot).
    constexpr float curveClipMargin = 8.0f;
}

void SpectrumAnalyzer::processNewData (int numNewSamples)
{
    if (frozen)
    {
        ghost.fifo.discardPending();
        pictureUnchanged = true;
        showWaitingGhost();
        return;
    }

    if (numNewSamples <= 0)
    {
        showWaitingGhost();
        return;
    }

    // The readout's history moves with every tick while it shows.
    pictureUnchanged = ! hover.isActive();

    const auto mainFrames = mainScheduler.schedule (numNewSamples, fifo.getHistoryWriteIndex(), fifo.getHistorySize(), fftSize,
                                                    [this] (int start)
                                                    {
                                                        processor.processFrame (fifo.getHistoryLeft(), fifo.getHistoryRight(), start,
                                                                                primaryDb, secondaryDb, SpectrumProcessor::Input::main);
                                                    });

    // The ghost waits for the warm-up too; its FIFO keeps what arrives meanwhile.
    if (mainScheduler.getWarmupRemaining() > 0)
    {
        showWaitingGhost();
        return;
    }

    auto ghostFrames = 0;
    const auto ghostNew = ghost.fifo.pullToHistory();

    if (ghostNew > 0)
        ghostFrames = ghost.scheduler.schedule (ghostNew, ghost.fifo.getHistoryWriteIndex(), ghost.fifo.getHistorySize(), fftSize,
                                                [this] (int start)
                                                {
                                                    processor.processFrame (ghost.fifo.getHistoryLeft(), ghost.fifo.getHistoryRight(), start,
                                                                            ghost.primaryDb, ghost.secondaryDb, SpectrumProcessor::Input::ghost);
                                                });

    const auto w = plotArea.getWidth();
    const auto h = plotArea.getHeight();
    const auto hasPlot = w > 0.0f && h > 0.0f;

    if (mainFrames > 0 && hasPlot)
        updateMainCurves (h);

    // While the main curves move, a ghost frame on a tick without a main frame is drawn with
    // the main curves' next frame, at most a hop later: the curves' picture is then redrawn
    // once per hop, not twice.
    const auto ghostWaited = ghostWaitsForMain && mainFrames > 0;

    if (mainFrames > 0)
    {
        mainCurvesMoving = curvesRebuilt;
        ghostWaitsForMain = false;
    }
    else if (ghostFrames > 0 && hasPlot && mainCurvesMoving)
    {
        ghostWaitsForMain = true;
    }

    if (ghostFrames > 0 && hasPlot)
    {
        rebuildCurve (2, ghost.primaryPath, ghost.primaryDb, h, true);
        rebuildCurve (3, ghost.secondaryPath, ghost.secondaryDb, h, true);

        if (peakHold.enabled)
        {
            peakHold.updateGhost (ghost.primaryDb, ghost.secondaryDb, numBins);
            rebuildCurve (6, ghostPrimaryHoldPath, peakHold.ghostPrimary, h, false);
            rebuildCurve (7, ghostSecondaryHoldPath, peakHold.ghostSecondary, h, false);
        }
    }

    pushHoverValues();

    if (curvesRebuilt || ghostWaited || shownGlowLevel() != analysed.glowLevel)
        if (analysisMovedPicture())
            pictureUnchanged = false;

    curvesRebuilt = false;
}

// Audio stopped, frozen or warming up: no main frame is coming soon, so a waiting ghost frame
// is shown now.
void SpectrumAnalyzer::showWaitingGhost()
{
    if (! ghostWaitsForMain)
        return;

    ghostWaitsForMain = false;
    repaintRequested = true;
}

bool SpectrumAnalyzer::analysisMovedPicture()
{
    const auto glow = shownGlowLevel();
    auto moved = glow != analysed.glowLevel;

    // A curve that is not shown (a hidden ghost, holds while hold is off) moves nothing.
    SpectrumCurveLayer::Inputs shown;
    shown.primaryVisible = primaryVisible;
    shown.secondaryVisible = secondaryVisible;
    shown.ghostVisible = ghostVisible;
    shown.holdOn = peakHold.enabled;

    for (size_t i = 0; i < analysed.changes.size(); ++i)
    {
        const auto changes = builtCurves[i].changes;

        if (! SpectrumCurveLayer::isDrawn (shown, i) || (ghostWaitsForMain && SpectrumCurveLayer::isGhostSlot (i))
            || analysed.changes[i] == changes)
            continue;

        analysed.changes[i] = changes;
        moved = true;
    }

    analysed.glowLevel = glow;
    return moved;
}

float SpectrumAnalyzer::shownGlowLevel() const noexcept
{
    return subBassLevel > glowThreshold ? subBassLevel : 0.0f;
}

void SpectrumAnalyzer::updateMainCurves (float plotHeight)
{
    rebuildCurve (0, primaryPath, primaryDb, plotHeight, true);
    rebuildCurve (1, secondaryPath, secondaryDb, plotHeight, true);

    // Energy below 20 Hz lights the glow: fast rise, slow fall.
    const auto binHz = currentSampleRate > 0.0 ? (float) currentSampleRate / (float) fftSize : 1.0f;
    const auto last = juce::jlimit (1, juce::jmax (1, numBins - 1), (int) std::ceil (20.0f / binHz));
    auto peak = -20.0f;

    for (int i = 0; i <= last && i < (int) primaryDb.size(); ++i)
        peak = juce::jmax (peak, primaryDb[(size_t) i]);

    const auto target = juce::jlimit (0.0f, 1.0f, (peak + 20.0f) / 19.0f);
    subBassLevel += (target - subBassLevel) * (target > subBassLevel ? glowRise : glowFall);

    if (peakHold.enabled)
    {
        peakHold.updateMain (primaryDb, secondaryDb, numBins);
        holdHasFrames = true;
        rebuildCurve (4, mainPrimaryHoldPath, peakHold.mainPrimary, plotHeight, false);
        rebuildCurve (5, mainSecondaryHoldPath, peakHold.mainSecondary, plotHeight, false);
    }
}

void SpectrumAnalyzer::rebuildCurve (int slot, juce::Path& path, const std::vector<float>& curveDb,
                                     float plotHeight, bool closeToBottom)
{
    // The same levels on the same axes give the same path: a settled curve (silence, an
    // unchanged hold) is not built again.
    auto& built = builtCurves[(size_t) slot];
    const auto pathIsAsBuilt = built.valid && built.nonEmpty == ! path.isEmpty();

    if (pathIsAsBuilt && built.binGeneration == binGeneration && built.plotHeight == plotHeight
        && built.minDb == range.minDb && built.maxDb == range.maxDb && built.numBins == numBins
        && built.levels.size() == curveDb.size()
        && (curveDb.empty() || std::memcmp (built.levels.data(), curveDb.data(), curveDb.size() * sizeof (float)) == 0))
        return;

    // Levels that moved only where they show nowhere (below the floor, or beaten in their
    // column) give the same points, and so the same path.
    pickCurvePoints (curveDb, plotHeight);

    if (! (pathIsAsBuilt && built.plotHeight == plotHeight && built.points.size() == curvePoints.size()
           && (curvePoints.empty()
               || std::memcmp (built.points.data(), curvePoints.data(), curvePoints.size() * sizeof (curvePoints[0])) == 0)))
    {
        pathFromCurvePoints (path, plotHeight, closeToBottom);
        built.points.assign (curvePoints.begin(), curvePoints.end());
        ++built.changes;
        curvesRebuilt = true;
    }

    built.levels.assign (curveDb.begin(), curveDb.end());
    built.binGeneration = binGeneration;
    built.plotHeight = plotHeight;
    built.minDb = range.minDb;
    built.maxDb = range.maxDb;
    built.numBins = numBins;
    built.nonEmpty = ! path.isEmpty();
    built.valid = true;
}

void SpectrumAnalyzer::buildCurvePath (juce::Path& path, const std::vector<float>& curveDb,
                                       float, float plotHeight, bool closeToBottom)
{
    pickCurvePoints (curveDb, plotHeight);
    pathFromCurvePoints (path, plotHeight, closeToBottom);
}

void SpectrumAnalyzer::pickCurvePoints (const std::vector<float>& curveDb, float plotHeight)
{
    curvePoints.clear();

    if (numBins < 3 || binX.empty())
        return;

    // Never more values than the curve holds: a target curve may be shorter than the bins.
    const auto count = (int) juce::jmin (curveDb.size(), binX.size(), (size_t) numBins);

    if (count < 3)
        return;

    curvePoints.reserve ((size_t) numBins - 1);
    binColumns.pickPoints (binX, curveDb.data(), count, range.minDb, range.maxDb - range.minDb, plotHeight, curvePoints);
}

void SpectrumAnalyzer::pathFromCurvePoints (juce::Path& path, float plotHeight, bool closeToBottom)
{
    path.clear();

    if (curvePoints.empty())
        return;

    const auto n = (int) curvePoints.size();

    // A line marker takes 3 floats, a cubic 7.
    path.preallocateSpace (7 * n + 10);

    const auto& first = curvePoints.front();

    // Held to a band a little taller than the plot, so that a level far off it (a target
    // of 1000 dB) never reaches the stroker or dasher as a line thousands of pixels long.
    // Inside the band the curve is unchanged, and the band's edges lie beyond the plot's
    // clip by more than the widest stroke reaches.
    ClippedCurvePath clipped (path, -curveClipMargin, plotHeight + curveClipMargin);

    if (closeToBottom)
    {
        clipped.startNewSubPath ({ first.x, plotHeight });
        clipped.lineTo (first);
    }
    else
    {
        clipped.startNewSubPath (first);
        clipped.lineTo (first);
    }

    const auto at = [this, n] (int j) { return curvePoints[(size_t) juce::jlimit (0, n - 1, j)]; };

    for (int j = 0; j + 1 < n; ++j)
    {
        const auto p0 = at (j - 1);
        const auto p1 = at (j);
        const auto p2 = at (j + 1);
        const auto p3 = at (j + 2);

        if (p2.x - p1.x < 1.0f)
        {
            clipped.lineTo (p2);
            continue;
        }

        const auto c1 = p1 + (p2 - p0) / 6.0f;
        const auto c2 = p2 - (p3 - p1) / 6.0f;
        clipped.cubicTo (c1, c2, p2);
    }

    if (closeToBottom)
    {
        clipped.lineTo ({ curvePoints.back().x, plotHeight });
        clipped.closeSubPath();
    }
}

//==============================================================================
void SpectrumAnalyzer::updateLayout()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    plotArea = { leftMargin, topMargin, (float) getWidth() - 62.0f, (float) getHeight() - 50.0f };

    // Bins first: they settle the effective lowest frequency that the grid is drawn from.
    rebuildBinPositions();

    auto& params = gridParams;
    params.plotArea = plotArea;
    params.minFrequency = range.minFrequency;
    params.maxFrequency = range.maxFrequency;
    params.octaveSpan = range.octaveSpan;
    params.minDb = range.minDb;
    params.maxDb = range.maxDb;
    params.gridColour = gridColour;
    params.labelColour = gridLabelColour;
    params.highlightedBand = selectedBand;
    params.showBandNames = bandStripEnabled;
    params.leftMargin = 40;
    params.bottomMargin = 26;

    SpectrumGrid::renderGridImage (gridImage, getWidth(), getHeight(), currentDisplayScale(), params);
    backdrop.invalidate();
    ++gridGeneration;
}

float SpectrumAnalyzer::currentDisplayScale() const
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        if (display->scale > 0.0)
            return (float) display->scale;

    return 1.0f;
}

void SpectrumAnalyzer::rebuildBinPositions()
{
    const auto binHz = (float) currentSampleRate / (float) fftSize;
    const auto width = plotArea.getWidth();

    if (binHz <= 0.0f || width <= 0.0f)
        return;

    range.minFrequency = juce::jmax (binHz, range.requestedMinFrequency);
    // A lowest frequency raised past the highest would mirror the axis.
    range.maxFrequency = juce::jmax (range.maxFrequency, range.minFrequency + 1.0f);
    range.octaveSpan = std::log2 (range.maxFrequency / range.minFrequency);

    binX.resize ((size_t) numBins);
    binX[0] = 0.0f;
    ++binGeneration;

    for (int i = 1; i < numBins; ++i)
        binX[(size_t) i] = range.octaveSpan == 0.0f ? 0.0f
                                                     : std::log2 ((float) i * binHz / range.minFrequency) / range.octaveSpan * width;

    binColumns.assign (binX);
}
