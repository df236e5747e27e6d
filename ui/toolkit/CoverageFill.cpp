#include "CoverageFill.h"

#include "RgbRowBlend.h"

#include <array>
#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

using State = SoftwareRendererAccess::State;

namespace
{
    // What the renderer's SolidColour<PixelRGB, false> filler does, with long runs blended
    // eight pixels at a time.
    struct SolidRowFiller
    {
        SolidRowFiller (const juce::Image::BitmapData& d, juce::PixelARGB c) noexcept
            : dest (d), colour (c), full (RgbRowBlend::of (c))
        {
            // As PixelRGB::blend (colour, level): each blended component is
            // min (255, added + component * keep / 256).
            for (juce::uint32 level = 0; level < atLevel.size(); ++level)
                atLevel[level] = blendAt ((level * colour.getRed()) >> 8, (level * colour.getGreen()) >> 8,
                                          (level * colour.getBlue()) >> 8, 0x100 - ((level * colour.getAlpha()) >> 8));

            // A run's full pixels: PixelRGB::blend (colour) is the blend at level 256.
            atLevel.back() = blendAt (colour.getRed(), colour.getGreen(), colour.getBlue(), 0x100u - colour.getAlpha());
        }

        const juce::Image::BitmapData& dest;
        const juce::PixelARGB colour;
        const RgbRowBlend full;   // the colour at full cover
        juce::PixelRGB* line = nullptr;

        // What PixelRGB::blend (colour, level) adds to each byte of a pixel, in the pixel's byte
        // order, and how much of each it keeps, in 16-bit lanes.
        struct alignas (16) LevelBlend
        {
            juce::uint16 added[4], keep[4];
        };

        static LevelBlend blendAt (juce::uint32 red, juce::uint32 green, juce::uint32 blue, juce::uint32 keep) noexcept
        {
            LevelBlend b {};
            b.added[juce::PixelRGB::indexR] = (juce::uint16) red;
            b.added[juce::PixelRGB::indexG] = (juce::uint16) green;
            b.added[juce::PixelRGB::indexB] = (juce::uint16) blue;

            for (auto& k : b.keep)
                k = (juce::uint16) keep;

            return b;
        }

        std::array<LevelBlend, 256> atLevel;

        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<juce::PixelRGB*> (dest.getLinePointer (y));
        }

        // PixelRGB::blend (colour, level), the pixel's three bytes in 16-bit lanes at once; the
        // saturating pack gives the min (255, ...).
        void handleEdgeTablePixel (int x, int level) const noexcept
        {
            const auto& a = atLevel[(size_t) level];
            auto* bytes = reinterpret_cast<juce::uint8*> (line + x);

           #if defined (__SSE2__)
            // Three bytes read and written as they lie (two, then one): the last pixel of an image
            // has no fourth.
            juce::uint16 firstTwo;
            std::memcpy (&firstTwo, bytes, 2);
            const auto value = (juce::uint32) firstTwo | ((juce::uint32) bytes[2] << 16);
            const auto entry = _mm_load_si128 (reinterpret_cast<const __m128i*> (&a));
            const auto components = _mm_unpacklo_epi8 (_mm_cvtsi32_si128 ((int) value), _mm_setzero_si128());
            const auto kept = _mm_srli_epi16 (_mm_mullo_epi16 (components, _mm_unpackhi_epi64 (entry, entry)), 8);
            const auto blended = (juce::uint32) _mm_cvtsi128_si32 (_mm_packus_epi16 (_mm_add_epi16 (kept, entry), entry));

            firstTwo = (juce::uint16) blended;
            std::memcpy (bytes, &firstTwo, 2);
            bytes[2] = (juce::uint8) (blended >> 16);
           #else
            for (int i = 0; i < 3; ++i)
                bytes[i] = (juce::uint8) juce::jmin (0xffu, a.added[i] + ((bytes[i] * (juce::uint32) a.keep[i]) >> 8));
           #endif
        }

        void handleEdgeTablePixelFull (int x) const noexcept          { handleEdgeTablePixel (x, 0xff); }

        void handleEdgeTablePixels (int x, const std::uint8_t* levels, int count) const noexcept
        {
            for (int i = 0; i < count; ++i)
                handleEdgeTablePixel (x + i, levels[i]);
        }

        void handleEdgeTableLine (int x, int width, int level) const noexcept
        {
            // A few full pixels cost less one by one than as a row (an opaque colour's blend at
            // full cover is the colour itself, as replace writes it).
            if (level >= 0xff && width < shortRun)
            {
                for (int i = 0; i < width; ++i)
                    handleEdgeTablePixel (x + i, 0xff);

                return;
            }

            auto p = colour;
            p.multiplyAlpha (level);

            if (p.getAlpha() >= 0xff)
                replace (x, width, p);
            else if (level >= 0xff)
                full.apply (line + x, width);
            else if (width >= longRun)
                RgbRowBlend (RgbRowBlend::of (p)).apply (line + x, width);
            else
                blend (x, width, p);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            if (colour.getAlpha() >= 0xff)
                replace (x, width, colour);
            else
                full.apply (line + x, width);
        }

        void replace (int x, int width, juce::PixelARGB p) const noexcept
        {
            for (auto* pixel = line + x; pixel < line + x + width; ++pixel)
                pixel->set (p);
        }

