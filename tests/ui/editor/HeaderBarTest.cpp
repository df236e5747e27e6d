/*
 * Exercises the header bar in front of a real preset manager: its layout, menus, alerts, hints and
 * update dot. Menus are mostly tested as data: a test compares the entries of a built menu, then
 * passes an item id to the method that handles a choice, so no window has to open. Alerts and real
 * menus open through the message loop, so tests pump until a modal component exists before acting
 * on it. HeaderRig closes whatever a test leaves open, before its header is destroyed.
 */
#include "services/PresetRig.h"
#include "support/ComponentSnapshot.h"
#include "support/MenuEntries.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RepaintLog.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "support/ScopedTheme.h"
#include "ui/editor/HeaderBar.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    // The position is the theme number given to ScopedTheme, and the name goes into the snapshot's
    // file name.
    const char* const themeNames[] { "dark", "light", "balanced" };

    bool modalIsOpen()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }

    void closeModals()
    {
        // Menus are dismissed first, then other modal components are cancelled. Both finish
        // through the message loop, so the pumping afterwards lets their callbacks run now and not
        // in the next test.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpUntil ([] { return ! modalIsOpen(); });
        pumpMessages (20);
    }

    juce::AlertWindow* openAlert()
    {
        // Gives null when nothing opens in time, or when the front modal component is not an
        // alert, so callers check the result before using it.
        if (! pumpUntil (modalIsOpen))
            return nullptr;

        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    // Clicks the alert's button with this text, as a person would.
    void press (juce::AlertWindow& alert, const juce::String& text)
    {
        // triggerClick posts the click as a message, so it takes effect only when the caller
        // pumps. Without a button of this text, nothing is pressed.
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                button->triggerClick();
    }

    // A header bar in front of a real preset manager, as the editor wires it.
    struct HeaderRig : PresetRig
    {
        HeaderRig()
        {
            header.setBounds (0, 0, 1076, 40);
            header.setPresetManager (&presets);
            header.onPresetLoaded = [this] (const juce::String& name) { loaded.add (name); };
            header.onSaveRequested = [this] { ++saveRequests; };
            header.onAbout = [this] { help.add ("about"); };
            header.onUpdate = [this] { help.add ("update"); };
            header.onManual = [this] { help.add ("manual"); };
            header.setSiteAvailable (true);   // a build that knows the maker's site
        }

        // The body runs before the members are destroyed, so a callback from a closing dialog
        // still finds the header alive.
        ~HeaderRig() { closeModals(); }

        int settingsClicks = 0;
        // The preset manager belongs to the base class, so it is built before this header and
        // destroyed after it, and the pointer given in the constructor stays valid.
        HeaderBar header { [this] { ++settingsClicks; }, [] {} };
        juce::StringArray loaded, help;
        int saveRequests = 0;
    };
}

TEST (HeaderBar, LaysOutLogoPillsAndDividerInARow)
{
    HeaderRig rig;
    // Placed from the right edge of 1076: help at 1076 - 28 = 1048, settings 8 further left at
    // 1012, the preset pill 12 before that at 1012 - 12 - 120 = 880. The logo takes the remaining
    // 880, and (40 - 28) / 2 gives the y of 6.
    EXPECT_EQ (rig.header.getHelpPill().getBounds(), juce::Rectangle<int> (1048, 6, 28, 28));
    EXPECT_EQ (rig.header.getSettingsPill().getBounds(), juce::Rectangle<int> (1012, 6, 28, 28));
    EXPECT_EQ (rig.header.getPresetPill().getBounds(), juce::Rectangle<int> (880, 6, 120, 28));
    EXPECT_EQ (rig.header.getLogo().getBounds(), juce::Rectangle<int> (0, 6, 880, 28));
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Init");

    // The pills do not stay toggled when clicked.
    clickOn (rig.header.getSettingsPill());
    EXPECT_FALSE (rig.header.getSettingsPill().getToggleState());
    EXPECT_EQ (rig.settingsClicks, 1);
}

