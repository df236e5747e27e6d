#include "ClippedCurvePath.h"

#include <cmath>

namespace
{
    // Halvings of a cubic that crosses an edge before the piece at the crossing is taken as
    // straight: by then it spans a millionth of the curve's width.
    constexpr int maxDepth = 20;

    bool isFinite (juce::Point<double> p) noexcept
    {
        return std::isfinite (p.x) && std::isfinite (p.y);
    }

    // The lowest and highest y a cubic reaches between its ends.
    std::pair<double, double> yExtentOf (double y0, double y1, double y2, double y3) noexcept
    {
        auto low = std::min (y0, y3), high = std::max (y0, y3);

        const auto take = [&] (double t)
        {
            if (! (t > 0.0 && t < 1.0))
                return;

            const auto u = 1.0 - t;
            const auto y = u * u * u * y0 + 3.0 * u * u * t * y1 + 3.0 * u * t * t * y2 + t * t * t * y3;
            low = std::min (low, y);
            high = std::max (high, y);
        };

        // Where dy/dt = 0: a t^2 + b t + c = 0.
        const auto a = -y0 + 3.0 * y1 - 3.0 * y2 + y3;
        const auto b = 2.0 * (y0 - 2.0 * y1 + y2);
        const auto c = y1 - y0;

        if (a == 0.0)
        {
            if (b != 0.0)
                take (-c / b);
        }
        else if (const auto discriminant = b * b - 4.0 * a * c; discriminant >= 0.0)
        {
            const auto q = -0.5 * (b + std::copysign (std::sqrt (discriminant), b));
            take (q / a);

            if (q != 0.0)
                take (c / q);
        }

        return { low, high };
    }
}

ClippedCurvePath::ClippedCurvePath (juce::Path& target, float topEdge, float bottomEdge) noexcept
    : path (target), top (topEdge), bottom (bottomEdge)
{
}

double ClippedCurvePath::clampY (double y) const noexcept
{
    return std::isnan (y) ? (double) bottom : juce::jlimit ((double) top, (double) bottom, y);
}

void ClippedCurvePath::startNewSubPath (juce::Point<float> p)
{
    current = p;
    path.startNewSubPath (p.x, (float) clampY (p.y));
}

void ClippedCurvePath::clippedLine (Point from, Point to)
{
    struct Crossing
    {
        double t, edge;
    };

    Crossing crossings[2];
    int count = 0;

    for (const auto edge : { (double) top, (double) bottom })
    {
        if ((from.y < edge && to.y > edge) || (from.y > edge && to.y < edge))
        {
            const auto t = (edge - from.y) / (to.y - from.y);

            if (std::isfinite (t))
                crossings[count++] = { t, edge };
        }
    }

    if (count == 2 && crossings[1].t < crossings[0].t)
        std::swap (crossings[0], crossings[1]);

    // Between crossings the line is wholly inside or wholly beyond an edge, where it runs
    // along that edge.
    for (int i = 0; i < count; ++i)
        path.lineTo ((float) (from.x + (to.x - from.x) * crossings[i].t), (float) crossings[i].edge);

    path.lineTo ((float) to.x, (float) clampY (to.y));
}

void ClippedCurvePath::clippedCubic (Point p0, Point p1, Point p2, Point p3, int depth)
{
    if (! (isFinite (p0) && isFinite (p1) && isFinite (p2) && isFinite (p3)))
    {
        clippedLine (p0, p3);
        return;
    }

    const auto [low, high] = yExtentOf (p0.y, p1.y, p2.y, p3.y);

    if (low >= top && high <= bottom)
    {
        path.cubicTo ((float) p1.x, (float) p1.y, (float) p2.x, (float) p2.y, (float) p3.x, (float) p3.y);
        return;
    }

    // Wholly beyond one edge: along it (the path is at that edge already).
    if (high <= top || low >= bottom)
    {
        path.lineTo ((float) p3.x, (float) clampY (p3.y));
        return;
    }

    if (depth >= maxDepth)
    {
        clippedLine (p0, p3);
        return;
    }

    // Halved where t = 0.5 (de Casteljau).
    const auto p01 = (p0 + p1) * 0.5, p12 = (p1 + p2) * 0.5, p23 = (p2 + p3) * 0.5;
    const auto p012 = (p01 + p12) * 0.5, p123 = (p12 + p23) * 0.5;
    const auto middle = (p012 + p123) * 0.5;

    clippedCubic (p0, p01, p012, middle, depth + 1);
    clippedCubic (middle, p123, p23, p3, depth + 1);
}
