// The spectrum analyser's mouse: band strip auditions, the plot's reset, hints, cursors,
// partial repaints and the full-screen button, through the component's own handlers.
#include "SpectrumAnalyzerRig.h"
#include "support/MouseEvents.h"
#include "support/RepaintLog.h"
#include "ui/toolkit/HintManager.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
    using Call = std::tuple<bool, float, float>;

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    struct Step
    {
        enum Kind { down, drag, up } kind;
        float hz;        // x of this frequency; 0 for the plot's left edge
        float y;
        juce::ModifierKeys mods;
    };

    // Collects the audition callbacks in the order they arrive. The callbacks hold a pointer to
    // this object, so it must stay where it is, uncopied and unmoved, for as long as events are
    // sent to the analyser.
    struct Recorder
    {
        explicit Recorder (SpectrumAnalyzer& a)
        {
            a.onBandAudition = [this] (bool on, float f, float q) { band.emplace_back (on, f, q); };
            a.onFrequencyAudition = [this] (bool on, float f, float q) { frequency.emplace_back (on, f, q); };
        }

        std::vector<Call> band, frequency;
    };

    void expectCalls (const std::vector<Call>& actual, const std::vector<Call>& expected)
    {
        // Stops before the loop when the sizes differ, so the indexing below stays within both
        // vectors. It leaves only this helper; the calling test runs on.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ (std::get<0> (actual[i]), std::get<0> (expected[i])) << i;
            EXPECT_NEAR (std::get<1> (actual[i]), std::get<1> (expected[i]), 1.0e-3f) << i;
            // The expected Q values are written to four decimals, such as 0.9286 for 13 / 14, so
            // the tolerance has to cover that rounding.
            EXPECT_NEAR (std::get<2> (actual[i]), std::get<2> (expected[i]), 1.0e-4f) << i;
        }
    }

    // Goes through the rig's current mapping, so positions must be worked out after any change of
    // range or size.
    juce::Point<float> at (const SpectrumAnalyzerRig& rig, float hz, float y)
    {
        return { hz > 0.0f ? rig.xOf (hz) : rig.analyzer.getPlotArea().getX(), y };
    }
}

TEST (SpectrumAnalyzerMouse, BandStripGestures)
{
    // One gesture and the calls it should cause. An empty setup means none is needed, and
    // selectedAfterPress is -1 where the press hits no band.
    struct Case
    {
        const char* name;
        std::function<void (SpectrumAnalyzer&)> setup;
        std::vector<Step> steps;
        std::vector<Call> band;
        int selectedAfterPress;
    };

    const auto strip = 10.0f;
    // The audition frequency is the middle of the band and Q is that middle divided by the band's
    // width: 1300 Hz with 0.9286 fits 600 to 2000 Hz, and 4000 Hz with 1.0 fits 2000 to 6000 Hz.
    // The call that ends an audition carries 1000 Hz and Q 1 whichever band was sounding.
    const Case cases[] {
        { "left press on Mid, release", {},
          { { Step::down, 1000.0f, strip, left }, { Step::up, 1000.0f, strip, left } },
          { { true, 1300.0f, 0.9286f }, { false, 1000.0f, 1.0f } }, 3 },
        { "right press on Mid is a band audition", {},
          { { Step::down, 1000.0f, strip, right }, { Step::up, 1000.0f, strip, right } },
          { { true, 1300.0f, 0.9286f }, { false, 1000.0f, 1.0f } }, 3 },
        { "strip edges count: y 3 and y 19", {},
          { { Step::down, 3000.0f, 3.0f, left }, { Step::up, 3000.0f, 3.0f, left },
            { Step::down, 3000.0f, 19.0f, left }, { Step::up, 3000.0f, 19.0f, left } },
          { { true, 4000.0f, 1.0f }, { false, 1000.0f, 1.0f }, { true, 4000.0f, 1.0f }, { false, 1000.0f, 1.0f } }, 4 },
        { "drag across bands, not within one", {},
          { { Step::down, 3000.0f, strip, left }, { Step::drag, 3500.0f, strip, left }, { Step::drag, 8000.0f, strip, left },
            { Step::drag, 10000.0f, strip, left }, { Step::up, 10000.0f, strip, left } },
          { { true, 4000.0f, 1.0f }, { true, 9000.0f, 1.5f }, { false, 1000.0f, 1.0f } }, 4 },
        { "off the strip the selection stays", {},
          { { Step::down, 1000.0f, strip, left }, { Step::drag, 50.0f, 300.0f, left }, { Step::drag, 15000.0f, strip, left },
            { Step::up, 15000.0f, 300.0f, left } },
          { { true, 1300.0f, 0.9286f }, { true, 16000.0f, 2.0f }, { false, 1000.0f, 1.0f } }, 3 },
        { "from 100 Hz the strip's left end is Low", [] (auto& a) { a.setFrequencyRange (100.0f, 20000.0f); },
          { { Step::down, 0.0f, strip, left } },
          { { true, 190.0f, 0.8636f } }, 1 },
        { "the strip's right end is no band", {},
          { { Step::down, 20000.0f, strip, left }, { Step::up, 20000.0f, strip, left } }, {}, -1 },
        { "band strip off: presses fall through to nothing", [] (auto& a) { a.bandStripEnabled = false; a.updateLayout(); },
          { { Step::down, 1000.0f, strip, left }, { Step::up, 1000.0f, strip, left } }, {}, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;

        if (c.setup)
            c.setup (a);

        // Raises a curve first; on an empty display the check that the strip never resets it could
        // not fail.
        rig.feed (1000.0, -6.0f, -1.0, 0.0f, 30);
        // Taken by value: a reference would follow the analyser and always compare equal.
        const auto curveBefore = a.getPrimaryCurve();
        const auto gridBefore = a.getGridImage();
        Recorder calls (a);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& s = c.steps[i];
            const auto e = mouseEventAt (a, at (rig, s.hz, s.y), s.mods);

            if (s.kind == Step::down)
                a.mouseDown (e);
            else if (s.kind == Step::drag)
                a.mouseDrag (e);
            else
                a.mouseUp (e);

            // Selection and grid are checked after the first press only, since later steps may
            // move the selection or end it.
            if (i == 0)
            {
                EXPECT_EQ (a.getSelectedBand(), c.selectedAfterPress);
                EXPECT_EQ (a.getGridImage() != gridBefore, c.selectedAfterPress >= 0); // highlighted in the grid
            }
        }

        expectCalls (calls.band, c.band);
        EXPECT_TRUE (calls.frequency.empty());
        EXPECT_EQ (a.getPrimaryCurve(), curveBefore); // the strip never resets the display

        // The 100 Hz case ends with the button still down, so its band is still selected and there
        // is no release to check.
        if (! c.steps.empty() && c.steps.back().kind == Step::up)
            EXPECT_EQ (a.getSelectedBand(), -1);
    }
}

