#include "VerticalRampFill.h"

#include "SoftwareRendererAccess.h"

#include <cstring>

namespace
{
    using State = SoftwareRendererAccess::State;
    using Ramp = juce::RenderingHelpers::GradientPixelIterators::Linear;

    // An edge-table filler doing what the renderer's Gradient<PixelRGB, Linear> does for a
    // ramp whose colour changes only from row to row.
    struct RowColourFiller
    {
        const juce::Image::BitmapData& dest;
        Ramp& ramp;
        juce::PixelRGB* line = nullptr;
        juce::PixelARGB colour;

        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<juce::PixelRGB*> (dest.getLinePointer (y));
            ramp.setY (y);
            colour = ramp.getPixel (0);
        }

        void handleEdgeTablePixel (int x, int level) const noexcept   { line[x].blend (colour, (juce::uint32) level); }
        void handleEdgeTablePixelFull (int x) const noexcept          { line[x].blend (colour); }

        void handleEdgeTableLine (int x, int width, int level) const noexcept
        {
            if (level < 0xff)
                blendRow (line + x, width, (juce::uint32) level);
            else
                blendRow (line + x, width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept  { blendRow (line + x, width); }

        void blendRow (juce::PixelRGB* p, int width) const noexcept
        {
            blendBytes (p, width, { colour.getBlue(), colour.getGreen(), colour.getRed(), 0x100u - colour.getAlpha() });
        }

        void blendRow (juce::PixelRGB* p, int width, juce::uint32 level) const noexcept
        {
            // As PixelRGB::blend (src, extraAlpha) scales the source first.
            blendBytes (p, width, { (level * colour.getBlue()) >> 8, (level * colour.getGreen()) >> 8,
                                    (level * colour.getRed()) >> 8, 0x100u - ((level * colour.getAlpha()) >> 8) });
        }

        // PixelRGB::blend works channel by channel: out = min (255, source + dest * keep / 256),
        // the source premultiplied. Here on eight pixels (three 64-bit words of b, g, r bytes)
        // at a time, each byte in its own 16-bit lane as the pixel code does it in 32 bits.
        struct Source
        {
            juce::uint32 b, g, r, keep;
        };

        static void blendBytes (juce::PixelRGB* p, int width, Source s) noexcept
        {
            auto* bytes = reinterpret_cast<juce::uint8*> (p);
            const auto count = width * 3;
            int i = 0;

           #if JUCE_LITTLE_ENDIAN && ! JUCE_ANDROID
            static_assert (sizeof (juce::PixelRGB) == 3);
            constexpr juce::uint64 lanes = 0x00ff00ff00ff00ffull, carry = 0x0100010001000100ull;
            juce::uint64 evenSource[3] {}, oddSource[3] {};

            for (int k = 0; k < 24; ++k)
            {
                const juce::uint64 value = k % 3 == 0 ? s.b : k % 3 == 1 ? s.g : s.r;
                auto& word = (k % 2 == 0 ? evenSource : oddSource)[k / 8];
                word |= value << (16 * ((k % 8) / 2));
            }

            const auto clamp = [] (juce::uint64 v) { return (v | (carry - ((v >> 8) & lanes))) & lanes; };

            for (; i + 24 <= count; i += 24)
            {
                for (int j = 0; j < 3; ++j)
                {
                    juce::uint64 w;
                    std::memcpy (&w, bytes + i + 8 * j, sizeof (w));
                    const auto even = clamp (evenSource[j] + ((((w & lanes) * s.keep) >> 8) & lanes));
                    const auto odd = clamp (oddSource[j] + (((((w >> 8) & lanes) * s.keep) >> 8) & lanes));
                    w = even | (odd << 8);
                    std::memcpy (bytes + i + 8 * j, &w, sizeof (w));
                }
            }
           #endif

            for (; i < count; ++i)
            {
                const auto source = i % 3 == 0 ? s.b : i % 3 == 1 ? s.g : s.r;
                bytes[i] = (juce::uint8) juce::jmin (255u, source + ((bytes[i] * s.keep) >> 8));
            }
        }
    };
}

bool VerticalRampFill::fillPath (juce::Graphics& g, const juce::Path& path)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || ! state->fillType.isGradient() || state->fillType.gradient->isRadial
        || state->image.getFormat() != juce::Image::RGB)
        return false;

    // The ramp in device space, as SavedStateBase::fillShape prepares it.
    auto gradient = *state->fillType.gradient;
    gradient.multiplyOpacity (state->fillType.getOpacity());
    auto t = state->transform.getTransformWith (state->fillType.transform).translated (-0.5f, -0.5f);

    if (t.isOnlyTranslation())
    {
        gradient.point1.applyTransform (t);
        gradient.point2.applyTransform (t);
        t = {};
    }

    juce::HeapBlock<juce::PixelARGB> lookupTable;
    const auto numEntries = gradient.createLookupTable (t, lookupTable);
    Ramp ramp (gradient, t, lookupTable, numEntries - 1);

    if (! ramp.vertical)
        return false;

    juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);

    if (dest.pixelStride != 3)
        return false;

    // As juce::Graphics::fillPath and SavedStateBase::fillPath get to the shape's coverage.
    if (state->clip == nullptr || path.isEmpty())
        return true;

    const auto trans = state->transform.getTransformWith ({});
    const auto clipBounds = state->clip->getClipBounds();

    if (! path.getBoundsTransformed (trans).getSmallestIntegerContainer().intersects (clipBounds))
        return true;

    State::BaseRegionType::Ptr shape (*new State::EdgeTableRegionType (clipBounds, path, trans));
    shape = state->clip->applyClipTo (shape);

    if (auto* region = dynamic_cast<State::EdgeTableRegionType*> (shape.get()))
    {
        RowColourFiller filler { dest, ramp };
        region->edgeTable.iterate (filler);
    }
    else if (shape != nullptr)
    {
        return false;  // not reached: a clip applied to an edge table leaves an edge table
    }

    return true;
}
