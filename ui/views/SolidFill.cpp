/*
 * Writes a solid colour straight into the pixels of a software-rendered image, within the clip.
 * SolidFill::fillAll first checks that the clip, the format and the pixel layout are ones it can
 * write. Each false return comes before the first pixel is written, so the caller can still fill
 * the usual way. After that it walks the clip's rectangles row by row, and the format and opacity
 * choose one of four row writers.
 */
#include "SolidFill.h"

#include "ui/toolkit/RgbRowBlend.h"
#include "ui/toolkit/SoftwareRendererAccess.h"

#include <algorithm>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    // juce::PixelARGB::blend (colour) along a row: out = min (255, source + dest * keep / 256)
    // channel by channel, four pixels at a time where SSE2 is there.
    void blendArgbRow (juce::PixelARGB* row, int width, juce::PixelARGB colour) noexcept
    {
        int i = 0;

       #if defined (__SSE2__)
        const auto zero = _mm_setzero_si128();
        const auto keep = _mm_set1_epi16 ((short) (0x100 - colour.getAlpha()));
        // The four premultiplied channels twice over, one set for each of the two pixels in a half
        // block.
        const auto source = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) colour.getNativeARGB()), zero);

        for (; i + 4 <= width; i += 4)
        {
            auto* at = reinterpret_cast<__m128i*> (row + i);
            const auto v = _mm_loadu_si128 (at);
            // A product of at most 255 * 256 fits an unsigned 16-bit lane, hence the logical
            // shift. With keep 128, a dest of 200 and a source of 100 give 100 + (25600 >> 8) =
            // 200.
            const auto low = _mm_add_epi16 (source, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (v, zero), keep), 8));
            const auto high = _mm_add_epi16 (source, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (v, zero), keep), 8));
            _mm_storeu_si128 (at, _mm_packus_epi16 (low, high));
        }
       #endif

        // The zero to three pixels left over, or the whole row without SSE2.
        for (; i < width; ++i)
            row[i].blend (colour);
    }
}

bool SolidFill::fillAll (juce::Graphics& g, juce::Colour colour)
{
    using State = SoftwareRendererAccess::State;
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || state->clip == nullptr)
        return false;

    // The cast gives null for a clip that is not a list of rectangles.
    const auto* clip = dynamic_cast<const State::RectangleListRegionType*> (state->clip.get());
    const auto format = state->image.getFormat();

    if (clip == nullptr || (format != juce::Image::ARGB && format != juce::Image::RGB))
        return false;

    // As juce::Graphics::fillAll: nothing for a colour that cannot be seen.
    if (colour.isTransparent())
        return true;

    const juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);

    // Packed pixels only (a window surface may pad its RGB pixels).
    if (dest.pixelStride != (format == juce::Image::RGB ? 3 : 4))
        return false;

    // The clip's rectangles lie within the image, in its pixels: fillAll covers every one.
    const auto pixel = colour.getPixelARGB();
    const auto opaque = colour.isOpaque();
    const RgbRowBlend rgbBlend (RgbRowBlend::of (pixel));

    // A see-through colour is blended once per pixel only as long as these rectangles do not
    // overlap.
    for (const auto& r : clip->clip)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            if (format == juce::Image::ARGB)
            {
                auto* row = reinterpret_cast<juce::PixelARGB*> (dest.getPixelPointer (r.getX(), y));

                if (opaque)
                    std::fill (reinterpret_cast<juce::uint32*> (row), reinterpret_cast<juce::uint32*> (row) + r.getWidth(), pixel.getNativeARGB());
                else
                    blendArgbRow (row, r.getWidth(), pixel);
            }
            else
            {
                auto* row = reinterpret_cast<juce::PixelRGB*> (dest.getPixelPointer (r.getX(), y));

                if (opaque)
                {
                    // Three-byte pixels cannot be filled as whole words, so they are set singly.
                    for (auto* p = row; p < row + r.getWidth(); ++p)
                        p->set (pixel);
                }
                else
                {
                    rgbBlend.apply (row, r.getWidth());
                }
            }
        }
    }

    return true;
}
