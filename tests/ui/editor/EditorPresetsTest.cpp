/*
 * Checks that a preset carries all ranged parameters and nine display values through save, Init,
 * load and a closed window, and that refused files and names change nothing. The tests call the
 * handlers behind the menus and the dialog, then compare the preset pill's text, a snapshot of the
 * parameters and the captured display tree. Save, load and Init update the label at once, while
 * the modified mark needs the message loop to run. The display tree is kept by the processor,
 * which is how it outlives an editor.
 */
#include "EditorRig.h"

#include "engine/ParameterLayout.h"
#include "engine/StringTables.h"
#include "services/Settings.h"
#include "support/MessagePump.h"
#include "support/ModalWindows.h"

#include <map>
#include <thread>

// Presets with the real editor open: the header's menu handlers, the Save dialog's result,
// the "*" of the 200 ms timer and what survives closing the window.

namespace
{
    // Only the given properties are set, so a test can also describe a partial display state. The
    // null argument means no undo manager.
    juce::ValueTree displayOf (std::initializer_list<std::pair<const juce::Identifier*, juce::var>> values)
    {
        juce::ValueTree display { StateIds::Display };

        for (const auto& [id, value] : values)
            display.setProperty (*id, value, nullptr);

        return display;
    }

    // Nine values, none of them a default.
    juce::ValueTree unusualDisplay()
    {
        // The decay is written as (double) 0.85f, about 0.850000024, because that is what a value
        // held as float becomes in a double. A plain 0.85 would not compare equal to it.
        return displayOf ({ { &StateIds::channelMode, 2 }, { &StateIds::viewMode, 1 }, { &StateIds::vScale, 4 },
                            { &StateIds::timeDivision, 6 }, { &StateIds::spectralColoring, true },
                            { &StateIds::fftOrder, 11 }, { &StateIds::overlapFactor, 8 },
                            { &StateIds::curveDecay, (double) 0.85f }, { &StateIds::slope, (double) 4.5f } });
    }

    std::map<juce::String, float> parameterValues (TalvenorAudioProcessor& processor)
    {
        // Normalised values keyed by id, so two snapshots compare with ==. Parameters that are not
        // RangedAudioParameter are left out.
        std::map<juce::String, float> values;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->getValue();

        return values;
    }

    void setParameter (TalvenorAudioProcessor& processor, const char* id, float normalised)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The value is normalised, 0 to 1, not in the parameter's own unit. Listeners are told as
        // for a change from the editor or host.
        parameter->setValueNotifyingHost (normalised);
    }

    juce::String label (TalvenorAudioProcessorEditor& editor)
    {
        return editor.getHeaderBar()->getPresetPill().getButtonText();
    }

    int indexOf (const juce::Array<PresetManager::PresetInfo>& list, const juce::String& name)
    {
        // The match is exact and case sensitive; -1 means not found.
        for (int i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return i;

        return -1;
    }

    void loadFromMenu (TalvenorAudioProcessorEditor& editor, const juce::String& name)
    {
        // The list is read at the time of the call, so it includes files just written to the
        // folder. The same list goes to the handler with the item id, so that both count alike:
        // index 2 becomes firstPresetItem + 2.
        const auto list = editor.getPresetManager().getPresetList();
        const auto index = indexOf (list, name);
        ASSERT_GE (index, 0) << name;
        editor.getHeaderBar()->presetMenuItemChosen (HeaderBar::firstPresetItem + index, list);
    }
}

