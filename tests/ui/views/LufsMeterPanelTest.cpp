/*
 * Renders the loudness panel off screen and checks it pixel by pixel: the width and colour of the
 * texts, the bar fill, the integrated marker and the reset button. Most tests write readings into
 * a fake source held by Rig, call tick() so the panel reads them and is drawn, and measure the
 * image with the ink helpers. Value positions come from LufsMeterLayout through stripOf, so a
 * layout change moves the measured areas along with the panel. Theme colours are shared state: a
 * ScopedTheme has to be in force before a panel is drawn and before its colours are looked up. One
 * test replaces the fake by a real processor fed with a tone.
 */
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/FakeLufsSource.h"
#include "support/HostLikePrepare.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/ToneSignal.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/LufsMeterPanel.h"
#include "ui/views/LufsValueRules.h"
#include "ui/views/MeterColours.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
    // The fixed rectangles barInside and markerColumn below are measured for this size; changing
    // it means measuring them again.
    constexpr int panelWidth = 180;
    constexpr int panelHeight = 484;

    // The order carries meaning, because stripOf turns the value into a row index: the first five
    // follow readoutRows(), the last three follow maxTrackerRows.
    enum class Field { shortTerm, integrated, range, dynamics, avgDynamics, maxMomentary, maxShortTerm, maxPeak };
    enum class Shade { dim, bright, red, orange, green };

    // The text colours are read from Theme at the moment of the call, so the result belongs to the
    // theme in force then.
    juce::Colour colourOf (Shade shade)
    {
        switch (shade)
        {
            case Shade::dim:    return Theme::textDim;
            case Shade::bright: return Theme::textBright;
            case Shade::red:    return MeterColours::red;
            case Shade::orange: return MeterColours::orange;
            case Shade::green:  return MeterColours::green;
        }

        // Reached only by a value outside the enum; it gives transparent black.
        return {};
    }

    // Changes the source alone. The panel shows the value after its next timerCallback(), not
    // before.
    void set (FakeLufsSource& source, Field field, float value)
    {
        switch (field)
        {
            case Field::shortTerm:    source.shortTerm = value; break;
            case Field::integrated:   source.integrated = value; break;
            case Field::range:        source.loudnessRange = value; break;
            case Field::dynamics:     source.peakToShortTerm = value; break;
            case Field::avgDynamics:  source.peakToLoudness = value; break;
            case Field::maxMomentary: source.maxMomentary = value; break;
            case Field::maxShortTerm: source.maxShortTerm = value; break;
            case Field::maxPeak:      source.maxPeak = value; break;
        }
    }

    // Where a field's value and unit are drawn, and in which fonts.
    struct ValueStrip
    {
        // The row without its label, so that label ink is not counted as part of the value.
        juce::Rectangle<int> area;
        juce::Font valueFont, unitFont;
        int gap;
        juce::String unit;
    };

    // Example at the default size: integrated has index 1, its row is (60, 74, 114, 50) with an 18
    // px label, which leaves the strip (60, 92, 114, 32). Fields past the readouts are counted
    // from zero again as tracker rows, so maxPeak becomes k = 2, the one tracker measured in dB.
    ValueStrip stripOf (Field field, int width = panelWidth, int height = panelHeight)
    {
        const auto layout = LufsMeterLayout::forSize (width, height);
        const auto index = (int) field;

        if (index < LufsMeterLayout::numReadouts)
        {
            const auto row = layout.readoutRows()[(size_t) index];
            return { row.bounds.withTrimmedTop (row.labelHeight()), Fonts::monoBold (row.valueFont),
                     Fonts::mono (row.unitFont), row.gap, index < 2 ? "LUFS" : "LU" };
        }

        const auto k = index - LufsMeterLayout::numReadouts;
        return { layout.maxTrackerRows[(size_t) k].withTrimmedTop (LufsMeterLayout::trackerLabelHeight),
                 Fonts::monoBold (18.0f), Fonts::mono (11.0f), LufsMeterLayout::trackerGap, k == 2 ? "dB" : "LUFS" };
    }

    // Pixels inked in the colour over the background, at least half covered.
    struct Ink
    {
        // The starting values lie outside any image, so the first inked pixel sets both edges.
        int count = 0, left = INT_MAX, right = -1;
        // Both edges are inclusive: ink from x = 60 to x = 69 spans 10. Without ink the starting
        // values would give a huge negative width, hence the 0.
        int span() const { return count > 0 ? right - left + 1 : 0; }
    };

    // Treats an antialiased pixel as a mix of background and ink colour, and finds the share of
    // ink by projecting the pixel onto the line between the two. With a black background and a
    // grey ink of 200, a grey pixel of 120 gives 72000 / 120000 = 0.6 and counts. Pixel (120, 120,
    // 60) projects to 0.5, which predicts 100 in each channel; the blue is 40 off, so it is
    // another colour.
    bool inkedWith (juce::Colour pixel, juce::Colour colour, juce::Colour background)
    {
        const float p[] { (float) pixel.getRed(), (float) pixel.getGreen(), (float) pixel.getBlue() };
        const float b[] { (float) background.getRed(), (float) background.getGreen(), (float) background.getBlue() };
        const float c[] { (float) colour.getRed(), (float) colour.getGreen(), (float) colour.getBlue() };
        float along = 0.0f, length = 0.0f;

        for (int i = 0; i < 3; ++i)
        {
            along += (p[i] - b[i]) * (c[i] - b[i]);
            length += (c[i] - b[i]) * (c[i] - b[i]);
        }

        // An ink equal to the background has length 0 and would divide by zero; it counts as not
        // covered.
        const auto coverage = length > 0.0f ? along / length : 0.0f;

        if (coverage < 0.5f)
            return false;

        // A projection alone would accept other hues. Each channel must also lie within 12 of the
        // predicted mix.
        for (int i = 0; i < 3; ++i)
            if (std::abs (b[i] + coverage * (c[i] - b[i]) - p[i]) > 12.0f)
                return false;

        return true;
    }

    // Scans the whole area and keeps the number of matching pixels with their outermost columns.
    // Rows are not recorded, so a span says how wide the ink is, not where it lies vertically.
    template <typename PixelTest>
    Ink inkWhere (const juce::Image& image, juce::Rectangle<int> area, PixelTest&& inked)
    {
        Ink ink;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (inked (image.getPixelAt (x, y)))
                {
                    ++ink.count;
                    ink.left = std::min (ink.left, x);
                    ink.right = std::max (ink.right, x);
                }

        return ink;
    }

    // Counts ink from half coverage upwards and assumes that it was drawn on the theme's plain
    // background.
    Ink inkOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        return inkWhere (image, area, [colour] (juce::Colour p) { return inkedWith (p, colour, Theme::background); });
    }

    // The stricter count: each channel must be within 12 of the colour itself, so blended edge
    // pixels drop out and a dim mix is not taken for the full colour.
    Ink fullInkOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        return inkWhere (image, area, [colour] (juce::Colour p) { return (bool) coloursNear (p, colour, 12); });
    }

    // Rounded up, so that a fraction of a pixel at the end still belongs to the text.
    int widthOf (const juce::Font& font, const juce::String& text)
    {
        return (int) std::ceil (compat::getStringWidth (font, text));
    }

    // The strip shows the text in the colour: the ink of that colour is as wide as the text
    // (with the unit when the value shares the unit's dim colour), and no other value colour shows.
    void expectShows (const juce::Image& image, Field field, const juce::String& text, Shade shade)
    {
        const auto strip = stripOf (field);
        // Only the ink of the asked colour is measured. A coloured value is therefore measured
        // without its dim unit, while a dim value runs on through the gap into the unit.
        auto expectedWidth = widthOf (strip.valueFont, text);

        if (shade == Shade::dim)
            expectedWidth += strip.gap + widthOf (strip.unitFont, strip.unit);

        // Bold values have fully covered pixels; the thin dim unit needs half-covered ones counted.
        const auto ink = shade == Shade::dim ? inkOf (image, strip.area, colourOf (shade))
                                             : fullInkOf (image, strip.area, colourOf (shade));
        // Glyphs do not fill their whole advance, so the ink may be narrower than the text by 0.6
        // of a digit. With digits 12 px wide, five characters measure 60 and the accepted span is
        // 52 to 61: one character too few or too many falls outside.
        const auto bearings = (int) std::ceil (widthOf (strip.valueFont, "0") * 0.6f);
        // A few stray pixels are not enough to count as text.
        EXPECT_GT (ink.count, 5) << "no ink of the expected colour";
        EXPECT_LE (ink.span(), expectedWidth + 1) << "\"" << text << "\"";
        EXPECT_GE (ink.span(), expectedWidth - bearings) << "\"" << text << "\"";

        // Half-covered dim ink can pass for bright ink: other shades are looked for at full strength.
        for (const auto other : { Shade::dim, Shade::bright, Shade::red, Shade::orange, Shade::green })
            if (other != shade && other != Shade::dim)
                EXPECT_EQ (countPixelsNear (image, colourOf (other), 12, strip.area), 0) << "shade " << (int) other;
    }

    // A panel on its own fake source. No test waits for a timer; time passes only when tick() is
    // called.
    struct Rig
    {
        explicit Rig (int w = panelWidth, int h = panelHeight) { panel.setSize (w, h); }

        // The order matters: timerCallback() takes over the source's values, and the snapshot then
        // draws what was taken over.
        juce::Image tick()
        {
            panel.timerCallback();
            return snapshotOf (panel);
        }

        // Finds the button by its component name. The panel keeps ownership, so the reference is
        // good only as long as the Rig. A missing button throws, which ends the test as failed.
        juce::Button& resetButton()
        {
            for (auto* child : panel.getChildren())
                if (child->getName() == "LufsReset")
                    return *dynamic_cast<juce::Button*> (child);

            throw std::runtime_error ("no reset button");
        }

        // Declared before the panel, which goes on reading it on each tick: members are destroyed
        // in reverse order, so the source outlives its reader.
        FakeLufsSource source;
        LufsMeterPanel panel { source };
    };

    // The bar: left 38, top 12, 14 wide, 460 high at the editor's size; the marker right of it.
    const juce::Rectangle<int> barInside (39, 13, 12, 458);
    // Starts one pixel right of the bar's edge at 52, so the bar's own outline is not counted as a
    // marker.
    const juce::Rectangle<int> markerColumn (53, 0, 8, panelHeight);
}