TEST (HeaderBar, PresetMenuWithoutPresets)
{
    HeaderRig rig;
    // An entry reads id, text, enabled, ticked. Delete is disabled because "Init" is no stored
    // preset.
    EXPECT_EQ (entriesOf (rig.header.buildPresetMenu ({}, false)),
               (std::vector<MenuEntry> { { 1, "Init", true, false }, menuSeparator, { 50, "Save Preset...", true, false },
                                    { 51, "Delete \"Init\"", false, false } }));
}

TEST (HeaderBar, PresetMenuTicksTheCurrentPresetUntilItChanges)
{
    HeaderRig rig;
    // Saving makes a preset the current one, so "Bass", saved last, is current although the menu
    // lists the presets by name.
    ASSERT_TRUE (rig.presets.savePreset ("Drums"));
    ASSERT_TRUE (rig.presets.savePreset ("Bass"));
    rig.header.refreshPresetLabel();
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Bass");

    const auto list = rig.presets.getPresetList();
    // Preset ids start at 100 and follow the list's order, which keeps them apart from the fixed
    // items 1, 50 and 51.
    EXPECT_EQ (entriesOf (rig.header.buildPresetMenu (list, rig.presets.isModified())),
               (std::vector<MenuEntry> { { 1, "Init", true, false }, menuSeparator, { 100, "Bass", true, true },
                                    { 101, "Drums", true, false }, menuSeparator, { 50, "Save Preset...", true, false },
                                    { 51, "Delete \"Bass\"", true, false } }));

    // A changed parameter marks the label with a star and removes the tick, while the preset's
    // name stays current.
    rig.set ("gain", -3.0f);
    rig.header.refreshPresetLabel();
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Bass*");

    for (const auto& item : entriesOf (rig.header.buildPresetMenu (list, rig.presets.isModified())))
        EXPECT_FALSE (item.ticked) << item;
}

// Save, list, load and "Init" through the menu's results bring back every parameter.
TEST (HeaderBar, MenuResultsLoadPresetsAndInit)
{
    HeaderRig rig;
    // Parameters and display are moved away from their defaults before saving. Otherwise "Init"
    // would change nothing and loading "Full" would prove nothing.
    rig.moveEveryParameter();
    rig.display.setAllOffDefault();
    const auto saved = rig.parameterValues();
    ASSERT_TRUE (rig.presets.savePreset ("Full"));

    rig.header.presetMenuItemChosen (HeaderBar::initItem, rig.presets.getPresetList());
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Init");
    EXPECT_NE (rig.parameterValues(), saved);
    EXPECT_TRUE (rig.display.capture().isEquivalentTo (PresetManager::createDefaultDisplayState()));

    // "Full" is the only preset, so the first preset id refers to it.
    rig.header.presetMenuItemChosen (HeaderBar::firstPresetItem, rig.presets.getPresetList());
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Full");
    EXPECT_EQ (rig.parameterValues(), saved);
    // The view mode comes back from the saved preset, since "Init" had just reset the display.
    EXPECT_EQ (rig.display.viewMode, 1);
    EXPECT_EQ (rig.loaded, juce::StringArray ({ "Init", "Full" }));

    rig.header.presetMenuItemChosen (HeaderBar::saveItem, {});
    EXPECT_EQ (rig.saveRequests, 1);

    // Dismissed, or an id that is no item: nothing.
    for (const auto result : { 0, 2, 99, 101, -5 })
        rig.header.presetMenuItemChosen (result, rig.presets.getPresetList());

    EXPECT_EQ (rig.loaded.size(), 2);
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Full");
}

