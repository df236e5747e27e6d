// The right-button frequency audition: mouse to frequency and Q, the values the callbacks
// receive, the response and label, and a real processor on the other end.
#include "SpectrumAnalyzerRig.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/HostLikePrepare.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/AuditionOverlay.h"

#include <gtest/gtest.h>

namespace
{
    struct Call
    {
        bool active;
        float frequency, q;
    };

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // An analyser whose two callbacks are recorded.
    struct AuditionRig : SpectrumAnalyzerRig
    {
        AuditionRig()
        {
            analyzer.onFrequencyAudition = [this] (bool a, float f, float q) { frequencyCalls.push_back ({ a, f, q }); };
            analyzer.onBandAudition = [this] (bool a, float f, float q) { bandCalls.push_back ({ a, f, q }); };
        }

        juce::Point<float> at (float fx, float fy) const
        {
            const auto plot = analyzer.getPlotArea();
            return { plot.getX() + fx * plot.getWidth(), plot.getY() + fy * plot.getHeight() };
        }

        void press (juce::Point<float> p, juce::ModifierKeys mods = right) { analyzer.mouseDown (mouseEventAt (analyzer, p, mods)); }
        void drag (juce::Point<float> p, juce::ModifierKeys mods = right)  { analyzer.mouseDrag (mouseEventAt (analyzer, p, mods)); }
        void release (juce::Point<float> p, juce::ModifierKeys mods = right) { analyzer.mouseUp (mouseEventAt (analyzer, p, mods)); }

        std::vector<Call> frequencyCalls, bandCalls;
    };
}

