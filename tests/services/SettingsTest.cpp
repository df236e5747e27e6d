/*
 * Pins the stored key names, defaults, conversions and file location that Settings gives its
 * callers. A table joins each key to a reader and a writer, and one test runs it in three passes:
 * read with no file, write everything, read everything back. The other tests plant chosen text in
 * the file and look at what the readers make of it, or exchange the file with JUCE's own
 * properties class. Each test opens a TemporaryHome before its first Settings call, so stored
 * values do not carry over between tests.
 */
#include "services/Settings.h"
#include "support/SettingsFileText.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

namespace
{
    // One row of the round trip. Using juce::var for the values lets integers, booleans and
    // strings share a single table and a single comparison.
    struct KeyCase
    {
        juce::String key;
        std::function<juce::var()> read;
        // What read must return while the key is not stored.
        juce::var absent;
        // Stores the value and reports success. It may store neighbouring keys too, as the editor
        // width and height share one call.
        std::function<bool()> write;
        juce::var written;
    };

    // Stores a value without a dedicated setter, as the table does for bandHints. The result is
    // that of the save, so a failure to reach the disk is not hidden.
    bool writeRaw (const char* key, const juce::var& value)
    {
        const auto file = Settings::open();
        file->setValue (key, value);
        return file->saveIfNeeded();
    }

    // Narrows the two-value load to one number for the table. The 180 passed in is also what comes
    // back when the key is absent.
    int meteringWidth()
    {
        int width = 180;
        bool visible = false;
        Settings::loadMeteringPanel (width, visible);
        return width;
    }

    bool meteringVisible()
    {
        int width = 180;
        bool visible = false;
        Settings::loadMeteringPanel (width, visible);
        return visible;
    }

    // Gives each slot its own number, so an untouched or swapped slot can be recognised. Starting
    // at 1000 stays clear of 97 to 122, the range that loading turns into upper case.
    Settings::KeyRemaps defaultKeyCodes()
    {
        Settings::KeyRemaps codes {};

        for (size_t i = 0; i < codes.size(); ++i)
            codes[i] = 1000 + (int) i;

        return codes;
    }

    std::vector<KeyCase> everyKeyButTheAnalyser()
    {
        // In each row the written value differs from the absent one, so a reader that ignored the
        // file would fail the last pass.
        std::vector<KeyCase> cases {
            { "uiTheme", [] { return Settings::getUiTheme(); }, 2, [] { return Settings::setUiTheme (1); }, 1 },
            { "bandHints", [] { return Settings::getBandHints(); }, true, [] { return writeRaw ("bandHints", false); }, false },
            { "editorWidth", [] { return Settings::loadEditorSize().first; }, 1100, [] { return Settings::saveEditorSize (1500, 800); }, 1500 },
            { "editorHeight", [] { return Settings::loadEditorSize().second; }, 600, [] { return Settings::saveEditorSize (1500, 800); }, 800 },
            { "meteringPanelW", [] { return meteringWidth(); }, 180, [] { return Settings::saveMeteringPanel (250, true); }, 250 },
            { "meteringVisible", [] { return meteringVisible(); }, false, [] { return Settings::saveMeteringPanel (250, true); }, true },
            { "lufsVisible", [] { return Settings::getLufsVisible(); }, false, [] { return Settings::setLufsVisible (true); }, true },
            { "splitView", [] { return Settings::getSplitView(); }, false, [] { return Settings::setSplitView (true); }, true },
            { "keyboardShortcutsEnabled", [] { return Settings::getKeyboardShortcutsEnabled(); }, true,
              [] { return Settings::setKeyboardShortcutsEnabled (false); }, false },
            { "analyticsConsent", [] { return Settings::getAnalyticsConsent(); }, false, [] { return Settings::setAnalyticsConsent (true); }, true },
            { "analyticsClientId", [] { return Settings::getAnalyticsClientId(); }, juce::String(),
              [] { return Settings::setAnalyticsClientId ("0123456789abcdef0123456789abcdef"); }, "0123456789abcdef0123456789abcdef" },
            { "lastUpdateCheckDate", [] { return Settings::getLastUpdateCheckDate(); }, juce::String(),
              [] { return Settings::setUpdateCheckResult ("2026-12-17", "1.0.9"); }, "2026-12-17" },
            { "latestKnownVersion", [] { return Settings::getLatestKnownVersion(); }, juce::String(),
              [] { return Settings::setUpdateCheckResult ("2026-12-17", "1.0.9"); }, "1.0.9" },
        };

        for (int i = 0; i < Settings::Keys::numKeyRemaps; ++i)
        {
            // Copied into the reader below by value, because the loop counter is gone by the time
            // the table is used.
            const auto index = (size_t) i;
            // The reader starts from fresh codes each time, so slot 5 gives 1005 while keyRemap_5
            // is absent and 205 after the write.
            cases.push_back ({ "keyRemap_" + juce::String (i),
                               [index] { auto codes = defaultKeyCodes(); Settings::loadKeyRemaps (codes); return codes[index]; },
                               1000 + i,
                               []
                               {
                                   // Each remap row saves the same full set, so repeating the
                                   // write for later rows changes nothing. Codes from 200 up lie
                                   // above the lower-case letters and come back unaltered.
                                   Settings::KeyRemaps codes {};
                                   for (size_t k = 0; k < codes.size(); ++k)
                                       codes[k] = 200 + (int) k;
                                   return Settings::saveKeyRemaps (codes);
                               },
                               200 + i });
        }

        return cases;
    }

