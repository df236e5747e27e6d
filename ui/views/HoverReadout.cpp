/*
 * Turns a mouse position into a frequency and a level, and draws what belongs to them.
 * setFromMouse stores the position and switches the readout on; both draw methods do nothing while
 * it is off. pushValues adds one value per curve to four rings that share a write index, and
 * drawRangeBars shows their extremes. The rings do not record which bin a value came from, so
 * values of different bins mix unless clearHistory is called between them. drawCrosshair instead
 * reads the curves it is given and places the box worked out by layoutBox.
 */
#include "HoverReadout.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float fontHeight = 14.0f;
    constexpr float minBoxWidth = 146.0f;

    float levelY (float db, juce::Rectangle<float> plot, const DisplayRange& range)
    {
        return plot.getY() + range.levelToY (db, plot.getHeight());
    }

    // Lower bound wins when the box is larger than the room.
    float clampBoxEdge (float value, float low, float high)
    {
        return juce::jmax (low, juce::jmin (value, high));
    }

    // Moves each channel three eighths of the way to white: 0 becomes 95, 100 becomes 158 and 255
    // stays.
    juce::Colour dotCentre (juce::Colour c)
    {
        const auto lighten = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (255.0f - (float) v) * 0.625f); };
        return juce::Colour (lighten (c.getRed()), lighten (c.getGreen()), lighten (c.getBlue()), (juce::uint8) 0xd9);
    }

    // Used for both the box height and the row positions, which must agree for the text to fit.
    int lineHeightFor (const juce::Font& font)
    {
        return (int) std::ceil (font.getHeight()) + 4;
    }
}

juce::String frequencyToNoteName (float frequencyHz)
{
    // Written as a negation so that NaN is turned away too. The limit lies just above note 0
    // (about 8.176 Hz), which keeps the note from going negative and indexing before the table.
    if (! (frequencyHz >= 8.18f))
        return {};

    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Notes count semitones with A4 at 69: 440 Hz gives 69, where 69 % 12 = 9 picks A and 69 / 12
    // - 1 = 4 the octave. 445 Hz gives about 69.196, still note 69, with 20 cents left over.
    const auto v = 12.0 * std::log2 ((double) frequencyHz / 440.0) + 69.0;
    const auto note = (int) std::round (v);
    const auto cents = (int) std::round ((v - note) * 100.0);

    auto text = juce::String (names[note % 12]) + juce::String (note / 12 - 1);

    // A negative number brings its own minus sign, so only the positive case adds one; zero cents
    // add nothing.
    if (cents > 0)
        text << " +" << cents << juce::String::charToString ((juce::juce_wchar) 0x00a2);
    else if (cents < 0)
        text << " " << cents << juce::String::charToString ((juce::juce_wchar) 0x00a2);

    return text;
}

int measureTextWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, false).getWidth());
}

//==============================================================================
void HoverReadout::setFromMouse (float mouseX, float mouseY, const DisplayRange& range, juce::Rectangle<float> plot)
{
    x = mouseX;
    y = mouseY;
    frequency = range.xToFrequency (mouseX - plot.getX(), plot.getWidth());
    // Linear from maxDb at the top edge to minDb at the bottom: with -90 to 0 dB over 300 pixels,
    // 100 pixels down reads -30 dB. Positions outside the plot are not clamped, and a plot without
    // height gives minDb instead of dividing by zero.
    levelDb = plot.getHeight() != 0.0f
                  ? range.minDb + (1.0f - (mouseY - plot.getY()) / plot.getHeight()) * (range.maxDb - range.minDb)
                  : range.minDb;
    active = true;
}

void HoverReadout::pushValues (int bin, const std::vector<float>& mp, const std::vector<float>& ms,
                               const std::vector<float>& gp, const std::vector<float>& gs) noexcept
{
    const auto at = [bin] (const std::vector<float>& curve)
    {
        // A bin outside a curve is stored as 0, so that the four rings still advance together.
        return bin >= 0 && bin < (int) curve.size() ? curve[(size_t) bin] : 0.0f;
    };

    mainPrimary[(size_t) writeIndex] = at (mp);
    mainSecondary[(size_t) writeIndex] = at (ms);
    ghostPrimary[(size_t) writeIndex] = at (gp);
    ghostSecondary[(size_t) writeIndex] = at (gs);

    // The twentieth push wraps the index to 0 and sets full; from then on each push replaces the
    // oldest value.
    writeIndex = (writeIndex + 1) % ringSize;

    if (writeIndex == 0)
        full = true;
}