// The result refers to the list the menu showed, whatever the folder holds by then.
TEST (HeaderBar, ResultForAListThatChangedSince)
{
    HeaderRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("A"));
    ASSERT_TRUE (rig.presets.savePreset ("B"));
    rig.presets.setCurrentPresetName ("A");
    // In this list "A" has id 100 and "B" has 101. The folder changes below, but the list stays as
    // the user saw it.
    const auto shown = rig.presets.getPresetList();

    // Another instance adds "0 First", which would sort first, and deletes "B".
    ASSERT_TRUE (rig.presets.savePreset ("0 First"));
    // Saving "0 First" made it current, so the name is put back to what this instance had.
    rig.presets.setCurrentPresetName ("A");
    ASSERT_TRUE (rig.entry ("B").file.deleteFile());

    // Looked up in a fresh list, id 100 would now load "0 First". Using the list that was shown
    // gives "A".
    rig.header.presetMenuItemChosen (HeaderBar::firstPresetItem, shown);
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "A");
    EXPECT_EQ (rig.loaded, juce::StringArray ("A"));

    // "B" is gone: nothing changes, nothing is reported loaded, and a box says why.
    rig.set ("gain", -2.0f);
    rig.header.presetMenuItemChosen (HeaderBar::firstPresetItem + 1, shown);
    rig.header.refreshPresetLabel();
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "A*");
    EXPECT_EQ (rig.loaded, juce::StringArray ("A"));

    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset Not Loaded");
    EXPECT_TRUE (alert->getDescription().contains ("\"B\"")) << alert->getDescription();
    EXPECT_TRUE (alert->getDescription().contains ("gone")) << alert->getDescription();
    press (*alert, "OK");
    EXPECT_TRUE (pumpUntil ([] { return ! modalIsOpen(); }));
}

TEST (HeaderBar, RefusedFileKeepsTheLabelAndSaysWhy)
{
    HeaderRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Good"));
    // The elements are never closed, so the file exists and is listed but cannot be parsed.
    PresetRig::writeText (rig.entry ("Broken").file, "<Preset><Parameters>");

    const auto list = rig.presets.getPresetList();
    // "Broken" sorts before "Good", so the first preset id chooses the unreadable file.
    ASSERT_EQ (list[0].name, "Broken");
    rig.header.presetMenuItemChosen (HeaderBar::firstPresetItem, list);

    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Good");
    EXPECT_TRUE (rig.loaded.isEmpty());

    // The alert is left open at the end of the test, and the rig's destructor closes it.
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->getDescription().contains ("XML")) << alert->getDescription();
}

TEST (HeaderBar, DeleteAsksFirstAndLooksThePresetUpAgain)
{
    HeaderRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Other"));
    ASSERT_TRUE (rig.presets.savePreset ("Bass"));
    // Marks "Bass" as modified, which lets the test follow the star through the deletion.
    rig.set ("gain", -1.0f);

    // Cancel keeps it.
    rig.header.presetMenuItemChosen (HeaderBar::deleteItem, {});
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete Preset");
    EXPECT_EQ (alert->getDescription(), "Delete Preset. Delete \"Bass\"? This cannot be undone.");
    press (*alert, "Cancel");
    ASSERT_TRUE (pumpUntil ([] { return ! modalIsOpen(); }));
    // Gives a wrongly accepted deletion time to happen before the file is checked.
    pumpMessages (20);
    EXPECT_TRUE (rig.entry ("Bass").file.existsAsFile());

    // Delete removes it; the state is named "Init" and keeps its mark.
    rig.header.presetMenuItemChosen (HeaderBar::deleteItem, {});
    alert = openAlert();
    ASSERT_NE (alert, nullptr);
    press (*alert, "Delete");
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.entry ("Bass").file.exists(); }));
    // The file may vanish before the label is refreshed, so the label is waited for separately.
    pumpUntil ([&] { return rig.header.getPresetPill().getButtonText() != "Bass*"; });
    EXPECT_EQ (rig.header.getPresetPill().getButtonText(), "Init*");
    EXPECT_TRUE (rig.entry ("Other").file.existsAsFile());

    // A current preset whose file another instance deleted: no dialog.
    rig.presets.setCurrentPresetName ("Other");
    ASSERT_TRUE (rig.entry ("Other").file.deleteFile());
    rig.header.presetMenuItemChosen (HeaderBar::deleteItem, {});
    // A dialog that must not appear can only be checked after giving it time to open.
    pumpMessages (50);
    EXPECT_FALSE (modalIsOpen());

    // The confirmation arriving after the header went: ignored.
    ASSERT_TRUE (rig.presets.savePreset ("Late"));
    {
        // This header is destroyed at the end of the block while its question is still on screen.
        // The alert survives it.
        HeaderBar doomed { [] {}, [] {} };
        doomed.setPresetManager (&rig.presets);
        doomed.presetMenuItemChosen (HeaderBar::deleteItem, {});
        ASSERT_NE (openAlert(), nullptr);
    }
    press (*openAlert(), "Delete");
    pumpUntil ([] { return ! modalIsOpen(); });
    pumpMessages (20);
    // Delete was pressed after its header had gone, so the file must still be there.
    EXPECT_TRUE (rig.entry ("Late").file.existsAsFile());
}

