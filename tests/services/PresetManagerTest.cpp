/*
 * Checks PresetManager through a real processor and a fake editor display: saving, loading,
 * listing, deleting, naming, "Init" and the modified mark. Every test works on a fresh PresetRig,
 * so no preset, parameter value or mark passes from one test to the next. Changes go in through
 * the rig's parameters or display fields, travel through the manager into an XML file in the rig's
 * presets folder, and come back by a load to be compared. Where a test needs a file that a save
 * would not write, it puts the text there by hand and loads that. The last test adds threads that
 * change parameters while presets are saved and loaded.
 */
#include "PresetRig.h"

#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // The names in list order, joined by "|".
    juce::String namesOf (const juce::Array<PresetManager::PresetInfo>& list)
    {
        // Joining the names lets one comparison check names, order and count at once, and a
        // failure prints both whole lists.
        juce::StringArray names;

        for (const auto& p : list)
            names.add (p.name);

        return names.joinIntoString ("|");
    }

    // Adds only the declaration, a blank line and the root tags. Nothing is put between the two
    // blocks, so each must bring its own indentation and end with a carriage return and line feed.
    juce::String presetText (const juce::String& parametersXml, const juce::String& displayXml)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preset>\r\n" + parametersXml + displayXml + "</Preset>\r\n";
    }

    // One counter can listen to many parameters and gives the totals over them. The counts are
    // plain ints, so it fits only gestures made on the thread that reads them.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // The conditional yields the member itself and not a copy, so the increment lands in begun
        // or ended.
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
        int begun = 0, ended = 0;
    };
}

TEST (PresetManager, FolderFollowsTheConfigHomeAndStartsAsInit)
{
    PresetRig rig;
    EXPECT_EQ (rig.folder(), rig.home.getConfigFolder().getChildFile ("Cindervale/Talvenor/Presets"));
    // Nothing but building the rig has happened yet, so the folder must exist before the first
    // save.
    EXPECT_TRUE (rig.folder().isDirectory());
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");
    EXPECT_FALSE (rig.presets.isModified());
    EXPECT_TRUE (rig.presets.getPresetList().isEmpty());
}

TEST (PresetManager, SaveTrimsTheNameAndMakesItCurrent)
{
    PresetRig rig;
    // Sets the mark first; otherwise its absence after the save would prove nothing.
    rig.set ("gain", -6.0f);
    ASSERT_TRUE (rig.presets.isModified());

    // The trimmed name serves for both the file and the current name: "  Bass  " gives "Bass.xml"
    // and "Bass".
    ASSERT_TRUE (rig.presets.savePreset ("  Bass  "));
    EXPECT_TRUE (rig.folder().getChildFile ("Bass.xml").existsAsFile());
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Bass");
    EXPECT_FALSE (rig.presets.isModified());
    EXPECT_TRUE (rig.presets.getLastError().isEmpty());

    // The same name again replaces the file.
    rig.set ("gain", 3.0f);
    // The first file held -6, this one holds 3, and the parameter then goes to 0. Reading 3 after
    // the load can therefore only come from the second save.
    ASSERT_TRUE (rig.presets.savePreset ("Bass"));
    EXPECT_EQ (namesOf (rig.presets.getPresetList()), "Bass");
    rig.set ("gain", 0.0f);
    ASSERT_TRUE (rig.presets.loadPreset (rig.entry ("Bass")));
    EXPECT_FLOAT_EQ (rig.value ("gain"), 3.0f);
}

TEST (PresetManager, EmptyNamesAreRefusedAndChangeNothing)
{
    PresetRig rig;
    rig.set ("gain", -6.0f);

    // Tabs and line ends count as blank just as spaces do. The gain change above has set the mark,
    // so a refusal must leave it set as well as keep the name.
    for (const auto* name : { "", "   ", "\t \r\n" })
    {
        EXPECT_FALSE (rig.presets.savePreset (name));
        EXPECT_TRUE (rig.presets.getLastError().isNotEmpty());
        EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");
        EXPECT_TRUE (rig.presets.isModified());
    }

    // The search is recursive and takes folders too, so a stray file at any depth would show.
    EXPECT_TRUE (rig.folder().findChildFiles (juce::File::findFilesAndDirectories, true, "*").isEmpty());
}

