/*
 * Turns each setting into one short access on the settings file. Getters go through readBool,
 * readString or their own open() and put a default in place of an absent value. Setters hand write
 * a lambda that changes the open file, and write saves it before the locks are released. Values
 * that belong together are read or written within a single access, so another access cannot change
 * one of them in between.
 */
#include "Settings.h"

namespace Settings
{
    namespace
    {
        // The file object lives until the result of saveIfNeeded is known, so change and save
        // share one access. Setting a value equal to the stored one needs no writing and still
        // returns true.
        template <typename Write>
        bool write (Write&& writeValues)
        {
            const auto file = open();
            writeValues (*file);
            return file->saveIfNeeded();
        }

        // The default serves only an absent key. Text without a leading number, such as "true",
        // reads as false even where the default is true.
        bool readBool (juce::StringRef key, bool absent)
        {
            return open()->readBool (key).value_or (absent);
        }

        juce::String readString (juce::StringRef key)
        {
            return open()->readString (key).value_or (juce::String());
        }
    }

    // Only builds the path; the folder is created by SettingsFile::save when something is first
    // written.
    juce::File getSettingsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Cindervale")
            .getChildFile ("Talvenor");
    }

    juce::File getSettingsFile()
    {
        return getSettingsFolder().getChildFile ("Talvenor.settings");
    }

    // Keep the access short, since others wait for its locks. A second open on the same thread
    // gets the locks but reads from disk: it misses unsaved changes of the outer access, and a
    // later save of the outer one writes over what it stored.
    std::unique_ptr<SettingsFile> open()
    {
        return std::make_unique<SettingsFile> (getSettingsFile());
    }

    bool getAnalyticsConsent()
    {
        return readBool (Keys::analyticsConsent, false);
    }

    bool setAnalyticsConsent (bool consent)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::analyticsConsent, consent); });
    }

    juce::String getAnalyticsClientId()
    {
        return readString (Keys::analyticsClientId);
    }

    bool setAnalyticsClientId (const juce::String& identifier)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::analyticsClientId, identifier); });
    }

    juce::String getOrCreateAnalyticsClientId (const std::function<juce::String()>& makeIdentifier)
    {
        const auto file = open();
        auto identifier = file->readString (Keys::analyticsClientId).value_or (juce::String());

        // A stored empty identifier counts as none. When the locks could not be taken the text is
        // empty too, so a new identifier is returned for this call and nothing is stored.
        if (identifier.isEmpty())
        {
            // Runs while the access is open, so makeIdentifier should not write settings itself:
            // the save below would write over them.
            identifier = makeIdentifier();
            file->setValue (Keys::analyticsClientId, identifier);
            file->saveIfNeeded();
        }

        return identifier;
    }

    juce::String getLastUpdateCheckDate()
    {
        return readString (Keys::lastUpdateCheckDate);
    }

    juce::String getLatestKnownVersion()
    {
        return readString (Keys::latestKnownVersion);
    }

    bool setUpdateCheckResult (const juce::String& date, const juce::String& version)
    {
        return write ([&] (SettingsFile& f)
        {
            f.setValue (Keys::lastUpdateCheckDate, date);
            f.setValue (Keys::latestKnownVersion, version);
        });
    }

    bool getSplitView()
    {
        return readBool (Keys::splitView, false);
    }

    bool setSplitView (bool split)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::splitView, split); });
    }

    int getUiTheme()
    {
        // Text without a leading number reads as 0, so "x" gives theme 0, while a stored 7 or a
        // missing key gives 2.
        const auto theme = open()->readInt (Keys::uiTheme).value_or (2);
        return theme == 0 || theme == 1 ? theme : 2;
    }

    bool setUiTheme (int theme)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::uiTheme, theme); });
    }

    bool getBandHints()
    {
        return readBool (Keys::bandHints, true);
    }

    bool getKeyboardShortcutsEnabled()
    {
        return readBool (Keys::keyboardShortcutsEnabled, true);
    }

    bool setKeyboardShortcutsEnabled (bool enabled)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::keyboardShortcutsEnabled, enabled); });
    }

    std::pair<int, int> loadEditorSize()
    {
        const auto file = open();
        // Each side has its own default: with only a width of 1400 stored, the result is (1400,
        // 600).
        return { file->readInt (Keys::editorWidth).value_or (1100),
                 file->readInt (Keys::editorHeight).value_or (600) };
    }

    bool saveEditorSize (int width, int height)
    {
        return write ([&] (SettingsFile& f)
        {
            f.setValue (Keys::editorWidth, width);
            f.setValue (Keys::editorHeight, height);
        });
    }

    // The caller must set width before the call, because it is the fallback for an absent key.
    void loadMeteringPanel (int& width, bool& visible)
    {
        const auto file = open();
        width = file->readInt (Keys::meteringPanelW).value_or (width);
        visible = file->readBool (Keys::meteringVisible).value_or (false);
    }

    bool saveMeteringPanel (int width, bool visible)
    {
        return write ([&] (SettingsFile& f)
        {
            f.setValue (Keys::meteringPanelW, width);
            f.setValue (Keys::meteringVisible, visible);
        });
    }

    bool getLufsVisible()
    {
        return readBool (Keys::lufsVisible, false);
    }

    bool setLufsVisible (bool visible)
    {
        return write ([&] (SettingsFile& f) { f.setValue (Keys::lufsVisible, visible); });
    }

    void loadKeyRemaps (KeyRemaps& keyCodes)
    {
        const auto file = open();

        for (int i = 0; i < Keys::numKeyRemaps; ++i)
        {
            // Only small letters move: 113 ('q') becomes 81 ('Q'), while 49 ('1') stays. An absent
            // or out-of-range entry keeps what the caller put there, so fill the array with
            // defaults first.
            if (const auto code = file->readInt (Keys::keyRemap (i)))
                keyCodes[(size_t) i] = *code >= 'a' && *code <= 'z' ? *code - 32 : *code;
        }
    }

    bool saveKeyRemaps (const KeyRemaps& keyCodes)
    {
        return write ([&] (SettingsFile& f)
        {
            // Writes unchanged entries too, so after one save the stored codes take the place of
            // the caller's defaults on every load.
            for (int i = 0; i < Keys::numKeyRemaps; ++i)
                f.setValue (Keys::keyRemap (i), keyCodes[(size_t) i]);
        });
    }
}