TEST (EditorPresets, SaveInitAndLoadBringBackEveryParameterAndTheNineDisplayValues)
{
    EditorRig rig;
    auto& editor = rig.open();

    editor.applyDisplayState (unusualDisplay());
    setParameter (rig.processor, ParameterIds::gain, 0.8f);
    setParameter (rig.processor, ParameterIds::dryWet, 0.25f);
    setParameter (rig.processor, ParameterIds::outputSecondaryEnable, 0.0f);
    setParameter (rig.processor, ParameterIds::transientLength, 0.9f);
    // Read back rather than taken from the numbers above, so any rounding by a parameter is the
    // same on both sides of the later comparison.
    const auto savedParameters = parameterValues (rig.processor);

    // The spaces around the name are trimmed before it becomes file name and label.
    editor.savePresetDialogFinished ("  Bass  ");
    EXPECT_TRUE (editor.getPresetManager().getPresetsFolder().getChildFile ("Bass.xml").existsAsFile());
    EXPECT_EQ (label (editor), "Bass");

    editor.getHeaderBar()->presetMenuItemChosen (HeaderBar::initItem, {});
    EXPECT_EQ (label (editor), "Init");
    // Proves that Init really changed something; otherwise the load below could pass without doing
    // anything.
    EXPECT_NE (parameterValues (rig.processor), savedParameters);
    EXPECT_TRUE (editor.captureDisplayState().isEquivalentTo (PresetManager::createDefaultDisplayState()));
    EXPECT_EQ (editor.getViewMode(), 0);

    loadFromMenu (editor, "Bass");
    EXPECT_EQ (label (editor), "Bass");
    EXPECT_EQ (parameterValues (rig.processor), savedParameters);
    EXPECT_TRUE (editor.captureDisplayState().isEquivalentTo (unusualDisplay())) << editor.captureDisplayState().toXmlString();

    // What a person sees follows the values: the scope, the footer's pills, the hint bar's pills.
    EXPECT_TRUE (editor.getOscilloscope().isVisible());
    EXPECT_FALSE (editor.getSpectrumAnalyzer().isVisible());
    EXPECT_EQ (editor.getFooterBar().channelModePill.getSelectedIndex(), 2);
    // A pill's index is a place in its menu, not the value: order 11 is at 0, overlap 8 at 2,
    // decay 0.85 at 1 and slope 4.5 at 2. The pills must follow even while they are hidden.
    EXPECT_EQ (editor.getHintBar().fftPill.getSelectedIndex(), 0);
    EXPECT_EQ (editor.getHintBar().overlapPill.getSelectedIndex(), 2);
    EXPECT_EQ (editor.getHintBar().decayPill.getSelectedIndex(), 1);
    EXPECT_EQ (editor.getHintBar().slopePill.getSelectedIndex(), 2);
    EXPECT_FALSE (editor.getHintBar().fftPill.isVisible()) << "the analyser's pills hide with the oscilloscope";
}

TEST (EditorPresets, ModifiedMarkAppearsWithinATimerTickAndSaveLoadAndInitClearIt)
{
    // One edit and the action that has to clear its mark afterwards; each of the three actions is
    // used twice.
    struct Case
    {
        const char* change;
        std::function<void (EditorRig&, TalvenorAudioProcessorEditor&)> make;
        const char* clearBy;
    };

    // Pill choices go straight to menuResult, so no popup has to open. Each must pick something
    // other than the current value, or no mark would appear.
    const Case cases[] = {
        { "gain", [] (EditorRig& r, TalvenorAudioProcessorEditor&) { setParameter (r.processor, ParameterIds::gain, 0.9f); }, "save" },
        { "bypass", [] (EditorRig& r, TalvenorAudioProcessorEditor&) { setParameter (r.processor, ParameterIds::bypass, 1.0f); }, "load" },
        { "channel mode pill", [] (EditorRig&, TalvenorAudioProcessorEditor& e) { e.getFooterBar().channelModePill.menuResult (2); }, "init" },
        { "view mode pill", [] (EditorRig&, TalvenorAudioProcessorEditor& e) { e.getFooterBar().viewModePill.menuResult (2); }, "load" },
        { "FFT pill", [] (EditorRig&, TalvenorAudioProcessorEditor& e) { e.getHintBar().fftPill.menuResult (1); }, "save" },
        { "slope pill", [] (EditorRig&, TalvenorAudioProcessorEditor& e) { e.getHintBar().slopePill.menuResult (3); }, "init" },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& editor = rig.open();
        // Gives the label a named, unmodified starting point; without it the mark would have to
        // appear on "Init".
        editor.savePresetDialogFinished ("Bass");
        ASSERT_EQ (label (editor), "Bass") << c.change;

        c.make (rig, editor);
        EXPECT_TRUE (pumpUntil ([&] { return label (editor) == "Bass*"; }, 2000)) << c.change << ": " << label (editor);

        const juce::String clearBy (c.clearBy);

        // Saving under the same name overwrites the file with the edited state, which then becomes
        // the one to compare with.
        if (clearBy == "save")
            editor.savePresetDialogFinished ("Bass");
        else if (clearBy == "load")
            loadFromMenu (editor, "Bass");
        else
            editor.getHeaderBar()->presetMenuItemChosen (HeaderBar::initItem, {});

        const auto expected = clearBy == "init" ? "Init" : "Bass";
        EXPECT_EQ (label (editor), expected) << c.change << " then " << c.clearBy;
        // Two intervals let the timer run again after the clearing. A mark that was only wiped
        // from the label, while the state still counts as modified, would come back here.
        pumpMessages (2 * TalvenorAudioProcessorEditor::timerIntervalMs);
        EXPECT_EQ (label (editor), expected) << c.change << " then " << c.clearBy << ", a tick later";
    }
}