// Checks the number format and the colour limits from both sides, in each theme.
TEST (LufsMeterPanel, ValueTextAndColourAtEveryEdge)
{
    struct Case
    {
        Field field;
        float value;
        const char* text;
        Shade shade;
    };

    // The colour follows the exact value, not the printed one: 7.99 prints as 8.0 yet stays
    // orange, and -1.01 as a peak prints as -1.0 yet stays green. Rounding follows the stored
    // float: -23.05f is slightly nearer to zero than written and prints -23.0, while -8.05f is
    // slightly further away and prints -8.1. At -99.5 and below there is no reading, and -99.4 is
    // the first value printed.
    const Case cases[] {
        { Field::shortTerm, -100.0f, "--", Shade::dim },
        { Field::shortTerm, -99.5f, "--", Shade::dim },
        { Field::shortTerm, -99.4f, "-99.4", Shade::dim },
        { Field::shortTerm, -14.04f, "-14.0", Shade::green },
        { Field::integrated, -23.0f, "-23.0", Shade::green },
        { Field::integrated, -23.05f, "-23.0", Shade::dim },
        { Field::integrated, -8.05f, "-8.1", Shade::green },
        { Field::integrated, -8.0f, "-8.0", Shade::orange },
        { Field::integrated, -1.05f, "-1.0", Shade::orange },
        { Field::integrated, -1.0f, "-1.0", Shade::red },
        { Field::integrated, 3.0f, "3.0", Shade::red },
        { Field::range, -100.0f, "--", Shade::bright },
        { Field::range, 12.34f, "12.3", Shade::bright },
        { Field::dynamics, 8.0f, "8.0", Shade::green },
        { Field::dynamics, 7.99f, "8.0", Shade::orange },
        { Field::dynamics, 4.0f, "4.0", Shade::orange },
        { Field::dynamics, 3.99f, "4.0", Shade::red },
        { Field::dynamics, -99.5f, "--", Shade::dim },
        { Field::avgDynamics, 0.0f, "0.0", Shade::red },
        { Field::avgDynamics, 15.0f, "15.0", Shade::green },
        { Field::maxMomentary, -5.0f, "-5.0", Shade::orange },
        { Field::maxShortTerm, -30.0f, "-30.0", Shade::dim },
        { Field::maxPeak, 0.0f, "0.0", Shade::red },
        { Field::maxPeak, -0.5f, "-0.5", Shade::orange },
        { Field::maxPeak, -1.0f, "-1.0", Shade::orange },
        { Field::maxPeak, -1.01f, "-1.0", Shade::green },
        { Field::maxPeak, -100.0f, "--", Shade::dim },
    };

    for (const int theme : { Theme::dark, Theme::light, Theme::balanced })
    {
        // Placed inside the loop so that each pass draws and looks up its colours under its own
        // theme.
        const ScopedTheme scoped (theme);

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("theme " + juce::String (theme) + ", field " + juce::String ((int) c.field) + ", value "
                          + juce::String (c.value));
            // The characters are checked here, because the pixel check measures only width and
            // colour and could not tell -14.0 from -14.1.
            EXPECT_EQ (LufsValueRules::formatValue (c.value), c.text);

            // A new panel for each case, so no earlier value or colour can remain in the image.
            Rig rig;
            set (rig.source, c.field, c.value);
            expectShows (rig.tick(), c.field, c.text, c.shade);
        }
    }
}

