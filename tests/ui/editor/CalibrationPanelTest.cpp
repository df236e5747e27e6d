/*
 * Drives a calibration panel from both ends and checks that they agree: a parameter set as a host
 * would must show in the controls, and a control moved in the panel must land in the parameter.
 * Most tests use the rig's full processor, and some also push a block through it to see what
 * reaches the views; the small processor stands in where parameters have to be absent. Changes are
 * made on the test's own thread and read back at once, so these paths must work synchronously.
 * Only the triggered close click waits for the message loop.
 */
#include "CalibrationPanelRig.h"
#include "engine/StringTables.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    // A processor with a tree of only the parameters given.
    struct SmallProcessor : BareProcessor
    {
        // The layout is moved in because the tree takes over its parameters and registers them
        // with this processor. The null means no undo manager.
        explicit SmallProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
            : parameters (*this, nullptr, "Parameters", std::move (layout))
        {
        }

        static juce::AudioProcessorValueTreeState::ParameterLayout typeAndLevel()
        {
            // Starts at index 3 and -12 dB, unlike the real processor's sine at -18 dB, so a panel
            // showing these values must have read them from this tree.
            return { std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "testSignalType", 1 }, "Test Type", kTestSignalTypes, 3),
                     std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "testSignalLevelDb", 1 }, "Test Level",
                                                                  juce::NormalisableRange<float> (-60.0f, 0.0f, 0.1f), -12.0f) };
        }

        juce::AudioProcessorValueTreeState parameters;
    };
}

TEST (CalibrationPanel, ShowsTheExpectedReadingOfEachSignal)
{
    struct Case
    {
        float type, level, frequency;
        const char* reading;
    };

    // Only types 0 and 1 quote the level, and only type 0 quotes the frequency. The other rows
    // keep -18 dB and 1000 Hz set to show that neither leaks into their text.
    const Case cases[] {
        { 0, -18.0f, 1000.0f, "Peak:  -18.0 dBFS\nFFT bin (bin-aligned):  -18.0 dB  at  1000.0 Hz" },
        { 0, -6.5f, 997.0f, "Peak:  -6.5 dBFS\nFFT bin (bin-aligned):  -6.5 dB  at  997.0 Hz" },
        { 0, 0.0f, 20000.0f, "Peak:  0.0 dBFS\nFFT bin (bin-aligned):  0.0 dB  at  20000.0 Hz" },
        { 1, -24.0f, 1000.0f, "Peak:  -24.0 dBFS\nFFT:  flat line at -24.0 dB over 20 Hz-20 kHz" },
        { 2, -18.0f, 1000.0f, "Peak:  bursts up to ~0 dBFS (random)\nFFT:  flat spectrum (white); noise floor depends on bin width" },
        { 3, -18.0f, 1000.0f, "Peak:  bursts (random)\nFFT:  -3 dB per octave slope" },
        { 4, -18.0f, 1000.0f, "Peak:  -inf dBFS\nFFT:  noise floor only" },
    };

    CalibrationRig rig;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reading);
        rig.set (ParameterIds::testSignalType, c.type);
        rig.set (ParameterIds::testSignalLevelDb, c.level);
        rig.set (ParameterIds::testSignalFreq, c.frequency);
        // No messages are pumped after the three writes, so the text has to be rebuilt before each
        // write returns.
        EXPECT_EQ (rig.panel->expectedValue.getText(), c.reading);

        // A new panel shows the same from the parameters alone.
        CalibrationPanel fresh (rig.processor.parameters);
        EXPECT_EQ (fresh.expectedValue.getText(), c.reading);
    }
}

