#pragma once

#include "KeptGlyphs.h"

#include <juce_graphics/juce_graphics.h>

// juce::Graphics::drawText (a single line, cut short if asked) with the glyph arrangement kept
// while the font, text, area and justification stay the same. drawText looks its arrangement up
// in the renderer's shared cache by all of them on every call; the glyphs drawn are the same.
// One per label that is drawn on every paint. [message thread]
class KeptText
{
public:
    void draw (juce::Graphics& g, const juce::String& newText, juce::Rectangle<float> newArea,
               juce::Justification newJustification, bool useEllipsesIfTooBig);

    void draw (juce::Graphics& g, const juce::String& newText, juce::Rectangle<int> newArea,
               juce::Justification newJustification, bool useEllipsesIfTooBig)
    {
        draw (g, newText, newArea.toFloat(), newJustification, useEllipsesIfTooBig);
    }

private:
    juce::GlyphArrangement arrangement;
    KeptGlyphs glyphs;
    juce::Font font;
    juce::String text;
    juce::Rectangle<float> area;
    juce::Justification justification { 0 };
    bool useEllipses = false, arranged = false;
};
