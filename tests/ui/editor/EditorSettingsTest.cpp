/*
 * Checks which settings the editor takes up when it opens and which it writes when it closes:
 * window size, metering column, visible panel and theme. A settings file has to be in place before
 * open, because its values are expected right after it. The editors stay off the desktop, so no
 * window manager can alter the sizes.
 */
#include "EditorRig.h"

#include "services/Settings.h"
#include "support/SettingsFileText.h"
#include "ui/toolkit/Theme.h"

TEST (EditorSettings, WindowAndMeteringColumnFromTheSettingsFile)
{
    struct Case
    {
        const char* name;
        SettingsValues values;
        int width, height, column;
        bool stereo, lufs;
    };

    // Out-of-range values are clamped: width to 1100-2200, height to 600-1200, column to 160-320.
    // So 900 by 2000 opens as 1100 by 1200, and a column of 500 as 320; without a stored column it
    // is 180. If both panels are stored as visible, the stereo one wins.
    const Case cases[] = {
        { "no file", {}, 1100, 600, 180, false, false },
        { "narrow and tall", { { "editorWidth", "900" }, { "editorHeight", "2000" } }, 1100, 1200, 180, false, false },
        { "wide and low", { { "editorWidth", "5000" }, { "editorHeight", "100" } }, 2200, 600, 180, false, false },
        { "in range", { { "editorWidth", "1500" }, { "editorHeight", "800" }, { "meteringPanelW", "250" } }, 1500, 800, 250, false, false },
        { "column too wide", { { "meteringPanelW", "500" }, { "lufsVisible", "1" } }, 1100, 600, 320, false, true },
        { "column too narrow", { { "meteringPanelW", "100" }, { "meteringVisible", "1" } }, 1100, 600, 160, true, false },
        { "both panels", { { "meteringVisible", "1" }, { "lufsVisible", "1" } }, 1100, 600, 180, true, false },
        { "not numbers", { { "editorWidth", "abc" }, { "meteringPanelW", "" } }, 1100, 600, 160, false, false },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        // With no values nothing is written, so the first case really runs without a file.
        ASSERT_TRUE (c.values.empty() || writeSettingsFile (Settings::getSettingsFile(), c.values));

        auto& editor = rig.open (false);
        auto& footer = editor.getFooterBar();

        EXPECT_EQ (editor.getWidth(), c.width) << c.name;
        EXPECT_EQ (editor.getHeight(), c.height) << c.name;
        EXPECT_EQ (editor.getMeteringPanelWidth(), c.column) << c.name;
        EXPECT_EQ (editor.isStereoPanelVisible(), c.stereo) << c.name;
        EXPECT_EQ (editor.isLufsPanelVisible(), c.lufs) << c.name;
        EXPECT_EQ (footer.stereoButton.getToggleState(), c.stereo) << c.name;
        EXPECT_EQ (footer.lufsButton.getToggleState(), c.lufs) << c.name;
        EXPECT_EQ (editor.getMeteringDivider().isVisible(), c.stereo || c.lufs) << c.name;
        EXPECT_EQ (editor.getStereoPanel().isVisible(), c.stereo) << c.name;
        EXPECT_EQ (editor.getLufsPanel().isVisible(), c.lufs) << c.name;
    }
}

TEST (EditorSettings, ClosingWritesWindowAndColumn)
{
    EditorRig rig;
    auto& editor = rig.open (false);

    editor.setBoundsConstrained ({ 0, 0, 1400, 700 });
    // Set without notification and followed by a direct call, so the handler runs exactly once
    // with the button already on.
    editor.getFooterBar().lufsButton.setToggleState (true, juce::dontSendNotification);
    editor.onLufsClicked();
    // The column starts at its default of 180, so dragging by 40 gives the 220 expected below.
    editor.getMeteringDivider().onDrag (40);
    rig.close();

    const auto size = Settings::loadEditorSize();
    EXPECT_EQ (size.first, 1400);
    EXPECT_EQ (size.second, 700);

    // Both start out different from the expected results, so a load that fills in nothing would
    // fail.
    int width = 0;
    bool stereo = true;
    Settings::loadMeteringPanel (width, stereo);
    EXPECT_EQ (width, 220);
    EXPECT_FALSE (stereo);
    EXPECT_TRUE (Settings::getLufsVisible());

    auto& reopened = rig.open (false);
    EXPECT_EQ (reopened.getWidth(), 1400);
    EXPECT_TRUE (reopened.isLufsPanelVisible());
    EXPECT_EQ (reopened.getMeteringPanelWidth(), 220);
}

TEST (EditorSettings, ThemeFromTheSettingsFile)
{
    // An absent value and the unknown "7" both fall back to balanced.
    struct { const char* stored; int theme; } cases[] = {
        { nullptr, Theme::balanced }, { "0", Theme::dark }, { "1", Theme::light }, { "2", Theme::balanced }, { "7", Theme::balanced },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;

        if (c.stored != nullptr)
            ASSERT_TRUE (writeSettingsFile (Settings::getSettingsFile(), { { "uiTheme", c.stored } }));

        // Theme::current is shared by the process. Starting from a theme other than the expected
        // one shows that opening the editor set it.
        Theme::setTheme (c.theme == Theme::dark ? Theme::light : Theme::dark);
        rig.open (false);
        EXPECT_EQ (Theme::current, c.theme) << (c.stored != nullptr ? c.stored : "absent");
        rig.close();
        // Puts the shared theme back so that later tests do not inherit this case's choice.
        Theme::setTheme (Theme::balanced);
    }
}