TEST (CalibrationPanel, SliderBoxesShowOneDecimalAndReadTypedValues)
{
    struct Case
    {
        const char* id;
        // A pointer to member lets the table name a slider before any panel exists; it is applied
        // to the panel of each case's own rig.
        juce::Slider CalibrationPanel::*slider;
        float value;
        const char* shown;
        const char* typed;
        float typedValue;
    };

    // The typed texts come with and without a unit, since the box must accept both "250.0 Hz" and
    // a bare "48".
    const Case cases[] {
        { ParameterIds::testSignalFreq, &CalibrationPanel::freqSlider, 1000.0f, "1000.0 Hz", "250.0 Hz", 250.0f },
        { ParameterIds::testSignalFreq, &CalibrationPanel::freqSlider, 20000.0f, "20000.0 Hz", "48", 48.0f },
        { ParameterIds::testSignalLevelDb, &CalibrationPanel::levelSlider, -18.0f, "-18.0 dBFS", "-3.2 dBFS", -3.2f },
        { ParameterIds::testSignalSweepRate, &CalibrationPanel::sweepSlider, 10.0f, "10.0 s/dec", "20.5", 20.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        CalibrationRig rig;
        rig.set (c.id, c.value);
        auto* box = textBoxOf ((*rig.panel).*c.slider);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), c.shown);

        // The synchronous notification runs the slider's text handling before setText returns, so
        // the parameter can be read on the next line.
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_NEAR (rig.get (c.id), c.typedValue, 1e-4f);
    }
}

