#pragma once

#include "SettingsFile.h"
#include "SettingsKeys.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

// The per-user settings file shared by every instance of the plug-in and the standalone.
// Nothing is cached: every call opens the file, reads or writes, saves if it wrote and
// closes it. Accesses are serialised within the process and between processes; an access
// that cannot be made reads as a missing file and keeps nothing. Writers return true when
// the value reached the disk; callers may ignore it.
namespace Settings
{
    // userApplicationDataDirectory/Cindervale/Talvenor: the settings file and the presets
    // folder live here.
    juce::File getSettingsFolder();
    juce::File getSettingsFile();

    // One access: holds the locks from before the file is read until the object is destroyed.
    // Never null. Writers call saveIfNeeded before letting it go; readers never save.
    std::unique_ptr<SettingsFile> open();

    bool getAnalyticsConsent();
    bool setAnalyticsConsent (bool consent);

    // The usage-report client identifier; empty when none was made yet.
    juce::String getAnalyticsClientId();
    bool setAnalyticsClientId (const juce::String& identifier);

    // The stored identifier, or, when there is none, one from makeIdentifier stored in the
    // same access (so two callers never make two). A made identifier is returned even when
    // it could not be kept.
    juce::String getOrCreateAnalyticsClientId (const std::function<juce::String()>& makeIdentifier);

    // Memory of the last successful update check.
    juce::String getLastUpdateCheckDate();
    juce::String getLatestKnownVersion();
    bool setUpdateCheckResult (const juce::String& date, const juce::String& version);  // both in one access

    bool getSplitView();
    bool setSplitView (bool split);

    // 0 Dark, 1 Light, 2 Balanced; any other stored value reads as 2.
    int getUiTheme();
    bool setUiTheme (int theme);

    bool getBandHints();

    bool getKeyboardShortcutsEnabled();
    bool setKeyboardShortcutsEnabled (bool enabled);

    // (width, height), not limited: the editor limits them.
    std::pair<int, int> loadEditorSize();
    bool saveEditorSize (int width, int height);

    // width keeps its incoming value when the key is absent; visible is false then.
    void loadMeteringPanel (int& width, bool& visible);
    bool saveMeteringPanel (int width, bool visible);

    bool getLufsVisible();
    bool setLufsVisible (bool visible);

    using KeyRemaps = std::array<int, Keys::numKeyRemaps>;

    // Overwrites each entry whose key is present; codes 97..122 ('a'..'z') become upper case.
    void loadKeyRemaps (KeyRemaps& keyCodes);
    bool saveKeyRemaps (const KeyRemaps& keyCodes);
}
