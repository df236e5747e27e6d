/*
 * The pills table describes four pills through accessor functions, so the first two tests run one
 * body over them and compare three places: the pill's selected entry, the analyser and the
 * settings file. A change through a pill must reach all three, whereas a display state applied
 * from outside moves the pills and leaves the file alone. The remaining tests check when the bar's
 * controls are visible, where they lie and which hint is shown.
 */
#include "EditorRig.h"

#include "engine/StringTables.h"
#include "ui/editor/AnalyzerSettings.h"
#include "support/FakeSpectrumSettings.h"

#include <cmath>

// The hint bar's FFT, OVL, DCY and SLP pills in the real editor: what they show, what
// choosing and cycling them sets in the analyser and keeps in the settings file.

namespace
{
    // One pill: its component, its handler, its cycle, and where its value is read back.
    struct Pill
    {
        const char* name;
        // Takes the editor as an argument because the tests open a new one for each case, so no
        // component can be stored in the table.
        DropdownPill& (*pill) (TalvenorAudioProcessorEditor&);
        void (TalvenorAudioProcessorEditor::*advance)();
        // In the order of the pill's menu: the position in this list is the pill's selected index.
        std::vector<float> values;
        // Whole-number settings are returned as float too, so one table and one comparison serve
        // the four pills.
        float (*analyser) (TalvenorAudioProcessorEditor&);
        float (*stored) (const FakeSpectrumSettings&);
    };

    const Pill pills[] = {
        { "FFT", [] (TalvenorAudioProcessorEditor& e) -> DropdownPill& { return e.getHintBar().fftPill; },
          &TalvenorAudioProcessorEditor::advanceFftPill, { 11, 12, 13 },
          [] (TalvenorAudioProcessorEditor& e) { return (float) e.getSpectrumAnalyzer().getFftOrder(); },
          [] (const FakeSpectrumSettings& s) { return (float) s.order; } },
        { "OVL", [] (TalvenorAudioProcessorEditor& e) -> DropdownPill& { return e.getHintBar().overlapPill; },
          &TalvenorAudioProcessorEditor::advanceOverlapPill, { 2, 4, 8 },
          [] (TalvenorAudioProcessorEditor& e) { return (float) e.getSpectrumAnalyzer().getOverlapFactor(); },
          [] (const FakeSpectrumSettings& s) { return (float) s.overlap; } },
        { "DCY", [] (TalvenorAudioProcessorEditor& e) -> DropdownPill& { return e.getHintBar().decayPill; },
          &TalvenorAudioProcessorEditor::advanceDecayPill, { 0.0f, 0.85f, 0.95f, 0.99f },
          [] (TalvenorAudioProcessorEditor& e) { return e.getSpectrumAnalyzer().getCurveDecay(); },
          [] (const FakeSpectrumSettings& s) { return s.decay; } },
        { "SLP", [] (TalvenorAudioProcessorEditor& e) -> DropdownPill& { return e.getHintBar().slopePill; },
          &TalvenorAudioProcessorEditor::advanceSlopePill, { 0.0f, 3.0f, 4.5f },
          [] (TalvenorAudioProcessorEditor& e) { return e.getSpectrumAnalyzer().getSlope(); },
          [] (const FakeSpectrumSettings& s) { return s.slope; } },
    };

    FakeSpectrumSettings storedSettings()
    {
        // None of the pills has -1 among its values, so a field that the load leaves untouched
        // can't pass for a stored setting.
        FakeSpectrumSettings settings;
        settings.order = -1;
        settings.overlap = -1;
        settings.decay = -1.0f;
        settings.slope = -1.0f;
        Settings::loadAnalyzerSettings (settings);
        return settings;
    }
}

TEST (EditorHintPills, EachCycleStartsFromThePillWrapsAndWritesTheSettingsFile)
{
    for (const auto& p : pills)
    {
        EditorRig rig;
        auto& editor = rig.open();
        auto& pill = p.pill (editor);
        const auto count = (int) p.values.size();
        // Starts from whatever entry the pill shows on opening, so the test doesn't depend on the
        // defaults.
        auto expected = pill.getSelectedIndex();

        // One step more than there are entries, so the cycle visits each of them and passes the
        // wrap. With three entries and a start at 1 the expected indices are 2, 0, 1, 2.
        for (int step = 0; step <= count; ++step)
        {
            (editor.*p.advance)();
            expected = (expected + 1) % count;

            EXPECT_EQ (pill.getSelectedIndex(), expected) << p.name << " step " << step;
            EXPECT_FLOAT_EQ (p.analyser (editor), p.values[(size_t) expected]) << p.name << " step " << step;
            EXPECT_FLOAT_EQ (p.stored (storedSettings()), p.values[(size_t) expected]) << p.name << " step " << step;
        }
    }
}

TEST (EditorHintPills, ChoosingAnEntryInThePillsMenuSetsTheAnalyserAndTheSettingsFile)
{
    for (const auto& p : pills)
    {
        for (int index = (int) p.values.size() - 1; index >= 0; --index)
        {
            // A new rig for each entry, so an earlier choice can't leave the expected value
            // behind.
            EditorRig rig;
            auto& editor = rig.open();
            // Menu results count from 1, since a JUCE popup menu returns 0 when it is dismissed
            // without a choice. The entry at index 0 is therefore result 1.
            p.pill (editor).menuResult (index + 1);

            EXPECT_FLOAT_EQ (p.analyser (editor), p.values[(size_t) index]) << p.name << " " << index;
            EXPECT_FLOAT_EQ (p.stored (storedSettings()), p.values[(size_t) index]) << p.name << " " << index;

            // The next window opens with it.
            rig.close();
            // An empty display state takes away the value the processor may have kept, so the
            // reopened editor can only get it from the settings file.
            rig.processor.replaceDisplayState (juce::ValueTree (StateIds::Display));
            auto& reopened = rig.open();
            EXPECT_EQ (p.pill (reopened).getSelectedIndex(), index) << p.name;
            EXPECT_FLOAT_EQ (p.analyser (reopened), p.values[(size_t) index]) << p.name;
        }
    }
}