TEST (EditorPresets, ParameterChangeFromAnotherThreadMarksThePresetWithinATick)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.savePresetDialogFinished ("Bass");
    ASSERT_EQ (label (editor), "Bass");

    // As host automation does, off the message thread.
    std::thread automation ([&rig] { setParameter (rig.processor, ParameterIds::dryWet, 0.3f); });
    automation.join();

    EXPECT_TRUE (pumpUntil ([&] { return label (editor) == "Bass*"; }, 2000)) << label (editor);
}

TEST (EditorPresets, ClosingAndReopeningKeepsTheNameAndTheNineValues)
{
    EditorRig rig;
    auto& editor = rig.open();
    // Applied before saving, so the values are part of "Wide" and the reopened editor counts as
    // unmodified.
    editor.applyDisplayState (unusualDisplay());
    editor.savePresetDialogFinished ("Wide");
    rig.close();

    // The editor is gone, so the name can only come from the tree the processor keeps.
    EXPECT_EQ (rig.processor.getDisplayProperty (StateIds::presetName).toString(), "Wide");

    // The old editor reference is dead after close; from here on only the new one may be used.
    auto& reopened = rig.open();
    EXPECT_EQ (label (reopened), "Wide");
    EXPECT_FALSE (reopened.getPresetManager().isModified());
    EXPECT_TRUE (reopened.captureDisplayState().isEquivalentTo (unusualDisplay())) << reopened.captureDisplayState().toXmlString();
    EXPECT_EQ (reopened.getHintBar().decayPill.getSelectedIndex(), 1);

    // A name whose file is gone is still shown.
    ASSERT_TRUE (reopened.getPresetManager().getPresetsFolder().getChildFile ("Wide.xml").deleteFile());
    rig.close();
    EXPECT_EQ (label (rig.open()), "Wide");
}

TEST (EditorPresets, AnEditorWithoutAStoredNameShowsInitUnmodifiedAtEveryOpen)
{
    // The user's analyser settings differ from the preset defaults in all four values.
    struct Case
    {
        const char* name;
        juce::ValueTree display;
    };

    const Case cases[] = {
        { "empty display tree", juce::ValueTree (StateIds::Display) },
        { "display values without a name", unusualDisplay() },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& first = rig.open();
        // Changed through a first window that is then closed. The loop below replaces the display
        // tree, so what is left of this window is the user's settings.
        first.onFftPillChanged (1);
        first.onOverlapPillChanged (2);
        first.onDecayPillChanged (3);
        first.onSlopePillChanged (1);
        rig.close();

        for (int open = 0; open < 2; ++open)
        {
            // Replaced before each open, because closing stores the name "Init" and the second
            // round would no longer start without one. ValueTree copies share their data, so
            // without createCopy the editor's writes would end up in the case itself.
            rig.processor.replaceDisplayState (c.display.createCopy());
            auto& editor = rig.open();
            // Works out the label now instead of at the next tick, so a state wrongly taken as
            // modified would show as "Init*".
            editor.getHeaderBar()->refreshPresetLabel();

            EXPECT_EQ (label (editor), "Init") << c.name << ", open " << open;
            EXPECT_FALSE (editor.getPresetManager().isModified()) << c.name;
            rig.close();
            EXPECT_EQ (rig.processor.getDisplayProperty (StateIds::presetName).toString(), "Init") << c.name;
        }
    }
}

