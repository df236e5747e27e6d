/*
 * Shows the loudness readings of an ILufsSource as a bar, readout rows and tracker rows.
 * processNewData copies the readings into members and notes whether one of them changed; paint
 * draws from these copies and does not ask the source again. resized computes the layout that the
 * draw methods read, so until it has run they have no areas to fill. LufsValueRules supplies the
 * text and nearly all reading colours, and the reset button hands its click straight to the
 * source.
 */
#include "LufsMeterPanel.h"

#include "LufsValueRules.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

#include <cstring>

namespace
{
    // The ends of the bar's scale; readings outside -15..2 are drawn at the nearer end.
    constexpr float barTop = 2.0f;
    constexpr float barBottom = -15.0f;

    int textWidth (const juce::Font& font, const juce::String& text)
    {
        // Rounded up, so that a lost fraction of a pixel does not make the box narrower than its
        // text and bring in the ellipsis drawText is told to use.
        return (int) std::ceil (compat::getStringWidth (font, text));
    }

    // A value and its unit side by side, the pair centred in the row's width. What does not
    // fit the row's width is cut off rather than drawn over the bar column.
    void drawValueAndUnit (juce::Graphics& g, int x, int width, int top, int height,
                           const juce::String& value, const juce::Font& valueFont, juce::Colour valueColour,
                           const juce::String& unit, const juce::Font& unitFont, int gap)
    {
        const auto valueWidth = textWidth (valueFont, value);
        const auto unitWidth = textWidth (unitFont, unit);
        // With width 100, gap 6, value 50 and unit 24 the pair starts (100 - 80) / 2 = 10 pixels
        // in. A pair wider than the row starts left of x and loses both its ends to the clip.
        const auto x0 = x + (width - gap - unitWidth - valueWidth) / 2;

        const juce::Graphics::ScopedSaveState state (g);
        // Only the width is meant to cut: the clip reaches 64 pixels above and below the row. The
        // saved state lifts it again on return, so the next row is not confined to this one.
        g.reduceClipRegion (x, top - 64, width, height + 128);

        g.setColour (valueColour);
        g.setFont (valueFont);
        g.drawText (value, x0, top, valueWidth, height, juce::Justification::centredLeft, true);

        g.setColour (Theme::textDim);
        g.setFont (unitFont);
        g.drawText (unit, x0 + valueWidth + gap, top, unitWidth, height, juce::Justification::centredLeft, true);
    }

    // One reading as a readout or tracker row shows it.
    struct Reading
    {
        const char* label;
        float value;
        const char* unit;
        juce::Colour colour;
    };

    juce::String tickText (int value)
    {
        // Negative numbers bring their own sign and zero stays bare: 2 gives "+2", 0 gives "0", -3
        // gives "-3".
        return value > 0 ? "+" + juce::String (value) : juce::String (value);
    }
}

LufsMeterPanel::LufsMeterPanel (ILufsSource& source)
    : AudioVisualizerBase (8192, 1024),
      lufsSource (source)
{
    addAndMakeVisible (resetButton);
    // The callback captures this; the button holding it is a member, so it does not outlive the
    // panel.
    resetButton.onClick = [this] { lufsSource.requestReset(); };

    // paint covers every pixel in the (always opaque) background: nothing beneath is drawn.
    setOpaque (true);
}

LufsMeterPanel::~LufsMeterPanel()
{
    // Stopped first, so that no timer callback arrives once the members are being destroyed.
    stopTimer();
    hoverHint.reset();
}

void LufsMeterPanel::processNewData (int)
{
    // Repaints only when a reading moved; a NaN that stays NaN has not.
    const auto take = [this] (float& value, float now)
    {
        // Compares the bits because NaN differs from itself under !=, which would ask for a
        // repaint on every call. In turn, 0.0 and -0.0 count as a change.
        if (std::memcmp (&value, &now, sizeof (float)) != 0)
            repaintRequested = true;

        value = now;
    };

    take (shortTerm, lufsSource.getShortTermLufs());
    take (integrated, lufsSource.getIntegratedLufs());
    // This peak to short-term ratio is shown as DYNAMICS; the peak to loudness ratio taken below
    // is shown as AVG DYNAMICS.
    take (dynamics, lufsSource.getPeakToShortTermRatio());
    take (loudnessRange, lufsSource.getLoudnessRange());
    take (avgDynamics, lufsSource.getPeakToLoudnessRatio());
    take (maxMomentary, lufsSource.getMaxMomentaryLufs());
    take (maxShortTerm, lufsSource.getMaxShortTermLufs());
    take (maxPeak, lufsSource.getMaxPeakDb());

    // Has to follow all the reads above. A repaint that was already requested before this call
    // also counts as a changed picture.
    pictureUnchanged = ! repaintRequested;
}