TEST (CalibrationPanel, ToggleShowsTheBarAndTheNextBlockCarriesTheTestSignal)
{
    struct Case
    {
        const char* how;
        // The click case ignores the bool and simply flips the toggle, so calls must alternate,
        // starting from off. The host case writes the value it is given.
        std::function<void (CalibrationRig&, bool)> turn;
    };

    const Case cases[] {
        { "clicked in the panel", [] (CalibrationRig& rig, bool) { clickOn (rig.panel->enableToggle); } },
        { "set by the host", [] (CalibrationRig& rig, bool on) { rig.set (ParameterIds::testSignalEnable, on ? 1.0f : 0.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        CalibrationRig rig;
        const auto width = rig.panel->getWidth();

        // Four rows are counted although the bar is three high: the zero in the last row, once the
        // bar is on, proves that it stops there.
        EXPECT_EQ (barPixelsPerRow (rig.snapshot()), (std::array<int, 4> { 0, 0, 0, 0 }));
        // With the signal off the steady 0.25 input must come through unchanged, which gives the
        // later blocks something to differ from.
        EXPECT_FLOAT_EQ (rig.processOneBlock().getSample (0, 100), 0.25f);

        c.turn (rig, true);
        EXPECT_TRUE (rig.panel->enableToggle.getToggleState());
        EXPECT_EQ (rig.get (ParameterIds::testSignalEnable), 1.0f);
        EXPECT_EQ (barPixelsPerRow (rig.snapshot()), (std::array<int, 4> { width, width, width, 0 }));

        // The default 1 kHz sine at -18 dBFS replaces the input.
        const auto& seen = rig.processOneBlock();
        // -18 dBFS is 10^(-18/20) = 0.12589 of full scale. The input's 0.25 would fail this, so
        // the sine replaces the input and is not mixed with it.
        EXPECT_NEAR (seen.getMagnitude (0, 0, 512), 0.12589f, 2e-4f);
        // At 48 kHz a 1 kHz sine repeats every 48 samples, so samples 0 and 48 must match.
        EXPECT_NEAR (seen.getSample (0, 48), seen.getSample (0, 0), 1e-5f);

        c.turn (rig, false);
        EXPECT_FALSE (rig.panel->enableToggle.getToggleState());
        EXPECT_EQ (barPixelsPerRow (rig.snapshot()), (std::array<int, 4> { 0, 0, 0, 0 }));
        // Read from the second channel, late in the block, so the input must be back there as
        // well.
        EXPECT_FLOAT_EQ (rig.processOneBlock().getSample (1, 300), 0.25f);
    }
}

TEST (CalibrationPanel, SweepControlsAreEnabledOnlyForTheSweep)
{
    CalibrationRig rig;

    for (int type = 0; type < kTestSignalTypes.size(); ++type)
    {
        SCOPED_TRACE (kTestSignalTypes[type]);

        // From the host, then from the panel's own combo box.
        rig.set (ParameterIds::testSignalType, (float) type);
        EXPECT_EQ (rig.panel->typeCombo.getText(), kTestSignalTypes[type]);
        EXPECT_EQ (rig.panel->sweepSlider.isEnabled(), type == 1);
        EXPECT_EQ (rig.panel->sweepLabel.isEnabled(), type == 1);

        // Steps to the following type, wrapping 4 to 0. Choosing from type 0 lands on the sweep,
        // type 1, which is why the sweep controls are expected to be enabled exactly when type is
        // 0.
        rig.panel->typeCombo.setSelectedItemIndex ((type + 1) % 5, juce::sendNotificationSync);
        EXPECT_EQ (rig.get (ParameterIds::testSignalType), (float) ((type + 1) % 5));
        EXPECT_EQ (rig.panel->sweepSlider.isEnabled(), type == 0);
        EXPECT_EQ (rig.panel->sweepLabel.isEnabled(), type == 0);
    }

    // A panel opened on a sweep starts with the sweep controls enabled.
    rig.set (ParameterIds::testSignalType, 1.0f);
    // The type is already 1 when this panel is built, so no later change can enable the controls:
    // construction itself must apply the state.
    CalibrationPanel fresh (rig.processor.parameters);
    EXPECT_TRUE (fresh.sweepSlider.isEnabled());
    EXPECT_TRUE (fresh.sweepLabel.isEnabled());
}

TEST (CalibrationPanel, ControlsWriteTheirParameters)
{
    CalibrationRig rig;
    auto& panel = *rig.panel;

    // Index 5 is both the combo's item and the parameter's raw value, so the two lists must stay
    // in the same order.
    panel.stereoCombo.setSelectedItemIndex (5, juce::sendNotificationSync);
    EXPECT_EQ (rig.get (ParameterIds::testSignalStereoMode), 5.0f);
    EXPECT_EQ (panel.stereoCombo.getText(), "Quadrature");

    panel.freqSlider.setValue (440.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.get (ParameterIds::testSignalFreq), 440.0f, 0.01f);

    panel.levelSlider.setValue (-30.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.get (ParameterIds::testSignalLevelDb), -30.0f, 1e-4f);
    // The reading joins two separate edits, level and frequency, so a change to either slider has
    // to refresh it.
    EXPECT_EQ (panel.expectedValue.getText(), "Peak:  -30.0 dBFS\nFFT bin (bin-aligned):  -30.0 dB  at  440.0 Hz");

    panel.sweepSlider.setValue (45.0, juce::sendNotificationSync);
    EXPECT_EQ (rig.get (ParameterIds::testSignalSweepRate), 45.0f);

    // The next block plays what the panel chose: a 440 Hz sine at -30 dBFS, in quadrature.
    rig.set (ParameterIds::testSignalEnable, 1.0f);
    rig.processOneBlock();
    // This refers to the rig's sink, which every processed block overwrites, so the checks below
    // see the second block only.
    const auto& seen = rig.processOneBlock();
    // -30 dBFS is 10^(-30/20) = 0.03162. A 440 Hz period is about 109 samples, so a block of 512
    // holds several full peaks in either channel.
    EXPECT_NEAR (seen.getMagnitude (0, 0, 512), 0.03162f, 2e-4f);
    EXPECT_NEAR (seen.getMagnitude (1, 0, 512), 0.03162f, 2e-4f);
    // Quadrature shifts one channel by a quarter period: the peaks are equal, but samples taken at
    // the same moment differ. Two identical channels would pass the magnitude checks and fail
    // here.
    EXPECT_GT (std::abs (seen.getSample (0, 200) - seen.getSample (1, 200)), 1e-3f);
}

TEST (CalibrationPanel, MissingParametersLeaveTheirControlsUnbound)
{
    // The test signal's type and level, and nothing else.
    SmallProcessor processor (SmallProcessor::typeAndLevel());
    // Declared after the processor so that the panel, which is bound to the processor's tree, is
    // destroyed first.
    auto panel = std::make_unique<CalibrationPanel> (processor.parameters);
    EXPECT_EQ (panel->typeCombo.getText(), "Pink Noise");
    EXPECT_EQ (panel->levelSlider.getValue(), -12.0);
    EXPECT_EQ (panel->expectedValue.getText(), "Peak:  bursts (random)\nFFT:  -3 dB per octave slope");

    // Unbound controls work on their own.
    clickOn (panel->enableToggle);
    EXPECT_TRUE (panel->enableToggle.getToggleState());
    panel->stereoCombo.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (panel->stereoCombo.getText(), "L Only");
    // The type is still bound, so this choice both changes the reading and writes the parameter,
    // checked below as normalised 0.
    panel->typeCombo.setSelectedItemIndex (0, juce::sendNotificationSync);
    panel->freqSlider.setValue (7.5, juce::sendNotificationSync); // its own range, 0 to 10
    // The reading mixes a bound level, -12 dB, with the frequency of an unbound slider, so it must
    // come from the controls and not from the parameters.
    EXPECT_EQ (panel->expectedValue.getText(), "Peak:  -12.0 dBFS\nFFT bin (bin-aligned):  -12.0 dB  at  7.5 Hz");
    // The unit and the single decimal have to survive without a parameter behind the slider.
    EXPECT_EQ (textBoxOf (panel->freqSlider)->getText(), "7.5 Hz");
    EXPECT_EQ (processor.parameters.getParameter ("testSignalType")->getValue(), 0.0f);

    // With no type at all nothing is selected and there is no reading.
    SmallProcessor bare (juce::AudioProcessorValueTreeState::ParameterLayout {});
    // With an empty layout, construction must get through without finding a single parameter.
    CalibrationPanel empty (bare.parameters);
    EXPECT_EQ (empty.typeCombo.getSelectedItemIndex(), -1);
    EXPECT_EQ (empty.expectedValue.getText().trim(), "");
    EXPECT_FALSE (empty.sweepSlider.isEnabled());
}

TEST (CalibrationPanel, LaysOutItsRowsAtTheEditorsSize)
{
    CalibrationRig rig;
    auto& panel = *rig.panel;

    // Rows are 30 high and 34 apart, from y = 38 to 208. Labels span x = 8 to 128 and the controls
    // beside them end at 128 + 236 = 364, 16 short of the panel's right edge.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] {
        { &panel.enableToggle, { 120, 38, 244, 30 } },
        { &panel.typeLabel, { 8, 72, 120, 30 } },     { &panel.typeCombo, { 128, 72, 236, 30 } },
        { &panel.stereoLabel, { 8, 106, 120, 30 } },  { &panel.stereoCombo, { 128, 106, 236, 30 } },
        { &panel.freqLabel, { 8, 140, 120, 30 } },    { &panel.freqSlider, { 128, 140, 236, 30 } },
        { &panel.levelLabel, { 8, 174, 120, 30 } },   { &panel.levelSlider, { 128, 174, 236, 30 } },
        { &panel.sweepLabel, { 8, 208, 120, 30 } },   { &panel.sweepSlider, { 128, 208, 236, 30 } },
        { &panel.expectedHeading, { 8, 250, 356, 30 } },
        { &panel.expectedValue, { 8, 280, 356, 60 } },
        { &panel.closeButton, { 128, 352, 74, 20 } },
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    // Too small for its rows: nothing gets a negative size and nothing leaves the panel.
    for (const auto& size : { juce::Point<int> (10, 10), juce::Point<int> (150, 120), juce::Point<int> (24, 400) })
    {
        panel.setSize (size.x, size.y);

        for (auto* child : panel.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
            // The lower limit is 8 pixels above the panel's bottom: 112 for a height of 120. At a
            // height of 10 that would be 2, so the limit is held at 8, where an empty child at the
            // top margin ends.
            EXPECT_LE (child->getBottom(), juce::jmax (8, size.y - 8)) << size.toString();
        }
    }
}

TEST (CalibrationPanel, CloseButtonCallsOnClose)
{
    CalibrationRig rig;
    clickOn (rig.panel->closeButton); // nothing set: nothing happens

    // The callback destroys the panel, and with it the button whose click is being delivered, so
    // the click handling must not touch either afterwards.
    rig.panel->onClose = [&rig] { rig.panel.reset(); };
    // triggerClick only posts the click, so the panel is still there on return and goes once the
    // message loop runs.
    rig.panel->closeButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&rig] { return rig.panel == nullptr; }));
}