TEST (LufsMeterPanel, FreshPanelShowsNoReadingButZeroDynamicsInRed)
{
    const ScopedTheme theme (Theme::dark);
    Rig rig;

    // What the source says is only read on the first tick.
    for (auto field : { Field::shortTerm, Field::integrated, Field::range, Field::dynamics, Field::avgDynamics,
                        Field::maxMomentary, Field::maxShortTerm, Field::maxPeak })
        set (rig.source, field, -12.0f);

    // Taken without a tick. Had the panel read the source already, the strips would show -12.0 and
    // the bar would be filled above its foot at -15.
    const auto image = snapshotOf (rig.panel);
    expectShows (image, Field::shortTerm, "--", Shade::dim);
    expectShows (image, Field::integrated, "--", Shade::dim);
    expectShows (image, Field::range, "--", Shade::bright);
    // The dynamics start at 0.0 instead of at no reading, and 0.0 lies below the limit of 4.0,
    // hence red.
    expectShows (image, Field::dynamics, "0.0", Shade::red);
    expectShows (image, Field::avgDynamics, "0.0", Shade::red);
    expectShows (image, Field::maxMomentary, "--", Shade::dim);
    expectShows (image, Field::maxShortTerm, "--", Shade::dim);
    expectShows (image, Field::maxPeak, "--", Shade::dim);
    EXPECT_EQ (inkOf (image, barInside, Theme::accent).count, 0);
}