TEST (SpectrumAnalyzerMouse, LeftPressInThePlotResetsTheDisplayRightPressDoesNot)
{
    for (const auto [mods, resets] : { std::pair { left, true }, std::pair { right, false } })
    {
        SCOPED_TRACE (resets);
        SpectrumAnalyzerRig rig;
        auto& a = rig.analyzer;
        a.setPeakHold (true);
        // Main tone at 1 kHz and ghost at 4 kHz: with bins 5.86 Hz apart these peak near bins 171
        // (1002 Hz) and 683 (4002 Hz), the two read below.
        rig.feed (1000.0, -6.0f, 4000.0, -6.0f, 30);
        // The curve has to stand well above the -70 dB floor first, or a reset would change
        // nothing that can be seen.
        ASSERT_GT (a.getPrimaryCurve()[171], -30.0f);

        Recorder calls (a);
        a.mouseDown (mouseEventAt (a, a.getPlotArea().getCentre(), mods));

        // Each comparison with resets checks both directions: the left press must put the bin on
        // the floor, the right press must leave it above.
        EXPECT_EQ (a.getPrimaryCurve()[171] == -70.0f, resets);
        EXPECT_EQ (a.getPeakHold().mainPrimary[171] == -70.0f, resets);
        EXPECT_EQ (a.getGhost().primaryDb[683] == -70.0f, resets);
        EXPECT_TRUE (calls.band.empty());

        // The curves come back at the next frame, without a warm-up.
        rig.feed (1000.0, -6.0f, 4000.0, -6.0f, 3);
        EXPECT_GT (a.getPrimaryCurve()[171], -30.0f);
    }
}

