#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

// The spectrum's picture up to its curves (background, grid, glow, channel label, the hover's
// range bars, ghost, main and hold curves) kept as one opaque image at the pixel density of
// the context it is painted into. Curves change only when a frame arrives, while the view
// repaints at its timer's rate; between frames a repaint copies the image instead of filling
// and stroking every curve again. The image is redrawn whenever any of its inputs or paths
// differ, and on every paint while it shows range bars. [message thread]
class SpectrumCurveLayer
{
public:
    static constexpr int numPaths = 8;

    // Everything besides the paths that the kept layers are drawn from.
    struct Inputs
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        juce::Rectangle<float> plot;
        juce::uint32 backgroundArgb = 0;
        std::array<juce::uint32, 4> traceArgb {};
        bool referenceMode = false, primaryVisible = false, secondaryVisible = false;
        bool ghostVisible = false, holdOn = false, solidFill = false;
        float glowLevel = 0.0f;
        int channelMode = 0;
        juce::uint32 gridGeneration = 0;
        // The hover's range bars move with every tick: a picture with them is drawn anew on
        // each paint.
        bool rangeBars = false;

        bool operator== (const Inputs&) const noexcept;
    };

    // The paths in the order the analyser hands them over: main curves, ghost curves, main
    // holds, ghost holds, each primary then secondary.
    using Paths = std::array<const juce::Path*, numPaths>;

    // Whether the path in that slot reaches the picture with those inputs; one that does not
    // may change without the image being redrawn.
    static bool isDrawn (const Inputs& inputs, size_t slot) noexcept;

    // The ghost curves and their holds.
    static bool isGhostSlot (size_t slot) noexcept   { return slot == 2 || slot == 3 || slot >= 6; }

    // Copies the kept image over (0, 0, width, height), first redrawing it with draw (in
    // component coordinates) when the inputs or paths differ from those it was drawn from.
    // With ghostMayWait, ghost paths that are the only difference do not redraw it: they
    // are drawn with the next redraw.
    void paint (juce::Graphics& g, const Inputs& inputs, const Paths& paths,
                const std::function<void (juce::Graphics&)>& draw, bool ghostMayWait = false);

    const juce::Image& getImage() const noexcept   { return image; }

private:
    bool isCurrent (const Inputs& inputs, const Paths& paths, bool ghostMayWait) const;
    void keep (const Inputs& inputs, const Paths& paths);

    juce::Image image;
    Inputs drawnFrom;
    std::array<juce::Path, numPaths> drawnPaths;
    bool drawn = false;
};
