// A theme change while the window is open: the footer and both views take the new colours,
// the oscilloscope keeps drawing its traces in the analyser's curve colours.

#include "EditorRig.h"

#include "engine/ParameterLayout.h"
#include "support/ComponentSnapshot.h"
#include "support/EditorPlayback.h"
#include "support/ScopedTheme.h"
#include "support/X11KeyPress.h"

namespace
{
    // Pixels of a strong colour of the hue, blended with any background or not.
    int countPixelsOfHue (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                count += pixel.getSaturation() > 0.5f && std::abs (pixel.getHue() - colour.getHue()) < 0.02f ? 1 : 0;
            }
        }

        return count;
    }
}

TEST (EditorTheme, ThemeChangeRecoloursFooterAndViewsAndTheScopeKeepsTheCurveColours)
{
    const auto magenta = juce::Colour (0xffff00ff);
    const auto cyan = juce::Colour (0xff00ffff);

    for (const auto& [theme, name] : allThemes)
    {
        // Every window starts in another theme than the one it changes to.
        ScopedTheme scoped ((theme + 1) % 3);
        EditorRig rig;
        auto& editor = rig.open (false);
        auto& footer = editor.getFooterBar();
        auto& analyzer = editor.getSpectrumAnalyzer();
        auto& scope = editor.getOscilloscope();

        // Curve colours of the user's own, as the preference panel would set them.
        analyzer.setPrimaryColour (magenta);
        analyzer.setSecondaryColour (cyan);
        editor.syncOscilloscopeColours();

        Theme::setTheme (theme);
        editor.refreshTheme();

        EXPECT_EQ (footer.channel1Button.accentColour, Theme::accent) << name;
        EXPECT_EQ (footer.referenceButton.accentColour, Theme::accentBlue) << name;
        EXPECT_EQ (footer.ghostButton.accentColour, Theme::referencePrimary) << name;
        EXPECT_EQ (footer.channelModePill.textColour, Theme::accentBlue) << name;

        // Decorrelated noise, so the side trace shows beside the mid trace.
        EditorPlayback playback (rig.processor);
        auto* stereoMode = rig.processor.parameters.getParameter (ParameterIds::testSignalStereoMode);
        stereoMode->setValueNotifyingHost (stereoMode->convertTo0to1 (4.0f));
        playback.run (editor, 1.0);
        auto image = snapshotOf (editor);
        saveSnapshot (image, juce::String ("theme-change-spectrum-") + name);
        const auto plot = analyzer.getBounds();
        EXPECT_GT (countPixelsNear (image, Theme::background, 2, plot), plot.getWidth() * plot.getHeight() / 4) << name;
        EXPECT_GT (countPixelsOfHue (image, magenta, plot), 0) << name;

        EXPECT_TRUE (editor.keyPressed (x11Press ('V'), &editor));
        playback.run (editor, 1.0);
        image = snapshotOf (editor);
        saveSnapshot (image, juce::String ("theme-change-scope-") + name);
        const auto trace = scope.getBounds();
        EXPECT_GT (countPixelsNear (image, Theme::background, 2, trace), trace.getWidth() * trace.getHeight() / 4) << name;
        EXPECT_GT (countPixelsOfHue (image, magenta, trace), 0) << name;
        EXPECT_GT (countPixelsOfHue (image, cyan, trace), 0) << name;
    }
}