void HoverReadout::clearHistory() noexcept
{
    // The old values stay in the rings but are no longer read, since getNumValid returns 0.
    writeIndex = 0;
    full = false;
}

int HoverReadout::nearestBin (float frequencyHz, double sampleRate, int fftSize, int binCount) noexcept
{
    if (binCount <= 0 || fftSize <= 0 || ! (sampleRate > 0.0))
        return 0;

    // At 48000 Hz and an FFT size of 2048 a bin is 23.4375 Hz wide, so 1000 Hz gives 42.67 and bin
    // 43. The clamp works in double, before the cast, because a huge position would not fit an
    // int.
    const auto position = std::round ((double) frequencyHz / (sampleRate / (double) fftSize));
    return (int) juce::jlimit (0.0, (double) (binCount - 1), std::isfinite (position) ? position : 0.0);
}

//==============================================================================
void HoverReadout::drawRangeBars (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range,
                                  bool showPrimary, bool showSecondary, bool showGhost, bool referenceMode,
                                  const Colours& colours) const
{
    const auto valid = (size_t) getNumValid();

    // Without values minmax_element would return the end iterator, which must not be dereferenced.
    if (! active || valid == 0)
        return;

    const auto bar = [&] (float barX, const Ring& ring, juce::Colour colour)
    {
        // The valid values are always the first ones in the array, and their age does not matter
        // for the extremes.
        const auto [low, high] = std::minmax_element (ring.begin(), ring.begin() + (std::ptrdiff_t) valid);
        g.setColour (colour.withAlpha ((juce::uint8) 0x1f));
        g.fillRect (juce::Rectangle<float> (barX, plot.getY(), 6.0f, plot.getHeight()));

        // The higher level lies further up and gives the top edge; a level that never moved gives
        // a bar of no height.
        const auto top = levelY (*high, plot, range);
        const auto bottom = levelY (*low, plot, range);
        g.setColour (colour.withAlpha ((juce::uint8) 0x8c));
        g.fillRoundedRectangle (juce::Rectangle<float> (barX, top, 6.0f, bottom - top), 1.5f);
    };

    // Reference mode swaps the colour pairs between the main and ghost curves.
    const auto mainP = referenceMode ? colours.referencePrimary : colours.primary;
    const auto mainS = referenceMode ? colours.referenceSecondary : colours.secondary;
    const auto ghostP = referenceMode ? colours.primary : colours.referencePrimary;
    const auto ghostS = referenceMode ? colours.secondary : colours.referenceSecondary;

    // Bars are 6 wide, with 1 between the bars of a pair and 3 between the pairs. A hidden bar
    // leaves its place empty, and a ghost bar also needs its own channel to be shown.
    if (showPrimary)
        bar (plot.getX(), mainPrimary, mainP);

    if (showSecondary)
        bar (plot.getX() + 7.0f, mainSecondary, mainS);

    if (showGhost)
    {
        if (showPrimary)
            bar (plot.getX() + 16.0f, ghostPrimary, ghostP);

        if (showSecondary)
            bar (plot.getX() + 23.0f, ghostSecondary, ghostS);
    }
}

