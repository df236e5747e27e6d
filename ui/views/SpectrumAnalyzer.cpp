/*
 * Sets up the spectrum view and carries out its simple controls: visibility, freezing, channel
 * mode, peak hold, target curve and theme. Changes that only affect painting set a flag and
 * repaint, while a new channel mode or peak hold setting goes through resetDisplay, which drops
 * the levels gathered so far. Incoming audio is only queued here, with the main and ghost signals
 * in separate FIFOs.
 */
#include "SpectrumAnalyzer.h"

#include "ui/toolkit/Theme.h"

namespace
{
    // Four corner brackets on a 12 x 12 box, drawn in black for tinting.
    const char* const fullscreenIconSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12">)"
        R"(<path d="M0,3.5 L0,0 L3.5,0" fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>)"
        R"(<path d="M8.5,0 L12,0 L12,3.5" fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>)"
        R"(<path d="M0,8.5 L0,12 L3.5,12" fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>)"
        R"(<path d="M12,8.5 L12,12 L8.5,12" fill="none" stroke="#000000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>)"
        R"(</svg>)";
}

SpectrumAnalyzer::SpectrumAnalyzer()
    : AudioVisualizerBase (fifoStorage, 8192),
      fullscreenButton ("FS", Theme::accentBlue, 14.0f),
      primaryColour (Theme::accent),
      secondaryColour (Theme::traceSecondary),
      referencePrimaryColour (Theme::referencePrimary),
      referenceSecondaryColour (Theme::referenceSecondary),
      backgroundColour (Theme::background),
      gridColour (Theme::surface.withAlpha ((juce::uint8) 0x80)),
      gridLabelColour (Theme::textDim)
{
    applyThemeColours();

    processor.setChannelMode (0);
    processor.setSlope (0.0f);
    // The processor gets the decay limited to 0..1; the member itself is left as it is.
    processor.setDecay (juce::jlimit (0.0f, 1.0f, curveDecay));

    // Order 13 means 2^13 = 8192 samples per transform, which gives 4097 bins.
    setFftOrder (13);
    // Being opaque, the view must paint its whole area, since JUCE does not draw what lies behind
    // it.
    setOpaque (true);

    fullscreenButton.setIcon (fullscreenIconSvg);
    fullscreenButton.onClick = [this]
    {
        // Checked at the click, so the owner may set or clear the callback at any time after
        // construction.
        if (onFullscreenChanged != nullptr)
            onFullscreenChanged (fullscreenButton.getToggleState());
    };
    addAndMakeVisible (fullscreenButton);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    // The timer goes first so that no further tick starts during teardown. The dialogs and the
    // hint are then released while the other members still exist.
    stopTimer();
    overwriteBox.reset();
    fileChooser.reset();
    activeHint.reset();
}

//==============================================================================
void SpectrumAnalyzer::pushAudio (const juce::AudioBuffer<float>& buffer)
{
    AudioVisualizerBase::pushAudio (buffer);
}

// The processor is not touched here; it takes the rate from currentSampleRate in
// sampleRateChanged.
void SpectrumAnalyzer::setSampleRate (double sampleRate)
{
    AudioVisualizerBase::setSampleRate (sampleRate);
}

void SpectrumAnalyzer::pushGhostAudio (const juce::AudioBuffer<float>& buffer)
{
    pushBlock (ghost.fifo, buffer);
}

//==============================================================================
void SpectrumAnalyzer::setPrimaryVisible (bool visible)
{
    // Only the flag changes, so the curve's levels and path are still there when it is shown
    // again.
    primaryVisible = visible;
    repaint();
}

void SpectrumAnalyzer::setSecondaryVisible (bool visible)
{
    secondaryVisible = visible;
    repaint();
}

void SpectrumAnalyzer::setGhostVisible (bool visible)
{
    ghostVisible = visible;
    repaint();
}

// Neither resets nor repaints, so the curves keep the levels they have.
void SpectrumAnalyzer::setFrozen (bool shouldFreeze)
{
    frozen = shouldFreeze;
}

bool SpectrumAnalyzer::isFrozen() const
{
    return frozen;
}

