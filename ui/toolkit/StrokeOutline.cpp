/*
 * Turns a path into the outline of its stroke, given as straight lines in device space. The build
 * flattens the source into sections, each holding a left and a right edge offset by half the
 * thickness, and hands over one subpath at a time. The left edges are then walked forwards and the
 * right ones backwards, and each pair of neighbouring edges is joined by a miter or a bevel. All
 * points pass through one pen, which widens the bounds first and applies the device transform
 * after, so bounds and lines are in different spaces.
 */
#include "StrokeOutline.h"

#include <cmath>

namespace
{
    // Where two lines meet, as the stroker finds it: true when they cross within both.
    bool lineIntersection (const float x1, const float y1, const float x2, const float y2,
                           const float x3, const float y3, const float x4, const float y4,
                           float& intersectionX, float& intersectionY, float& distanceBeyondLine1EndSquared) noexcept
    {
        if (x2 != x3 || y2 != y3)
        {
            auto dx1 = x2 - x1;
            auto dy1 = y2 - y1;
            auto dx2 = x4 - x3;
            auto dy2 = y4 - y3;
            auto divisor = dx1 * dy2 - dx2 * dy1;

            if (divisor == 0.0f)
            {
                if (! ((dx1 == 0.0f && dy1 == 0.0f) || (dx2 == 0.0f && dy2 == 0.0f)))
                {
                    if (dy1 == 0.0f && dy2 != 0.0f)
                    {
                        auto along = (y1 - y3) / dy2;
                        intersectionX = x3 + along * dx2;
                        intersectionY = y1;

                        distanceBeyondLine1EndSquared = intersectionX - x2;
                        distanceBeyondLine1EndSquared *= distanceBeyondLine1EndSquared;

                        if ((x2 > x1) == (intersectionX < x2))
                            distanceBeyondLine1EndSquared = -distanceBeyondLine1EndSquared;

                        return along >= 0 && along <= 1.0f;
                    }

                    if (dy2 == 0.0f && dy1 != 0.0f)
                    {
                        auto along = (y3 - y1) / dy1;
                        intersectionX = x1 + along * dx1;
                        intersectionY = y3;

                        distanceBeyondLine1EndSquared = (along - 1.0f) * dx1;
                        distanceBeyondLine1EndSquared *= distanceBeyondLine1EndSquared;

                        if (along < 1.0f)
                            distanceBeyondLine1EndSquared = -distanceBeyondLine1EndSquared;

                        return along >= 0 && along <= 1.0f;
                    }

                    if (dx1 == 0.0f && dx2 != 0.0f)
                    {
                        auto along = (x1 - x3) / dx2;
                        intersectionX = x1;
                        intersectionY = y3 + along * dy2;

                        distanceBeyondLine1EndSquared = intersectionY - y2;
                        distanceBeyondLine1EndSquared *= distanceBeyondLine1EndSquared;

                        if ((y2 > y1) == (intersectionY < y2))
                            distanceBeyondLine1EndSquared = -distanceBeyondLine1EndSquared;

                        return along >= 0 && along <= 1.0f;
                    }

                    if (dx2 == 0.0f && dx1 != 0.0f)
                    {
                        auto along = (x3 - x1) / dx1;
                        intersectionX = x3;
                        intersectionY = y1 + along * dy1;

                        distanceBeyondLine1EndSquared = (along - 1.0f) * dy1;
                        distanceBeyondLine1EndSquared *= distanceBeyondLine1EndSquared;

                        if (along < 1.0f)
                            distanceBeyondLine1EndSquared = -distanceBeyondLine1EndSquared;

                        return along >= 0 && along <= 1.0f;
                    }
                }

                // For parallel or zero-length lines the middle of the gap stands in for a
                // crossing. The distance of 0 with false makes addEdgeAndJoint fall through to its
                // blunt joint.
                intersectionX = 0.5f * (x2 + x3);
                intersectionY = 0.5f * (y2 + y3);

                distanceBeyondLine1EndSquared = 0.0f;
                return false;
            }

            auto along1 = ((y1 - y3) * dx2 - (x1 - x3) * dy2) / divisor;

            intersectionX = x1 + along1 * dx1;
            intersectionY = y1 + along1 * dy1;

            if (along1 >= 0 && along1 <= 1.0f)
            {
                auto along2 = ((y1 - y3) * dx1 - (x1 - x3) * dy1) / divisor;

                if (along2 >= 0 && along2 <= 1.0f)
                {
                    distanceBeyondLine1EndSquared = 0.0f;
                    return true;
                }
            }

            distanceBeyondLine1EndSquared = along1 - 1.0f;
            distanceBeyondLine1EndSquared *= distanceBeyondLine1EndSquared;
            distanceBeyondLine1EndSquared *= (dx1 * dx1 + dy1 * dy1);

            if (along1 < 1.0f)
                distanceBeyondLine1EndSquared = -distanceBeyondLine1EndSquared;

            return false;
        }

        intersectionX = x2;
        intersectionY = y2;

        distanceBeyondLine1EndSquared = 0.0f;
        return true;
    }
}