TEST (LufsMeterPanel, BarFillAndIntegratedMarker)
{
    struct Case
    {
        float shortTerm, integrated;
        // First filled row inside the bar. A reading of 2.0 gives y = 12, which is the outline, so
        // the inside is filled from 13. For -6.5 the formula gives 472 - 8.5 / 17 * 460 = 242.
        int filledFromY;      // -1: no fill at all
        bool marker;
    };

    // y(v) = 472 - (v + 15) / 17 * 460
    const Case cases[] {
        { 5.0f, -10.0f, 13, true },        // above +2: the whole bar
        { 2.0f, -99.4f, 13, true },
        { -6.5f, -99.5f, 243, false },      // y = 242
        { -15.0f, -100.0f, -1, false },
        { -20.0f, 10.0f, -1, true },       // below -15: nothing to fill
        { -99.5f, -23.0f, -1, true },      // no reading
        { -100.0f, -100.0f, -1, false },
    };

    const ScopedTheme theme (Theme::balanced);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shortTerm) + " / " + juce::String (c.integrated));
        Rig rig;
        rig.source.shortTerm = c.shortTerm;
        rig.source.integrated = c.integrated;
        const auto image = rig.tick();

        const auto fill = inkOf (image, barInside, Theme::accent);

        if (c.filledFromY < 0)
        {
            EXPECT_EQ (fill.count, 0);
        }
        else
        {
            // The two checks leave two rows of play at the edge, where the fill may be blended:
            // for 243 the rows from 244 down must be full and those up to 241 empty. For 13 the
            // upper rectangle has no height, so its count is 0 by itself.
            EXPECT_EQ (inkOf (image, barInside.withTop (c.filledFromY + 1), Theme::accent).count,
                       barInside.withTop (c.filledFromY + 1).getWidth() * barInside.withTop (c.filledFromY + 1).getHeight());
            EXPECT_EQ (inkOf (image, barInside.withBottom (c.filledFromY - 1), Theme::accent).count, 0);
        }

        // The marker depends on whether there is a reading, not on the scale. By the bar's formula
        // -23 would land at y = 688 and 10 at -204, both outside the panel, yet a marker has to be
        // visible for each.
        const auto marker = inkOf (image, markerColumn, Theme::traceSecondary);
        EXPECT_EQ (marker.count > 0, c.marker);
    }
}

