/*
 * Applies a stored display tree to the editor and builds such a tree from the current state. Each
 * property is handled on its own: converted, checked or limited, then given to both the control
 * and the view behind it, so one bad value does not stop the rest. Capturing uses the same
 * property names, so a tree it makes can be applied again. A new property needs an entry in both
 * methods.
 */
#include "TalvenorAudioProcessorEditor.h"

#include "AnalyserPills.h"

#include "engine/DisplayValues.h"
#include "engine/StringTables.h"

#include <limits>

// The display state in the processor's "Display" tree. Its values come from host projects
// and presets: a value that is not a finite number is ignored.

namespace
{
    // Limits the number before the cast, because converting a double outside int's range is
    // undefined: 1e12 becomes 2147483647. Fractions are cut off, so 12.7 gives 12.
    std::optional<int> intProperty (const juce::ValueTree& state, const juce::Identifier& name)
    {
        if (const auto number = DisplayValues::finiteNumber (state.getProperty (name)))
            return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), *number);

        return std::nullopt;
    }
}

void TalvenorAudioProcessorEditor::applyDisplayState (const juce::ValueTree& state)
{
    // A channel mode that is not 0, 1 or 2 is mid/side, as the processor reads it.
    if (state.hasProperty (StateIds::channelMode))
    {
        // The conversion gives a mode for whatever it is handed, which is why presence is tested
        // first: a missing property would otherwise change the mode.
        const auto mode = DisplayValues::channelMode (state.getProperty (StateIds::channelMode));
        footerBar.channelModePill.setSelectedIndex (mode);

        if (footerBar.channelModePill.onIndexChanged != nullptr)
            footerBar.channelModePill.onIndexChanged (mode);
    }

    if (const auto value = intProperty (state, StateIds::viewMode))
    {
        // Only 1 selects mode 1; a stored 5 or -1 gives 0.
        const auto mode = *value == 1 ? 1 : 0;
        footerBar.setDisplayMode (mode);
        setViewMode (mode);
    }

    // Indices outside the pills' lists would show an empty pill over an unchanged trace.
    if (const auto value = intProperty (state, StateIds::vScale); value && juce::isPositiveAndBelow (*value, FooterBar::numVerticalScales))
    {
        // The range test above also protects the array lookup below.
        footerBar.verticalScalePill.setSelectedIndex (*value);
        oscilloscope.setVerticalScale (FooterBar::verticalScales[*value]);
    }

    if (const auto value = intProperty (state, StateIds::timeDivision))
    {
        // Unlike the vertical scale, a value out of range is moved to the nearest end: -3 selects
        // the first division.
        const auto division = juce::jlimit (0, FooterBar::numTimeDivisions - 1, *value);
        footerBar.timeDivisionPill.setSelectedIndex (division);
        oscilloscope.setTimeDivision (division);
    }

    if (const auto value = DisplayValues::finiteNumber (state.getProperty (StateIds::spectralColoring)))
    {
        // Any number other than zero switches it on, 0.5 included.
        footerBar.spectralButton.setToggleState (*value != 0.0, juce::dontSendNotification);
        oscilloscope.setSpectralColouring (*value != 0.0);
    }

    // The hint bar's pills show the nearest entry; the analyser keeps the value it was given.
    if (const auto value = intProperty (state, StateIds::fftOrder))
    {
        // Limited before it goes to either side, so analyser and pill agree: 20 becomes order 13
        // and index 2, 9 becomes order 11 and index 0.
        const auto order = juce::jlimit (AnalyserPills::fftOrders.front(), AnalyserPills::fftOrders.back(), *value);
        spectrumAnalyzer.setFftOrder (order);
        hintBar.fftPill.setSelectedIndex (AnalyserPills::fftIndex (order));
    }

    if (const auto value = intProperty (state, StateIds::overlapFactor))
    {
        spectrumAnalyzer.setOverlapFactor (*value);
        // A factor of 3 is in no entry, so the pill shows index 1, which is 4.
        hintBar.overlapPill.setSelectedIndex (AnalyserPills::overlapIndex (*value));
    }

    if (const auto value = DisplayValues::finiteNumber (state.getProperty (StateIds::curveDecay)))
    {
        spectrumAnalyzer.setCurveDecay ((float) *value);
        // For 0.9 no entry is within 0.001, so the pill shows index 2, which is 0.95.
        hintBar.decayPill.setSelectedIndex (AnalyserPills::decayIndex ((float) *value));
    }

    if (const auto value = DisplayValues::finiteNumber (state.getProperty (StateIds::slope)))
    {
        spectrumAnalyzer.setSlope ((float) *value);
        // 4.495 is close enough to show 4.5, but 3.2 matches nothing and shows as flat.
        hintBar.slopePill.setSelectedIndex (AnalyserPills::slopeIndex ((float) *value));
    }
}

// Transform size, overlap, decay and slope are read from the analyser, not from their pills, so a
// decay of 0.9 is not stored as the 0.95 its pill shows. The null argument means no undo manager
// records the changes.
juce::ValueTree TalvenorAudioProcessorEditor::captureDisplayState() const
{
    juce::ValueTree state { StateIds::Display };
    state.setProperty (StateIds::channelMode, footerBar.channelModePill.getSelectedIndex(), nullptr);
    state.setProperty (StateIds::viewMode, viewMode, nullptr);
    state.setProperty (StateIds::vScale, footerBar.verticalScalePill.getSelectedIndex(), nullptr);
    state.setProperty (StateIds::timeDivision, footerBar.timeDivisionPill.getSelectedIndex(), nullptr);
    state.setProperty (StateIds::spectralColoring, oscilloscope.isSpectralColouring(), nullptr);
    state.setProperty (StateIds::fftOrder, spectrumAnalyzer.getFftOrder(), nullptr);
    state.setProperty (StateIds::overlapFactor, spectrumAnalyzer.getOverlapFactor(), nullptr);
    state.setProperty (StateIds::curveDecay, (double) spectrumAnalyzer.getCurveDecay(), nullptr);
    state.setProperty (StateIds::slope, (double) spectrumAnalyzer.getSlope(), nullptr);
    return state;
}
