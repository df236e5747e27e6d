#pragma once

#include "CachedFill.h"
#include "DisplayRange.h"
#include "engine/InputLimits.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// A pair of saved spectra (primary and secondary, dB per bin) drawn dashed over the live
// curves, with its JSON file format. [message thread]
class TargetCurve
{
public:
    // Builds a plot-relative path from one level per current bin (the analyser's curve builder).
    using PathBuilder = std::function<void (juce::Path&, const std::vector<float>&, float, float, bool)>;

    // Where the analyser's bins lie: the stored curves are mapped onto them by frequency.
    struct Bins
    {
        int fftSize = 0;
        int numBins = 0;
        double sampleRate = 0.0;
    };

    // Files larger or deeper than this are refused before parsing.
    static constexpr InputLimits::Limits fileLimits { 8 * 1024 * 1024, 4 };

    TargetCurve();

    void clear();

    // Replaces the curve with the file's; on any fault the curve stays cleared.
    bool loadFromFile (const juce::File& file);

    // Maps both curves onto the current bins (linear in frequency, clamped to the stored
    // bins) and builds their paths for a plot of this size.
    void rebuildPaths (float plotWidth, float plotHeight, Bins current, const PathBuilder& buildPath);

    // Dashed strokes, secondary first; the paths are moved by the origin. The dashes and their
    // coverage are kept while the paths and the origin stay the same.
    void draw (juce::Graphics& g, juce::Point<float> origin, bool showPrimary, bool showSecondary,
               juce::Colour primaryColour, juce::Colour secondaryColour);

    static juce::String toJson (const std::vector<float>& primary, const std::vector<float>& secondary,
                                int fftSize, int numBins, double sampleRate, const DisplayRange& range,
                                const juce::String& channelMode);

    bool isLoaded() const noexcept                          { return loaded; }
    int getFftSize() const noexcept                         { return fftSize; }
    int getNumBins() const noexcept                         { return numBins; }
    double getSampleRate() const noexcept                   { return sampleRate; }
    const std::vector<float>& getPrimaryDb() const noexcept   { return primaryDb; }
    const std::vector<float>& getSecondaryDb() const noexcept { return secondaryDb; }
    const juce::Path& getPrimaryPath() const noexcept       { return primaryPath; }
    const juce::Path& getSecondaryPath() const noexcept     { return secondaryPath; }

private:
    bool read (const juce::File& file);
    void mapOntoBins (const std::vector<float>& stored, std::vector<float>& mapped, Bins current) const;

    bool loaded = false;
    std::vector<float> primaryDb, secondaryDb;
    int fftSize = 0;
    int numBins = 0;
    double sampleRate = 44100.0;
    juce::Path primaryPath, secondaryPath;
    std::vector<float> mappedPrimary, mappedSecondary;

    // A path's dashed outline, and what it was made from.
    struct Dashes
    {
        juce::Path source, outline;
        juce::Point<float> origin;
        bool made = false;
        CachedFill fill;
    };

    Dashes primaryDashes, secondaryDashes;
};