    TEST (Settings, EveryKeyReadsItsDefaultWhenAbsentAndKeepsWhatWasWritten)
    {
        const TemporaryHome home;
        const auto cases = everyKeyButTheAnalyser();

        // This pass must finish before the first write, since one writer can create keys that
        // belong to other rows.
        for (const auto& c : cases)
            EXPECT_EQ (c.read(), c.absent) << c.key << " with no file";

        for (const auto& c : cases)
            EXPECT_TRUE (c.write()) << c.key;

        // Read only after every write, so no write may lose another's key.
        const auto file = Settings::open();

        for (const auto& c : cases)
        {
            EXPECT_EQ (c.read(), c.written) << c.key;
            // A reader and a writer that shared a misspelt key would still agree with each other.
            // Looking the name up in the file catches that.
            EXPECT_TRUE (file->containsKey (c.key)) << c.key << " is stored under that exact name";
        }
    }

    TEST (Settings, TheFileLiesInTheApplicationDataFolderBesideThePresets)
    {
        const TemporaryHome home;
        // The write is what brings the file into being; without it the existence check below would
        // fail.
        ASSERT_TRUE (Settings::setSplitView (true));

        // The path is spelled out instead of taken from Settings, so a changed folder or file name
        // fails here. Existing users' settings would no longer be found after such a change.
        const auto expected = home.getConfigFolder().getChildFile ("Cindervale/Talvenor/Talvenor.settings");
        EXPECT_TRUE (expected.existsAsFile());
        EXPECT_EQ (Settings::getSettingsFile(), expected);
        EXPECT_EQ (Settings::getSettingsFolder(), expected.getParentDirectory());

        // Asks JUCE for the application data folder independently, which ties the location to the
        // platform's rule and not just to the temporary home.
        const auto presets = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                 .getChildFile ("Cindervale/Talvenor/Presets");
        EXPECT_EQ (presets.getParentDirectory(), expected.getParentDirectory());
        EXPECT_FALSE (home.getFolder().getChildFile ("Cindervale").exists()) << "nothing directly under the home folder";
    }

