/*
 * Connects four pills to the analyser in both directions. syncHintBarPills() shows the analyser's
 * current values and installs the handlers. A menu choice and a cycle shortcut then end in the
 * same handler, which looks the index up in the pill's table, sets the analyser and saves its
 * settings. The tables in AnalyserPills link index and value, so pill entries and table entries
 * must stay in the same order.
 */
#include "TalvenorAudioProcessorEditor.h"

#include "AnalyserPills.h"
#include "AnalyzerSettings.h"

// The hint bar's FFT, OVL, DCY and SLP pills: they show the analyser's values and set them.

void TalvenorAudioProcessorEditor::syncHintBarPills()
{
    // Index first, handler second, here and for the other three: showing the current value is not
    // a choice and should not write the settings file.
    hintBar.fftPill.setSelectedIndex (AnalyserPills::fftIndex (spectrumAnalyzer.getFftOrder()));
    hintBar.fftPill.onIndexChanged = [this] (int index) { onFftPillChanged (index); };

    hintBar.overlapPill.setSelectedIndex (AnalyserPills::overlapIndex (spectrumAnalyzer.getOverlapFactor()));
    hintBar.overlapPill.onIndexChanged = [this] (int index) { onOverlapPillChanged (index); };

    hintBar.decayPill.setSelectedIndex (AnalyserPills::decayIndex (spectrumAnalyzer.getCurveDecay()));
    hintBar.decayPill.onIndexChanged = [this] (int index) { onDecayPillChanged (index); };

    hintBar.slopePill.setSelectedIndex (AnalyserPills::slopeIndex (spectrumAnalyzer.getSlope()));
    hintBar.slopePill.onIndexChanged = [this] (int index) { onSlopePillChanged (index); };
}

namespace
{
    // The entry at index goes to the analyser and the settings file; an index outside the
    // table (a menu result the pill never offers) changes nothing.
    template <typename Table, typename Apply>
    void choose (SpectrumAnalyzer& analyser, const Table& table, int index, Apply apply)
    {
        if (! juce::isPositiveAndBelow (index, (int) table.size()))
            return;

        // The setter has to run before the save, which reads all values back from the analyser and
        // writes the whole set, not just the one that changed.
        apply (analyser, table[(size_t) index]);
        Settings::saveAnalyzerSettings (analyser);
    }
}

void TalvenorAudioProcessorEditor::onFftPillChanged (int index)
{
    // Index 2 sets order 13, for example.
    choose (spectrumAnalyzer, AnalyserPills::fftOrders, index, [] (auto& a, int order) { a.setFftOrder (order); });
}

void TalvenorAudioProcessorEditor::onOverlapPillChanged (int index)
{
    choose (spectrumAnalyzer, AnalyserPills::overlapFactors, index, [] (auto& a, int factor) { a.setOverlapFactor (factor); });
}

void TalvenorAudioProcessorEditor::onDecayPillChanged (int index)
{
    choose (spectrumAnalyzer, AnalyserPills::curveDecays, index, [] (auto& a, float decay) { a.setCurveDecay (decay); });
}

void TalvenorAudioProcessorEditor::onSlopePillChanged (int index)
{
    choose (spectrumAnalyzer, AnalyserPills::slopes, index, [] (auto& a, float slope) { a.setSlope (slope); });
}

// The cycle shortcuts: the entry after the pill's own index, wrapping after the last.

void TalvenorAudioProcessorEditor::advanceHintBarPill (DropdownPill& pill, int count, void (TalvenorAudioProcessorEditor::*handler) (int))
{
    // Counts from what the pill shows, not from the analyser's value: a decay of 0.9 shows as
    // index 2, so the next step is index 3, 0.99. The handler is called directly and does not
    // depend on onIndexChanged being set.
    pill.setSelectedIndex (AnalyserPills::next (pill.getSelectedIndex(), count));
    (this->*handler) (pill.getSelectedIndex());
}

void TalvenorAudioProcessorEditor::advanceFftPill()
{
    // The count must come from the table that the handler uses. With three orders, index 2 wraps
    // to 0 and order 11.
    advanceHintBarPill (hintBar.fftPill, (int) AnalyserPills::fftOrders.size(), &TalvenorAudioProcessorEditor::onFftPillChanged);
}

void TalvenorAudioProcessorEditor::advanceOverlapPill()
{
    advanceHintBarPill (hintBar.overlapPill, (int) AnalyserPills::overlapFactors.size(), &TalvenorAudioProcessorEditor::onOverlapPillChanged);
}

void TalvenorAudioProcessorEditor::advanceDecayPill()
{
    // This table has four entries, so 0.99 at index 3 is followed by 0.0.
    advanceHintBarPill (hintBar.decayPill, (int) AnalyserPills::curveDecays.size(), &TalvenorAudioProcessorEditor::onDecayPillChanged);
}

void TalvenorAudioProcessorEditor::advanceSlopePill()
{
    advanceHintBarPill (hintBar.slopePill, (int) AnalyserPills::slopes.size(), &TalvenorAudioProcessorEditor::onSlopePillChanged);
}
