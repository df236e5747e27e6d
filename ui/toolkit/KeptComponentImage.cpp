#include "KeptComponentImage.h"

#include "SoftwareRendererAccess.h"
#include "Theme.h"

#include <cmath>
#include <cstring>

namespace
{
    using State = SoftwareRendererAccess::State;

    // Pixels for one area of a window, addressed by window position: an image as large as the
    // area's far corner that holds only the area. Drawing into it with the window's transform
    // and a clip within the area does exactly what drawing into the window would.
    class WindowAreaPixels : public juce::ImagePixelData
    {
    public:
        WindowAreaPixels (juce::Image::PixelFormat f, juce::Rectangle<int> a)
            : juce::ImagePixelData (f, a.getRight(), a.getBottom()),
              area (a),
              pixelStride (f == juce::Image::RGB ? 3 : 4),
              lineStride ((pixelStride * juce::jmax (1, a.getWidth()) + 3) & ~3)
        {
            storage.allocate ((size_t) lineStride * (size_t) juce::jmax (1, a.getHeight()), true);
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this), juce::Point<int>(),
                                                                             juce::RectangleList<int> (area));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            // Positions left of or above the area are never read or written.
            const auto offset = (std::ptrdiff_t) (y - area.getY()) * lineStride + (std::ptrdiff_t) (x - area.getX()) * pixelStride;
            bitmap.data = reinterpret_cast<juce::uint8*> (reinterpret_cast<std::intptr_t> (storage.get()) + offset);
            bitmap.size = (size_t) juce::jmax ((std::ptrdiff_t) 0, (std::ptrdiff_t) lineStride * area.getHeight() - offset);
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* copy = new WindowAreaPixels (pixelFormat, area);
            std::memcpy (copy->storage.get(), storage.get(), (size_t) lineStride * (size_t) juce::jmax (1, area.getHeight()));
            return *copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override   { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        const juce::Rectangle<int> area;
        const int pixelStride, lineStride;
        juce::HeapBlock<juce::uint8> storage;
    };

    bool sameTransform (const juce::RenderingHelpers::TranslationOrTransform& a,
                        const juce::RenderingHelpers::TranslationOrTransform& b) noexcept
    {
        return a.isOnlyTranslated == b.isOnlyTranslated && a.isRotated == b.isRotated
            && (a.isOnlyTranslated ? a.offset == b.offset : a.complexTransform == b.complexTransform);
    }

    bool isWhole (float v) noexcept   { return std::isfinite (v) && v == std::floor (v); }
}

bool KeptComponentImage::Placement::operator== (const Placement& other) const noexcept
{
    return sameTransform (transform, other.transform) && area == other.area && format == other.format && theme == other.theme
        && backdropArgb == other.backdropArgb;
}

KeptComponentImage::KeptComponentImage (juce::Component& c, std::function<juce::Colour()> colourBeneath)
    : owner (c), backdrop (std::move (colourBeneath))
{
}

std::optional<KeptComponentImage::Placement> KeptComponentImage::placementIn (juce::Graphics& g) const
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    const auto beneath = backdrop != nullptr ? backdrop() : juce::Colour();

    if (state == nullptr || ! (owner.isOpaque() || beneath.isOpaque()) || owner.getAlpha() < 1.0f || owner.getComponentEffect() != nullptr
        || state->transform.isRotated || state->transparencyLayerAlpha != 1.0f
        || dynamic_cast<const State::RectangleListRegionType*> (state->clip.get()) == nullptr)
        return {};

    const auto format = state->image.getFormat();

    if (format != juce::Image::RGB && format != juce::Image::ARGB)
        return {};

    // The component's corners must fall on whole pixels: its edge pixels are then its own.
    const auto t = state->transform.getTransform();
    auto left = 0.0f, top = 0.0f, right = (float) owner.getWidth(), bottom = (float) owner.getHeight();
    t.transformPoints (left, top, right, bottom);

    if (! (isWhole (left) && isWhole (top) && isWhole (right) && isWhole (bottom)) || ! (left < right && top < bottom))
        return {};

    const auto area = juce::Rectangle<int>::leftTopRightBottom ((int) left, (int) top, (int) right, (int) bottom);

    if (area.getX() < 0 || area.getY() < 0)
        return {};

    return Placement { state->transform, area, format, Theme::current, owner.isOpaque() ? 0 : beneath.getARGB() };
}

void KeptComponentImage::redraw (const State& window, const Placement& placement)
{
    const auto deviceDirty = dirty.toFloat().transformedBy (placement.transform.getTransform())
                                 .getSmallestIntegerContainer()
                                 .getIntersection (placement.area);
    dirty = {};

    if (deviceDirty.isEmpty())
        return;

    if (placement.backdropArgb != 0)
    {
        // What the parent's opaque fill leaves there.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = deviceDirty.getY(); y < deviceDirty.getBottom(); ++y)
            for (int x = deviceDirty.getX(); x < deviceDirty.getRight(); ++x)
                pixels.setPixelColour (x, y, juce::Colour (placement.backdropArgb));
    }

    juce::LowLevelGraphicsSoftwareRenderer renderer (image, {}, juce::RectangleList<int> (deviceDirty));
    juce::Graphics g (renderer);

    // The state the window hands the component, in the window's own transform.
    auto& state = *SoftwareRendererAccess::stateOf (g);
    state.transform = placement.transform;
    state.fillType = window.fillType;
    state.font = window.font;
    state.interpolationQuality = window.interpolationQuality;

    owner.paintEntireComponent (g, false);
}

void KeptComponentImage::paint (juce::Graphics& g)
{
    const auto placement = placementIn (g);

    if (! placement.has_value())
    {
        owner.paintEntireComponent (g, false);
        return;
    }

    if (! image.isValid() || ! (kept == *placement))
    {
        if (! image.isValid() || kept.area != placement->area || kept.format != placement->format)
            image = juce::Image (juce::ImagePixelData::Ptr (new WindowAreaPixels (placement->format, placement->area)));

        kept = *placement;
        dirty = owner.getLocalBounds();
    }

    auto& state = *SoftwareRendererAccess::stateOf (g);

    if (! dirty.isEmpty())
        redraw (state, kept);

    const auto& clip = dynamic_cast<const State::RectangleListRegionType&> (*state.clip).clip;
    const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (state.image, juce::Image::BitmapData::readWrite);

    for (const auto& r : clip)
    {
        const auto part = r.getIntersection (kept.area);

        for (int y = part.getY(); y < part.getBottom(); ++y)
        {
            const auto* source = from.getPixelPointer (part.getX(), y);
            auto* dest = to.getPixelPointer (part.getX(), y);

            if (to.pixelStride == from.pixelStride)
            {
                std::memcpy (dest, source, (size_t) part.getWidth() * (size_t) from.pixelStride);
                continue;
            }

            // A window surface whose RGB pixels are padded: each pixel's three bytes.
            for (int x = 0; x < part.getWidth(); ++x)
                std::memcpy (dest + x * to.pixelStride, source + x * from.pixelStride, 3);
        }
    }
}

bool KeptComponentImage::invalidateAll()
{
    dirty = owner.getLocalBounds();
    return true;
}

bool KeptComponentImage::invalidate (const juce::Rectangle<int>& area)
{
    dirty = dirty.isEmpty() ? area : dirty.getUnion (area);
    return true;
}

void KeptComponentImage::releaseResources()
{
    image = {};
}
