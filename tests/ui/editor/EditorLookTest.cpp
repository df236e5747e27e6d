#include "EditorRig.h"

#include "support/ComponentSnapshot.h"
#include "support/EditorPlayback.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/KeptComponentImage.h"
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

// The header, footer and hint line keep their pictures between paints: the window painted from
// them is the window painted afresh, at the scales a screen has, after a toggle changed in
// between.
TEST (EditorLook, KeptBarsGiveThePixelsOfPaintingThem)
{
    ScopedTheme theme (Theme::light);
    EditorRig rig;
    auto& editor = rig.open (false);
    Theme::setTheme (Theme::light);
    editor.refreshTheme();

    auto& footer = editor.getFooterBar();
    footer.stereoButton.setToggleState (true, juce::dontSendNotification);
    editor.onStereoClicked();

    EditorPlayback playback (rig.processor);
    playback.run (editor, 1.0);

    const auto paint = [&editor] (float scale)
    {
        juce::Image image (juce::Image::RGB, juce::roundToInt (1100 * scale), juce::roundToInt (600 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
        return image;
    };

    for (const auto scale : { 1.0f, 2.0f, 1.25f })
    {
        SCOPED_TRACE (scale);
        std::vector<juce::Image> kept;

        for (const auto hold : { false, true, true })
        {
            footer.holdButton.setToggleState (hold, juce::dontSendNotification);
            kept.push_back (paint (scale));
        }

        editor.getHeaderBar()->setCachedComponentImage (nullptr);
        footer.setCachedComponentImage (nullptr);
        editor.getHintBar().setCachedComponentImage (nullptr);
        const auto afresh = paint (scale);

        EXPECT_EQ (countDifferingPixels (kept.back(), afresh), 0);
        EXPECT_GT (countDifferingPixels (kept.front(), afresh, footer.getBounds() * scale), 0);

        editor.getHeaderBar()->setCachedComponentImage (new KeptComponentImage (*editor.getHeaderBar()));
        footer.setCachedComponentImage (new KeptComponentImage (footer));
        editor.getHintBar().setCachedComponentImage (new KeptComponentImage (editor.getHintBar(), [] { return Theme::background; }));
    }
}
