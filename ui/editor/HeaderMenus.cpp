/*
 * Builds the two menus, shows them without blocking and acts on the chosen item. Each show method
 * hands its result to the matching handler, which calls the preset manager, runs one of the
 * editor's callbacks or opens a dialog. Menus and dialogs can outlive the bar, so their callbacks
 * hold a SafePointer and do nothing once it is null. State may also change while one is open, so
 * the handlers check the manager and the site flag again.
 */
#include "HeaderBar.h"

#include "ProductInfo.h"
#include "engine/StringTables.h"
#include "ui/toolkit/JuceCompat.h"

// The preset and help menus and the dialogs they lead to.

juce::PopupMenu HeaderBar::buildPresetMenu (const PresetList& shown, bool modified) const
{
    juce::PopupMenu menu;
    // Without a manager the init name stands in, which also greys the delete item below.
    const auto current = presetManager != nullptr ? presetManager->getCurrentPresetName() : kInitPresetName;

    menu.addItem (initItem, kInitPresetName);
    menu.addSeparator();

    // An item's id is its index in shown plus 100, so the third preset gets 102. The tick marks an
    // exact match: once the current preset is modified, no item has it.
    for (int i = 0; i < shown.size(); ++i)
        menu.addItem (firstPresetItem + i, shown.getReference (i).name, true,
                      shown.getReference (i).name == current && ! modified);

    if (! shown.isEmpty())
        menu.addSeparator();

    menu.addItem (saveItem, "Save Preset...");
    // The init preset cannot be deleted, so the item is greyed while it is current.
    menu.addItem (deleteItem, "Delete \"" + current + "\"", current != kInitPresetName);
    return menu;
}

juce::PopupMenu HeaderBar::buildHelpMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (aboutItem, "About Talvenor");
    menu.addItem (updateItem, updateAvailable ? "Update available: " + latestVersion : juce::String ("Check for Updates"),
                  siteAvailable);
    menu.addSeparator();
    menu.addItem (manualItem, "Manual", siteAvailable);

    // The note is disabled and cannot be chosen, so helpMenuItemChosen has no branch for its id.
    if (! siteAvailable)
        menu.addItem (noSiteItem, ProductInfo::noSiteNote, false);

    return menu;
}

void HeaderBar::showPresetMenu()
{
    if (presetManager == nullptr)
        return;

    // The same list builds the menu and is copied into the callback. Ids therefore still point at
    // the rows the user saw, even if the presets on disk change while the menu is open.
    const auto shown = presetManager->getPresetList();
    const auto modified = presetManager->isModified();

    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (presetPill.getScreenBounds())
                             .withMinimumWidth (presetPill.getWidth());

    buildPresetMenu (shown, modified)
        .showMenuAsync (options, [safeThis = juce::Component::SafePointer<HeaderBar> (this), shown] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->presetMenuItemChosen (result, shown);
                        });
}

void HeaderBar::showHelpMenu()
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetScreenArea (helpPill.getScreenBounds())
                             .withMinimumWidth (160);

    buildHelpMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<HeaderBar> (this)] (int result)
                                   {
                                       if (safeThis != nullptr)
                                           safeThis->helpMenuItemChosen (result);
                                   });
}

// Ids are unique only within one menu: 1 is About here but the init preset in the other, so a
// result must go to its own menu's handler.
void HeaderBar::helpMenuItemChosen (int result)
{
    const auto call = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    };

    // The site flag is tested again although the items are greyed, which also covers direct calls
    // and a flag that changed while the menu was open.
    if (result == aboutItem)
        call (onAbout);
    else if (result == updateItem && siteAvailable)
        call (onUpdate);
    else if (result == manualItem && siteAvailable)
        call (onManual);
}

void HeaderBar::presetMenuItemChosen (int result, const PresetList& shown)
{
    // A result of 0 means the menu was dismissed without a choice.
    if (presetManager == nullptr || result == 0)
        return;

    if (result == initItem)
    {
        // The label is refreshed before the callback runs, so the editor's handler already finds
        // the pill showing the init preset.
        presetManager->loadInit();
        refreshPresetLabel();

        if (onPresetLoaded)
            onPresetLoaded (kInitPresetName);
    }
    else if (result == saveItem)
    {
        // Saving is left to the editor. The label is not refreshed here, so whoever saves must
        // call refreshPresetLabel afterwards.
        if (onSaveRequested)
            onSaveRequested();
    }
    else if (result == deleteItem)
    {
        // The folder may have changed since the menu opened: look the preset up again.
        const auto current = presetManager->getCurrentPresetName();

        // The first preset with the current name is offered for deletion. If none has it any more,
        // no dialog opens.
        for (const auto& preset : presetManager->getPresetList())
        {
            if (preset.name == current)
            {
                askToDelete (preset);
                break;
            }
        }
    }
    else if (juce::isPositiveAndBelow (result - firstPresetItem, shown.size()))
    {
        // The range check before this drops ids outside the list: with three presets, 102 gives
        // index 2 and 103 is ignored.
        const auto& preset = shown.getReference (result - firstPresetItem);
        presetManager->loadPreset (preset);
        // An empty error text is taken as success. The label is refreshed in both cases, so it
        // shows what the manager now reports.
        const auto problem = presetManager->getLastError();
        refreshPresetLabel();

        // A file that could not be read changed nothing and is not reported as loaded.
        if (problem.isNotEmpty())
            showLoadFailure (preset.name, problem);
        else if (onPresetLoaded)
            onPresetLoaded (preset.name);
    }
}

void HeaderBar::askToDelete (const PresetManager::PresetInfo& preset)
{
    const auto options = compat::makeOptionsOkCancel (juce::MessageBoxIconType::WarningIcon, "Delete Preset",
                                                      "Delete \"" + preset.name + "\"? This cannot be undone.",
                                                      "Delete", "Cancel", nullptr);

    // The preset is captured by value: the reference passed in points into a list that is gone by
    // the time the user answers.
    juce::AlertWindow::showAsync (options, [safeThis = juce::Component::SafePointer<HeaderBar> (this), preset] (int result)
                                  {
                                      if (safeThis != nullptr)
                                          safeThis->deleteConfirmed (result, preset);
                                  });
}

void HeaderBar::deleteConfirmed (int result, const PresetManager::PresetInfo& preset)
{
    // Only the confirming button's result, 1, goes on to delete. The manager is checked again
    // because it may have been replaced or cleared while the dialog was open.
    if (result != 1 || presetManager == nullptr)
        return;

    presetManager->deletePreset (preset);
    // The manager decides which preset is current after a deletion; the label just reads it back.
    refreshPresetLabel();
}

// Only informs the user, so there is no result callback and nothing that needs the bar to stay
// alive.
void HeaderBar::showLoadFailure (const juce::String& name, const juce::String& reason)
{
    juce::AlertWindow::showAsync (compat::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Preset Not Loaded",
                                                         "\"" + name + "\" was not loaded. " + reason, "OK", nullptr),
                                  nullptr);
}