void SpectrumAnalyzer::setChannelMode (int mode)
{
    // Any value other than 1 or 2 becomes 0, so a mode of 7 acts as 0. The reset keeps levels and
    // holds of the old mode from mixing with the new one.
    channelMode = (mode == 1 || mode == 2) ? mode : 0;
    processor.setChannelMode (channelMode);
    resetDisplay();
}

// Takes no action: nothing in this view's state depends on the availability.
void SpectrumAnalyzer::setSidechainAvailable (bool)
{
}

void SpectrumAnalyzer::setReferenceMode (bool referenceOn)
{
    referenceMode = referenceOn;
    repaint();
}

//==============================================================================
void SpectrumAnalyzer::setPeakHold (bool hold)
{
    // Setting the same value again also resets, which clears the live curves and the ghost along
    // with the holds.
    peakHold.enabled = hold;
    resetDisplay();
}

bool SpectrumAnalyzer::isPeakHold() const
{
    return peakHold.enabled;
}

void SpectrumAnalyzer::auditionBand (bool active, float centreHz, float q)
{
    if (onBandAudition != nullptr)
        onBandAudition (active, centreHz, q);
}

void SpectrumAnalyzer::saveTargetCurve()
{
    // Until a main frame has run, the holds contain nothing but the floor level. resetDisplay
    // clears holdHasFrames, so a change of channel mode also blocks saving until the next frame.
    if (! peakHold.enabled || ! holdHasFrames)
        return;

    openSaveTargetDialog();
}

void SpectrumAnalyzer::loadTargetCurve (std::function<void (bool)> completion)
{
    openLoadTargetDialog (std::move (completion));
}

void SpectrumAnalyzer::clearTargetCurve()
{
    clearTarget();
    repaint();
}

bool SpectrumAnalyzer::hasTargetCurve() const
{
    return isTargetLoaded();
}

// Hiding keeps the target loaded; clearTargetCurve is what drops it.
void SpectrumAnalyzer::setTargetVisible (bool visible)
{
    targetVisible = visible;
    repaint();
}

bool SpectrumAnalyzer::isTargetVisible() const
{
    return targetVisible;
}

//==============================================================================
void SpectrumAnalyzer::applyThemeColours()
{
    // The colours are set before updateLayout, which renders the grid image and would otherwise
    // use the old ones.
    backgroundColour = Theme::background;
    gridColour = Theme::surface.withAlpha ((juce::uint8) 0x80);
    gridLabelColour = Theme::textDim;
    updateLayout();
    repaint();
}

void SpectrumAnalyzer::setFullscreenButtonState (bool on)
{
    fullscreenButton.setToggleState (on, juce::dontSendNotification);
}

void SpectrumAnalyzer::resetDisplay()
{
    const auto floor = range.minDb;

    // assign both resizes to the current bin count and overwrites the old levels, so this also
    // serves after a change of numBins.
    primaryDb.assign ((size_t) numBins, floor);
    secondaryDb.assign ((size_t) numBins, floor);
    processor.setFloorDb (floor);

    ghost.resize (fftSize, SpectrumFrameScheduler::historySizeFor (fftSize, fifoCapacity), floor, 0);

    // Emptied as well as the levels, because a path would otherwise go on showing the old curve
    // until it is next rebuilt.
    for (auto* path : { &primaryPath, &secondaryPath, &mainPrimaryHoldPath, &mainSecondaryHoldPath,
                        &ghostPrimaryHoldPath, &ghostSecondaryHoldPath, &ghost.primaryPath, &ghost.secondaryPath })
        path->clear();

    // The holds restart at the floor, and saving a target has to wait for a new main frame.
    peakHold.resize (numBins, floor);
    holdHasFrames = false;
    ghostWaitsForMain = false;
    clearHoverHistory();
    repaint();
}

void SpectrumAnalyzer::resized()
{
    updateLayout();
    // At a width of 800 the button spans x 754 to 774, leaving 26 px to its right.
    fullscreenButton.setBounds (getWidth() - 46, 28, 20, 20);
}

void SpectrumAnalyzer::sampleRateChanged()
{
    processor.setSampleRate (currentSampleRate);

    // Before the first layout the plot has no width to spread the bins over, so only the processor
    // learns the rate. Later a new rate moves each bin's frequency, and with it the bin's x.
    if (plotArea.getWidth() > 0.0f)
    {
        rebuildBinPositions();
        updateLayout();
    }
}
