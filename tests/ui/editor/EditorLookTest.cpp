#include "EditorRig.h"

#include "support/ComponentSnapshot.h"
#include "support/EditorPlayback.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

// The whole window in each theme while pink noise plays, saved as PNG for a person to look at.
TEST (EditorLook, WholeWindowInEachThemeWithPinkNoise)
{
    struct { int theme; const char* name; bool lufs; } cases[] = {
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
        (c.lufs ? footer.lufsButton : footer.stereoButton).setToggleState (true, juce::dontSendNotification);
        c.lufs ? editor.onLufsClicked() : editor.onStereoClicked();

        EditorPlayback playback (rig.processor);
        playback.run (editor, 3.0);

        const auto image = snapshotOf (editor);
        ASSERT_EQ (image.getWidth(), 1100);
        ASSERT_EQ (image.getHeight(), 600);
        saveSnapshot (image, c.name);

        // The window's own background shows between the bars, the footer draws its border.
        EXPECT_TRUE (coloursNear (image.getPixelAt (5, 300), Theme::background)) << c.name;
        EXPECT_GT (countPixelsNear (image, Theme::accentBlue, 30, footer.getBounds()), 0) << c.name;
    }
}
