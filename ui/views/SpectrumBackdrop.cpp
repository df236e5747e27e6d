/*
 * Paints the background colour and the grid, from a kept image when the background is opaque and
 * directly otherwise. paint has isCurrent compare size, colour and density, and calls rebuild on a
 * mismatch. A changed grid is not among those checks, so invalidate must follow each new grid
 * render.
 */
#include "SpectrumBackdrop.h"

#include "AlignedImageDraw.h"

namespace
{
    int pixelsFor (int size, float scale)
    {
        // At least one pixel, as an image needs a size above zero; 300 at scale 1.25 gives 375.
        return juce::jmax (1, juce::roundToInt ((float) size * scale));
    }

    juce::AffineTransform stretchTo (const juce::Image& image, int width, int height)
    {
        // Dividing by the real pixel size absorbs rounding: 101 at 1.25 is stored as 126 pixels
        // and still spans exactly 101.
        return juce::AffineTransform::scale ((float) width / (float) image.getWidth(), (float) height / (float) image.getHeight());
    }
}

bool SpectrumBackdrop::isCurrent (int width, int height, juce::Colour background, float scale) const noexcept
{
    return cached.isValid() && cachedWidth == width && cachedHeight == height
        && cachedBackground == background && cachedScale == scale;
}

void SpectrumBackdrop::rebuild (int width, int height, juce::Colour background, float scale,
                                const juce::Image& grid, const SpectrumGrid::GridParams& params)
{
    const auto pixelWidth = pixelsFor (width, scale);
    const auto pixelHeight = pixelsFor (height, scale);

    // The image starts uncleared; fillAll covers every pixel.
    cached = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);
    cachedBackground = background;
    cachedWidth = width;
    cachedHeight = height;
    cachedScale = scale;

    juce::Graphics g (cached);
    g.fillAll (background);

    if (! grid.isValid())
        return;

    // A grid of matching size is copied pixel for pixel; any other is rendered afresh, since
    // stretching would blur its lines.
    if (grid.getWidth() == pixelWidth && grid.getHeight() == pixelHeight)
    {
        g.drawImageAt (grid, 0, 0);
        return;
    }

    juce::Image sharp;
    SpectrumGrid::renderGridImage (sharp, width, height, scale, params);
    g.drawImageAt (sharp, 0, 0);
}

void SpectrumBackdrop::paint (juce::Graphics& g, int width, int height, juce::Colour background,
                              const juce::Image& grid, const SpectrumGrid::GridParams& params)
{
    // A see-through background cannot live in an opaque image: fill and blend each time.
    if (! background.isOpaque() || width <= 0 || height <= 0)
    {
        g.fillAll (background);

        if (grid.isValid())
            g.drawImageTransformed (grid, stretchTo (grid, width, height));

        return;
    }

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! isCurrent (width, height, background, scale))
        rebuild (width, height, background, scale, grid, params);

    // Device pixels row by row where it lands on them, as the renderer's blit would copy them.
    AlignedImageDraw::drawOrDrawTransformed (g, cached, stretchTo (cached, width, height));
}
