#include "EditorRig.h"

#include "support/ComponentSnapshot.h"
#include "support/EditorPlayback.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

// The whole window in each theme while pink noise plays, saved as PNG for a person to look at.
TEST (EditorLook, WholeWindowInEachThemeWithPinkNoise)
{
    // The light window shows the oscilloscope and the loudness panel, the others the
    // spectrum analyser and the stereo panel.
    struct { int theme; const char* name; bool scope; } cases[] = {
        { Theme::dark, "editor-dark", false },
        { Theme::light, "editor-light", true },
        { Theme::balanced, "editor-balanced", false },
    };

    for (const auto& c : cases)
    {
        ScopedTheme theme (c.theme);
        EditorRig rig;
        auto& editor = rig.open (false);
        Theme::setTheme (c.theme);
        editor.refreshTheme();

        auto& footer = editor.getFooterBar();
        (c.scope ? footer.lufsButton : footer.stereoButton).setToggleState (true, juce::dontSendNotification);
        c.scope ? editor.onLufsClicked() : editor.onStereoClicked();

        if (c.scope)
            footer.viewModePill.menuResult (2);

        EditorPlayback playback (rig.processor);
        playback.run (editor, 3.3);

        const auto image = snapshotOf (editor);
        ASSERT_EQ (image.getWidth(), 1100);
        ASSERT_EQ (image.getHeight(), 600);
        saveSnapshot (image, c.name);

        // The window's own background shows between the bars, the footer draws its border.
        EXPECT_TRUE (coloursNear (image.getPixelAt (5, 300), Theme::background)) << c.name;
        EXPECT_GT (countPixelsNear (image, Theme::accentBlue, 30, footer.getBounds()), 0) << c.name;
    }
}

// The window on a 2x screen, spectrum with the stereo panel and oscilloscope with the loudness
// panel, saved as PNG for a person to look at: the kept images are at the screen's density.
TEST (EditorLook, WholeWindowOnA2xScreen)
{
    for (const bool scope : { false, true })
    {
        ScopedTheme theme (Theme::dark);
        EditorRig rig;
        auto& editor = rig.open (false);

        auto& footer = editor.getFooterBar();
        (scope ? footer.lufsButton : footer.stereoButton).setToggleState (true, juce::dontSendNotification);
        scope ? editor.onLufsClicked() : editor.onStereoClicked();

        if (scope)
            footer.viewModePill.menuResult (2);

        EditorPlayback playback (rig.processor);
        playback.run (editor, 3.3);

        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f);
        ASSERT_EQ (image.getWidth(), 2200);
        ASSERT_EQ (image.getHeight(), 1200);
        saveSnapshot (image, scope ? "editor-2x-scope" : "editor-2x-spectrum");

        EXPECT_TRUE (coloursNear (image.getPixelAt (10, 600), Theme::background));
    }
}