HoverReadout::Box HoverReadout::layoutBox (juce::Rectangle<float> plot) const
{
    Box box;
    // Below 1000 the fraction is cut off, not rounded: 999.9 reads 999 Hz, and 1000 reads 1.00
    // kHz.
    box.frequencyText = frequency >= 1000.0f ? juce::String (frequency / 1000.0f, 2) + " kHz"
                                             : juce::String ((int) frequency) + " Hz";
    box.levelText = juce::String (levelDb, 1) + " dB";
    box.noteText = frequencyToNoteName (frequency);

    const auto font = Fonts::mono (fontHeight);
    const auto lineHeight = (float) lineHeightFor (font);
    const auto widest = juce::jmax (measureTextWidth (font, box.frequencyText), measureTextWidth (font, box.levelText),
                                    measureTextWidth (font, box.noteText));
    // The 20 and 14 are margins of 10 at each side and 7 above and below, which drawCrosshair
    // repeats when it places the rows.
    const auto width = juce::jmax ((float) widest + 20.0f, minBoxWidth);
    const auto height = 3.0f * lineHeight + 14.0f;

    auto boxX = x + 12.0f;

    // Flips to the left of the mouse when the right side lacks room: with x 700, width 146 and the
    // plot ending at 800, 858 is too far, so the box starts at 542.
    if (boxX + width > plot.getRight())
        boxX = x - width - 12.0f;

    boxX = clampBoxEdge (boxX, plot.getX(), plot.getRight() - width);
    const auto boxY = clampBoxEdge (y - height - 8.0f, plot.getY(), plot.getBottom() - height);

    box.bounds = { boxX, boxY, width, height };
    return box;
}

void HoverReadout::drawCrosshair (juce::Graphics& g, juce::Rectangle<float> plot, const DisplayRange& range,
                                  int fftSize, int binCount, double sampleRate,
                                  const std::vector<float>& curvePrimary, const std::vector<float>& curveSecondary,
                                  bool showPrimary, bool showSecondary, bool referenceMode, const Colours& colours) const
{
    if (! active)
        return;

    // The lines below are cut to whole coordinates, so they do not smear over two pixels.
    g.setColour (Theme::textDim.withAlpha ((juce::uint8) 0x66));

    if (plot.getHeight() > 0.0f)
        g.fillRect (juce::Rectangle<float> ((float) (int) x, plot.getY(), 1.0f, plot.getHeight()));

    if (plot.getWidth() > 0.0f)
        g.fillRect (juce::Rectangle<float> (plot.getX(), (float) (int) y, plot.getWidth(), 1.0f));

    const auto bin = nearestBin (frequency, sampleRate, fftSize, binCount);

    const auto dot = [&] (const std::vector<float>& curve, juce::Colour colour)
    {
        // nearestBin never returns a negative bin, so only the upper end needs a check; a curve
        // too short for the bin gets no dot.
        if (bin >= (int) curve.size())
            return;

        const auto centre = juce::Point<float> (x, levelY (curve[(size_t) bin], plot, range));
        // The gradient's radius of 10 matches the ellipse's, so the dot fades out exactly at its
        // rim.
        g.setGradientFill (juce::ColourGradient (dotCentre (colour), centre,
                                                 colour.withAlpha ((juce::uint8) 0), centre.translated (10.0f, 0.0f), true));
        g.fillEllipse (juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre));
    };

    if (showPrimary)
        dot (curvePrimary, referenceMode ? colours.referencePrimary : colours.primary);

    if (showSecondary)
        dot (curveSecondary, referenceMode ? colours.referenceSecondary : colours.secondary);

    // Drawn after the lines and dots so that the box covers them.
    const auto box = layoutBox (plot);
    g.setColour (Theme::background.withAlpha ((juce::uint8) 0xe6));
    g.fillRoundedRectangle (box.bounds, 4.0f);
    g.setColour (Theme::border.withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box.bounds, 4.0f, 1.0f);

    const auto font = Fonts::mono (fontHeight);
    const auto lineHeight = lineHeightFor (font);
    g.setFont (font);

    const juce::String* rows[] { &box.frequencyText, &box.levelText, &box.noteText };

    for (int row = 0; row < 3; ++row)
    {
        g.setColour (row == 2 ? Theme::accent : Theme::text);
        g.drawText (*rows[row],
                    juce::Rectangle<int> ((int) box.bounds.getX() + 10, (int) box.bounds.getY() + 7 + row * lineHeight,
                                          (int) (box.bounds.getWidth() - 20.0f), lineHeight),
                    juce::Justification::centredLeft, true);
    }
}
