// The hover readout: note names, the box's texts and place, the range bars and how the
// analyser feeds its rings.
#include "SpectrumAnalyzerRig.h"
#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/HoverReadout.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Rectangle<float> plot { 40.0f, 24.0f, 1038.0f, 550.0f };

    // Goes through the same DisplayRange that the readout uses to turn the mouse position back
    // into a frequency, so the tests can state their positions in hertz.
    float xOfFrequency (float hz, const DisplayRange& range)
    {
        return plot.getX() + range.frequencyToX (hz, plot.getWidth());
    }

    float yOfLevel (float db, const DisplayRange& range)
    {
        return plot.getY() + range.levelToY (db, plot.getHeight());
    }

    // Built from its code point, which keeps the source plain ASCII and independent of the
    // compiler's character set.
    const juce::String cents = juce::String::charToString ((juce::juce_wchar) 0x00a2);
}

TEST (HoverReadout, NoteNames)
{
    // The nearest semitone counted from A4 = 440 Hz names the note, and the rest is given in
    // hundredths of a semitone. 1000 Hz lies 14.21 semitones up, hence B5 +21. A rest that rounds
    // to 0 is left out, as for 261.63 Hz, and 8.17 Hz gets no name.
    const std::pair<float, juce::String> cases[] {
        { 440.0f, "A4" },       { 445.0f, "A4 +20" + cents }, { 430.0f, "A4 -40" + cents },
        { 1000.0f, "B5 +21" + cents }, { 27.5f, "A0" },     { 8.17f, "" },
        { 261.63f, "C4" },      { 20000.0f, "D#10 +8" + cents },
    };

    for (const auto& [hz, name] : cases)
        EXPECT_EQ (frequencyToNoteName (hz), name) << hz;
}

