// Where the overlays meet the spectrum analyser: the hover readout, the reference lines, the
// target curve and the frequency audition. Each is a no-op until its overlay is in place.
#include "SpectrumAnalyzer.h"

void SpectrumAnalyzer::paintRangeBars (juce::Graphics&) {}
void SpectrumAnalyzer::paintReferenceLines (juce::Graphics&) {}
void SpectrumAnalyzer::paintTargetCurve (juce::Graphics&) {}
void SpectrumAnalyzer::paintAuditionOverlay (juce::Graphics&) {}
void SpectrumAnalyzer::paintCrosshair (juce::Graphics&) {}

void SpectrumAnalyzer::updateHover (juce::Point<float>) {}
bool SpectrumAnalyzer::deactivateHover() { return false; }
void SpectrumAnalyzer::pushHoverValues() {}
void SpectrumAnalyzer::clearHoverHistory() {}

void SpectrumAnalyzer::startFrequencyAudition (juce::Point<float>) {}
void SpectrumAnalyzer::dragFrequencyAudition (juce::Point<float>) {}
void SpectrumAnalyzer::endFrequencyAudition (const juce::MouseEvent&) {}

void SpectrumAnalyzer::openSaveTargetDialog() {}

void SpectrumAnalyzer::openLoadTargetDialog (std::function<void (bool)> completion)
{
    if (completion != nullptr)
        completion (false);
}

void SpectrumAnalyzer::clearTarget() {}
bool SpectrumAnalyzer::isTargetLoaded() const { return false; }