TEST (EditorHintPills, DisplayValuesMoveThePillsToTheNearestEntryOrTheirFallback)
{
    // The first four fields are the values applied, the last four the menu index expected for each
    // in the same order.
    struct Case
    {
        int fftOrder, overlap;
        double decay, slope;
        int fftIndex, overlapIndex, decayIndex, slopeIndex;
    };

    // The FFT order goes to the nearer end of its table: 20 gives 13 at index 2, and 5 gives 11 at
    // index 0. Overlap and decay outside their tables go to a fixed entry instead: 16 gives 4
    // although 8 is nearer, and 0.5 gives 0.95 although 0.85 is nearer.
    const Case cases[] = {
        { 12, 2, 0.0, 3.0, 1, 0, 0, 1 },
        { 13, 8, 0.99, 4.5, 2, 2, 3, 2 },
        { 20, 3, 0.5, 1.0, 2, 1, 2, 0 },       // out of the tables: the fallbacks
        { 5, 16, 0.9505, 4.505, 0, 1, 2, 2 },  // within the tolerances of 0.95 and 4.5
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& editor = rig.open();
        juce::ValueTree display { StateIds::Display };
        display.setProperty (StateIds::fftOrder, c.fftOrder, nullptr);
        display.setProperty (StateIds::overlapFactor, c.overlap, nullptr);
        display.setProperty (StateIds::curveDecay, c.decay, nullptr);
        display.setProperty (StateIds::slope, c.slope, nullptr);
        // Read after the editor has opened, so anything written on opening is not mistaken for a
        // write by applyDisplayState.
        const auto settingsBefore = storedSettings();

        editor.applyDisplayState (display);

        const auto& bar = editor.getHintBar();
        EXPECT_EQ (bar.fftPill.getSelectedIndex(), c.fftIndex) << c.fftOrder;
        EXPECT_EQ (bar.overlapPill.getSelectedIndex(), c.overlapIndex) << c.overlap;
        EXPECT_EQ (bar.decayPill.getSelectedIndex(), c.decayIndex) << c.decay;
        EXPECT_EQ (bar.slopePill.getSelectedIndex(), c.slopeIndex) << c.slope;

        // Applying a display state writes nothing to the settings file.
        const auto settingsAfter = storedSettings();
        EXPECT_EQ (settingsAfter.order, settingsBefore.order);
        EXPECT_EQ (settingsAfter.overlap, settingsBefore.overlap);
    }
}

TEST (EditorHintPills, PillsAndDividersHideWithTheOscilloscopeAndComeBack)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& bar = editor.getHintBar();

    // Returns false at the first control that differs from the wanted state. A true result for
    // false therefore means that everything is hidden, not merely that something is.
    const auto controlsShown = [&bar] (bool shown)
    {
        for (auto* pill : { &bar.fftPill, &bar.overlapPill, &bar.decayPill, &bar.slopePill })
            if (pill->isVisible() != shown)
                return false;

        for (auto& divider : bar.dividers)
            if (divider.isVisible() != shown)
                return false;

        return true;
    };

    EXPECT_TRUE (controlsShown (true));
    // The window is 1100 by 600, so a bar 24 high starts at 576. The pill's bounds below are
    // relative to the bar, not the window.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_EQ (bar.fftPill.getBounds(), juce::Rectangle<int> (1016, 2, 64, 20));

    // Result 2 switches to the oscilloscope, result 1 back to the spectrum analyser.
    editor.getFooterBar().viewModePill.menuResult (2);
    EXPECT_TRUE (controlsShown (false));
    // With the pills gone the text may run up to 12 pixels from the right edge: 1100 - 12 = 1088.
    EXPECT_EQ (bar.getTextArea().getRight(), 1088);

    editor.getFooterBar().viewModePill.menuResult (1);
    EXPECT_TRUE (controlsShown (true));

    // Full screen keeps the bar along the bottom.
    editor.setFullscreen (true);
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 576, 1100, 24));
    EXPECT_FALSE (editor.getHeaderBar()->isVisible());
    editor.setFullscreen (false);
    EXPECT_TRUE (editor.getHeaderBar()->isVisible());
    // The header gets its normal place back, 12 pixels in from both sides: 1100 - 24 = 1076.
    EXPECT_EQ (editor.getHeaderBar()->getBounds(), juce::Rectangle<int> (12, 0, 1076, 40));
}

TEST (EditorHintPills, TheHintBarShowsTheDefaultHintAndTheHeadersHints)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& bar = editor.getHintBar();

    EXPECT_EQ (bar.getHint().key, "HOVER");
    EXPECT_EQ (bar.getHint().text, "To see tooltips");

    {
        // The hint lasts as long as the returned object, so it needs a name: an unnamed temporary
        // would be gone before the next line reads the bar. The closing brace ends it and the
        // default hint returns.
        auto hint = editor.getHintManager().push ("CLICK", "Preset menu");
        EXPECT_EQ (bar.getHint().text, "Preset menu");
    }

    EXPECT_EQ (bar.getHint().text, "To see tooltips");
}
