/*
 * Writes an opaque colour straight into the pixels of a software-rendered image, row by row
 * through each rectangle of the clip. All the checks come before the first write, so a false
 * return leaves the image as it was and the caller can still fill it the usual way.
 */
#include "OpaqueFill.h"

#include "SoftwareRendererAccess.h"

#include <algorithm>

bool OpaqueFill::fillAll (juce::Graphics& g, juce::Colour colour)
{
    using State = SoftwareRendererAccess::State;
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || ! colour.isOpaque() || state->clip == nullptr)
        return false;

    // The cast gives null for a clip that is not held as a list of rectangles.
    const auto* clip = dynamic_cast<const State::RectangleListRegionType*> (state->clip.get());
    const auto format = state->image.getFormat();

    if (clip == nullptr || (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;

    const juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);

    // Packed pixels only (a window surface may pad its RGB pixels).
    if (dest.pixelStride != (format == juce::Image::RGB ? 3 : 4))
        return false;

    // The clip's rectangles lie within the image, in its pixels: fillAll covers every one.
    const auto pixel = colour.getPixelARGB();

    for (const auto& r : clip->clip)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            if (format == juce::Image::ARGB)
            {
                auto* row = reinterpret_cast<juce::uint32*> (dest.getPixelPointer (r.getX(), y));
                // The colour is opaque, so blending would give this same word for each pixel.
                std::fill (row, row + r.getWidth(), pixel.getNativeARGB());
            }
            else
            {
                auto* row = reinterpret_cast<juce::PixelRGB*> (dest.getPixelPointer (r.getX(), y));

                for (auto* p = row; p < row + r.getWidth(); ++p)
                    p->set (pixel);
            }
        }
    }

    return true;
}