TEST (HeaderBar, HelpMenuAndUpdateDot)
{
    // Drawn with the editor's faces, as the window shows it.
    TalvenorLookAndFeel look;
    const ScopedDefaultLookAndFeel asDefault { look };

    for (int theme = 0; theme < 3; ++theme)
    {
        SCOPED_TRACE (themeNames[theme]);
        const ScopedTheme scopedTheme (theme);
        HeaderRig rig;
        ASSERT_TRUE (rig.presets.savePreset ("Warm Pad"));
        rig.header.refreshPresetLabel();

        EXPECT_EQ (entriesOf (rig.header.buildHelpMenu()),
                   (std::vector<MenuEntry> { { 1, "About Talvenor", true, false }, { 2, "Check for Updates", true, false },
                                        menuSeparator, { 3, "Manual", true, false } }));

        const auto help = rig.header.getHelpPill().getBounds();
        // Five pixels in from the pill's top right corner. The pill ends at 1076 and starts at y
        // 6, so the point is (1071, 11).
        const juce::Point<int> dotCentre (help.getRight() - 5, help.getY() + 5);
        auto image = snapshotOf (rig.header);
        saveSnapshot (image, juce::String ("HeaderBar-") + themeNames[theme]);
        // Without an update there must be no accent colour here, which gives the later check at
        // the same point its meaning.
        EXPECT_FALSE (coloursNear (image.getPixelAt (dotCentre.x, dotCentre.y), Theme::accent, 20));

        // The bottom line: the border at alpha 0x4c over the background.
        EXPECT_TRUE (coloursNear (image.getPixelAt (400, 39), Theme::background.overlaidWith (Theme::border.withAlpha ((juce::uint8) 0x4c))));
        EXPECT_TRUE (coloursNear (image.getPixelAt (400, 2), Theme::background));

        rig.header.setVisible (true);
        std::vector<juce::Rectangle<int>> repaints;
        // The component takes ownership of the log, so it is not deleted here. Setting null
        // further down destroys it while the vector it writes to still exists.
        rig.header.setCachedComponentImage (new RepaintLog (repaints));
        repaints.clear();
        rig.header.setUpdateAvailable (true, "1.1.0");
        // Repeating the same state must not repaint, so two calls give one entry.
        rig.header.setUpdateAvailable (true, "1.1.0");
        EXPECT_EQ (repaints.size(), 1u);
        rig.header.setCachedComponentImage (nullptr);

        EXPECT_EQ (entriesOf (rig.header.buildHelpMenu())[1].text, "Update available: 1.1.0");
        image = snapshotOf (rig.header);
        saveSnapshot (image, juce::String ("HeaderBar-update-") + themeNames[theme]);
        EXPECT_TRUE (coloursNear (image.getPixelAt (dotCentre.x, dotCentre.y), Theme::accent, 2));
        // The dot may reach past the pill, so the area is widened by 4. The count is a range
        // because smoothed edges blend the colour, and it catches a dot that is too large as well
        // as one that is missing.
        const auto dotPixels = countPixelsNear (image, Theme::accent, 40, help.expanded (4));
        EXPECT_GE (dotPixels, 12);
        EXPECT_LE (dotPixels, 36);

        // Result 0 is a dismissed menu and 4 is past the last item. Neither may add a call to the
        // three expected below.
        for (const auto result : { 1, 2, 3, 0, 4 })
            rig.header.helpMenuItemChosen (result);

        EXPECT_EQ (rig.help, juce::StringArray ({ "about", "update", "manual" }));
    }
}

