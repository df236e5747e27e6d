/*
 * Rebuilds the context's gradient in device space, then runs the path's coverage through a filler
 * that fetches one colour per row. Coverage comes from CoverageFill where it accepts the clip,
 * otherwise from an edge table cut by the clip region. Each false return comes before a pixel is
 * written, so the caller can fall back without blending twice.
 */
#include "VerticalRampFill.h"

#include "ui/toolkit/CoverageFill.h"
#include "ui/toolkit/RgbRowBlend.h"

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

        // Must run before a row's spans, since the const handlers only read the line and colour
        // set here. Pixel 0 can stand for the whole row because the ramp is vertical.
        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<juce::PixelRGB*> (dest.getLinePointer (y));
            ramp.setY (y);
            colour = ramp.getPixel (0);
        }

        void handleEdgeTablePixel (int x, int level) const noexcept   { line[x].blend (colour, (juce::uint32) level); }
        void handleEdgeTablePixelFull (int x) const noexcept          { line[x].blend (colour); }

        // Full coverage takes the unscaled path: scaling by level 255 would turn a channel of 255
        // into (255 * 255) >> 8 = 254.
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
            RgbRowBlend (RgbRowBlend::of (colour)).apply (p, width);
        }

        // At level 128 an opaque colour with red 200 adds red 100, and the destination keeps 256 -
        // 127 = 129 parts of 256.
        void blendRow (juce::PixelRGB* p, int width, juce::uint32 level) const noexcept
        {
            // As PixelRGB::blend (src, extraAlpha) scales the source first.
            RgbRowBlend ({ (level * colour.getBlue()) >> 8, (level * colour.getGreen()) >> 8,
                           (level * colour.getRed()) >> 8, 0x100u - ((level * colour.getAlpha()) >> 8) }).apply (p, width);
        }
    };
}

bool VerticalRampFill::fillPath (juce::Graphics& g, const juce::Path& path, ScanlineCoverage& coverage, bool reuse)
{
    auto* state = SoftwareRendererAccess::stateOf (g);

    if (state == nullptr || ! state->fillType.isGradient() || state->fillType.gradient->isRadial
        || state->image.getFormat() != juce::Image::RGB)
        return false;

    // The ramp in device space, as SavedStateBase::fillShape prepares it.
    auto gradient = *state->fillType.gradient;
    // Applied to a copy and before the lookup table is made, so the table's colours already carry
    // the opacity.
    gradient.multiplyOpacity (state->fillType.getOpacity());
    auto t = state->transform.getTransformWith (state->fillType.transform).translated (-0.5f, -0.5f);

    // A pure translation moves into the end points, which leaves the identity for the ramp's
    // setup.
    if (t.isOnlyTranslation())
    {
        gradient.point1.applyTransform (t);
        gradient.point2.applyTransform (t);
        t = {};
    }

    juce::HeapBlock<juce::PixelARGB> lookupTable;
    const auto numEntries = gradient.createLookupTable (t, lookupTable);
    Ramp ramp (gradient, t, lookupTable, numEntries - 1);

    // On a slanted ramp the colour changes along the row, so one colour per row would be wrong.
    if (! ramp.vertical)
        return false;

    juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);

    if (dest.pixelStride != 3)
        return false;

    RowColourFiller filler { dest, ramp, nullptr, {} };

    switch (CoverageFill::build (*state, path, coverage, reuse))
    {
        // Empty coverage counts as done: true tells the caller not to fill again.
        case CoverageFill::Shape::empty:    return true;
        case CoverageFill::Shape::built:    coverage.iterate (filler); return true;
        case CoverageFill::Shape::declined: break;
    }

    // A clip of more than one rectangle (with a path that is not empty): the coverage as
    // juce::Graphics::fillPath and SavedStateBase::fillPath get to it.
    const auto trans = state->transform.getTransformWith ({});
    const auto clipBounds = state->clip->getClipBounds();

    if (! path.getBoundsTransformed (trans).getSmallestIntegerContainer().intersects (clipBounds))
        return true;

    State::BaseRegionType::Ptr shape (*new State::EdgeTableRegionType (clipBounds, path, trans));
    // The clip may leave nothing; a null shape then passes both branches below and ends in true
    // with nothing drawn.
    shape = state->clip->applyClipTo (shape);

    if (auto* region = dynamic_cast<State::EdgeTableRegionType*> (shape.get()))
    {
        region->edgeTable.iterate (filler);
    }
    else if (shape != nullptr)
    {
        return false;  // not reached: a clip applied to an edge table leaves an edge table
    }

    return true;
}