// One preset's exact bytes: declaration, carriage-return line ends, the parameters as the
// tree writes them and the nine display values in order, wrapped at 60 characters.
TEST (PresetManager, FileHoldsTheExactFormat)
{
    PresetRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Exact"));

    // Two numbers look odd but are exact. 999.9999389648438 is the float one step below 1000, and
    // 0.949999988079071 is 0.95f widened to double in FakeDisplay::capture(). Rounding either on
    // the way to the file would change the text.
    const auto expected = presetText (
        "  <Parameters>\r\n"
        "    <PARAM id=\"bypass\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"dryWet\" value=\"100.0\"/>\r\n"
        "    <PARAM id=\"gain\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"outputPrimaryEnable\" value=\"1.0\"/>\r\n"
        "    <PARAM id=\"outputSecondaryEnable\" value=\"1.0\"/>\r\n"
        "    <PARAM id=\"testSignalEnable\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"testSignalFreq\" value=\"999.9999389648438\"/>\r\n"
        "    <PARAM id=\"testSignalLevelDb\" value=\"-18.0\"/>\r\n"
        "    <PARAM id=\"testSignalStereoMode\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"testSignalSweepRate\" value=\"10.0\"/>\r\n"
        "    <PARAM id=\"testSignalType\" value=\"0.0\"/>\r\n"
        "    <PARAM id=\"transientLength\" value=\"1.0\"/>\r\n"
        "  </Parameters>\r\n",
        "  <Display channelMode=\"0\" viewMode=\"0\" vScale=\"1\" timeDivision=\"2\" spectralColoring=\"0\"\r\n"
        "           fftOrder=\"13\" overlapFactor=\"4\" curveDecay=\"0.949999988079071\"\r\n"
        "           slope=\"0.0\"/>\r\n");

    // Comparing the file's text and not its parsed XML makes a change in line ends, attribute
    // order or wrapping fail, even where the XML would mean the same.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (rig.folder().getChildFile ("Exact.xml").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
}

TEST (PresetManager, ListsOnlyXmlFilesSortedIgnoringCase)
{
    PresetRig rig;

    for (const auto* name : { "bass.xml", "Drums.xml", "ambient.xml", "Bass 2.xml", "notes.txt", "loud.XML" })
        PresetRig::writeText (rig.folder().getChildFile (name), "<Preset/>");

    // A folder with the right extension and a preset one level down must both stay out: only files
    // directly in the folder count.
    rig.folder().getChildFile ("old.xml").createDirectory();
    PresetRig::writeText (rig.folder().getChildFile ("sub/inner.xml"), "<Preset/>");

    // "bass" comes before "Bass 2" because, with case ignored, it is the start of the longer name.
    // A sort that minded case would put "Bass 2" and "Drums" ahead of "ambient".
    const auto list = rig.presets.getPresetList();
    // The extension matches in any case, as on the other platforms.
    EXPECT_EQ (namesOf (list), "ambient|bass|Bass 2|Drums|loud");

    // loadPreset and deletePreset take an entry, so its file and its name must belong together.
    for (const auto& entry : list)
    {
        EXPECT_EQ (entry.file.getParentDirectory(), rig.folder());
        EXPECT_EQ (entry.file.getFileNameWithoutExtension(), entry.name);
    }
}