// Joints are only ever mitered or bevelled here and open ends only flat, so other styles must be
// turned away before build, which merely asserts this.
bool StrokeOutline::handles (const juce::PathStrokeType& type) noexcept
{
    return type.getJointStyle() != juce::PathStrokeType::curved && type.getEndStyle() == juce::PathStrokeType::butt;
}

juce::Rectangle<float> StrokeOutline::getBoundsTransformed() const noexcept
{
    return getBounds().transformedBy (device);
}

// Takes points before the device transform. The first point sets both limits, which keeps min <=
// max and lets one test exclude the other.
void StrokeOutline::extendBounds (float x, float y) noexcept
{
    if (! anyPoint)
    {
        xMin = xMax = x;
        yMin = yMax = y;
        anyPoint = true;
        return;
    }

    if (x < xMin)      xMin = x;
    else if (x > xMax) xMax = x;

    if (y < yMin)      yMin = y;
    else if (y > yMax) yMax = y;
}

// Adds no line, though the point still counts towards the bounds. The bounds come first because
// transformPoint changes x and y in place.
void StrokeOutline::moveTo (float x, float y)
{
    extendBounds (x, y);

    if (! deviceIsIdentity)
        device.transformPoint (x, y);

    penX = startX = x;
    penY = startY = y;
}

void StrokeOutline::lineTo (float x, float y)
{
    extendBounds (x, y);

    if (! deviceIsIdentity)
        device.transformPoint (x, y);

    lines.push_back ({ penX, penY, x, y });
    penX = x;
    penY = y;
    hasLines = true;
}

void StrokeOutline::close()
{
    // Walking a path closes a subpath only where the pen is away from its start.
    if (penX != startX || penY != startY)
    {
        // The start is already within the bounds, and pen and start are both in device space, so
        // this skips lineTo, which would transform the point a second time.
        lines.push_back ({ penX, penY, startX, startY });
        penX = startX;
        penY = startY;
    }
}

// Draws the first edge up to its joint with the second. The second edge's far end is left to the
// next call, or to the caller at the end of a side.
void StrokeOutline::addEdgeAndJoint (float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    // An edge of no length has no direction to extend, so it gets the two-point joint as a bevel
    // does.
    if (bevelled || (x3 == x4 && y3 == y4) || (x1 == x2 && y1 == y2))
    {
        lineTo (x2, y2);
        lineTo (x3, y3);
        return;
    }

    float jx, jy, distanceBeyondLine1EndSquared;

    // On the inner side of a turn the offset edges usually cross, and both are cut off there.
    if (lineIntersection (x1, y1, x2, y2, x3, y3, x4, y4, jx, jy, distanceBeyondLine1EndSquared))
    {
        lineTo (jx, jy);
    }
    else if (distanceBeyondLine1EndSquared < maxMiterExtensionSquared && distanceBeyondLine1EndSquared > 0.0f)
    {
        lineTo (jx, jy);
    }
    else
    {
        // A miter reaching out too far becomes a blunt joint.
        lineTo (x2, y2);
        lineTo (x3, y3);
    }
}

// Needs at least one section. An open subpath gives a single outline around both sides; a closed
// one gives two loops running in opposite directions, so that their windings cancel inside the
// ring.
void StrokeOutline::addSubPath (bool isClosed)
{
    const auto& firstLine = subPath.front();

    auto lastX1 = firstLine.lx1;
    auto lastY1 = firstLine.ly1;
    auto lastX2 = firstLine.lx2;
    auto lastY2 = firstLine.ly2;

    if (isClosed)
    {
        moveTo (lastX1, lastY1);
    }
    else
    {
        moveTo (firstLine.rx2, firstLine.ry2);
        lineTo (lastX1, lastY1);   // a flat end
    }

    for (size_t i = 1; i < subPath.size(); ++i)
    {
        const auto& l = subPath[i];
        addEdgeAndJoint (lastX1, lastY1, lastX2, lastY2, l.lx1, l.ly1, l.lx2, l.ly2);

        lastX1 = l.lx1;
        lastY1 = l.ly1;
        lastX2 = l.lx2;
        lastY2 = l.ly2;
    }

    const auto& lastLine = subPath.back();

    if (isClosed)
    {
        const auto& l = subPath.front();
        // The last left edge is joined back to the first before the loop is closed.
        addEdgeAndJoint (lastX1, lastY1, lastX2, lastY2, l.lx1, l.ly1, l.lx2, l.ly2);

        close();
        moveTo (lastLine.rx1, lastLine.ry1);
    }
    else
    {
        lineTo (lastX2, lastY2);
        lineTo (lastLine.rx1, lastLine.ry1);   // a flat end
    }

    lastX1 = lastLine.rx1;
    lastY1 = lastLine.ry1;
    lastX2 = lastLine.rx2;
    lastY2 = lastLine.ry2;

    // Starts at the last section but one, as the last one's right edge is already held in lastX1
    // to lastY2.
    for (auto i = (int) subPath.size() - 1; --i >= 0;)
    {
        const auto& l = subPath[(size_t) i];
        addEdgeAndJoint (lastX1, lastY1, lastX2, lastY2, l.rx1, l.ry1, l.rx2, l.ry2);

        lastX1 = l.rx1;
        lastY1 = l.ry1;
        lastX2 = l.rx2;
        lastY2 = l.ry2;
    }

    if (isClosed)
        addEdgeAndJoint (lastX1, lastY1, lastX2, lastY2, lastLine.rx1, lastLine.ry1, lastLine.rx2, lastLine.ry2);
    else
        lineTo (lastX2, lastY2);

    close();
}

