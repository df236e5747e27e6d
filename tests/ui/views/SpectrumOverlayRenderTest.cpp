// The spectrum's overlays painted at 1100 x 600 in every theme: reference lines with their
// legend, a target curve, the hover readout and the frequency audition.
#include "SpectrumAnalyzerRig.h"
#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/TemporaryFolder.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

TEST (SpectrumOverlayRender, EveryThemeShowsLinesTargetHoverAndAudition)
{
    const TemporaryFolder temp { "talvenor-render-target" };
    const auto file = temp / "target.json";

    for (const auto [theme, name] : allThemes)
    {
        SCOPED_TRACE (name);
        ScopedTheme scopedTheme (theme);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;

        // A target saved from a 1 kHz hold, then live audio at 4 kHz.
        a.setPeakHold (true);
        rig.feed (1000.0, -6.0f, -1.0, 0.0f, 30);
        ASSERT_EQ (a.saveTargetCurveToFile (file), SpectrumAnalyzer::TargetSave::written);
        ASSERT_TRUE (a.loadTargetCurveFromFile (file));
        a.setPeakHold (false);

        for (const auto row : { 0, 1, 3 })
            a.setReferenceLineEnabled (row, true);

        a.setReferenceLineAnchorDb (0, -30.0f);
        a.setReferenceLineAnchorDb (1, -20.0f);

        const juce::Point<float> hoverAt { rig.xOf (4000.0f), rig.yOf (-40.0f) };
        a.mouseMove (mouseEventAt (a, hoverAt));
        rig.feed (4000.0, -12.0f, -1.0, 0.0f, 30);
        rig.feed (4000.0, -24.0f, -1.0, 0.0f, 10);

        const auto image = snapshotOf (a);
        saveSnapshot (image, juce::String ("overlays-") + name);

        const auto plot = a.getPlotArea();

        // The target: its dashes in the reference primary colour at the 1 kHz peak, over the live 4 kHz curve.
        const auto peakY = (int) rig.yOf (a.getTargetCurve().getPrimaryDb()[(size_t) std::lround (1000.0 / (48000.0 / 8192.0))]);
        EXPECT_GT (countPixelsNear (image, Theme::background.overlaidWith (Theme::referencePrimary.withAlpha ((juce::uint8) 0xb2)), 40,
                                    juce::Rectangle<int> ((int) rig.xOf (1000.0f) - 6, peakY - 6, 12, 12)), 0);

        // The readout's box: right of and above the mouse, in the background colour.
        const auto boxInside = juce::Point<int> ((int) hoverAt.x + 30, (int) hoverAt.y - 20);
        EXPECT_TRUE (coloursNear (image.getPixelAt (boxInside.x, boxInside.y), Theme::background, 24));

        // The legend's slot 0 holds the highest line at the left edge (Brown at 0 dB).
        EXPECT_GT (countPixelsNear (image, Theme::background.overlaidWith (juce::Colour (0xffaa4444).withAlpha ((juce::uint8) 0xe6)), 48,
                                    juce::Rectangle<int> ((int) plot.getX() + 4, (int) plot.getY() + 4, 44, 16)), 0);

        // The frequency audition over the same view.
        a.mouseDown (mouseEventAt (a, { rig.xOf (2000.0f), rig.yOf (-20.0f) }, juce::ModifierKeys::rightButtonModifier));
        const auto auditioned = snapshotOf (a);
        saveSnapshot (auditioned, juce::String ("audition-") + name);

        const auto& overlay = a.getAuditionOverlay();
        ASSERT_TRUE (overlay.isActive());
        EXPECT_FALSE (a.getHoverReadout().isActive());
        const auto label = overlay.labelBounds (plot, a.getDisplayRange());
        EXPECT_GT (countPixelsNear (auditioned, overlay.getColour(), 60, label.toNearestInt()), 0) << overlay.getLabel();

        a.mouseUp (mouseEventAt (a, { rig.xOf (2000.0f), rig.yOf (-20.0f) }, juce::ModifierKeys::rightButtonModifier));
    }
}