void LufsMeterPanel::mouseEnter (const juce::MouseEvent&)
{
    // The manager is null until setHintManager is called, and hovering then shows no hint. The
    // returned hint is kept in hoverHint until the mouse leaves or the panel is destroyed.
    if (hintManager != nullptr)
        hoverHint = hintManager->push ("HOVER", "M=400ms  |  S=3s  |  I=gated  |  LRA=EBU 3342");
}

void LufsMeterPanel::mouseExit (const juce::MouseEvent&)
{
    hoverHint.reset();
}

void LufsMeterPanel::paint (juce::Graphics& g)
{
    g.fillAll (Theme::background);
    drawMeterBar (g);
    drawReadouts (g);
    drawMaxTrackers (g);
}

void LufsMeterPanel::resized()
{
    layout = LufsMeterLayout::forSize (getWidth(), getHeight());
    resetButton.setBounds (layout.resetButtonArea);
}

void LufsMeterPanel::drawMeterBar (juce::Graphics& g)
{
    const auto area = layout.meterArea;
    // The 32 pixels on the left hold the tick numbers (24 wide) and the tick marks (3 wide). In
    // the full 48-pixel column the bar is 48 - 30 - 4 = 14 wide and ends 2 pixels before the
    // column does.
    const auto left = (float) (area.getX() + 32);
    const auto top = (float) (area.getY() + 6);
    const auto width = (float) juce::jmax (0, juce::jmax (0, area.getWidth() - 30) - 4);
    const auto height = (float) juce::jmax (0, area.getHeight() - 12);
    const auto bottom = top + height;
    const juce::Rectangle<float> meter (left, top, width, height);

    // Maps a level to y, which grows downwards. With top 12 and height 170, level 2 gives 12, -15
    // gives 182 and -5 gives 182 - 10 / 17 * 170 = 82.
    const auto yOf = [&] (float value)
    {
        return bottom - (juce::jlimit (barBottom, barTop, value) - barBottom) / (barTop - barBottom) * height;
    };

    g.setColour (Theme::buttonBackground);
    g.fillRoundedRectangle (meter, 2.0f);
    g.setColour (Theme::border.withAlpha ((juce::uint8) 0x66));
    g.drawRoundedRectangle (meter, 2.0f, 1.0f);

    if (LufsValueRules::hasReading (shortTerm))
    {
        const auto y = yOf (shortTerm);

        // A level at or below -15 is clamped to the bottom edge, so the fill would have no height.
        if (bottom - y > 0.0f)
        {
            g.setColour (Theme::accent);
            g.fillRoundedRectangle ({ left, y, width, bottom - y }, 2.0f);
        }
    }

    g.setFont (Fonts::monoLight (12.0f));

    // One tick per whole step from 2 down to -15, 18 in all.
    for (int tick = (int) barTop; tick >= (int) barBottom; --tick)
    {
        const auto y = yOf ((float) tick);

        if (y < top - 1.0f || y > bottom + 1.0f)
            continue;

        g.setColour (Theme::border);
        g.fillRect (juce::Rectangle<float> (left - 3.0f, y, 3.0f, 1.0f));
        g.setColour (Theme::marker);
        // The box is 14 high and starts 7 above the tick, which centres the number on its mark.
        g.drawText (tickText (tick), area.getX(), juce::roundToInt (y) - 7, 24, 14,
                    juce::Justification::centredRight, true);
    }

    if (LufsValueRules::hasReading (integrated))
    {
        const auto y = yOf (integrated);
        // The triangle points left at the bar. Beside a full-size column it spans pixels 47 to 52,
        // reaching into the 6-pixel gap the layout leaves there.
        const auto x0 = left + width + 1.0f;

        juce::Path marker;
        marker.addTriangle (x0 + 5.0f, y - 5.0f, x0 + 5.0f, y + 5.0f, x0, y);
        g.setColour (Theme::traceSecondary);
        g.fillPath (marker);
    }
}

