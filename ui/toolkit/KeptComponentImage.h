#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// An opaque component's picture (with its children's) kept between paints, for components
// that change far less often than the window around them is painted (a header, a footer).
// It is drawn again where the component or a child asked to be repainted, or when the theme,
// the pixel format or the component's place in the window's pixels changed; otherwise its
// pixels are copied into the window. They are drawn with the window's own transform, so they
// are the pixels painting the component there would give. Where they cannot be kept (another
// renderer, a rotated or non-integral placement, a clip that is not rectangles, a see-through
// component with nothing known beneath it) the component is painted as usual. [message thread]
class KeptComponentImage : public juce::CachedComponentImage
{
public:
    // For a see-through component that always lies on one opaque colour its parent fills, the
    // colour backdrop gives: the picture is kept with that colour beneath it.
    explicit KeptComponentImage (juce::Component& owner, std::function<juce::Colour()> backdrop = {});

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    struct Placement
    {
        juce::RenderingHelpers::TranslationOrTransform transform;
        juce::Rectangle<int> area;   // the component's pixels in the window
        juce::Image::PixelFormat format = juce::Image::UnknownFormat;
        int theme = -1;
        juce::uint32 backdropArgb = 0;

        bool operator== (const Placement& other) const noexcept;
    };

    std::optional<Placement> placementIn (juce::Graphics& g) const;
    void redraw (const juce::RenderingHelpers::SoftwareRendererSavedState& window, const Placement& placement);

    juce::Component& owner;
    const std::function<juce::Colour()> backdrop;
    juce::Image image;   // addressed in window pixels, holding only the component's area
    Placement kept;
    juce::Rectangle<int> dirty;   // in the component's coordinates
};
