/*
 * Draws the loudness, stereo and performance views with fixed or generated input in each theme and
 * saves the images under names that carry the theme. The two panels are also checked for being
 * more than an empty background; the performance display is only saved. Each pass sets its theme
 * first, then gives a view its data, and takes the snapshot last.
 */
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/FakeLufsSource.h"
#include "support/ScopedTheme.h"
#include "support/StereoNoise.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/PerformanceDisplay.h"
#include "ui/views/StereoMeteringPanel.h"

#include <gtest/gtest.h>

// The three meter views at their editor sizes in every theme, written out as PNGs to look at.
namespace
{
    // Indexed by the theme constant itself, so the order has to match the values of dark, light
    // and balanced.
    const char* themeNames[] { "dark", "light", "balanced" };

    // One pixel further than 2 from the background is enough: this catches a blank image, not a
    // wrong one.
    bool hasPixelsOtherThan (const juce::Image& image, juce::Colour background)
    {
        return countPixelsNear (image, background, 2) < image.getWidth() * image.getHeight();
    }
}

TEST (MeterPanelLooks, EveryViewInEveryTheme)
{
    for (const int theme : { Theme::dark, Theme::light, Theme::balanced })
    {
        SCOPED_TRACE (themeNames[theme]);
        const ScopedTheme scoped (theme);

        FakeLufsSource source;
        source.shortTerm = -12.3f;
        source.integrated = -14.1f;
        source.loudnessRange = 6.2f;
        source.peakToShortTerm = 9.5f;
        source.peakToLoudness = 7.2f;
        source.maxMomentary = -8.4f;
        source.maxShortTerm = -11.0f;
        source.maxPeak = -0.7f;

        LufsMeterPanel loudness (source);
        loudness.setSize (180, 484);
        loudness.timerCallback();
        const auto loudnessImage = snapshotOf (loudness);
        saveSnapshot (loudnessImage, juce::String ("lufs-panel-") + themeNames[theme]);
        EXPECT_TRUE (hasPixelsOtherThan (loudnessImage, Theme::background));

        StereoMeteringPanel stereo;
        stereo.setSize (180, 484);
        for (int tick = 0; tick < 40; ++tick)
        {
            // Audio goes in before each tick, so the callback has new samples to take up.
            stereo.pushAudio (wideStereoNoise (768, 0.4f, tick));
            stereo.timerCallback();
        }

        const auto stereoImage = snapshotOf (stereo);
        saveSnapshot (stereoImage, juce::String ("stereo-panel-") + themeNames[theme]);
        EXPECT_TRUE (hasPixelsOtherThan (stereoImage, Theme::background));

        TalvenorAudioProcessor processor;
        // Written directly, so the display has figures to show without any audio being processed.
        processor.performanceStats.averageMs = 0.4213;
        processor.performanceStats.cpuPercent = 31.6;
        PerformanceDisplay display;
        display.setSize (120, 34);
        display.setProcessor (&processor);
        saveSnapshot (snapshotOf (display), juce::String ("performance-display-") + themeNames[theme]);
    }
}
