#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A line of glyphs in one font, drawn as juce::GlyphArrangement::draw draws it on JUCE's
// software renderer: each glyph's table taken from the renderer's glyph cache, placed and
// brightened as the renderer does it, but kept while the transform and the colour's brightness
// stay, where the renderer looks each glyph up, copies, moves and clips its table on every
// call. [message thread]
class KeptGlyphs
{
public:
    // Takes the arrangement's glyphs; an arrangement drawn in any other way than glyph by glyph
    // in this font (an underline, say) is left to the arrangement.
    void take (const juce::GlyphArrangement& arrangement, const juce::Font& font);

    // Draws what arrangement.draw (g, {}) draws; false, having drawn nothing, where it does not
    // (not a software renderer, a clip other than one rectangle enclosing every glyph, a fill
    // other than a colour, a rotated transform).
    bool draw (juce::Graphics& g);

private:
    struct Glyph
    {
        int number;
        juce::Point<float> at;
    };

    class Recorder;

    std::vector<Glyph> glyphs;
    juce::Font font;
    bool plain = false;

    std::vector<juce::EdgeTable> tables;   // placed as the renderer fills them
    juce::AffineTransform tablesTransform;
    float tablesLevel = 0.0f;   // what the levels were multiplied by, 0 for not at all
    bool tablesKept = false;
};
