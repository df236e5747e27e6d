#include "Settings.h"

#include <optional>

namespace Settings
{
    namespace
    {
        template <typename Write>
        bool write (Write&& writeValues)
        {
            const auto file = open();
            writeValues (*file);
            return file->saveIfNeeded();
        }

        bool readBool (juce::StringRef key, bool absent)
        {
            return open()->readBool (key).value_or (absent);
        }

        juce::String readString (juce::StringRef key)
        {
            return open()->readString (key).value_or (juce::String());
        }

        // A stored shortcut key: plain decimal digits (white space around them allowed)
        // giving a code some key can produce, a character up to U+10FFFF or one of the
        // framework's extended-key codes; anything else is refused.
        std::optional<int> keyCodeFrom (const juce::String& text)
        {
            const auto digits = text.trim();

            if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
                return std::nullopt;

            const auto value = digits.getLargeIntValue();
            constexpr juce::int64 lastCharacter = 0x10ffff;
            constexpr juce::int64 extendedKeys = 0x10000000;

            if ((value >= 1 && value <= lastCharacter) || (value >= extendedKeys && value <= extendedKeys + 0xffff))
                return (int) value;

            return std::nullopt;
        }
    }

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

        if (identifier.isEmpty())
        {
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
            if (const auto text = file->readString (Keys::keyRemap (i)))
                if (const auto code = keyCodeFrom (*text))
                    keyCodes[(size_t) i] = *code >= 'a' && *code <= 'z' ? *code - 32 : *code;
        }
    }

    bool saveKeyRemaps (const KeyRemaps& keyCodes)
    {
        return write ([&] (SettingsFile& f)
        {
            for (int i = 0; i < Keys::numKeyRemaps; ++i)
                f.setValue (Keys::keyRemap (i), keyCodes[(size_t) i]);
        });
    }
}
