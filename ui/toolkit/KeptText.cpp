#include "KeptText.h"

void KeptText::draw (juce::Graphics& g, const juce::String& newText, juce::Rectangle<float> newArea,
                     juce::Justification newJustification, bool useEllipsesIfTooBig)
{
    // As drawText: nothing for an empty text or an area outside the clip.
    if (newText.isEmpty() || ! g.getInternalContext().clipRegionIntersects (newArea.getSmallestIntegerContainer()))
        return;

    const auto& newFont = g.getCurrentFont();

    if (! arranged || newText != text || newArea != area || newJustification != justification
        || useEllipsesIfTooBig != useEllipses || newFont != font)
    {
        font = newFont;
        text = newText;
        area = newArea;
        justification = newJustification;
        useEllipses = useEllipsesIfTooBig;

        // As drawText arranges it.
        arrangement.clear();
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), useEllipses);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                   justification);
        glyphs.take (arrangement, font);
        arranged = true;
    }

    if (! glyphs.draw (g))
        arrangement.draw (g, {});
}
