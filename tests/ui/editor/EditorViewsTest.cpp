/*
 * Checks what an open editor lays out, restores and draws from: the bounds and visibility of its
 * views and panels, the display values that survive a close, the handling of odd values in the
 * display tree, and the audio that reaches the views. The tests work on an EditorRig, which owns
 * the processor and opens an editor on it, so the display tree stays with the processor when the
 * window goes. State therefore has to be put into the tree before open() and read from it after
 * close(). Pills are driven through menuResult, whose numbers are one higher than the indices read
 * back.
 */
#include "EditorRig.h"

#include "engine/StringTables.h"
#include "support/EditorPlayback.h"
#include "support/MouseEvents.h"

TEST (EditorViews, LayoutOfTheViewsAndPanels)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& spectrum = editor.getSpectrumAnalyzer();
    auto& scope = editor.getOscilloscope();
    auto& stereo = editor.getStereoPanel();
    using R = juce::Rectangle<int>;

    EXPECT_TRUE (spectrum.isVisible());
    EXPECT_FALSE (scope.isVisible());
    EXPECT_EQ (spectrum.getBounds(), R (12, 40, 1076, 484));
    // Bounds are expected even while the display is hidden, so showing it later needs no new
    // layout.
    EXPECT_EQ (editor.getPerformanceDisplay().getBounds(), R (978, 2, 120, 34));
    EXPECT_FALSE (editor.getPerformanceDisplay().isVisible());

    clickOn (editor.getFooterBar().stereoButton);
    // The panel takes 185 pixels from the view, 180 for itself and a gap of 5: 12 + 891 + 5 = 908,
    // where the panel begins.
    EXPECT_EQ (spectrum.getBounds(), R (12, 40, 891, 484));
    EXPECT_EQ (stereo.getBounds(), R (908, 40, 180, 484));
    EXPECT_TRUE (stereo.isVisible());

    editor.setSize (1500, 800);
    editor.setFullscreen (true);
    // Fullscreen drops the margins and the footer but keeps a strip of 24 pixels at the bottom,
    // 800 - 776.
    EXPECT_EQ (spectrum.getBounds(), R (0, 0, 1500, 776));
    // The hidden view is laid out together with the visible one, so a change of view finds it at
    // the right size.
    EXPECT_EQ (scope.getBounds(), R (0, 0, 1500, 776));
    EXPECT_FALSE (scope.isVisible());
    EXPECT_FALSE (stereo.isVisible());
    EXPECT_FALSE (editor.getFooterBar().isVisible());

    editor.setFullscreen (false);
    // Fullscreen only hides the panel; its button stays on, and the panel returns without another
    // click.
    EXPECT_TRUE (stereo.isVisible());
    EXPECT_EQ (stereo.getBounds(), R (1308, 40, 180, 684));
    // The extra width goes to the view and the panel stays at 180: 12 + 1291 + 5 + 180 + 12 =
    // 1500.
    EXPECT_EQ (spectrum.getBounds(), R (12, 40, 1291, 684));

    editor.getFooterBar().viewModePill.menuResult (2);
    EXPECT_FALSE (spectrum.isVisible());
    EXPECT_TRUE (scope.isVisible());
    EXPECT_EQ (scope.getBounds(), R (12, 40, 1291, 684));
}

