#pragma once

#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <algorithm>
#include <array>
#include <cmath>

// The four spectrum settings interfaces over plain storage: setters keep exactly what they
// are given, so a test sees what a caller passed. The effective lowest frequency is raised
// to binWidthHz, as the analyser does once laid out.
struct FakeSpectrumSettings : ISpectrumDisplaySettings, IColorSettings, IFftSettings, IReferenceLineSettings
{
    struct Line
    {
        bool enabled = false;
        float anchorDb = 0.0f;
        juce::Colour colour { 0xff808080 };
        juce::String label;
    };

    float minDb = -70.0f, maxDb = 3.0f, minHz = 20.0f, maxHz = 20000.0f, binWidthHz = 0.0f;
    bool solid = false;
    juce::Colour primary { 0xff112233 }, secondary { 0xff223344 }, refPrimary { 0xff334455 }, refSecondary { 0xff445566 };
    int order = 13, overlap = 4, smoothing = 0;
    float decay = 0.95f, slope = 0.0f;
    std::array<Line, 4> lines;

    void setDbRange (float lowest, float highest) override    { minDb = lowest; maxDb = highest; }
    void setFrequencyRange (float lowest, float highest) override { minHz = lowest; maxHz = highest; }
    float getMinDb() const override                            { return minDb; }
    float getMaxDb() const override                            { return maxDb; }
    float getMinFrequency() const override                     { return std::max (minHz, binWidthHz); }
    float getMaxFrequency() const override                     { return maxHz; }
    void setSolidFill (bool s) override                        { solid = s; }
    bool isSolidFill() const override                          { return solid; }
    float getRequestedMinFrequency() const override            { return minHz; }

    void setPrimaryColour (juce::Colour c) override            { primary = c; }
    void setSecondaryColour (juce::Colour c) override          { secondary = c; }
    void setReferencePrimaryColour (juce::Colour c) override   { refPrimary = c; }
    void setReferenceSecondaryColour (juce::Colour c) override { refSecondary = c; }
    juce::Colour getPrimaryColour() const override             { return primary; }
    juce::Colour getSecondaryColour() const override           { return secondary; }
    juce::Colour getReferencePrimaryColour() const override    { return refPrimary; }
    juce::Colour getReferenceSecondaryColour() const override  { return refSecondary; }

    void setFftOrder (int o) override                          { order = o; }
    int getFftOrder() const override                           { return order; }
    void setOverlapFactor (int f) override                     { overlap = f; }
    int getOverlapFactor() const override                      { return overlap; }
    void setSmoothingMode (int m) override                     { smoothing = m; }
    int getSmoothingMode() const override                      { return smoothing; }
    void setCurveDecay (float d) override                      { decay = d; }
    float getCurveDecay() const override                       { return decay; }
    void setSlope (float s) override                           { slope = s; }
    float getSlope() const override                            { return slope; }

    void setReferenceLineEnabled (int i, bool e) override                  { if (valid (i)) lines[(size_t) i].enabled = e; }
    bool isReferenceLineEnabled (int i) const override                     { return valid (i) && lines[(size_t) i].enabled; }
    void setReferenceLineAnchorDb (int i, float db) override               { if (valid (i)) lines[(size_t) i].anchorDb = db; }
    float getReferenceLineAnchorDb (int i) const override                  { return valid (i) ? lines[(size_t) i].anchorDb : 0.0f; }
    void setReferenceLineColour (int i, juce::Colour c) override           { if (valid (i)) lines[(size_t) i].colour = c; }
    juce::Colour getReferenceLineColour (int i) const override             { return valid (i) ? lines[(size_t) i].colour : juce::Colour (0xff808080); }
    void setReferenceLineLabel (int i, const juce::String& l) override     { if (valid (i)) lines[(size_t) i].label = l; }
    juce::String getReferenceLineLabel (int i) const override              { return valid (i) ? lines[(size_t) i].label : juce::String(); }

    bool numbersAreFinite() const
    {
        bool finite = std::isfinite (minDb) && std::isfinite (maxDb) && std::isfinite (minHz)
                   && std::isfinite (maxHz) && std::isfinite (decay) && std::isfinite (slope);

        for (const auto& line : lines)
            finite = finite && std::isfinite (line.anchorDb);

        return finite;
    }

private:
    static bool valid (int i) { return i >= 0 && i < 4; }
};
