// Where the overlays meet the spectrum analyser: the hover readout, the reference lines, the
// target curve and the frequency audition. Each is a no-op until its overlay is in place.
#include "SpectrumAnalyzer.h"

// Paint step 5: the hover readout's range bars.
void SpectrumAnalyzer::paintRangeBars (juce::Graphics&) {}

// Paint step 10: the four reference lines, clipped to the plot with the origin at its corner.
void SpectrumAnalyzer::paintReferenceLines (juce::Graphics&) {}

// Paint step 11: the target curve, clipped to the plot with the origin at its corner.
void SpectrumAnalyzer::paintTargetCurve (juce::Graphics&) {}

// Paint step 13: the frequency audition's response curve and label.
void SpectrumAnalyzer::paintAuditionOverlay (juce::Graphics&) {}

// Paint step 16: the hover readout's crosshair.
void SpectrumAnalyzer::paintCrosshair (juce::Graphics&) {}

// Mouse moved inside the plot: the readout follows it (the caller repaints the plot).
void SpectrumAnalyzer::updateHover (juce::Point<float>) {}

// Mouse outside the plot or gone: the readout goes inactive; true when it was active.
bool SpectrumAnalyzer::deactivateHover() { return false; }

// Tick step 7, on every tick that reaches it: an active readout takes the hovered bin's values.
void SpectrumAnalyzer::pushHoverValues() {}

// Part of resetDisplay: the readout's history rings restart.
void SpectrumAnalyzer::clearHoverHistory() {}

// Right button pressed inside the plot (not on the band strip).
void SpectrumAnalyzer::startFrequencyAudition (juce::Point<float>) {}

// Every drag, after the band strip's handling: an active audition follows the mouse.
void SpectrumAnalyzer::dragFrequencyAudition (juce::Point<float>) {}

// Every release, after the band strip's handling: an active audition ends on the right button.
void SpectrumAnalyzer::endFrequencyAudition (const juce::MouseEvent&) {}

// Called only while peak hold is on and its curves exist.
void SpectrumAnalyzer::openSaveTargetDialog() {}

void SpectrumAnalyzer::openLoadTargetDialog (std::function<void (bool)> completion)
{
    if (completion != nullptr)
        completion (false);
}

void SpectrumAnalyzer::clearTarget() {}
bool SpectrumAnalyzer::isTargetLoaded() const { return false; }
