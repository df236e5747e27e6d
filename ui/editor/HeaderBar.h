#pragma once

#include "Logo.h"
#include "services/PresetManager.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/PillButton.h"
#include "ui/toolkit/VerticalDivider.h"

#include <functional>

// The strip across the top of the window: logo, preset pill with its menu, settings pill
// and help pill with its menu. Preset work goes to the preset manager, everything else to
// the editor through the callbacks. [message thread]
class HeaderBar : public juce::Component
{
public:
    using PresetList = juce::Array<PresetManager::PresetInfo>;

    HeaderBar (std::function<void()> settingsCallback, std::function<void()> calibrationCallback);
    ~HeaderBar() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onAbout;
    std::function<void()> onUpdate;
    std::function<void()> onManual;
    std::function<void()> onSaveRequested;
    std::function<void (const juce::String&)> onPresetLoaded;

    void setHintManager (HintManager* manager);
    void setPresetManager (PresetManager* manager);

    // The current preset's name, with "*" while it is modified.
    void refreshPresetLabel();

    // Repaints only when either value changes.
    void setUpdateAvailable (bool available, const juce::String& latestVersion);
    bool isUpdateAvailable() const noexcept { return updateAvailable; }

    // Whether the maker's web site is known to this build. Without it the update and manual
    // items are greyed under a note saying so, and choosing them does nothing.
    void setSiteAvailable (bool available) noexcept { siteAvailable = available; }
    bool isSiteAvailable() const noexcept           { return siteAvailable; }

    void showPresetMenu();
    void showHelpMenu();

    // The menus' items for the list shown; the results are handled below.
    juce::PopupMenu buildPresetMenu (const PresetList& shown, bool modified) const;
    juce::PopupMenu buildHelpMenu() const;

    void presetMenuItemChosen (int result, const PresetList& shown);
    void helpMenuItemChosen (int result);
    void deleteConfirmed (int result, const PresetManager::PresetInfo& preset);

    Logo& getLogo() noexcept { return logo; }
    PillButton& getPresetPill() noexcept { return presetPill; }
    PillButton& getSettingsPill() noexcept { return settingsPill; }
    PillButton& getHelpPill() noexcept { return helpPill; }

    // Item ids of the preset and help menus.
    enum MenuIds
    {
        initItem = 1,
        saveItem = 50,
        deleteItem = 51,
        firstPresetItem = 100,
        aboutItem = 1,
        updateItem = 2,
        manualItem = 3,
        noSiteItem = 4
    };

private:
    void askToDelete (const PresetManager::PresetInfo& preset);
    void showLoadFailure (const juce::String& name, const juce::String& reason);

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint currentHint;
    const juce::Component* hintOwner = nullptr;
    PresetManager* presetManager = nullptr;
    Logo logo;
    PillButton presetPill;
    VerticalDivider divider { 8.0f, 4.0f };
    PillButton settingsPill;
    PillButton helpPill;
    bool updateAvailable = false;
    bool siteAvailable = false;
    juce::String latestVersion;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