TEST (SpectrumAnalyzerMouse, HintsCursorsAndHoveredBandPerZone)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    HintManager hints;
    hints.setDefaultHint ("DEFAULT", "default");
    a.hintManager = &hints;

    // Zone 2 is the plot, 1 the band strip and 0 everything else. band is -1 wherever no band lies
    // under the mouse.
    struct Case
    {
        const char* name;
        juce::Point<float> position;
        int zone;
        const char* key;
        const char* text;
        bool hand;
        int band;
    };

    const auto plotCentre = a.getPlotArea().getCentre();
    // The cases share one analyser and run in order, so each also checks that the zone before it
    // was left properly. The strip ends at y 19 and the plot begins at y 24, so y 21 belongs to
    // neither. The last case returns to the plot to show that its hint comes back after being
    // removed.
    const Case cases[] {
        { "plot", plotCentre, 2, "R CLICK | DRAG", "Audition freq  |  Change Q", false, -1 },
        { "strip over Mid", { rig.xOf (1000.0f), 10.0f }, 1, "CLICK | DRAG", "Audition band  |  Move between bands", true, 3 },
        { "strip over Air", { rig.xOf (15000.0f), 10.0f }, 1, "CLICK | DRAG", "Audition band  |  Move between bands", true, 6 },
        { "between strip and plot", { rig.xOf (1000.0f), 21.0f }, 0, "DEFAULT", "default", false, -1 },
        { "left margin", { 5.0f, 300.0f }, 0, "DEFAULT", "default", false, -1 },
        { "plot again", plotCentre, 2, "R CLICK | DRAG", "Audition freq  |  Change Q", false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        a.mouseMove (mouseEventAt (a, c.position));

        EXPECT_EQ (a.getHoverZone(), c.zone);
        EXPECT_EQ (hints.getCurrentHint().key, c.key);
        EXPECT_EQ (hints.getCurrentHint().text, c.text);
        // One entry at most: moving from Mid to Air, or from strip to plot, must not pile up
        // hints.
        EXPECT_EQ (hints.getEntries().size(), c.zone == 0 ? 0u : 1u);
        EXPECT_EQ (a.getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.hand);
        EXPECT_EQ (a.getHoveredBand(), c.band);
    }

    // Goes back over the strip first, so that leaving has a hint, a hand cursor and a hovered band
    // to undo.
    a.mouseMove (mouseEventAt (a, { rig.xOf (1000.0f), 10.0f }));
    a.mouseExit (mouseEventAt (a, { -5.0f, -5.0f }));
    EXPECT_EQ (a.getHoverZone(), 0);
    EXPECT_EQ (hints.getCurrentHint().key, "DEFAULT");
    EXPECT_EQ (a.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (a.getHoveredBand(), -1);

    // Without a hint manager the zones still change the cursor.
    a.hintManager = nullptr;
    a.mouseMove (mouseEventAt (a, { rig.xOf (1000.0f), 10.0f }));
    EXPECT_EQ (a.getMouseCursor() == juce::MouseCursor::PointingHandCursor, true);
    a.mouseExit (mouseEventAt (a, { -5.0f, -5.0f }));
}

TEST (SpectrumAnalyzerMouse, HoverRepaintsOnlyThePlotOrTheStrip)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    std::vector<juce::Rectangle<int>> areas;
    // JUCE drops repaint requests from a component that is not visible, and the log would stay
    // empty.
    a.setVisible (true);
    a.setCachedComponentImage (new RepaintLog (areas));
    areas.clear(); // installing the log repaints everything once

    a.mouseMove (mouseEventAt (a, a.getPlotArea().getCentre()));
    // Moving into the plot must ask for a single area; a repaint of the whole component would fail
    // the next check.
    ASSERT_EQ (areas.size(), 1u);
    EXPECT_EQ (areas[0], a.getPlotArea().toNearestInt());

    areas.clear();
    a.mouseMove (mouseEventAt (a, { rig.xOf (1000.0f), 10.0f }));
    a.mouseMove (mouseEventAt (a, { rig.xOf (1100.0f), 10.0f })); // same band: nothing
    a.mouseMove (mouseEventAt (a, { rig.xOf (3000.0f), 10.0f }));
    // One repaint for entering the strip over Mid and one for crossing to the next band. Leaving
    // the plot adds none of its own.
    ASSERT_EQ (areas.size(), 2u);

    for (const auto& area : areas)
        EXPECT_EQ (area, juce::Rectangle<int> (40, 3, 1038, 16));

    // areas is destroyed before the rig, so the log that writes to it has to go first. The
    // component owns the log and deletes it here.
    a.setCachedComponentImage (nullptr);
}

TEST (SpectrumAnalyzerMouse, FullscreenButtonCallsBackOnClicksOnly)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    auto* button = dynamic_cast<juce::Button*> (a.getChildComponent (0));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getButtonText(), "FS");

    std::vector<bool> calls;
    clickOn (*button); // no callback yet: skipped
    // The second click puts the toggle back to off, so the first click with a callback reports
    // true.
    clickOn (*button);
    a.onFullscreenChanged = [&] (bool on) { calls.push_back (on); };

    clickOn (*button);
    clickOn (*button);
    EXPECT_EQ (calls, (std::vector<bool> { true, false }));

    // Setting the state from outside moves the toggle without calling back, so an owner can bring
    // the button into line without being notified of its own change.
    a.setFullscreenButtonState (true);
    EXPECT_TRUE (button->getToggleState());
    EXPECT_EQ (calls.size(), 2u);
}
