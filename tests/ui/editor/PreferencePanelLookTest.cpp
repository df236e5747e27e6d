/*
 * Builds the panel through the rig at 380 by 360 and checks it from outside: pixel bounds, which
 * controls a tab shows, and what a snapshot contains. The layout tests find controls by component
 * id and click the tab buttons to move between tabs. The look tests add the editor's
 * look-and-feel, render the panel under the themes in allThemes and sample colours; one picks a
 * theme in the combo box and compares the settings file before and after. Order matters in those:
 * the rig's theme has to be in force before the look-and-feel takes its colours.
 */
#include "PreferencePanelRig.h"

#include "support/ComponentSnapshot.h"
#include "services/Settings.h"
#include "support/MouseEvents.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"

namespace
{
    // Indexed by tab number, like tabControls below, so both have to stay in the order of the
    // buttons tab0 to tab4. The names also go into the snapshot file names.
    const char* const tabFiles[] { "look", "spectrum", "reflines", "system", "keys" };

    // The tab's controls by id: shown exactly while their tab is.
    const std::vector<std::vector<juce::String>> tabControls {
        { "theme", "colour0", "colour3", "solidFill", "splitScope" },
        { "smooth", "transientLength", "minDb", "maxDb", "minHz", "maxHz" },
        { "refToggle0", "refColour1", "refAnchor2", "refLabel3" },
        { "analytics", "shortcuts" },
        { "keys" },
    };

    // The look-and-feel of the editor, so the snapshots show the controls as it draws them.
    struct ThemedLook
    {
        ThemedLook()  { look.applyTheme(); }

        // Declared before asDefault because members are built in this order and destroyed in
        // reverse: the default is withdrawn while the look still exists.
        TalvenorLookAndFeel look;
        ScopedDefaultLookAndFeel asDefault { look };
    };
}

TEST (PreferencePanelLayout, PlacesTabsContentAndButtonsAtTheStandardSize)
{
    PreferencePanelRig rig;

    // The row spans x 8 to 364, 356 pixels for five tabs. That is 71 each with one left over,
    // which the last tab takes: 4 * 71 + 72 = 356.
    const juce::Rectangle<int> pills[] { { 8, 42, 71, 28 }, { 79, 42, 71, 28 }, { 150, 42, 71, 28 },
                                         { 221, 42, 71, 28 }, { 292, 42, 72, 28 } };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (rig.button ("tab" + juce::String (i)).getBounds(), pills[i]) << i;

    EXPECT_EQ (rig.button ("save").getBounds(), juce::Rectangle<int> (128, 322, 74, 30));
    EXPECT_EQ (rig.button ("cancel").getBounds(), juce::Rectangle<int> (206, 322, 74, 30));
    EXPECT_EQ (rig.button ("reset").getBounds(), juce::Rectangle<int> (284, 322, 80, 30));

    // Look: Theme row at the top of the content, the swatches sharing the rest of the colour row.
    EXPECT_EQ (rig.control<juce::ComboBox> ("theme").getBounds(), juce::Rectangle<int> (128, 78, 236, 30));
    // Four swatches of 56 with gaps of 4 fill the 236 pixels the theme box has: 4 * 56 + 3 * 4 =
    // 236, ending at 364.
    const int swatchX[] { 128, 188, 248, 308 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rig.control<juce::Component> ("colour" + juce::String (i)).getBounds(),
                   juce::Rectangle<int> (swatchX[i], 112, 56, 30)) << i;

    EXPECT_EQ (rig.control<juce::Component> ("splitScope").getBounds(), juce::Rectangle<int> (128, 180, 236, 30));

    // Reference rows: toggle 64, swatch 34, slider 180, the label editor the rest.
    clickOn (rig.button ("tab2"));
    // Gaps of 8 separate the four parts: 8 + 64 + 8 = 80, 80 + 34 + 8 = 122, 122 + 180 + 8 = 310,
    // which leaves 54 up to the right edge at 364.
    EXPECT_EQ (rig.control<juce::Component> ("refToggle1").getBounds(), juce::Rectangle<int> (8, 116, 64, 30));
    EXPECT_EQ (rig.control<juce::Component> ("refColour1").getBounds(), juce::Rectangle<int> (80, 116, 34, 30));
    EXPECT_EQ (rig.control<juce::Component> ("refAnchor1").getBounds(), juce::Rectangle<int> (122, 116, 180, 30));
    EXPECT_EQ (rig.control<juce::Component> ("refLabel1").getBounds(), juce::Rectangle<int> (310, 116, 54, 30));
}

TEST (PreferencePanelLayout, EachTabShowsItsOwnControls)
{
    PreferencePanelRig rig;

    for (int tab = 0; tab < 5; ++tab)
    {
        SCOPED_TRACE (tabFiles[tab]);
        clickOn (rig.button ("tab" + juce::String (tab)));
        EXPECT_EQ (rig.panel->getCurrentTab(), tab);
        EXPECT_TRUE (rig.button ("tab" + juce::String (tab)).getToggleState());

        // isVisible() reads a control's own flag and ignores its parents, so this works without a
        // window on screen.
        for (int other = 0; other < 5; ++other)
            for (const auto& id : tabControls[(size_t) other])
                EXPECT_EQ (rig.control<juce::Component> (id).isVisible(), other == tab) << id;

        for (const auto* id : { "save", "cancel", "reset" })
            EXPECT_TRUE (rig.button (id).isVisible()) << id;
    }
}

