/*
 * Keeps the picture up to the curves and redraws it only when something it was drawn from has
 * changed. paint asks isCurrent; on a mismatch it runs draw into the image and has keep copy the
 * inputs and visible paths for the next comparison. isDrawn must match the conditions draw paints
 * under, because a path it rules out is not compared.
 */
#include "SpectrumCurveLayer.h"

#include "AlignedImageDraw.h"

bool SpectrumCurveLayer::Inputs::operator== (const Inputs& o) const noexcept
{
    // A field added to Inputs must be compared here too, or its changes leave the old picture
    // showing.
    return width == o.width && height == o.height && scale == o.scale && plot == o.plot
        && backgroundArgb == o.backgroundArgb && traceArgb == o.traceArgb
        && referenceMode == o.referenceMode && primaryVisible == o.primaryVisible
        && secondaryVisible == o.secondaryVisible && ghostVisible == o.ghostVisible
        && holdOn == o.holdOn && solidFill == o.solidFill && glowLevel == o.glowLevel
        && channelMode == o.channelMode && gridGeneration == o.gridGeneration && rangeBars == o.rangeBars;
}

bool SpectrumCurveLayer::isDrawn (const Inputs& in, size_t slot) noexcept
{
    // Even slots hold primary paths, odd ones secondary.
    const auto primarySlot = slot % 2 == 0;
    const auto visible = primarySlot ? in.primaryVisible : in.secondaryVisible;

    switch (slot)
    {
        case 0: case 1:  return visible;
        case 2:          return in.ghostVisible;  // an empty ghost primary hides both ghosts
        case 3:          return in.ghostVisible && visible;
        case 4: case 5:  return in.holdOn && visible;
        default:         return in.holdOn && in.ghostVisible && visible;
    }
}

bool SpectrumCurveLayer::isCurrent (const Inputs& inputs, const Paths& paths, bool ghostMayWait) const
{
    if (! drawn || inputs.rangeBars || ! (drawnFrom == inputs))
        return false;

    // Paths are compared by content, since the pointers may stay the same while the curves change.
    for (size_t i = 0; i < paths.size(); ++i)
        if (isDrawn (inputs, i) && ! (ghostMayWait && isGhostSlot (i)) && drawnPaths[i] != *paths[i])
            return false;

    return true;
}

void SpectrumCurveLayer::keep (const Inputs& inputs, const Paths& paths)
{
    drawnFrom = inputs;

    // A path that is not drawn is not compared while the inputs stay the same; a picture with
    // range bars is never compared.
    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (inputs.rangeBars || ! isDrawn (inputs, i))
            continue;

        drawnPaths[i] = *paths[i];
    }

    drawn = true;
}

void SpectrumCurveLayer::paint (juce::Graphics& g, const Inputs& inputs, const Paths& paths,
                                const std::function<void (juce::Graphics&)>& draw, bool ghostMayWait)
{
    if (inputs.width <= 0 || inputs.height <= 0)
        return;

    if (! isCurrent (inputs, paths, ghostMayWait))
    {
        const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) inputs.width * inputs.scale));
        const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) inputs.height * inputs.scale));

        // An image of the right size is reused without clearing, so draw has to cover all of it.
        if (image.getWidth() != pixelWidth || image.getHeight() != pixelHeight)
            image = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);

        {
            // The block ends this context before the image is read below.
            juce::Graphics layer (image);
            layer.addTransform (juce::AffineTransform::scale (inputs.scale));
            draw (layer);
        }

        keep (inputs, paths);
    }

    // Uses the rounded pixel size, not 1 / scale, so the picture fills the component exactly.
    const auto placement = juce::AffineTransform::scale ((float) inputs.width / (float) image.getWidth(),
                                                         (float) inputs.height / (float) image.getHeight());

    AlignedImageDraw::drawOrDrawTransformed (g, image, placement);
}
