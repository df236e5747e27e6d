#include "TalvenorAudioProcessorEditor.h"

#include "AnalyserPills.h"
#include "AnalyzerSettings.h"

// The hint bar's FFT, OVL, DCY and SLP pills: they show the analyser's values and set them.

void TalvenorAudioProcessorEditor::syncHintBarPills()
{
    hintBar.fftPill.setSelectedIndex (AnalyserPills::fftIndex (spectrumAnalyzer.getFftOrder()));
    hintBar.fftPill.onIndexChanged = [this] (int index) { onFftPillChanged (index); };

    hintBar.overlapPill.setSelectedIndex (AnalyserPills::overlapIndex (spectrumAnalyzer.getOverlapFactor()));
    hintBar.overlapPill.onIndexChanged = [this] (int index) { onOverlapPillChanged (index); };

    hintBar.decayPill.setSelectedIndex (AnalyserPills::decayIndex (spectrumAnalyzer.getCurveDecay()));
    hintBar.decayPill.onIndexChanged = [this] (int index) { onDecayPillChanged (index); };

    hintBar.slopePill.setSelectedIndex (AnalyserPills::slopeIndex (spectrumAnalyzer.getSlope()));
    hintBar.slopePill.onIndexChanged = [this] (int index) { onSlopePillChanged (index); };
}

// An index outside a table (a menu result the pill never offers) changes nothing.

void TalvenorAudioProcessorEditor::onFftPillChanged (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) AnalyserPills::fftOrders.size()))
        return;

    spectrumAnalyzer.setFftOrder (AnalyserPills::fftOrders[(size_t) index]);
    Settings::saveAnalyzerSettings (spectrumAnalyzer);
}

void TalvenorAudioProcessorEditor::onOverlapPillChanged (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) AnalyserPills::overlapFactors.size()))
        return;

    spectrumAnalyzer.setOverlapFactor (AnalyserPills::overlapFactors[(size_t) index]);
    Settings::saveAnalyzerSettings (spectrumAnalyzer);
}

void TalvenorAudioProcessorEditor::onDecayPillChanged (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) AnalyserPills::curveDecays.size()))
        return;

    spectrumAnalyzer.setCurveDecay (AnalyserPills::curveDecays[(size_t) index]);
    Settings::saveAnalyzerSettings (spectrumAnalyzer);
}

void TalvenorAudioProcessorEditor::onSlopePillChanged (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) AnalyserPills::slopes.size()))
        return;

    spectrumAnalyzer.setSlope (AnalyserPills::slopes[(size_t) index]);
    Settings::saveAnalyzerSettings (spectrumAnalyzer);
}

// The cycle shortcuts: the entry after the pill's own index, wrapping after the last.

void TalvenorAudioProcessorEditor::advanceHintBarPill (DropdownPill& pill, int count, void (TalvenorAudioProcessorEditor::*handler) (int))
{
    pill.setSelectedIndex (AnalyserPills::next (pill.getSelectedIndex(), count));
    (this->*handler) (pill.getSelectedIndex());
}

void TalvenorAudioProcessorEditor::advanceFftPill()
{
    advanceHintBarPill (hintBar.fftPill, (int) AnalyserPills::fftOrders.size(), &TalvenorAudioProcessorEditor::onFftPillChanged);
}

void TalvenorAudioProcessorEditor::advanceOverlapPill()
{
    advanceHintBarPill (hintBar.overlapPill, (int) AnalyserPills::overlapFactors.size(), &TalvenorAudioProcessorEditor::onOverlapPillChanged);
}

void TalvenorAudioProcessorEditor::advanceDecayPill()
{
    advanceHintBarPill (hintBar.decayPill, (int) AnalyserPills::curveDecays.size(), &TalvenorAudioProcessorEditor::onDecayPillChanged);
}

void TalvenorAudioProcessorEditor::advanceSlopePill()
{
    advanceHintBarPill (hintBar.slopePill, (int) AnalyserPills::slopes.size(), &TalvenorAudioProcessorEditor::onSlopePillChanged);
}