// The source transform is applied before the edges are offset and the device transform after, so
// the thickness is in the units between the two and the device transform scales or stretches the
// stroke. A greater extraAccuracy flattens curves more finely.
void StrokeOutline::build (const juce::PathStrokeType& type, const juce::Path& source, const juce::AffineTransform& sourceTransform,
                           float extraAccuracy, const juce::AffineTransform& deviceTransform)
{
    jassert (handles (type) && extraAccuracy > 0);

    lines.clear();
    subPath.clear();
    device = deviceTransform;
    deviceIsIdentity = deviceTransform.isIdentity();
    bevelled = type.getJointStyle() == juce::PathStrokeType::beveled;
    anyPoint = hasLines = false;
    xMin = xMax = yMin = yMax = 0.0f;
    penX = penY = startX = startY = 0.0f;

    const auto thickness = type.getStrokeThickness();

    // The results have been reset by now, so no thickness leaves an empty outline rather than the
    // previous one.
    if (thickness <= 0)
        return;

    // A miter may reach three thicknesses past the edge's end: for a thickness of 2 the limit is
    // 36, or 6 units.
    maxMiterExtensionSquared = 9.0f * thickness * thickness;
    width = 0.5f * thickness;

    juce::PathFlatteningIterator it (source, sourceTransform, juce::Path::defaultToleranceForMeasurement / extraAccuracy);

    LineSection l {};
    const float minSegmentLength = 0.0001f;

    while (it.next())
    {
        if (it.subPathIndex == 0)
        {
            // A subpath still held when the next one begins was never closed, so it is drawn with
            // flat ends.
            if (! subPath.empty())
            {
                addSubPath (false);
                subPath.clear();
            }

            l.x1 = it.x1;
            l.y1 = it.y1;
        }

        l.x2 = it.x2;
        l.y2 = it.y2;

        float dx = l.x2 - l.x1;
        float dy = l.y2 - l.y1;

        auto hypotSquared = dx * dx + dy * dy;

        // Pieces of length 0.01 or less are passed over while l.x1 and l.y1 stay put, so the next
        // piece is measured from the same start and no distance is lost. The closing and last
        // pieces are taken at any length, so that the subpath reaches its end.
        if (it.closesSubPath || hypotSquared > minSegmentLength || it.isLastInSubpath())
        {
            auto len = std::sqrt (hypotSquared);

            if (len == 0.0f)
            {
                // Avoids dividing by zero; both edges shrink to a point, which addEdgeAndJoint
                // recognises by its equal ends.
                l.rx1 = l.rx2 = l.lx1 = l.lx2 = l.x1;
                l.ry1 = l.ry2 = l.ly1 = l.ly2 = l.y1;
            }
            else
            {
                auto offset = width / len;
                dx *= offset;
                dy *= offset;

                // The right edge is stored backwards, from the section's end (rx1) to its start
                // (rx2), ready for the return walk. From (0,0) to (10,0) with a width of 1, the
                // left edge is (0,-1) to (10,-1) and the right one (10,1) to (0,1).
                l.rx2 = l.x1 - dy;
                l.ry2 = l.y1 + dx;
                l.lx1 = l.x1 + dy;
                l.ly1 = l.y1 - dx;

                l.lx2 = l.x2 + dy;
                l.ly2 = l.y2 - dx;
                l.rx1 = l.x2 - dy;
                l.ry1 = l.y2 + dx;
            }

            subPath.push_back (l);

            if (it.closesSubPath)
            {
                addSubPath (true);
                subPath.clear();
            }
            else
            {
                l.x1 = it.x2;
                l.y1 = it.y2;
            }
        }
    }

    // The final subpath has no successor to trigger its drawing, so it is drawn here if left open.
    if (! subPath.empty())
        addSubPath (false);
}
