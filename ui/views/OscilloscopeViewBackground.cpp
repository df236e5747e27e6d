// OscilloscopeView: the background image with the grid and its labels.
#include "OscilloscopeView.h"

#include "OscilloscopeGrid.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

void OscilloscopeView::rebuildBackground()
{
    // A component without a size has no picture to build, so the previous image is left in place.
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // At the density it was last painted at: a repaint then copies it without resampling.
    const auto scale = backgroundScale;
    // paintComposite compares this size with the scaled component bounds and refuses an image that
    // differs. A component of 300 by 100 at scale 2 gives an image of 600 by 200.
    backgroundImage = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) getWidth() * scale)),
                                   juce::jmax (1, juce::roundToInt ((float) getHeight() * scale)), true);
    juce::Graphics g (backgroundImage);
    // The grid and its labels are laid out in component coordinates; this maps them to the image's
    // denser pixels.
    g.addTransform (juce::AffineTransform::scale (scale));

    OscilloscopeGrid::Params params;
    params.plot = plotArea;
    params.verticalScale = verticalScale;
    params.split = splitView;
    params.windowMs = windowMs;
    params.zoom = zoom;
    params.scrollOffset = scrollOffset;
    params.gridColour = gridColour;
    params.markerColour = Theme::marker;

    const OscilloscopeGrid grid (params);

    // Lines go in before the labels, so that text lies over the grid.
    for (const auto& line : grid.getLines())
    {
        g.setColour (line.colour);
        g.fillRect (line.area);
    }

    g.setColour (Theme::marker);
    g.setFont (Fonts::monoLight (12.0f));

    for (const auto& label : grid.getLabels())
        g.drawText (label.text, label.box, label.justification, true);
}
