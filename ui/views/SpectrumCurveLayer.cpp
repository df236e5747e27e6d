#include "SpectrumCurveLayer.h"

bool SpectrumCurveLayer::Inputs::operator== (const Inputs& o) const noexcept
{
    return width == o.width && height == o.height && scale == o.scale && plot == o.plot
        && backgroundArgb == o.backgroundArgb && traceArgb == o.traceArgb
        && referenceMode == o.referenceMode && primaryVisible == o.primaryVisible
        && secondaryVisible == o.secondaryVisible && ghostVisible == o.ghostVisible
        && holdOn == o.holdOn && solidFill == o.solidFill && glowLevel == o.glowLevel
        && channelMode == o.channelMode && gridGeneration == o.gridGeneration;
}

bool SpectrumCurveLayer::isCurrent (const Inputs& inputs, const Paths& paths) const
{
    if (! drawn || ! (drawnFrom == inputs))
        return false;

    for (size_t i = 0; i < paths.size(); ++i)
        if (drawnPaths[i] != *paths[i])
            return false;

    return true;
}

void SpectrumCurveLayer::keep (const Inputs& inputs, const Paths& paths)
{
    drawnFrom = inputs;

    // Copied element by element into kept storage: nothing is allocated once sizes settle.
    for (size_t i = 0; i < paths.size(); ++i)
    {
        drawnPaths[i].clear();
        drawnPaths[i].setUsingNonZeroWinding (paths[i]->isUsingNonZeroWinding());
        drawnPaths[i].addPath (*paths[i]);
    }

    drawn = true;
}

void SpectrumCurveLayer::paint (juce::Graphics& g, const Inputs& inputs, const Paths& paths,
                                const std::function<void (juce::Graphics&)>& draw)
{
    if (inputs.width <= 0 || inputs.height <= 0)
        return;

    if (! isCurrent (inputs, paths))
    {
        const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) inputs.width * inputs.scale));
        const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) inputs.height * inputs.scale));

        if (image.getWidth() != pixelWidth || image.getHeight() != pixelHeight)
            image = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);

        {
            juce::Graphics layer (image);
            layer.addTransform (juce::AffineTransform::scale (inputs.scale));
            draw (layer);
        }

        keep (inputs, paths);
    }

    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) inputs.width / (float) image.getWidth(),
                                                                 (float) inputs.height / (float) image.getHeight()));
}