TEST (EditorViews, NineDisplayValuesSurviveCloseAndReopen)
{
    EditorRig rig;
    {
        auto& editor = rig.open();
        auto& footer = editor.getFooterBar();
        footer.channelModePill.menuResult (3);
        footer.viewModePill.menuResult (2);
        footer.verticalScalePill.menuResult (5);
        footer.timeDivisionPill.menuResult (8);
        clickOn (footer.spectralButton);

        auto& spectrum = editor.getSpectrumAnalyzer();
        spectrum.setFftOrder (13);
        spectrum.setOverlapFactor (8);
        spectrum.setCurveDecay (0.85f);
        spectrum.setSlope (4.5f);
        // Fullscreen and the channel toggle below are changed on purpose although they are not
        // among the nine values, to show that neither is saved.
        editor.setFullscreen (true);
        clickOn (footer.channel2Button);
        editor.getPresetManager().setCurrentPresetName ("Warm Bus");
    }
    // Called outside the block, so the references into the editor are out of scope before it is
    // destroyed.
    rig.close();

    // The nine values and the preset name; the channel toggles' own entries are dropped.
    const auto saved = rig.processor.copyDisplayState();
    EXPECT_EQ (saved.getNumProperties(), 10);
    EXPECT_EQ (saved.getProperty ("presetName").toString(), "Warm Bus");
    EXPECT_FALSE (saved.hasProperty ("secondaryVisible"));
    // The tree holds the float widened to double, about 0.85000002, so a comparison with the
    // double 0.85 would fail.
    EXPECT_DOUBLE_EQ ((double) saved.getProperty (StateIds::curveDecay), (double) 0.85f);

    auto& editor = rig.open();
    auto& footer = editor.getFooterBar();
    auto& spectrum = editor.getSpectrumAnalyzer();
    auto& scope = editor.getOscilloscope();

    EXPECT_EQ (footer.channelModePill.getSelectedIndex(), 2);
    // The mode has to reach the processor's DSP as well as the pill and both views, otherwise the
    // labels and the signals would disagree.
    EXPECT_EQ (rig.processor.dsp.getChannelMode(), 2);
    EXPECT_EQ (spectrum.getChannelMode(), 2);
    EXPECT_EQ (scope.getChannelMode(), 2);
    EXPECT_EQ (editor.getViewMode(), 1);
    EXPECT_TRUE (scope.isVisible());
    EXPECT_FALSE (spectrum.isVisible());
    EXPECT_EQ (footer.verticalScalePill.getSelectedIndex(), 4);
    // Menu result 5 is index 4, and that entry stands for a scale of 5.0.
    EXPECT_FLOAT_EQ (scope.getVerticalScale(), 5.0f);
    EXPECT_EQ (footer.timeDivisionPill.getSelectedIndex(), 7);
    EXPECT_EQ (scope.getTimeDivision(), 7);
    EXPECT_TRUE (scope.isSpectralColouring());
    EXPECT_TRUE (footer.spectralButton.getToggleState());
    EXPECT_EQ (spectrum.getFftOrder(), 13);
    EXPECT_EQ (spectrum.getOverlapFactor(), 8);
    EXPECT_FLOAT_EQ (spectrum.getCurveDecay(), 0.85f);
    EXPECT_FLOAT_EQ (spectrum.getSlope(), 4.5f);
    EXPECT_FALSE (editor.isFullscreen());
    // The label follows the restored channel mode, so the footer was updated along with the pill.
    EXPECT_EQ (footer.channel1Button.getButtonText(), "TRANS");
}

TEST (EditorViews, FftValuesOfTheTreeAreLimitedOrLeftToTheAnalyser)
{
    // An expected order of -1 means the analyser keeps its own default. Numbers are limited to 11
    // to 13, so 20 becomes 13 and 2 becomes 11, while text and NaN are not used at all.
    struct { const char* name; juce::var order; int expectedOrder; } cases[] = {
        { "above", 20, 13 }, { "below", 2, 11 }, { "in range", 12, 12 }, { "text", "abc", -1 }, { "NaN", std::nan (""), -1 },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        juce::ValueTree display { StateIds::Display };
        display.setProperty (StateIds::fftOrder, c.order, nullptr);
        // The same raw value also serves as the decay, where text and NaN are just as unusable.
        display.setProperty (StateIds::curveDecay, c.order, nullptr);
        rig.processor.replaceDisplayState (display);

        // A second editor without a prepared tree supplies the defaults, so the test does not have
        // to repeat their values.
        EditorRig plain;
        const auto defaultOrder = plain.open (false).getSpectrumAnalyzer().getFftOrder();
        const auto defaultDecay = plain.get().getSpectrumAnalyzer().getCurveDecay();

        auto& spectrum = rig.open (false).getSpectrumAnalyzer();
        EXPECT_EQ (spectrum.getFftOrder(), c.expectedOrder < 0 ? defaultOrder : c.expectedOrder) << c.name;
        EXPECT_TRUE (std::isfinite (spectrum.getCurveDecay())) << c.name;

        // For numeric input the decay only has to be finite; the exact default is required just
        // for text and NaN.
        if (c.expectedOrder < 0)
            EXPECT_EQ (spectrum.getCurveDecay(), defaultDecay) << c.name;
    }
}

TEST (EditorViews, EveryViewIsFedWhileTheEditorIsOpen)
{
    EditorRig rig;
    auto& editor = rig.open (false);
    EditorPlayback playback (rig.processor);

    playback.play (0.1);
    EXPECT_EQ (EditorPlayback::tickViews (editor), 4);
    playback.run (editor, 1.0);

    const auto& curve = editor.getSpectrumAnalyzer().getPrimaryCurve();
    // Stops the test here, because max_element on an empty curve returns end(), which must not be
    // dereferenced.
    ASSERT_FALSE (curve.empty());
    // One point above -90 is enough to show that the played signal arrived; the shape of the curve
    // is not checked.
    EXPECT_GT (*std::max_element (curve.begin(), curve.end()), -90.0f);
}