TEST (LufsMeterPanel, AtHeight240TheTrackersStartBelowTheReadouts)
{
    const ScopedTheme theme (Theme::dark);
    // At this height the last readout is cut to 18 px and the tracker block has no height left,
    // while its rows keep their full 40 px.
    Rig rig (panelWidth, 240);
    rig.source.integrated = -5.0f;
    // Green by the value rules, so any green in the image would be this reading.
    rig.source.maxMomentary = -9.0f;
    const auto image = rig.tick();
    saveSnapshot (image, "lufs-panel-height-240");

    // expectShows looks for the strip at the full height; that works here because the integrated
    // row lies at y = 74 with 50 px at both heights.
    expectShows (image, Field::integrated, "-5.0", Shade::orange);
    EXPECT_GT (inkOf (image, { 60, 216, 114, 15 }, Theme::textDim).count, 0) << "the cut last readout's label";

    // The first tracker row begins at 234: only the top of its label reaches into the panel.
    EXPECT_GT (inkOf (image, { 60, 234, 114, 6 }, Theme::textDim).count, 0) << "MOMENTARY MAX label";
    EXPECT_EQ (countPixelsNear (image, MeterColours::green, 12), 0) << "its value lies below";
}

TEST (LufsMeterPanel, NarrowerThanItsMarginsShowsNoReading)
{
    const ScopedTheme theme (Theme::dark);

    // Loud readings against none: at 80 px they show, below 12 px nothing of them may.
    for (const int width : { 80, 11, 10, 1 })
    {
        SCOPED_TRACE (width);
        // The two panels differ only in their source, so each differing pixel comes from a
        // reading.
        Rig quiet (width, panelHeight), loud (width, panelHeight);

        for (auto field : { Field::shortTerm, Field::integrated, Field::range, Field::dynamics, Field::avgDynamics,
                            Field::maxMomentary, Field::maxShortTerm, Field::maxPeak })
            set (loud.source, field, -3.0f);

        const auto quietImage = quiet.tick();
        const auto loudImage = loud.tick();
        int differences = 0;

        for (int y = 0; y < panelHeight; ++y)
            for (int x = 0; x < width; ++x)
                differences += quietImage.getPixelAt (x, y) != loudImage.getPixelAt (x, y) ? 1 : 0;

        // The left and right margins take 6 px each, so nothing is left to draw in below 12. The
        // 80 px case proves that these readings do show where there is room.
        EXPECT_EQ (differences > 0, width >= 12);
        EXPECT_EQ (loud.resetButton().getBounds().isEmpty(), width < 12);
    }
}

TEST (LufsMeterPanel, TicksRepaintEvenWithoutAudio)
{
    Rig rig;
    rig.panel.setVisible (true);
    rig.source.shortTerm = -12.0f;

    // No samples arrive, yet the tick reads the source and asks for a paint.
    const auto before = snapshotOf (rig.panel);
    // -12 lies 3 above the bar's foot, so the fill grows from nothing to about 81 px.
    const auto after = rig.tick();
    EXPECT_NE (inkOf (before, barInside, Theme::accent).count, inkOf (after, barInside, Theme::accent).count);
}

TEST (LufsMeterPanel, ResetButtonIdentityAndOneRequestPerClick)
{
    Rig rig;
    auto& button = rig.resetButton();

    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (156, 6, 18, 18));
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getTooltip(), "Reset integrated LUFS, max trackers and histogram");
    EXPECT_TRUE (button.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The count is compared right after each click, without a tick in between: the request goes to
    // the source at once, and once only.
    clickOn (button);
    EXPECT_EQ (rig.source.resetRequests, 1);
    clickOn (button);
    EXPECT_EQ (rig.source.resetRequests, 2);
}