TEST (HoverReadout, BoxTextsAndPlace)
{
    struct Case
    {
        const char* name;
        float hz, db;             // where the mouse is
        juce::String frequencyText, levelText, noteText;
        const char* placement;    // "right-above", "left", "top"
    };

    const DisplayRange range;
    // 999.9 Hz reads 999, cut off and not rounded, so the hertz form does not show 1000 just
    // before the switch to kilohertz. At 19 kHz the mouse is about 8 px from the plot's right
    // edge, too close for a gap of 12 and a box of 146. At 2 dB it is about 8 px below the top,
    // less than the box's height.
    const Case cases[] {
        { "just below 1 kHz", 999.9f, -30.0f, "999 Hz", "-30.0 dB", "B5 +21" + cents, "right-above" },
        { "kilohertz with two decimals", 2500.0f, -23.44f, "2.50 kHz", "-23.4 dB", "D#7 +8" + cents, "right-above" },
        { "near the right edge", 19000.0f, -30.0f, "19.00 kHz", "-30.0 dB", "D10 +19" + cents, "left" },
        { "near the top edge", 100.0f, 2.0f, "100 Hz", "2.0 dB", "G2 +35" + cents, "top" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HoverReadout hover;
        const auto x = xOfFrequency (c.hz, range);
        const auto y = yOfLevel (c.db, range);
        hover.setFromMouse (x, y, range, plot);
        EXPECT_TRUE (hover.isActive());

        const auto box = hover.layoutBox (plot);
        EXPECT_EQ (box.frequencyText, c.frequencyText);
        EXPECT_EQ (box.levelText, c.levelText);
        EXPECT_EQ (box.noteText, c.noteText);

        EXPECT_FLOAT_EQ (box.bounds.getWidth(), 146.0f) << "short texts keep the least width";
        // Three text lines of 18 px and 14 px of padding make 68.
        EXPECT_FLOAT_EQ (box.bounds.getHeight(), 3.0f * 18.0f + 14.0f);

        const juce::String placement = c.placement;

        // Sideways the box changes sides, keeping its 12 px gap from the mouse. Upwards it does
        // not change sides but is pushed down to the plot's top edge, so the top case still has
        // its left edge at x + 12.
        if (placement == "left")
            EXPECT_FLOAT_EQ (box.bounds.getRight(), x - 12.0f);
        else
            EXPECT_FLOAT_EQ (box.bounds.getX(), x + 12.0f);

        if (placement == "top")
            EXPECT_FLOAT_EQ (box.bounds.getY(), plot.getY());
        else
            EXPECT_FLOAT_EQ (box.bounds.getBottom(), y - 8.0f);
    }

    // A plot smaller than the box: the left and top edges win.
    HoverReadout hover;
    // The box of 146 x 68 cannot fit in 100 x 40. Left of the mouse it would start at 60 - 12 -
    // 146 = -98 and above it at 30 - 8 - 68 = -46, so both coordinates are raised to the plot's
    // corner at 10.
    const juce::Rectangle<float> tiny { 10.0f, 10.0f, 100.0f, 40.0f };
    hover.setFromMouse (60.0f, 30.0f, range, tiny);
    EXPECT_EQ (hover.layoutBox (tiny).bounds.getPosition(), tiny.getPosition());
}

TEST (HoverReadout, TextWidthLeavesOutWhiteSpace)
{
    const auto font = Fonts::mono (14.0f);
    const auto word = measureTextWidth (font, "A4");
    EXPECT_GT (word, 0);
    EXPECT_EQ (measureTextWidth (font, "  A4  "), word);
    EXPECT_EQ (measureTextWidth (font, "   "), 0);
    // Only outer white space is ignored; the gap between two words still adds to the width.
    EXPECT_GT (measureTextWidth (font, "A4 A4"), 2 * word);
}

TEST (HoverReadout, NearestBinRoundsHalvesAwayFromZero)
{
    // A bin is 5.859375 Hz wide, which a float holds exactly, as it does 2.5 times that. The half
    // therefore survives the cast below and really tests the rounding up to 3.
    const auto binHz = 48000.0 / 8192.0;
    // 1000 Hz is bin 170.67, hence 171. 30000 Hz would be bin 5120 and is held to 4096, the last
    // of the 4097 bins; negative frequencies are held to 0.
    const std::pair<double, int> cases[] {
        { 0.0, 0 }, { 2.5 * binHz, 3 }, { 2.49 * binHz, 2 }, { 1000.0, 171 }, { 30000.0, 4096 }, { -50.0, 0 },
    };

    for (const auto& [hz, bin] : cases)
        EXPECT_EQ (HoverReadout::nearestBin ((float) hz, 48000.0, 8192, 4097), bin) << hz;
}

TEST (HoverReadout, RangeBarsFollowVisibility)
{
    struct Case
    {
        bool primary, secondary, ghost;
        std::vector<int> barsAt;  // offsets from the plot's left edge
    };

    // Each bar has a fixed place, so hiding one does not move the others. The ghost pair at 16 and
    // 23 also follows the primary and secondary switches: with primary off, only 7 and 23 remain.
    const Case cases[] {
        { true, true, false, { 0, 7 } },
        { true, true, true, { 0, 7, 16, 23 } },
        { false, true, true, { 7, 23 } },
        { true, false, false, { 0 } },
    };

    const DisplayRange range;
    const HoverReadout::Colours colours { juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow };
    const std::vector<float> low (4097, -40.0f), high (4097, -20.0f);

    for (const auto& c : cases)
    {
        HoverReadout hover;
        hover.setFromMouse (500.0f, 300.0f, range, plot);
        // Two pushes at the same bin give the rings a lowest value of -40 dB and a highest of -20
        // dB, which is the span the bars should show.
        hover.pushValues (100, low, low, low, low);
        hover.pushValues (100, high, high, high, high);

        juce::Image image (juce::Image::ARGB, 1100, 600, true);
        {
            // The inner scope ends the Graphics before any pixel is read, so the drawing is
            // complete by then.
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            hover.drawRangeBars (g, plot, range, c.primary, c.secondary, c.ghost, false, colours);
        }

        // -30 dB lies inside the pushed span and -60 dB outside it, where only the fainter track
        // is expected.
        const auto spanY = (int) yOfLevel (-30.0f, range);
        const auto outsideY = (int) yOfLevel (-60.0f, range);

        for (const auto offset : { 0, 7, 16, 23 })
        {
            const auto x = (int) plot.getX() + offset + 3;
            const auto drawn = std::find (c.barsAt.begin(), c.barsAt.end(), offset) != c.barsAt.end();
            const auto span = image.getPixelAt (x, spanY);
            const auto track = image.getPixelAt (x, outsideY);
            EXPECT_EQ (span.getBrightness() > 0.3f, drawn) << "span at +" << offset;
            EXPECT_EQ (track != juce::Colours::black, drawn) << "track at +" << offset;
            // Where a bar is drawn, its span must be brighter than its track. Where none is drawn
            // both are black, and subtracting 1 turns the check into 0 > -1, which holds.
            EXPECT_GT (span.getBrightness(), track.getBrightness() - (drawn ? 0.0f : 1.0f));
        }
    }

    // Nothing while inactive or without values.
    HoverReadout idle;
    EXPECT_EQ (idle.getNumValid(), 0);
}

TEST (HoverReadout, AnalyserFillsTheRingsOnlyWhileHovering)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 20);

    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 3);
    // Updates made before the mouse arrives must not count; otherwise the 5 expected further down
    // would be higher.
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 0) << "not hovering";

    const juce::Point<float> over1k { rig.xOf (1000.0f), rig.yOf (-30.0f) };
    a.mouseMove (mouseEventAt (a, over1k));
    ASSERT_TRUE (a.getHoverReadout().isActive());
    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 5);
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 5);
    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 30);
    // 5 + 30 updates exceed the ring's 20 places, so the count stops at 20 while newer values
    // replace the oldest.
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 20);

    // Leaving keeps the rings; freezing keeps them as they are.
    a.mouseExit (mouseEventAt (a, { 2.0f, 2.0f }));
    EXPECT_FALSE (a.getHoverReadout().isActive());
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 20);

    // A left click in the plot is a display reset: the rings restart.
    a.mouseMove (mouseEventAt (a, over1k));
    // Press and release share one point, with no drag between them. The move before it is needed
    // because leaving made the readout inactive, and the updates after the click are only recorded
    // while hovering.
    a.mouseDown (mouseEventAt (a, over1k, juce::ModifierKeys::leftButtonModifier));
    a.mouseUp (mouseEventAt (a, over1k, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 0);
    rig.feed (1000.0, -6.0f, -1.0, 0.0f, 2);
    EXPECT_EQ (a.getHoverReadout().getNumValid(), 2);

    // The crosshair's horizontal line crosses the whole plot.
    const auto image = snapshotOf (a);
    // Sampled 5 px from the right edge, far from the vertical line at 1 kHz and from the text box
    // beside it, so that the horizontal line is what gets read.
    EXPECT_TRUE (coloursNear (image.getPixelAt ((int) a.getPlotArea().getRight() - 5, (int) over1k.y),
                              Theme::background.overlaidWith (Theme::textDim.withAlpha ((juce::uint8) 0x66)), 40));
}