TEST (EditorPresets, AFileThatCannotBeReadKeepsTheLabelAndTheStateAndSaysWhy)
{
    // The write function creates the file, and reason is a piece of text the alert must contain.
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> write;
        const char* reason;
    };

    // The returned lambda holds its own copy of the text, which has to last until the case is run.
    const auto text = [] (juce::String content) { return [content] (const juce::File& f) { f.replaceWithText (content); }; };

    // The nested file is 100,000 times "<a>" and "</a>", 700,000 bytes. That is below 1 MiB, so it
    // is refused for its depth and not for its size.
    const Case cases[] = {
        { "random bytes", [] (const juce::File& f)
          {
              juce::MemoryBlock bytes (4096);
              // The fixed seed gives the same bytes on every run, so a failure can be repeated.
              juce::Random random (7);
              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
              f.replaceWithData (bytes.getData(), bytes.getSize());
          }, "not a readable XML document" },
        { "empty", text ({}), "not a readable XML document" },
        { "truncated", text ("<?xml version=\"1.0\"?>\r\n<Preset><Parameters><PARAM id=\"gain\" va"), "not a readable XML document" },
        { "nested 100,000 deep", text (juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000)),
          "nests more than 8 levels deep" },
        { "over 1 MiB", [] (const juce::File& f)
          {
              // The stream writes out its buffer when it is destroyed at the end of this lambda,
              // so the file is complete before the load.
              juce::FileOutputStream out (f);
              out.writeText ("<Preset>", false, false, nullptr);
              // 2 << 20 is 2,097,152 spaces, twice the limit. The XML itself is well formed, which
              // leaves size as the only reason to refuse it.
              out.writeRepeatedByte (' ', 2 << 20);
              out.writeText ("</Preset>", false, false, nullptr);
          }, "larger than 1 MiB" },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& editor = rig.open();
        // Values away from the defaults, so a half-done load or a fall back to defaults would show
        // in the comparisons below.
        editor.applyDisplayState (unusualDisplay());
        setParameter (rig.processor, ParameterIds::gain, 0.7f);
        editor.savePresetDialogFinished ("Good");
        const auto parameters = parameterValues (rig.processor);

        const auto bad = editor.getPresetManager().getPresetsFolder().getChildFile ("Bad.xml");
        c.write (bad);
        ASSERT_TRUE (bad.existsAsFile()) << c.name;

        loadFromMenu (editor, "Bad");

        EXPECT_EQ (label (editor), "Good") << c.name;
        EXPECT_EQ (parameterValues (rig.processor), parameters) << c.name;
        EXPECT_TRUE (editor.captureDisplayState().isEquivalentTo (unusualDisplay())) << c.name;

        // The alert is waited for on the message loop, while label and state must already be right
        // when the load returns.
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr) << c.name;
        EXPECT_TRUE (alert->getDescription().contains ("\"Bad\" was not loaded. ")) << c.name << ": " << alert->getDescription();
        EXPECT_TRUE (alert->getDescription().contains (c.reason)) << c.name << ": " << alert->getDescription();
        // Closed before the next case, so that waitForAlert cannot pick up this one again.
        closeAlerts();

        EXPECT_TRUE (editor.getPresetManager().getPresetsFolder().getChildFile ("Good.xml").existsAsFile()) << c.name;
    }
}

TEST (EditorPresets, ARefusedNameSavesNothingAndSaysWhy)
{
    // A step to the parent folder, a subfolder, a leading tilde and a control character. The
    // escape \x01 ends at the t, which is no hex digit.
    for (const auto* name : { "../Escape", "a/b", "~home", "CON\x01trol" })
    {
        EditorRig rig;
        auto& editor = rig.open();
        editor.savePresetDialogFinished ("Bass");
        const auto folder = editor.getPresetManager().getPresetsFolder();

        editor.savePresetDialogFinished (name);

        EXPECT_EQ (label (editor), "Bass") << name;
        // The one entry is Bass.xml. Directories are counted too, so a folder "a" made for "a/b"
        // would be noticed.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << name;
        EXPECT_FALSE (folder.getParentDirectory().getChildFile ("Escape.xml").exists()) << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("~home.xml").exists()) << name;

        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr) << name;
        EXPECT_EQ (alert->getName(), "Preset Not Saved");
        EXPECT_TRUE (alert->getDescription().contains ("was not saved. ")) << alert->getDescription();
        closeAlerts();
    }
}