TEST (PreferencePanelLayout, KeyRowsFillTheVisibleWidthOfTheScrolledList)
{
    PreferencePanelRig rig;
    clickOn (rig.button ("tab4"));

    auto& viewport = rig.control<juce::Viewport> ("keys");
    EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (8, 78, 356, 236));
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());

    // The scroll bar takes its width out of the 356, so the expected row width is asked of the
    // viewport instead of being written down as a number.
    const auto visibleWidth = viewport.getMaximumVisibleWidth();
    EXPECT_LT (visibleWidth, 356);
    // 574 is 16 * 34 + 30: seventeen rows at a pitch of 34, with no gap after the last. It exceeds
    // the 236 visible pixels, hence the scroll bar.
    EXPECT_EQ (viewport.getViewedComponent()->getBounds(), juce::Rectangle<int> (0, 0, visibleWidth, 574));

    for (int i = 0; i < PreferencePanel::numKeyRows; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (rig.control<juce::Label> ("keyLabel" + juce::String (i)).getBounds(),
                   juce::Rectangle<int> (0, 34 * i, 120, 30));
        EXPECT_EQ (rig.keyButton (i).getBounds(), juce::Rectangle<int> (120, 34 * i, visibleWidth - 120, 30));
        // A JUCE button with keyboard focus takes Return as a click, so a focused row could not be
        // bound to that key.
        EXPECT_FALSE (rig.keyButton (i).getWantsKeyboardFocus());
    }
}

TEST (PreferencePanelLook, EveryTabInEveryTheme)
{
    ThemedLook themed;

    for (const auto& [theme, themeName] : allThemes)
    {
        PreferencePanelRig rig (theme);
        // The ThemedLook constructor ran before this rig set its theme, so the colours are taken
        // again for each one.
        themed.look.applyTheme();
        rig.panel->loadKeyBindings();

        // A duplicate and an armed row for the Keys tab.
        clickOn (rig.keyButton (UIController::ghost));
        rig.controller.handleKeyPress (juce::KeyPress ('1'));
        // This row stays armed while the loop below clicks through the tabs; the Keys tab comes
        // last and must still show it.
        clickOn (rig.keyButton (UIController::reference));

        for (int tab = 0; tab < 5; ++tab)
        {
            SCOPED_TRACE (juce::String (themeName) + " " + tabFiles[tab]);
            clickOn (rig.button ("tab" + juce::String (tab)));
            const auto image = snapshotOf (*rig.panel);
            saveSnapshot (image, juce::String ("preference-panel-") + tabFiles[tab] + "-" + themeName);

            // The point (4, 4) lies in the margin, left of and above the tab buttons, so it shows
            // the bare background.
            EXPECT_TRUE (coloursNear (image.getPixelAt (4, 4), Theme::panel));
            // The title in its colour at the top.
            EXPECT_GT (countPixelsNear (image, Theme::panel.overlaidWith (Theme::textTitle), 40, { 150, 6, 80, 20 }), 5);

            if (tab == 4)
            {
                // Rows are 30 pixels high, so 500 matching pixels are about 17 full columns:
                // enough to ask for a coloured area and not just a few stray pixels.
                EXPECT_GT (countPixelsNear (image, juce::Colour (PreferencePanel::duplicateKeyColour), 4), 500);
                EXPECT_GT (countPixelsNear (image, juce::Colour (PreferencePanel::armedKeyColour), 4), 500);
            }
        }

        rig.panel->cancelKeyCapture();
    }
}

TEST (PreferencePanelLook, ChoosingAThemeRecoloursThePanelAtOnceAndWritesNothing)
{
    PreferencePanelRig rig (Theme::balanced);
    const auto before = juce::File (Settings::getSettingsFile()).loadFileAsString();

    rig.control<juce::ComboBox> ("theme").setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (Theme::current, Theme::dark);
    EXPECT_EQ (rig.themeChanges, 1);
    const auto image = snapshotOf (*rig.panel);
    // Compared with the dark palette itself and not with Theme::panel, so the expected value does
    // not depend on the current theme.
    EXPECT_TRUE (coloursNear (image.getPixelAt (4, 4), Theme::darkPalette().panel));
    // keyLabel0 and smooth belong to different tabs, so at least one of them is hidden now:
    // recolouring has to reach hidden controls too.
    EXPECT_EQ (rig.control<juce::Label> ("keyLabel0").findColour (juce::Label::textColourId), Theme::darkPalette().textBright);
    EXPECT_EQ (rig.control<juce::ComboBox> ("smooth").findColour (juce::ComboBox::backgroundColourId), Theme::darkPalette().panel);
    EXPECT_EQ (juce::File (Settings::getSettingsFile()).loadFileAsString(), before);
}