// Moving from one pill straight onto another leaves one hint, whichever event comes first.
TEST (HeaderBar, OneHintWhileMovingBetweenPills)
{
    HeaderRig rig;
    HintManager hints;
    rig.header.setHintManager (&hints);
    auto& settings = rig.header.getSettingsPill();
    auto& help = rig.header.getHelpPill();
    const auto at = [] (juce::Component& c) { return mouseEventAt (c, { 5.0f, 5.0f }); };

    rig.header.mouseEnter (at (settings));
    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getCurrentHint().text, "Analyzer settings");
    EXPECT_EQ (hints.getCurrentHint().key, "CLICK");

    // The usual order first: the old pill is left before the new one is entered.
    rig.header.mouseExit (at (settings));
    rig.header.mouseEnter (at (help));
    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getCurrentHint().text, "Help menu");

    rig.header.mouseEnter (at (rig.header.getPresetPill()));
    // Now the exit arrives late. It belongs to the help pill, so it must not remove the hint the
    // preset pill has just pushed.
    rig.header.mouseExit (at (help));
    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getCurrentHint().text, "Preset menu");

    // The logo and the header itself push nothing.
    rig.header.mouseEnter (at (rig.header.getLogo()));
    rig.header.mouseEnter (at (rig.header));
    EXPECT_EQ (hints.getCurrentHint().text, "Preset menu");

    rig.header.mouseExit (at (rig.header.getPresetPill()));
    EXPECT_TRUE (hints.getEntries().empty());

    rig.header.mouseEnter (at (help));
    EXPECT_EQ (hints.getEntries().size(), 1u);

    // A header that goes takes its hint with it.
    {
        HeaderBar other { [] {}, [] {} };
        other.setHintManager (&hints);
        other.mouseEnter (at (other.getHelpPill()));
        // Two headers can share one manager. Each holds its own entry, so the one being destroyed
        // may remove only its own.
        EXPECT_EQ (hints.getEntries().size(), 2u);
    }
    EXPECT_EQ (hints.getEntries().size(), 1u);
}

TEST (HeaderBar, WithoutAPresetManagerTheMenuStaysShut)
{
    HeaderBar header { [] {}, [] {} };
    header.setBounds (0, 0, 800, 40);
    // With no manager set there is nothing to list or load, so these calls must return without
    // using the null pointer, and the label keeps its "Init".
    header.showPresetMenu();
    header.presetMenuItemChosen (HeaderBar::initItem, {});
    header.refreshPresetLabel();
    pumpMessages (20);
    EXPECT_FALSE (modalIsOpen());
    EXPECT_EQ (header.getPresetPill().getButtonText(), "Init");
}

// On a desktop: a real menu, chosen with the keyboard; and the header deleted while one is open.
TEST (HeaderBar, RealMenusOnTheDesktop)
{
    HeaderRig rig;
    ASSERT_TRUE (rig.presets.savePreset ("Only"));
    // Moved after saving, so the value returning to 0 shows that the preset was really loaded and
    // not merely named.
    rig.set ("gain", -8.0f);

    juce::Component window;
    window.setBounds (100, 100, 1076, 40);
    window.addAndMakeVisible (rig.header);
    window.addToDesktop (0);
    window.setVisible (true);

    rig.header.showPresetMenu();
    ASSERT_TRUE (pumpUntil (modalIsOpen));

    // Down to "Only" (past "Init"), then Return.
    auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (menu, nullptr);
    // The keys are handed straight to the menu component, so the test does not depend on which
    // window has the keyboard focus.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.loaded.isEmpty(); }));
    EXPECT_EQ (rig.loaded, juce::StringArray ("Only"));
    EXPECT_FLOAT_EQ (rig.value ("gain"), 0.0f);

    auto doomed = std::make_unique<HeaderBar> ([] {}, [] {});
    doomed->setPresetManager (&rig.presets);
    doomed->setBounds (0, 0, 1076, 40);
    window.removeChildComponent (&rig.header);
    window.addAndMakeVisible (*doomed);
    doomed->showPresetMenu();
    ASSERT_TRUE (pumpUntil (modalIsOpen));

    // The header goes while its menu is open. The menu stays, and its result will arrive with no
    // header to handle it.
    doomed.reset();
    menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (menu, nullptr);
    // One step down selects "Init". If that choice were still carried out, the current name below
    // would no longer be "Only".
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpUntil ([] { return ! modalIsOpen(); });
    pumpMessages (20);
    EXPECT_EQ (rig.presets.getCurrentPresetName(), "Only");
}