TEST (AuditionOverlay, GesturesSendTheirValues)
{
    enum Step { press, drag, release };

    struct Case
    {
        const char* name;
        std::vector<std::pair<Step, juce::Point<float>>> steps;  // positions as fractions of the plot
        Call last;
        int calls;
    };

    // The default range is 20 Hz .. 20 kHz at 48 kHz and order 13.
    const Case cases[] {
        { "press at the top edge", { { press, { 0.5f, 0.0f } } }, { true, 632.46f, 10.0f }, 1 },
        { "press at the bottom edge", { { press, { 0.5f, 0.99999f } } }, { true, 632.46f, 0.5f }, 1 },
        { "press half-way", { { press, { 0.5f, 0.5f } } }, { true, 632.46f, 5.25f }, 1 },
        { "press at the left edge", { { press, { 0.0f, 0.5f } } }, { true, 20.0f, 5.25f }, 1 },
        { "drag far left and below", { { press, { 0.5f, 0.5f } }, { drag, { -2.0f, 3.0f } } }, { true, 20.0f, 0.5f }, 2 },
        { "drag far right and above", { { press, { 0.5f, 0.5f } }, { drag, { 5.0f, -1.0f } } }, { true, 20000.0f, 10.0f }, 2 },
        { "every drag calls, moved or not", { { press, { 0.3f, 0.5f } }, { drag, { 0.3f, 0.5f } }, { drag, { 0.3f, 0.5f } } },
          { true, 158.87f, 5.25f }, 3 },
        { "release", { { press, { 0.3f, 0.2f } }, { drag, { 0.4f, 0.2f } }, { release, { 0.4f, 0.2f } } },
          { false, 1000.0f, 0.5f }, 3 },
        { "release outside the plot", { { press, { 0.3f, 0.2f } }, { release, { 3.0f, 3.0f } } }, { false, 1000.0f, 0.5f }, 2 },
        { "drag without a press", { { drag, { 0.3f, 0.2f } }, { release, { 0.3f, 0.2f } } }, { false, 0.0f, 0.0f }, 0 },
        { "press outside the plot", { { press, { 1.5f, 0.5f } } }, { false, 0.0f, 0.0f }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AuditionRig rig;

        for (const auto& [step, where] : c.steps)
        {
            const auto p = rig.at (where.x, where.y);

            if (step == press)
                rig.press (p);
            else if (step == drag)
                rig.drag (p);
            else
                rig.release (p);
        }

        ASSERT_EQ ((int) rig.frequencyCalls.size(), c.calls);
        EXPECT_TRUE (rig.bandCalls.empty());

        if (c.calls == 0)
            continue;

        const auto& last = rig.frequencyCalls.back();
        EXPECT_EQ (last.active, c.last.active);
        EXPECT_NEAR (last.frequency, c.last.frequency, c.last.frequency * 0.001f);
        EXPECT_NEAR (last.q, c.last.q, 0.001f);
        EXPECT_EQ (rig.analyzer.getAuditionOverlay().isActive(), c.last.active);
        EXPECT_EQ (rig.analyzer.getAuditionOverlay().getResponsePath().isEmpty(), ! c.last.active);
    }
}

TEST (AuditionOverlay, BandStripReleaseAndAPressThatIsNotAnAudition)
{
    AuditionRig rig;
    auto& a = rig.analyzer;
    const auto strip = [&] (float hz) { return juce::Point<float> (rig.xOf (hz), 10.0f); };

    // A right press on the strip over "Mid" is a band audition, not a frequency one.
    rig.press (strip (1000.0f));
    rig.drag (strip (4000.0f));
    rig.drag (strip (4500.0f));
    rig.release (strip (4500.0f));

    ASSERT_EQ (rig.bandCalls.size(), 3u);
    EXPECT_NEAR (rig.bandCalls[0].frequency, 1300.0f, 0.01f);
    EXPECT_NEAR (rig.bandCalls[1].frequency, 4000.0f, 0.01f);
    EXPECT_FALSE (rig.bandCalls[2].active);
    EXPECT_EQ (rig.bandCalls[2].frequency, 1000.0f);
    EXPECT_EQ (rig.bandCalls[2].q, 1.0f);
    EXPECT_TRUE (rig.frequencyCalls.empty());

    // A left press in the plot resets the display; no audition starts.
    rig.press (rig.at (0.5f, 0.5f), left);
    EXPECT_FALSE (a.getAuditionOverlay().isActive());
    EXPECT_TRUE (rig.frequencyCalls.empty());
}

TEST (AuditionOverlay, AnyReleaseEndsIt)
{
    // Right press, left press (no event), right release (no event), left release: JUCE sends
    // one mouse-up, carrying the left button only.
    AuditionRig rig;
    rig.press (rig.at (0.5f, 0.5f));
    rig.drag (rig.at (0.6f, 0.5f), right.withFlags (juce::ModifierKeys::leftButtonModifier));
    rig.release (rig.at (0.6f, 0.5f), left);

    ASSERT_EQ (rig.frequencyCalls.size(), 3u);
    EXPECT_FALSE (rig.frequencyCalls.back().active);
    EXPECT_EQ (rig.frequencyCalls.back().frequency, 1000.0f);
    EXPECT_EQ (rig.frequencyCalls.back().q, 0.5f);
    EXPECT_FALSE (rig.analyzer.getAuditionOverlay().isActive());

    // endAuditions ends a running band and frequency audition once, and nothing when idle.
    rig.press (rig.at (0.5f, 0.5f));
    rig.analyzer.endAuditions();
    rig.analyzer.endAuditions();
    ASSERT_EQ (rig.frequencyCalls.size(), 5u);
    EXPECT_FALSE (rig.frequencyCalls.back().active);

    rig.press ({ rig.xOf (1000.0f), 10.0f });
    rig.analyzer.endAuditions();
    ASSERT_EQ (rig.bandCalls.size(), 2u);
    EXPECT_FALSE (rig.bandCalls.back().active);
    EXPECT_EQ (rig.analyzer.getSelectedBand(), -1);
}

TEST (AuditionOverlay, LabelsResponseAndColour)
{
    const juce::Rectangle<float> plot { 40.0f, 24.0f, 1038.0f, 550.0f };
    const std::pair<float, const char*> labels[] { { 999.7f, "999 Hz" }, { 1000.0f, "1.0 kHz" }, { 12500.0f, "12.5 kHz" },
                                                   { 20.0f, "20 Hz" } };

    for (const auto& [hz, text] : labels)
    {
        // A press at the left edge of a range starting at the frequency gives exactly it.
        DisplayRange range;
        range.minFrequency = hz;
        range.octaveSpan = std::log2 (range.maxFrequency / hz);

        AuditionOverlay overlay;
        overlay.begin (plot.getPosition(), plot, range);
        EXPECT_EQ (overlay.getFrequency(), hz);
        EXPECT_EQ (overlay.getLabel(), text);
        EXPECT_GT (overlay.getLabelWidth(), 8);
    }

    DisplayRange range;
    AuditionOverlay overlay;
    EXPECT_FALSE (overlay.isActive());
    EXPECT_EQ (overlay.getFrequency(), 1000.0f);
    EXPECT_EQ (overlay.getQ(), 4.0f);

    overlay.begin (plot.getCentre(), plot, range);
    EXPECT_NEAR (overlay.responseDb (overlay.getFrequency()), 0.0f, 1.0e-5f);
    EXPECT_LT (overlay.responseDb (overlay.getFrequency() * 2.0f), -10.0f);
    EXPECT_NEAR (overlay.responseDb (overlay.getFrequency() * 2.0f), overlay.responseDb (overlay.getFrequency() * 0.5f), 1.0e-4f);

    // 256 response points between the corners at the bottom, closed.
    juce::Path::Iterator it (overlay.getResponsePath());
    int lines = 0, closes = 0;

    while (it.next())
    {
        lines += it.elementType == juce::Path::Iterator::lineTo ? 1 : 0;
        closes += it.elementType == juce::Path::Iterator::closePath ? 1 : 0;
    }

    EXPECT_EQ (lines, AuditionOverlay::numPoints + 1);
    EXPECT_EQ (closes, 1);

    // The label floats 6 px above the 0 dB line, centred over the peak.
    const auto box = overlay.labelBounds (plot, range);
    EXPECT_FLOAT_EQ (box.getBottom(), plot.getY() + range.levelToY (0.0f, plot.getHeight()) - 6.0f);
    EXPECT_FLOAT_EQ (box.getCentreX(), plot.getCentreX());

    // The overlay keeps the colour of the theme it was made in.
    ScopedTheme theme (Theme::light);
    const AuditionOverlay made;
    Theme::setTheme (Theme::dark);
    EXPECT_EQ (made.getColour(), Theme::lightPalette().textBright);
}

TEST (AuditionOverlay, DrivesARealProcessorAndEndsWhenHidden)
{
    TalvenorAudioProcessor processor;
    prepareLikeAHost (processor, 32000.0, 512);

    AuditionRig rig;
    auto& a = rig.analyzer;
    a.setVisible (true);
    a.onFrequencyAudition = [&] (bool active, float hz, float q)
    {
        rig.frequencyCalls.push_back ({ active, hz, q });
        processor.setFrequencyAudition (active, hz, q);
    };

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (19);

    const auto processNoise = [&]
    {
        for (int block = 0; block < 40; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "block " << block;
        }
    };

    // Up to 20 kHz, beyond the 16 kHz Nyquist frequency of the processor.
    rig.press (rig.at (0.5f, 0.1f));
    rig.drag (rig.at (1.5f, 0.0f));
    ASSERT_EQ (rig.frequencyCalls.back().frequency, 20000.0f);
    processNoise();

    // Hidden mid-drag, the view sends the release itself; the processor passes audio unfiltered.
    a.setVisible (false);
    ASSERT_EQ (rig.frequencyCalls.size(), 3u);
    EXPECT_FALSE (rig.frequencyCalls.back().active);
    EXPECT_FALSE (a.getAuditionOverlay().isActive());

    processNoise();
    buffer.clear();
    buffer.setSample (0, 100, 1.0f);
    processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.0f);
}
