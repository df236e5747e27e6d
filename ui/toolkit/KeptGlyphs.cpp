#include "KeptGlyphs.h"

#include "SoftwareRendererAccess.h"

#include <cmath>

// Writes down the glyphs an arrangement draws; anything else it draws makes it not plain.
class KeptGlyphs::Recorder : public juce::LowLevelGraphicsContext
{
public:
    Recorder (const juce::Font& f, std::vector<Glyph>& out) : font (f), current (f), glyphs (out) {}

    bool plain = true;

    bool isVectorDevice() const override                                        { return false; }
    void setOrigin (juce::Point<int>) override                                  { plain = false; }
    void addTransform (const juce::AffineTransform&) override                   { plain = false; }
    float getPhysicalPixelScaleFactor() override                                { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override                 { plain = false; return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override         { plain = false; return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override            { plain = false; }
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override  { plain = false; }
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override { plain = false; }
    bool clipRegionIntersects (const juce::Rectangle<int>&) override            { return true; }
    juce::Rectangle<int> getClipBounds() const override                         { return { -0x4000, -0x4000, 0x8000, 0x8000 }; }
    bool isClipEmpty() const override                                           { return false; }
    void saveState() override                                                   {}
    void restoreState() override                                                { current = font; }
    void beginTransparencyLayer (float) override                                { plain = false; }
    void endTransparencyLayer() override                                        { plain = false; }
    void setFill (const juce::FillType&) override                               { plain = false; }
    void setOpacity (float) override                                            { plain = false; }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override   {}
    void fillRect (const juce::Rectangle<int>&, bool) override                  { plain = false; }
    void fillRect (const juce::Rectangle<float>&) override                      { plain = false; }
    void fillRectList (const juce::RectangleList<float>&) override              { plain = false; }
    void fillPath (const juce::Path&, const juce::AffineTransform&) override    { plain = false; }
    void drawImage (const juce::Image&, const juce::AffineTransform&) override  { plain = false; }
    void drawLine (const juce::Line<float>&) override                           { plain = false; }
    void setFont (const juce::Font& f) override                                 { current = f; }
    const juce::Font& getFont() override                                        { return current; }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        plain = plain && t.isOnlyTranslation() && current == font;
        glyphs.push_back ({ glyphNumber, { t.getTranslationX(), t.getTranslationY() } });
    }

private:
    const juce::Font font;
    juce::Font current;
    std::vector<Glyph>& glyphs;
};

void KeptGlyphs::take (const juce::GlyphArrangement& arrangement, const juce::Font& newFont)
{
    font = newFont;
    glyphs.clear();
    tablesKept = false;

    Recorder recorder (font, glyphs);
    {
        juce::Graphics g (recorder);
        arrangement.draw (g, {});
    }

    plain = recorder.plain;
}

bool KeptGlyphs::draw (juce::Graphics& g)
{
    using State = SoftwareRendererAccess::State;
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (! plain || state == nullptr || state->clip == nullptr || ! state->fillType.isColour() || state->transform.isRotated)
        return false;

    const auto* rectangles = dynamic_cast<const State::RectangleListRegionType*> (state->clip.get());

    if (rectangles == nullptr || rectangles->clip.getNumRectangles() != 1)
        return false;

    const auto& transform = state->transform;
    const auto brightness = state->fillType.colour.getBrightness() - 0.5f;
    const auto level = brightness > 0.0f ? 1.0f + 1.6f * brightness : 0.0f;

    if (! tablesKept || transform.getTransform() != tablesTransform || level != tablesLevel)
    {
        tables.clear();

        // As SoftwareRendererSavedState::drawGlyph, the glyph cache and fillEdgeTable do it.
        for (const auto& glyph : glyphs)
        {
            auto at = glyph.at;
            auto f = font;

            if (transform.isOnlyTranslated)
            {
                at += transform.offset.toFloat();
            }
            else
            {
                at = transform.transformed (at);
                f.setHeight (font.getHeight() * transform.complexTransform.mat11);
                const auto xScale = transform.complexTransform.mat00 / transform.complexTransform.mat11;

                if (std::abs (xScale - 1.0f) > 0.01f)
                    f.setHorizontalScale (xScale);
            }

            // The renderer's own cached table for the glyph in this font.
            const auto cached = State::GlyphCacheType::getInstance().findOrCreateGlyph (f, glyph.number);

            if (cached == nullptr || cached->edgeTable == nullptr)
                continue;

            if (cached->snapToIntegerCoordinate)
                at.x = std::floor (at.x + 0.5f);

            juce::EdgeTable table (*cached->edgeTable);
            table.translate (at.x, juce::roundToInt (at.y));

            if (level > 0.0f)
                table.multiplyLevels (level);

            // An empty table draws nothing.
            if (! table.isEmpty())
                tables.push_back (std::move (table));
        }

        tablesTransform = transform.getTransform();
        tablesLevel = level;
        tablesKept = true;
    }

    // Within the clip a table is filled as it is; a glyph the clip would cut is left to the
    // renderer, and with it the whole line.
    const auto clip = rectangles->clip.getRectangle (0);

    for (const auto& table : tables)
        if (! clip.contains (table.getMaximumBounds()))
            return false;

    const auto colour = state->fillType.colour.getPixelARGB();

    for (auto& table : tables)
        state->fillWithSolidColour (table, colour, false);

    return true;
}