// Save, list, load, delete and "Init" bring back every parameter and all nine display values.
TEST (PresetManager, RoundTripBringsBackEveryParameterAndDisplayValue)
{
    PresetRig rig;
    rig.moveEveryParameter();
    rig.display.setAllOffDefault();
    // Both snapshots are taken before the manager saves anything, so they do not depend on its
    // work.
    const auto savedParameters = rig.parameterValues();
    const auto savedDisplay = rig.display.capture();

    ASSERT_TRUE (rig.presets.savePreset ("Everything"));

    // "Init" moves the state away from what was saved. Without this step a load that did nothing
    // would pass the comparisons further down.
    ASSERT_NO_FATAL_FAILURE (rig.presets.loadInit());
    EXPECT_NE (rig.parameterValues(), savedParameters);
    EXPECT_TRUE (rig.display.capture().isEquivalentTo (PresetManager::createDefaultDisplayState()));
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");

    const auto list = rig.presets.getPresetList();
    ASSERT_EQ (list.size(), 1);
    ASSERT_TRUE (rig.presets.loadPreset (list[0]));

    EXPECT_EQ (rig.parameterValues(), savedParameters);
    EXPECT_TRUE (rig.display.capture().isEquivalentTo (savedDisplay)) << rig.display.capture().toXmlString();
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Everything");
    EXPECT_FALSE (rig.presets.isModified());
    // One call in total over the save, "Init" and the load.
    EXPECT_EQ (rig.parametersLoaded, 1);

    // The tree keeps its own type, so the plug-in state written afterwards still holds it.
    EXPECT_EQ (rig.processor.parameters.state.getType().toString(), "Parameters");
}