TEST (CalibrationPanel, HintShowsOverItsControlsAndNotOverItsBackground)
{
    CalibrationRig rig;
    HintManager hints;
    auto& panel = *rig.panel;
    panel.setHintManager (&hints);
    // Being on the desktop gives the panel a native peer. Events sent to the peer go through
    // JUCE's own hit testing, so child components receive them as they would from a real mouse.
    panel.addToDesktop (0);
    panel.setVisible (true);
    auto* peer = panel.getPeer();
    ASSERT_NE (peer, nullptr);

    struct Step
    {
        const char* where;
        juce::Point<int> position;
        bool hinted;
    };

    // Bounds are relative to the panel, and the panel is the top-level window, so these points can
    // go to the peer unconverted.
    const auto centreOf = [] (juce::Component& c) { return c.getBounds().getCentre(); };
    // The order matters: hinted and plain places follow one another, so entering must add the hint
    // and leaving must remove it. The text box and the slider track are tried separately because
    // the box is a child component of its slider.
    const Step steps[] {
        { "background", { 4, 200 }, false },
        { "type combo", centreOf (panel.typeCombo), true },
        { "freq text box", { panel.freqSlider.getRight() - 20, panel.freqSlider.getBounds().getCentreY() }, true },
        { "level slider track", { panel.levelSlider.getX() + 30, panel.levelSlider.getBounds().getCentreY() }, true },
        { "title", { 190, 15 }, false },
        { "toggle", centreOf (panel.enableToggle), true },
        { "close button", centreOf (panel.closeButton), true },
        { "heading", centreOf (panel.expectedHeading), true },
        { "right margin", { 372, 300 }, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.where);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, step.position.toFloat(), {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());

        // Moving straight from one hinted control to another must leave one entry, not two. The
        // assertion stops the test before the current hint is read from an unexpected list.
        ASSERT_EQ (hints.getEntries().size(), step.hinted ? 1u : 0u);

        if (step.hinted)
        {
            EXPECT_EQ (hints.getCurrentHint().key, "CLICK | DRAG");
            EXPECT_EQ (hints.getCurrentHint().text, "Test signal  |  Verify meters read expected levels");
        }
    }

    // A panel closed under the mouse takes its hint with it.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centreOf (panel.typeCombo).toFloat(), {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    // The last step ended on the right margin with no hint, so the mouse returns to the combo
    // first to give the closing panel an entry to remove.
    ASSERT_EQ (hints.getEntries().size(), 1u);
    rig.panel.reset();
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST (CalibrationPanel, ControlsKeepTheColoursOfTheThemeTheyOpenedIn)
{
    ScopedTheme dark (Theme::dark);
    CalibrationRig rig;
    const auto combo = rig.panel->typeCombo.getBounds();
    // With the combo at x = 128 to 364 and y = 72, this is the point (304, 76), inside its box.
    const juce::Point<int> comboBackground (combo.getRight() - 60, combo.getY() + 4);

    // Switched while the panel is open: the panel's own background and title follow the new theme
    // when painted, while the combo keeps the dark colour it was given when built.
    Theme::setTheme (Theme::light);
    const auto image = rig.snapshot();

    EXPECT_TRUE (coloursNear (image.getPixelAt (4, 200), Theme::lightPalette().panel));
    EXPECT_TRUE (coloursNear (image.getPixelAt (comboBackground.x, comboBackground.y), Theme::darkPalette().panel));
    // The title colour is laid over the panel colour first, because the blend is what ends up in
    // the image.
    EXPECT_GT (countPixelsNear (image, Theme::lightPalette().panel.overlaidWith (Theme::lightPalette().textTitle), 40, { 0, 0, 380, 30 }), 10);
}
