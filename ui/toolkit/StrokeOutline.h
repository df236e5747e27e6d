#pragma once

#include "ScanlineCoverage.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The outline juce::PathStrokeType::createStrokedPath builds (JUCE 7's stroker: the same float
// steps in the same order), for mitered or bevelled joints and flat ends, written straight as
// the lines a ScanlineCoverage takes from that outline under a device transform. The outline's
// juce::Path is never built, nor walked again to find its lines. [message thread]
class StrokeOutline
{
public:
    // Whether build follows createStrokedPath for this stroke.
    static bool handles (const juce::PathStrokeType& type) noexcept;

    // The outline of source stroked by type (under sourceTransform, flattened with
    // extraAccuracy, as createStrokedPath takes them), each point then under deviceTransform.
    void build (const juce::PathStrokeType& type, const juce::Path& source, const juce::AffineTransform& sourceTransform,
                float extraAccuracy, const juce::AffineTransform& deviceTransform);

    // The outline's lines in device pixels, as ScanlineCoverage::build takes them.
    std::vector<ScanlineCoverage::Segment> lines;

    // What the outline path's isEmpty and getBoundsTransformed (deviceTransform) would say.
    bool isEmpty() const noexcept   { return ! hasLines; }
    juce::Rectangle<float> getBoundsTransformed() const noexcept;

    // What the outline path's getBounds would say.
    juce::Rectangle<float> getBounds() const noexcept   { return { xMin, yMin, xMax - xMin, yMax - yMin }; }

private:
    struct LineSection
    {
        float x1, y1, x2, y2;      // the line
        float lx1, ly1, lx2, ly2;  // its left-hand side
        float rx1, ry1, rx2, ry2;  // its right-hand side
    };

    void addSubPath (bool isClosed);
    void addEdgeAndJoint (float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

    void moveTo (float x, float y);
    void lineTo (float x, float y);
    void close();
    void extendBounds (float x, float y) noexcept;

    std::vector<LineSection> subPath;
    juce::AffineTransform device;
    bool deviceIsIdentity = true, bevelled = false;
    float width = 0.0f, maxMiterExtensionSquared = 0.0f;

    // The pen, as the outline path and a walk along it would hold it.
    bool anyPoint = false, hasLines = false;
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;   // untransformed, as the path keeps them
    float penX = 0.0f, penY = 0.0f, startX = 0.0f, startY = 0.0f;   // device pixels
};