TEST (LufsMeterPanel, ResetButtonDrawsAnOpenArcWithAnArrowheadInItsStateColour)
{
    struct Case
    {
        juce::Button::ButtonState state;
        // A function instead of a colour, because the table is built before the ScopedTheme below
        // takes effect. The colour is looked up inside the loop, under the dark theme.
        juce::Colour (*colour)();
    };

    const Case cases[] {
        { juce::Button::buttonNormal, [] { return Theme::textDim; } },
        { juce::Button::buttonOver, [] { return Theme::text; } },
        { juce::Button::buttonDown, [] { return Theme::textBright; } },
    };

    const ScopedTheme theme (Theme::dark);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.state);
        // Drawn alone and larger than in the panel, so that single pixels can be picked out on the
        // arc, on the arrowhead and in the gap.
        LufsMeterPanel::ResetButton button;
        button.setBounds (0, 0, 60, 60);
        button.setState (c.state);
        const auto image = snapshotOf (button);

        // cx = cy = 30, r = 26.1: the arrowhead covers (56, 22); the arc passes (30, 56) and
        // (3, 30) and leaves open the stretch round twelve o'clock, where (22, 4) lies.
        EXPECT_TRUE (coloursNear (image.getPixelAt (56, 22), c.colour(), 4));
        // Tested by alpha, since the image is transparent where nothing is drawn and the arc may
        // cover a pixel only partly. The arrowhead is solid there, so its colour is compared.
        EXPECT_GT (image.getPixelAt (30, 56).getAlpha(), 100) << "bottom of the arc";
        EXPECT_GT (image.getPixelAt (3, 30).getAlpha(), 100) << "left of the arc";
        EXPECT_EQ (image.getPixelAt (22, 4).getAlpha(), 0) << "gap at the top";
        saveSnapshot (image, "lufs-reset-button-" + juce::String ((int) c.state));
    }
}

TEST (LufsMeterPanel, ResetThroughTheProcessorClearsIntegratedByTheNextTick)
{
    const ScopedTheme theme (Theme::dark);
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    // Declared before the panel, which reads its loudness from it and must not outlive it.
    TalvenorAudioProcessor processor;
    prepareLikeAHost (processor, rate, blockSize);
    LufsMeterPanel panel (processor);
    panel.setSize (panelWidth, panelHeight);
    processor.addAudioDataSink (&panel);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, blockSize);
    const auto tone = makeTone (rate, 997.0, { { 3.0, -5.0 } });

    // Refills the block on each call, because processBlock works in place and leaves its own
    // output there. Reads blockSize samples from the pointer.
    const auto play = [&] (const float* samples)
    {
        block.copyFrom (0, 0, samples, blockSize);
        block.copyFrom (1, 0, samples, blockSize);
        processor.processBlock (block, midi);
    };

    // A remainder shorter than a block is left out, since play would read past the end of the
    // tone.
    for (size_t start = 0; start + blockSize <= tone.size(); start += blockSize)
        play (tone.data() + start);

    panel.timerCallback();
    const auto loud = processor.getIntegratedLufs();
    // With the same tone in both channels a level of -5 dB reads -5 LUFS; one channel alone would
    // read 3 lower. The rest of the test needs this loud reading, so it stops here without it.
    ASSERT_NEAR (loud, -5.0f, 0.2f);
    expectShows (snapshotOf (panel), Field::integrated, LufsValueRules::formatValue (loud), Shade::orange);

    juce::Button* reset = nullptr;

    for (auto* child : panel.getChildren())
        if (child->getName() == "LufsReset")
            reset = dynamic_cast<juce::Button*> (child);

    ASSERT_NE (reset, nullptr);
    clickOn (*reset);
    // The reset has to be complete after one more block. Its 512 samples last about 11 ms, far
    // less than the 400 ms that a gated loudness block needs, so no new integrated value can
    // appear in the meantime.
    play (tone.data());
    panel.timerCallback();
    ASSERT_FALSE (LufsValueRules::hasReading (processor.getIntegratedLufs()));

    expectShows (snapshotOf (panel), Field::integrated, "--", Shade::dim);
    // Taken off while both are alive: the panel was declared later and is destroyed first.
    processor.removeAudioDataSink (&panel);
}

TEST (LufsMeterPanel, HoverHintWhileTheMouseIsOver)
{
    // Declared before the Rig so that it outlives the panel that is given its address.
    HintManager hints;
    hints.setDefaultHint ("", "default");
    Rig rig;

    const auto enter = mouseEventAt (rig.panel, { 20.0f, 20.0f });
    // Without a manager the call has to return without doing anything.
    rig.panel.mouseEnter (enter);
    EXPECT_EQ (hints.getEntries().size(), 0u) << "no manager yet";

    rig.panel.setHintManager (&hints);
    rig.panel.mouseEnter (enter);
    rig.panel.mouseEnter (enter);
    ASSERT_EQ (hints.getEntries().size(), 1u) << "a second entry replaces the first hint";
    EXPECT_EQ (hints.getCurrentHint().key, "HOVER");
    EXPECT_EQ (hints.getCurrentHint().text, "M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342");

    // Leaving takes the panel's hint away, and the default one shows again.
    rig.panel.mouseExit (enter);
    EXPECT_EQ (hints.getCurrentHint().text, "default");
}