        void blend (int x, int width, juce::PixelARGB p) const noexcept
        {
            for (auto* pixel = line + x; pixel < line + x + width; ++pixel)
                pixel->blend (p);
        }

        static constexpr int longRun = 16;
        static constexpr int shortRun = 6;
    };

    struct Target
    {
        juce::Rectangle<int> clipBounds;
        juce::AffineTransform transform;
    };

    // The clip's bounds and the device transform, when the clip is one rectangle (the shape is
    // then built on the clip's bounds, and clipping it to the clip changes nothing).
    std::optional<Target> oneRectangleTarget (const State& state)
    {
        const auto* rectangles = dynamic_cast<const State::RectangleListRegionType*> (state.clip.get());

        if (rectangles == nullptr || rectangles->clip.getNumRectangles() != 1)
            return {};

        return Target { state.clip->getClipBounds(), state.transform.getTransformWith ({}) };
    }

    // The shape's coverage on the clip's bounds, built by buildCoverage unless the shape's
    // device bounds miss the clip.
    template <class BuildCoverage>
    CoverageFill::Shape buildWithin (ScanlineCoverage& coverage, juce::Rectangle<float> shapeBounds, juce::Rectangle<int> clipBounds,
                                     BuildCoverage&& buildCoverage)
    {
        if (! shapeBounds.getSmallestIntegerContainer().intersects (clipBounds))
        {
            coverage.forget();
            return CoverageFill::Shape::empty;
        }

        buildCoverage();
        return coverage.isEmpty() ? CoverageFill::Shape::empty : CoverageFill::Shape::built;
    }
}

CoverageFill::Shape CoverageFill::build (State& state, const juce::Path& path, ScanlineCoverage& coverage, bool reuse)
{
    // As juce::Graphics::fillPath and SavedStateBase::fillPath get to the shape.
    if (state.clip == nullptr || path.isEmpty())
    {
        coverage.forget();
        return Shape::empty;
    }

    const auto target = oneRectangleTarget (state);

    if (! target.has_value())
        return Shape::declined;

    const auto& clipBounds = target->clipBounds;
    const auto& trans = target->transform;

    if (reuse && coverage.isBuiltFor (clipBounds, trans))
        return coverage.isEmpty() ? Shape::empty : Shape::built;

    return buildWithin (coverage, path.getBoundsTransformed (trans), clipBounds,
                        [&] { coverage.build (clipBounds, path, trans); });
}

CoverageFill::Shape CoverageFill::buildStroke (State& state, const juce::PathStrokeType& type, const juce::Path& source,
                                               float extraAccuracy, StrokeOutline& outline, ScanlineCoverage& coverage)
{
    jassert (StrokeOutline::handles (type));

    if (state.clip == nullptr)
    {
        coverage.forget();
        return Shape::empty;
    }

    const auto target = oneRectangleTarget (state);

    if (! target.has_value())
        return Shape::declined;

    const auto& clipBounds = target->clipBounds;
    const auto& trans = target->transform;
    outline.build (type, source, {}, extraAccuracy, trans);

    if (outline.isEmpty())
    {
        coverage.forget();
        return Shape::empty;
    }

    return buildWithin (coverage, outline.getBoundsTransformed(), clipBounds,
                        [&] { coverage.build (clipBounds, outline.lines, true, trans); });
}

std::optional<juce::AffineTransform> CoverageFill::servedTransform (juce::Graphics& g, const ScanlineCoverage& coverage)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || state->fillType.isTiledImage())
        return {};

    const auto target = oneRectangleTarget (*state);

    if (! target.has_value() || ! coverage.isBuiltFor (target->clipBounds, target->transform))
        return {};

    return target->transform;
}

bool CoverageFill::fillPath (juce::Graphics& g, const juce::Path& path, ScanlineCoverage& coverage, bool reuse)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || state->fillType.isTiledImage())
        return false;

    const auto shape = build (*state, path, coverage, reuse);

    if (shape == Shape::built)
        fill (*state, coverage);

    return shape != Shape::declined;
}

bool CoverageFill::fillKept (juce::Graphics& g, const ScanlineCoverage& coverage)
{
    if (! servedTransform (g, coverage).has_value())
        return false;

    if (! coverage.isEmpty())
        fill (*SoftwareRendererAccess::stateOf (g), coverage);

    return true;
}

void CoverageFill::fill (State& state, const ScanlineCoverage& coverage)
{
    // As SavedStateBase::fillShape fills an edge table.
    if (state.fillType.isGradient())
    {
        auto gradient = *state.fillType.gradient;
        gradient.multiplyOpacity (state.fillType.getOpacity());
        auto t = state.transform.getTransformWith (state.fillType.transform).translated (-0.5f, -0.5f);
        const auto isIdentity = t.isOnlyTranslation();

        if (isIdentity)
        {
            gradient.point1.applyTransform (t);
            gradient.point2.applyTransform (t);
            t = {};
        }

        state.fillWithGradient (coverage, gradient, t, isIdentity);
    }
    else
    {
        const auto colour = state.fillType.colour.getPixelARGB();
        const juce::Image::BitmapData dest (state.image, juce::Image::BitmapData::readWrite);

        if (dest.pixelFormat == juce::Image::RGB && dest.pixelStride == 3)
        {
            SolidRowFiller filler { dest, colour };
            coverage.iterateAgain (filler);
        }
        else
        {
            state.fillWithSolidColour (coverage, colour, false);
        }
    }
}