void LufsMeterPanel::drawReadouts (juce::Graphics& g)
{
    // The order must match readoutRows: entries 0 and 1 get the large rows, and entry 1 the
    // highlight.
    const Reading readouts[LufsMeterLayout::numReadouts] {
        { "SHORT TERM", shortTerm, "LUFS", LufsValueRules::loudnessColour (shortTerm) },
        { "INTEGRATED", integrated, "LUFS", LufsValueRules::loudnessColour (integrated) },
        { "LOUDNESS RANGE", loudnessRange, "LU", Theme::textBright },
        { "DYNAMICS", dynamics, "LU", LufsValueRules::rangeColour (dynamics) },
        { "AVG DYNAMICS", avgDynamics, "LU", LufsValueRules::rangeColour (avgDynamics) },
    };

    const auto rows = layout.readoutRows();

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        const auto& readout = readouts[i];
        const auto bounds = row.bounds;

        if (row.highlighted)
        {
            // Inset by 1 pixel on each side; jmax keeps a row that was cut to nothing from getting
            // a negative size.
            g.setColour (Theme::buttonBackground);
            g.fillRoundedRectangle (juce::Rectangle<int> (bounds.getX() + 1, bounds.getY() + 1,
                                                          juce::jmax (bounds.getWidth() - 2, 0),
                                                          juce::jmax (bounds.getHeight() - 2, 0)).toFloat(),
                                    4.0f);
        }

        const auto labelHeight = row.labelHeight();
        g.setColour (row.highlighted ? Theme::text : Theme::textDim);
        g.setFont (Fonts::mono (row.labelFont));
        g.drawText (readout.label, bounds.getX(), bounds.getY(), bounds.getWidth(), labelHeight,
                    juce::Justification::centred, true);

        // The value gets what the label leaves: a large row of 50 minus a label of 14 + 4 leaves
        // 32, and a row cut shorter than its label leaves 0.
        drawValueAndUnit (g, bounds.getX(), bounds.getWidth(), bounds.getY() + labelHeight,
                          juce::jmax (0, bounds.getHeight() - labelHeight),
                          LufsValueRules::formatValue (readout.value), Fonts::monoBold (row.valueFont), readout.colour,
                          readout.unit, Fonts::mono (row.unitFont), row.gap);
    }
}

void LufsMeterPanel::drawMaxTrackers (juce::Graphics& g)
{
    // In the order of maxTrackerRows, top to bottom. The peak is in dB and has colour limits of
    // its own.
    const Reading trackers[LufsMeterLayout::numTrackers] {
        { "MOMENTARY MAX", maxMomentary, "LUFS", LufsValueRules::loudnessColour (maxMomentary) },
        { "SHORT TERM MAX", maxShortTerm, "LUFS", LufsValueRules::loudnessColour (maxShortTerm) },
        { "PEAK MAX", maxPeak, "dB", LufsValueRules::peakColour (maxPeak) },
    };

    // Built once before the loop, as all rows share these fonts; the label font also serves the
    // units.
    const auto labelFont = Fonts::mono (11.0f);
    const auto valueFont = Fonts::monoBold (18.0f);

    for (size_t k = 0; k < layout.maxTrackerRows.size(); ++k)
    {
        const auto row = layout.maxTrackerRows[k];

        // The layout fixes the height at 40, so it is the width that runs out: a panel 66 pixels
        // wide or less spends it all on margins, bar column and gap.
        if (row.getWidth() <= 0 || row.getHeight() <= 0)
            continue;

        const auto& tracker = trackers[k];

        g.setColour (Theme::buttonBackground);
        g.fillRoundedRectangle (row.toFloat(), 10.0f);

        g.setColour (Theme::textDim);
        g.setFont (labelFont);
        g.drawText (tracker.label, row.getX(), row.getY(), row.getWidth(), LufsMeterLayout::trackerLabelHeight,
                    juce::Justification::centred, true);

        drawValueAndUnit (g, row.getX(), row.getWidth(), row.getY() + LufsMeterLayout::trackerLabelHeight,
                          juce::jmax (0, row.getHeight() - LufsMeterLayout::trackerLabelHeight),
                          LufsValueRules::formatValue (tracker.value), valueFont, tracker.colour,
                          tracker.unit, labelFont, LufsMeterLayout::trackerGap);
    }
}
