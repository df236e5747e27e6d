#include "KeptFills.h"

#include "CoverageFill.h"

#include <algorithm>

// Passes every call on to the target context; fills of paths go through kept coverages.
class KeptFills::Context : public juce::LowLevelGraphicsContext
{
public:
    Context (juce::LowLevelGraphicsContext& t, KeptFills& o) : target (t), targetGraphics (t), owner (o) {}

    bool isVectorDevice() const override                                          { return target.isVectorDevice(); }
    void setOrigin (juce::Point<int> p) override                                  { target.setOrigin (p); }
    void addTransform (const juce::AffineTransform& t) override                   { target.addTransform (t); }
    float getPhysicalPixelScaleFactor() override                                  { return target.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override                 { return target.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override         { return target.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override            { target.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { target.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { target.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override            { return target.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override                           { return target.getClipBounds(); }
    bool isClipEmpty() const override                                             { return target.isClipEmpty(); }
    void saveState() override                                                     { target.saveState(); }
    void restoreState() override                                                  { target.restoreState(); }
    void beginTransparencyLayer (float opacity) override                          { target.beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override                                          { target.endTransparencyLayer(); }
    void setFill (const juce::FillType& f) override                               { target.setFill (f); }
    void setOpacity (float o) override                                            { target.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override   { target.setInterpolationQuality (q); }
    void fillAll() override                                                       { target.fillAll(); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override          { target.fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override                      { target.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override              { target.fillRectList (r); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { target.drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override                           { target.drawLine (l); }
    void setFont (const juce::Font& f) override                                   { target.setFont (f); }
    const juce::Font& getFont() override                                          { return target.getFont(); }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override           { target.drawGlyph (glyph, t); }
    bool drawTextLayout (const juce::AttributedString& s, const juce::Rectangle<float>& r) override { return target.drawTextLayout (s, r); }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        if (t.isIdentity())
            owner.fillPath (targetGraphics, path);
        else
            target.fillPath (path, t);
    }

private:
    juce::LowLevelGraphicsContext& target;
    juce::Graphics targetGraphics;
    KeptFills& owner;
};

void KeptFills::paint (juce::Graphics& g, const std::function<void (juce::Graphics&)>& draw)
{
    Context context (g.getInternalContext(), *this);
    juce::Graphics through (context);
    draw (through);
}

void KeptFills::fillPath (juce::Graphics& g, const juce::Path& path)
{
    if (! CoverageFill::fillPath (g, path, coverageFor (path), true))
        g.fillPath (path);
}

ScanlineCoverage& KeptFills::coverageFor (const juce::Path& path)
{
    ++uses;

    for (auto& k : kept)
    {
        if (k->path == path)
        {
            k->lastUse = uses;
            return k->coverage;
        }
    }

    if (kept.size() < maxKept)
        kept.push_back (std::make_unique<Kept>());

    // A new slot is used last of all; otherwise the one used longest ago makes room.
    auto& k = **std::min_element (kept.begin(), kept.end(), [] (const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    k.path = path;
    k.coverage.forget();
    k.lastUse = uses;
    return k.coverage;
}
