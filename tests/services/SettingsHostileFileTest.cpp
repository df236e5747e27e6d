/*
 * Puts damaged, oversized or extreme settings files into a temporary home, then checks that
 * reading gives defaults or limited values and that a later write succeeds or fails as expected.
 * The helpers turn the state of the readers and of the fake analyser into text, so a whole state
 * can be compared with one taken from an empty home. In the table-driven test the order matters:
 * make the file, load the analyser, run the readers, and write last, because a successful write
 * replaces the content under test.
 */
#include "engine/InputLimits.h"
#include "services/Settings.h"
#include "support/FakeSpectrumSettings.h"
#include "support/SettingsFileText.h"
#include "support/TemporaryHome.h"
#include "ui/editor/AnalyzerSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // What every reader gives, in one text.
    juce::String everyReader()
    {
        juce::StringArray s;
        const auto [width, height] = Settings::loadEditorSize();
        // The metering width is an in-out argument that keeps its incoming value when the key is
        // absent, so the same 180 must go in on each call for two texts to be comparable.
        int panelWidth = 180;
        bool panelVisible = false;
        Settings::loadMeteringPanel (panelWidth, panelVisible);
        Settings::KeyRemaps codes {};
        // Slots without a stored remap keep this 7 and appear as "key 7", which makes a remap
        // wrongly taken from a damaged file visible.
        codes.fill (7);
        Settings::loadKeyRemaps (codes);

        s.add ("theme " + juce::String (Settings::getUiTheme()));
        s.add ("bandHints " + juce::String ((int) Settings::getBandHints()));
        s.add ("size " + juce::String (width) + "x" + juce::String (height));
        s.add ("metering " + juce::String (panelWidth) + " " + juce::String ((int) panelVisible));
        s.add ("lufs " + juce::String ((int) Settings::getLufsVisible()));
        s.add ("split " + juce::String ((int) Settings::getSplitView()));
        s.add ("shortcuts " + juce::String ((int) Settings::getKeyboardShortcutsEnabled()));
        s.add ("consent " + juce::String ((int) Settings::getAnalyticsConsent()));
        s.add ("client '" + Settings::getAnalyticsClientId() + "'");
        s.add ("update '" + Settings::getLastUpdateCheckDate() + "' '" + Settings::getLatestKnownVersion() + "'");

        for (auto code : codes)
            s.add ("key " + juce::String (code));

        return s.joinIntoString ("\n");
    }

    // Serves both as the before-and-after comparison and as the failure message. A field that is
    // not printed here is not compared, so a new field in the fake has to be added to this text as
    // well.
    juce::String describeFake (const FakeSpectrumSettings& f)
    {
        juce::String s;
        s << f.minDb << " " << f.maxDb << " " << f.minHz << " " << f.maxHz << " " << f.order << " " << f.overlap
          << " " << f.smoothing << " " << f.decay << " " << f.slope << " " << (int) f.solid;

        for (const auto& line : f.lines)
            s << " " << (int) line.enabled << " " << line.anchorDb << " " << line.label;

        return s;
    }

    // A properties file with every key the system knows set to the same text.
    void writeEveryKey (const juce::File& file, const juce::String& text)
    {
        SettingsValues values;

        // The names are spelled out by hand, so a new numeric key takes part in the "everywhere"
        // cases only after it is added here.
        for (const auto* key : { "uiTheme", "bandHints", "editorWidth", "editorHeight", "meteringPanelW",
                                 "meteringVisible", "lufsVisible", "splitView", "keyboardShortcutsEnabled",
                                 "analyticsConsent", "minDb", "maxDb", "minFreq", "maxFreq", "midColour",
                                 "sideColour", "refMidColour", "refSideColour", "smoothingMode", "fftOrder",
                                 "overlapFactor", "curveDecay", "slopeDb", "solidFill" })
            values.push_back ({ key, text });

        // Gives keyRemap_0 to keyRemap_16.
        for (int i = 0; i < 17; ++i)
            values.push_back ({ "keyRemap_" + juce::String (i), text });

        // Builds names such as refLine0Enabled and refLine3Colour, twelve in all.
        for (int i = 0; i < 4; ++i)
            for (const auto* part : { "Enabled", "AnchorDb", "Colour" })
                values.push_back ({ "refLine" + juce::String (i) + part, text });

        // A fatal assertion returns from this helper alone. The calling test is marked as failed
        // but carries on with its next statement.
        ASSERT_TRUE (writeSettingsFile (file, values));
    }

    // One way to spoil the settings file, with the outcome expected from reading it and from
    // writing afterwards.
    struct HostileCase
    {
        const char* name;
        // Receives the settings path after its parent folder has been created, and may put
        // anything there, even a folder.
        std::function<void (const juce::File&)> make;
        // True when the content is refused as a whole, so the readers must match an empty home
        // exactly. False when the file parses and each value has to be limited on its own.
        bool readsAsMissing;
        // The result expected from setSplitView once the hostile content is in place.
        bool writable;
    };

    TEST (SettingsHostileFiles, ReadersGiveDefaultsOrFiniteLimitedValuesAndAWriterStartsAfresh)
    {
        // Theme 1 and split view on differ from the defaults 2 and off, so a spoiled copy of this
        // text that was still partly read would not match the defaults.
        const auto validText = settingsFileText ({ { "uiTheme", "1" }, { "splitView", "1" }, { "minDb", "-20" } });

        const HostileCase cases[] = {
            { "random bytes", [] (const juce::File& f)
              {
                  juce::MemoryBlock bytes (4096);
                  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
                  juce::Random random (1234);
                  random.fillBitsRandomly (bytes.getData(), bytes.getSize());
                  f.replaceWithData (bytes.getData(), bytes.getSize());
              }, true, true },
            { "truncated XML", [validText] (const juce::File& f)
              { f.replaceWithText (validText.substring (0, validText.indexOf ("minDb"))); }, true, true },
            { "empty file", [] (const juce::File& f) { f.replaceWithText ({}); }, true, true },
            { "100,000 nested elements", [validText] (const juce::File& f)
              {
                  // The opening and closing tags balance, which leaves depth as the only thing
                  // wrong. A parser that recursed once per level without a limit could run out of
                  // stack here.
                  f.replaceWithText (validText.replace ("</PROPERTIES>", juce::String::repeatedString ("<a>", 100000)
                                                                            + juce::String::repeatedString ("</a>", 100000)
                                                                            + "</PROPERTIES>"));
              }, true, true },
            { "50 MB file", [validText] (const juce::File& f)
              {
                  juce::FileOutputStream out (f);
                  // A JUCE file output stream starts at the end of an existing file, so both the
                  // move to 0 and the truncation are needed to begin with nothing.
                  out.setPosition (0);
                  out.truncate();
                  out.writeText (validText.upToFirstOccurrenceOf ("</PROPERTIES>", false, false), false, false, nullptr);
                  // Blanks between elements are legal XML, so size alone must cause the refusal.
                  // Writing 1,048,576 blanks fifty times gives 52,428,800 bytes without ever
                  // holding them in one string.
                  const juce::String padding = juce::String::repeatedString (" ", 1 << 20);

                  for (int i = 0; i < 50; ++i)
                      out.writeText (padding, false, false, nullptr);

                  out.writeText ("</PROPERTIES>", false, false, nullptr);
              }, true, true },
            { "processing instruction then text", [validText] (const juce::File& f)
              { f.replaceWithText (validText.replace ("</PROPERTIES>", "<?x?>b</PROPERTIES>")); }, true, true },
            { "ends in &#x", [validText] (const juce::File& f)
              { f.replaceWithText (validText.upToFirstOccurrenceOf ("</PROPERTIES>", false, false) + "&#x"); }, true, true },
            { "exponent of ten digits", [] (const juce::File& f)
              { f.replaceWithText (settingsFileText ({ { "uiTheme", "1" }, { "minDb", "-1e4294967297" } })); }, true, true },
            { "not a properties document", [] (const juce::File& f)
              { f.replaceWithText ("<PluginState><VALUE name=\"uiTheme\" val=\"1\"/></PluginState>"); }, true, true },
            { "1e308 everywhere", [] (const juce::File& f) { writeEveryKey (f, "1e308"); }, false, true },
            { "-1e308 everywhere", [] (const juce::File& f) { writeEveryKey (f, "-1e308"); }, false, true },
            { "nan everywhere", [] (const juce::File& f) { writeEveryKey (f, "nan"); }, false, true },
            { "inf everywhere", [] (const juce::File& f) { writeEveryKey (f, "inf"); }, false, true },
            { "-inf everywhere", [] (const juce::File& f) { writeEveryKey (f, "-inf"); }, false, true },
            { "integers past any range", [] (const juce::File& f) { writeEveryKey (f, "-99999999999999999999999"); }, false, true },
            { "fftOrder 16", [] (const juce::File& f) { writeSettingsFile (f, { { "fftOrder", "16" } }); }, false, true },
            { "fftOrder -5", [] (const juce::File& f) { writeSettingsFile (f, { { "fftOrder", "-5" } }); }, false, true },
            { "a folder in the file's place", [] (const juce::File& f)
              {
                  f.createDirectory();
                  // The child keeps the folder from being empty, so a plain delete or a rename
                  // over it cannot clear the way for a settings file.
                  f.getChildFile ("inside").replaceWithText ("x");
              }, true, false },
        };

        juce::String defaults;
        {
            // The inner block ends this home before the first case opens its own, so two temporary
            // homes never overlap.
            const TemporaryHome home;
            defaults = everyReader();
        }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            const TemporaryHome home;
            const auto file = Settings::getSettingsFile();
            // The cases write straight to the path, and a new home may not have the folder yet.
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            c.make (file);

            FakeSpectrumSettings analyser;
            // Taken before loading, since a refused file must leave the analyser exactly as it
            // was, not reset to some other set of values.
            const auto before = describeFake (analyser);
            Settings::loadAnalyzerSettings (analyser);

            if (c.readsAsMissing)
            {
                EXPECT_EQ (everyReader(), defaults);
                EXPECT_EQ (describeFake (analyser), before);
            }
            else
            {
                (void) everyReader();  // no crash, nothing undefined
                EXPECT_TRUE (Settings::getUiTheme() >= 0 && Settings::getUiTheme() <= 2);
                EXPECT_TRUE (analyser.numbersAreFinite()) << describeFake (analyser);
                // The stored orders 16 and -5 must both end up within 11 to 13. The check accepts
                // limiting the number as well as keeping the earlier order.
                EXPECT_GE (analyser.order, 11);
                EXPECT_LE (analyser.order, 13);
            }

            // True is not the default, so the value read back tells a stored write from a lost
            // one: both lines give true for a writable case and false for the folder.
            EXPECT_EQ (Settings::setSplitView (true), c.writable);
            EXPECT_EQ (Settings::getSplitView(), c.writable);

            if (c.writable)
            {
                // Parses the file directly instead of asking a getter, so it proves that what lies
                // on disk is readable again.
                EXPECT_TRUE (InputLimits::readXmlFile (file, { 1 << 20, 8 }) != nullptr)
                    << "a fresh, readable file";
            }
        }
    }

    TEST (SettingsHostileFiles, NumbersThatAreNotFiniteLeaveTheAnalyserAlone)
    {
        // 1e308 is finite as a double but far above the float limit of about 3.4e38, and -1e39
        // lies just past that limit on the negative side. A finiteness test made only before
        // narrowing to float would let both through as infinities.
        for (const auto* text : { "nan", "inf", "-inf", "1e308", "-1e39" })
        {
            SCOPED_TRACE (text);
            const TemporaryHome home;
            writeEveryKey (Settings::getSettingsFile(), text);

            FakeSpectrumSettings analyser;
            const auto before = analyser;
            Settings::loadAnalyzerSettings (analyser);

            // Exact comparison is right here because the fields must not be assigned at all. A NaN
            // that slipped in would fail too, since it equals nothing.
            EXPECT_EQ (analyser.minDb, before.minDb);
            EXPECT_EQ (analyser.maxDb, before.maxDb);
            EXPECT_EQ (analyser.minHz, before.minHz);
            EXPECT_EQ (analyser.maxHz, before.maxHz);
            EXPECT_EQ (analyser.decay, before.decay);
            EXPECT_EQ (analyser.slope, before.slope);

            for (size_t i = 0; i < analyser.lines.size(); ++i)
                EXPECT_EQ (analyser.lines[i].anchorDb, before.lines[i].anchorDb);
        }
    }

    // Blocks the settings folder itself: a plain file occupies its path, so no settings file can
    // be created below it. Writers must report this by returning false.
    TEST (SettingsHostileFiles, APlainFileWhereTheFolderShouldBeFailsWritesQuietlyAndReadsDefaults)
    {
        juce::String defaults;
        {
            const TemporaryHome home;
            defaults = everyReader();
        }

        const TemporaryHome home;
        const auto folder = Settings::getSettingsFolder();
        ASSERT_TRUE (folder.getParentDirectory().createDirectory());
        ASSERT_TRUE (folder.replaceWithText ("not a folder"));

        EXPECT_FALSE (Settings::setSplitView (true));
        EXPECT_FALSE (Settings::saveEditorSize (1500, 900));
        FakeSpectrumSettings analyser;
        EXPECT_FALSE (Settings::saveAnalyzerSettings (analyser));

        EXPECT_EQ (everyReader(), defaults);
        // The obstacle must survive, so a writer may not delete or overwrite it to make room for
        // the folder.
        EXPECT_EQ (folder.loadFileAsString(), "not a folder");
    }
}