TEST (PresetManager, InitResetsEveryParameterInsideGestures)
{
    PresetRig rig;
    rig.moveEveryParameter();
    rig.display.setAllOffDefault();

    // Attached only after the parameters have been moved, so the counts cover loadInit alone.
    GestureCounter gestures;

    for (auto* p : rig.processor.getParameters())
        p->addListener (&gestures);

    rig.presets.loadInit();

    // The counter is declared after the rig and so destroyed before it; the parameters must not
    // keep a pointer to it.
    for (auto* p : rig.processor.getParameters())
        p->removeListener (&gestures);

    // Both sides are normalised values from 0 to 1, so no range conversion can blur the
    // comparison.
    for (auto* p : rig.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            EXPECT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();

    // The count includes "testSignalEnable", which moveEveryParameter leaves alone. A parameter
    // thus gets its one gesture even when its value does not need to change.
    const auto count = rig.processor.getParameters().size();
    EXPECT_EQ (gestures.begun, count);
    EXPECT_EQ (gestures.ended, count);
    EXPECT_TRUE (rig.display.capture().isEquivalentTo (PresetManager::createDefaultDisplayState()));
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");
    EXPECT_FALSE (rig.presets.isModified());
}

// How a file's "Display" part is taken.
TEST (PresetManager, DisplayPartMergesIntoTheDefaults)
{
    // One display text, the values it must lead to and the mark it must leave.
    struct Case
    {
        const char* what;
        juce::String display;
        std::function<void (const FakeDisplay&)> check;
        // True where the display's nine values cannot equal what the file describes: a missing
        // slope or an extra "colour" leaves a difference at once. A file with no display part at
        // all stands for the defaults, so it leaves no mark.
        bool modifiedAfterwards;
    };

    const std::vector<Case> cases {
        { "no Display: all nine defaults", "",
          [] (const FakeDisplay& d)
          {
              EXPECT_EQ (d.channelMode, 0);
              EXPECT_EQ (d.viewMode, 0);
              EXPECT_EQ (d.fftOrder, 13);
              EXPECT_EQ (d.overlapFactor, 4);
              EXPECT_FLOAT_EQ (d.curveDecay, 0.95f);
              EXPECT_FLOAT_EQ (d.slope, 0.0f);
          },
          false },
        { "no slope: the current slope stays", "<Display channelMode=\"1\" fftOrder=\"12\" overlapFactor=\"2\" curveDecay=\"0.99\"/>",
          [] (const FakeDisplay& d)
          {
              // Missing values are not all treated alike. viewMode falls from the 1 the display
              // held to its default 0, while the slope keeps the 4.5 that setAllOffDefault gave
              // it.
              EXPECT_EQ (d.channelMode, 1);
              EXPECT_EQ (d.viewMode, 0);
              EXPECT_EQ (d.fftOrder, 12);
              EXPECT_FLOAT_EQ (d.slope, 4.5f);
          },
          true },
        { "an extra attribute is carried", "<display channelMode=\"2\" viewMode=\"0\" vScale=\"1\" timeDivision=\"2\" spectralColoring=\"0\""
                                           " fftOrder=\"13\" overlapFactor=\"4\" curveDecay=\"0.949999988079071\" slope=\"0.0\" colour=\"red\"/>",
          [] (const FakeDisplay& d) { EXPECT_EQ (d.channelMode, 2); },
          true },
        { "all nine, lower-case tag", "<display channelMode=\"2\" viewMode=\"1\" vScale=\"0\" timeDivision=\"7\" spectralColoring=\"1\""
                                      " fftOrder=\"11\" overlapFactor=\"8\" curveDecay=\"0.5\" slope=\"3.0\"/>",
          [] (const FakeDisplay& d)
          {
              // The lower-case tag is taken like the other spelling: timeDivision goes from 6 to 7
              // and curveDecay from 0.85 to 0.5.
              EXPECT_EQ (d.viewMode, 1);
              EXPECT_EQ (d.timeDivision, 7);
              EXPECT_TRUE (d.spectralColoring);
              EXPECT_FLOAT_EQ (d.curveDecay, 0.5f);
          },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetRig rig;
        // Starting away from the defaults tells the sources apart. For example, a viewMode of 0
        // after the load must be the default, since the display held 1.
        rig.display.setAllOffDefault();
        PresetRig::writeText (rig.entry ("P").file, "<Preset><Parameters/>" + c.display + "</Preset>");

        rig.presets.loadPreset (rig.entry ("P"));
        c.check (rig.display);
        EXPECT_EQ (rig.presets.getCurrentPresetName(), "P");
        EXPECT_EQ (rig.presets.isModified(), c.modifiedAfterwards);
    }
}

TEST (PresetManager, FileWithoutParametersStillAppliesItsDisplay)
{
    PresetRig rig;
    rig.set ("gain", -6.0f);
    PresetRig::writeText (rig.entry ("Looks").file, "<Other><Display viewMode=\"1\"/></Other>");

    // False here means that no parameters were loaded, not that the file failed: the error stays
    // empty, the display is applied and the name changes. Only getLastError tells the two cases
    // apart.
    EXPECT_FALSE (rig.presets.loadPreset (rig.entry ("Looks")));
    EXPECT_TRUE (rig.presets.getLastError().isEmpty());
    EXPECT_EQ (rig.display.viewMode, 1);
    EXPECT_FLOAT_EQ (rig.value ("gain"), -6.0f);
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Looks");
    EXPECT_TRUE (rig.presets.isModified()); // its "Display" lacks the four analyser values
    EXPECT_EQ (rig.parametersLoaded, 0);

    // A root other than "Preset" with parameters loads.
    PresetRig::writeText (rig.entry ("Odd").file, "<Whatever><Parameters><PARAM id=\"gain\" value=\"-12\"/></Parameters></Whatever>");
    // Whole numbers need no decimal point: "-12" is read as -12.
    EXPECT_TRUE (rig.presets.loadPreset (rig.entry ("Odd")));
    EXPECT_FLOAT_EQ (rig.value ("gain"), -12.0f);
}

// A value that is not wholly a finite number leaves its parameter, and a file never
// switches the test signal on.
TEST (PresetManager, OnlyFiniteValuesAreTakenAndTheTestSignalStaysOff)
{
    PresetRig rig;
    rig.set ("transientLength", 5.0f);

    // Each text fails in its own way. The first three name non-finite values, 1e999 is beyond the
    // range of a double, and "3 dB" and "0x10" only begin with a number. A parser content with the
    // leading digits would give 3 or 0 instead of keeping 5.
    for (const auto* bad : { "nan", "inf", "-inf", "1e999", "loud", "", "3 dB", "0x10" })
    {
        SCOPED_TRACE (bad);
        PresetRig::writeText (rig.entry ("Bad").file,
                              juce::String ("<Preset><Parameters>")
                                  + "<PARAM id=\"transientLength\" value=\"" + bad + "\"/>"
                                  + "<PARAM id=\"gain\" value=\"-3\"/>"
                                  + "<PARAM id=\"testSignalEnable\" value=\"1\"/>"
                                  + "<PARAM id=\"noSuchParameter\" value=\"7\"/>"
                                  + "</Parameters></Preset>");

        // One bad value or unknown id does not stop the load: each is passed over by itself, and
        // gain still takes its -3.
        EXPECT_TRUE (rig.presets.loadPreset (rig.entry ("Bad")));
        EXPECT_FLOAT_EQ (rig.value ("transientLength"), 5.0f);
        EXPECT_FLOAT_EQ (rig.value ("gain"), -3.0f);
        EXPECT_FLOAT_EQ (rig.value ("testSignalEnable"), 0.0f);
    }

    // Already on, it stays on.
    rig.set ("testSignalEnable", 1.0f);
    // Loads the file that the last round of the loop left in the folder.
    EXPECT_TRUE (rig.presets.loadPreset (rig.entry ("Bad")));
    EXPECT_FLOAT_EQ (rig.value ("testSignalEnable"), 1.0f);
}

TEST (PresetManager, DeletingTheCurrentPresetNamesTheStateInit)
{
    PresetRig rig;
    rig.display.setAllOffDefault();
    ASSERT_TRUE (rig.presets.savePreset ("Keep"));
    // Saved last, so this is the current preset when it is deleted below.
    ASSERT_TRUE (rig.presets.savePreset ("Gone"));
    rig.set ("gain", -9.0f);
    const auto parameters = rig.parameterValues();

    ASSERT_TRUE (rig.presets.deletePreset (rig.entry ("Gone")));
    EXPECT_FALSE (rig.entry ("Gone").file.exists());
    EXPECT_TRUE (rig.entry ("Keep").file.existsAsFile());
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");
    // Only the name becomes "Init". Parameters and display stay as they are: viewMode is still 1,
    // where loadInit would have made it 0.
    EXPECT_EQ (rig.parameterValues(), parameters);
    EXPECT_EQ (rig.display.viewMode, 1);
    EXPECT_TRUE (rig.presets.isModified()); // the parameter change since the save stays marked

    // Gone already, a folder, or another preset than the current one.
    EXPECT_FALSE (rig.presets.deletePreset (rig.entry ("Gone")));
    // entry ("Folder") leads to this path, so the name alone must not be enough to have it
    // deleted.
    rig.folder().getChildFile ("Folder.xml").createDirectory();
    EXPECT_FALSE (rig.presets.deletePreset (rig.entry ("Folder")));
    EXPECT_TRUE (rig.folder().getChildFile ("Folder.xml").isDirectory());

    // The current name need not belong to a file, and deleting a different preset must leave it
    // alone.
    rig.presets.setCurrentPresetName ("Something");
    ASSERT_TRUE (rig.presets.deletePreset (rig.entry ("Keep")));
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Something");
}

// The mark: set by parameter and display changes, cleared by save, load, "Init" and naming.
TEST (PresetManager, ModifiedMarkFollowsChangesAndIsClearedByEachStep)
{
    struct Step
    {
        const char* what;
        std::function<void (PresetRig&)> run;
    };

    // Each step must clear the mark by its own means. "load" relies on the "Base" preset that the
    // loop saves first.
    const std::vector<Step> clearing {
        { "save", [] (PresetRig& r) { EXPECT_TRUE (r.presets.savePreset ("Mark")); } },
        { "load", [] (PresetRig& r) { EXPECT_TRUE (r.presets.loadPreset (r.entry ("Base"))); } },
        { "init", [] (PresetRig& r) { r.presets.loadInit(); } },
        { "naming", [] (PresetRig& r) { r.presets.setCurrentPresetName ("Named"); } },
    };

    // The display step writes the field directly and tells the manager nothing, so the change can
    // be noticed only by asking for the display state through getDisplayState.
    const std::vector<Step> marking {
        { "parameter", [] (PresetRig& r) { r.set ("dryWet", 40.0f); } },
        { "display", [] (PresetRig& r) { r.display.fftOrder = 12; } },
    };

    // Two ways to mark and four to clear give eight runs. Each has its own rig, so a mark or a
    // file left by one cannot affect the next.
    for (const auto& mark : marking)
    {
        for (const auto& clear : clearing)
        {
            SCOPED_TRACE (juce::String (mark.what) + " then " + clear.what);
            PresetRig rig;
            ASSERT_TRUE (rig.presets.savePreset ("Base"));
            ASSERT_FALSE (rig.presets.isModified());

            mark.run (rig);
            EXPECT_TRUE (rig.presets.isModified());

            clear.run (rig);
            EXPECT_FALSE (rig.presets.isModified());
        }
    }
}

TEST (PresetManager, NamingWithoutANameIsInit)
{
    PresetRig rig;
    rig.presets.setCurrentPresetName ("Mix Bus");
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Mix Bus");
    // savePreset refuses an empty name, but naming accepts it and turns it into "Init".
    rig.presets.setCurrentPresetName ({});
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Init");
}

TEST (PresetManager, WorksWithoutTheEditorsCallbacks)
{
    PresetRig rig;
    // The rig's constructor sets these three hooks. Clearing them puts the manager in the state it
    // has with no editor attached, so it must test a hook before calling it on each path used
    // below.
    rig.presets.getDisplayState = nullptr;
    rig.presets.applyDisplayState = nullptr;
    rig.presets.onParametersLoaded = nullptr;

    ASSERT_TRUE (rig.presets.savePreset ("Bare"));
    // With no display to ask, the comparison must not report a change.
    EXPECT_FALSE (rig.presets.isModified());
    EXPECT_TRUE (rig.presets.loadPreset (rig.entry ("Bare")));
    rig.presets.loadInit();
    EXPECT_TRUE (rig.presets.deletePreset (rig.entry ("Bare")));
    EXPECT_FALSE (rig.presets.isModified());
}

// Host automation runs on other threads: the change is marked, and nothing races.
TEST (PresetManagerThread, ParameterChangeFromAnotherThreadMarksModified)
{
    PresetRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Base"));

    // The join comes before the check and no message loop runs in between, so the mark must be set
    // by the time the changing thread has ended.
    std::thread automation ([&rig] { rig.set ("gain", -20.0f); });
    automation.join();
    EXPECT_TRUE (rig.presets.isModified());

    // Automation running while the message thread saves, loads and reads the mark.
    std::atomic<bool> stop { false };
    std::thread host ([&rig, &stop]
    {
        // Values here are already normalised and run from 0.00 to 0.99 over and over: i = 257
        // gives 0.57.
        for (int i = 0; ! stop.load(); ++i)
            rig.parameter ("dryWet").setValueNotifyingHost ((float) (i % 100) / 100.0f);
    });

    // Saves and loads must succeed whatever dryWet holds at that moment. The mark depends on
    // timing here, so it is read to overlap with the other thread but its value is not checked.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE (rig.presets.savePreset ("Base"));
        EXPECT_TRUE (rig.presets.loadPreset (rig.entry ("Base")));
        (void) rig.presets.isModified();
    }

    // The flag has to be set before the join, or the loop would never end. The join must come
    // before the rig and the flag go away, as the thread holds references to both.
    stop = true;
    host.join();

    // After all the overlapping work a single change must still set the mark.
    rig.set ("dryWet", 33.0f);
    EXPECT_TRUE (rig.presets.isModified());
}