    TEST (Settings, KeysAreCaseSensitive)
    {
        const TemporaryHome home;
        // Both values differ from the defaults, so matching either name without regard to case
        // would give split view on or theme 0.
        ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "SplitView", "1" }, { "UITHEME", "0" } }));

        EXPECT_FALSE (Settings::getSplitView());
        EXPECT_EQ (Settings::getUiTheme(), 2);
    }

    TEST (Settings, KeyRemapsTakeLowerCaseLettersAsUpperCaseAndLeaveAbsentKeysAlone)
    {
        struct Case
        {
            const char* stored;
            int expected;
        };

        // Lower-case codes drop by 32, so 103 becomes 71. The neighbours 96 and 123 guard both
        // ends of the range against an off-by-one.
        const Case cases[] = {
            { "103", 71 },   // 'g' -> 'G'
            { "49", 49 },    // '1' stays
            { "97", 65 },    // 'a'
            { "122", 90 },   // 'z'
            { "96", 96 },    // just below 'a'
            { "123", 123 },  // just above 'z'
            { "71", 71 },
        };

        for (const auto& c : cases)
        {
            const TemporaryHome home;
            ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "keyRemap_3", c.stored } }));

            auto codes = defaultKeyCodes();
            Settings::loadKeyRemaps (codes);

            // The whole array is compared, not just slot 3. For stored 103 it must read 1000,
            // 1001, 1002, 71, 1004 and so on, which shows that absent keys left their slots alone.
            auto expected = defaultKeyCodes();
            expected[3] = c.expected;
            EXPECT_EQ (codes, expected) << "keyRemap_3 = " << c.stored;
        }
    }

    TEST (Settings, ThemeOutsideTheThreeReadsAsBalanced)
    {
        struct Case
        {
            const char* stored;
            int expected;
        };

        // Numbers outside 0 to 2 fall back to 2. "Dark" has no digits and converts to 0, which is
        // in range, so it gives theme 0 and not the fallback.
        const Case cases[] = { { "0", 0 }, { "1", 1 }, { "2", 2 }, { "7", 2 }, { "-1", 2 }, { "Dark", 0 } };

        for (const auto& c : cases)
        {
            const TemporaryHome home;
            ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "uiTheme", c.stored } }));
            EXPECT_EQ (Settings::getUiTheme(), c.expected) << "uiTheme = " << c.stored;
        }
    }

    TEST (Settings, MeteringWidthKeepsTheIncomingValueWhenAbsent)
    {
        const TemporaryHome home;
        // 203 differs from the usual 180, so a fixed default inside the loader would be noticed.
        int width = 203;
        bool visible = true;
        Settings::loadMeteringPanel (width, visible);

        EXPECT_EQ (width, 203);
        // Unlike the width, the visible flag does not keep its incoming value: true goes in and
        // the absent key turns it to false.
        EXPECT_FALSE (visible);
    }

    TEST (Settings, ReadersNeverWriteAndWritersKeepOtherKeys)
    {
        const TemporaryHome home;
        ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "someoneElsesKey", "kept" }, { "uiTheme", "1" } }));
        // Time and text are both kept because each covers a gap in the other. A rewrite with equal
        // content shows in the time, and a change too quick for the clock's resolution shows in
        // the text.
        const auto before = Settings::getSettingsFile().getLastModificationTime();
        const auto text = Settings::getSettingsFile().loadFileAsString();

        (void) Settings::getUiTheme();
        (void) Settings::loadEditorSize();
        auto codes = defaultKeyCodes();
        Settings::loadKeyRemaps (codes);
        EXPECT_EQ (Settings::getSettingsFile().loadFileAsString(), text);
        EXPECT_EQ (Settings::getSettingsFile().getLastModificationTime(), before);

        // A writer has to carry over what is already stored, including keys it does not know.
        // Saving just its own value would lose someoneElsesKey.
        ASSERT_TRUE (Settings::setSplitView (true));
        const auto file = Settings::open();
        EXPECT_EQ (file->getValue ("someoneElsesKey"), "kept");
        EXPECT_EQ (file->getValue ("uiTheme"), "1");
    }

    TEST (Settings, ClientIdentifierIsMadeOnceAndKept)
    {
        const TemporaryHome home;
        int made = 0;
        // Counts its calls and returns a new text each time, so a second call to it would give
        // "id2" instead of the stored "id1".
        const auto make = [&made] { return "id" + juce::String (++made); };

        EXPECT_EQ (Settings::getOrCreateAnalyticsClientId (make), "id1");
        EXPECT_EQ (Settings::getOrCreateAnalyticsClientId (make), "id1");
        EXPECT_EQ (Settings::getAnalyticsClientId(), "id1");
        EXPECT_EQ (made, 1);
    }

    // The file is JUCE's XML properties format both ways.
    TEST (Settings, ReadsAndWritesWhatJucesPropertiesFileDoes)
    {
        const TemporaryHome home;
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // Key names must keep their case here too, as Settings treats them that way.
        options.ignoreCaseOfKeyNames = false;

        {
            // The block destroys this object before Settings writes, so no JUCE copy with older
            // values is still around to be saved over the newer file.
            juce::PropertiesFile juceFile (Settings::getSettingsFile(), options);
            juceFile.setValue ("uiTheme", 1);
            juceFile.setValue ("splitView", true);
            // JUCE stores a value that parses as XML as a child element and not as an attribute,
            // so Settings has to turn that element back into the same text.
            juceFile.setValue ("refLine0Label", "<b>bold</b>");  // stored as an element
            ASSERT_TRUE (juceFile.saveIfNeeded());
        }

        EXPECT_EQ (Settings::getUiTheme(), 1);
        EXPECT_TRUE (Settings::getSplitView());
        EXPECT_EQ (Settings::open()->readString ("refLine0Label"), "<b>bold</b>");

        // Makes Settings rewrite a file that JUCE produced. The element value and the other keys
        // must survive this, not merely be readable before it.
        ASSERT_TRUE (Settings::saveEditorSize (1234, 777));

        // The constructor loads the file, so this object has to be created after the save above to
        // see the new width.
        const juce::PropertiesFile juceFile (Settings::getSettingsFile(), options);
        EXPECT_EQ (juceFile.getIntValue ("editorWidth"), 1234);
        EXPECT_EQ (juceFile.getIntValue ("uiTheme"), 1);
        EXPECT_EQ (juceFile.getValue ("refLine0Label"), "<b>bold</b>");
    }
}
