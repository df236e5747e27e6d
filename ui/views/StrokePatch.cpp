#include "StrokePatch.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Elements taken beyond those that matter on each side, so that the ends of a stretch
    // (its flat ends, and the first and last joints the whole curve would have had there)
    // lie well away from the columns it is built for.
    constexpr int spareElements = 3;

    // How far (device pixels) beyond its line's ends the table may put an item that is not a
    // stray, and a pixel more for its anti-aliasing.
    constexpr int itemMargin = ScanlineCoverage::strayMargin / 256 + 1;

    // How far across (device pixels) a stroke's coverage reaches from its curve: half the
    // width, and a mitred corner up to three widths beyond that, but no more than half the
    // width for a curve that runs left to right, where the sharpest corners point up or down;
    // then the items' margin.
    float reachOf (const juce::PathStrokeType& type, const CurveElements& curve, const juce::AffineTransform& transform)
    {
        const auto widths = curve.runsLeftToRight() ? 0.5f : 3.5f;
        return widths * type.getStrokeThickness() * transform.mat00 + (float) itemMargin;
    }
}

juce::Range<float> StrokePatch::outlineReach (const CurveElements& curve, int first, int last,
                                              const juce::PathStrokeType& type, float accuracy)
{
    curve.copyRange (first, last, stretch);

    if (StrokeOutline::handles (type))
    {
        outlineLines.build (type, stretch, {}, accuracy, {});
        const auto box = outlineLines.getBounds();
        return { box.getX(), box.getRight() };
    }

    type.createStrokedPath (outline, stretch, {}, accuracy);
    const auto box = outline.getBounds();
    return { box.getX(), box.getRight() };
}

// The device columns where the new outline differs from the old: around each run of changed
// elements, wherever the stroke of that stretch, before or after, reaches. Strips closer than
// the margin a patch is built with are merged.
bool StrokePatch::findStrips (const CurveElements& before, const CurveElements& after, const juce::PathStrokeType& type,
                              float accuracy, const juce::AffineTransform& transform, juce::Rectangle<int> bounds, float reach)
{
    strips.clear();
    const auto n = after.size();

    for (int i = 1; i < n;)
    {
        if (before.sameElement (i, after))
        {
            ++i;
            continue;
        }

        auto j = i;

        while (j + 1 < n && ! before.sameElement (j + 1, after))
            ++j;

        const auto first = juce::jmax (1, i - spareElements);
        const auto last = juce::jmin (n - 1, j + spareElements);
        const auto changed = outlineReach (before, first, last, type, accuracy)
                                 .getUnionWith (outlineReach (after, first, last, type, accuracy));
        const auto x0 = juce::jmax (bounds.getX(), (int) std::floor (changed.getStart() * transform.mat00 + transform.mat02) - itemMargin);
        const auto x1 = juce::jmin (bounds.getRight(), (int) std::ceil (changed.getEnd() * transform.mat00 + transform.mat02) + itemMargin);

        if (x0 < x1)
            strips.push_back ({ x0, x1 });

        i = j + 1;
    }

    if (strips.empty())
        return false;

    std::sort (strips.begin(), strips.end(), [] (const Strip& a, const Strip& b) { return a.x0 < b.x0; });

    auto merged = strips.begin();

    for (auto s = strips.begin() + 1; s != strips.end(); ++s)
    {
        if ((float) (s->x0 - merged->x1) < 2.0f * reach)
            merged->x1 = juce::jmax (merged->x1, s->x1);
        else
            *++merged = *s;
    }

    strips.erase (merged + 1, strips.end());

    // Each patch strokes its columns and a margin on each side: past half the width a whole
    // new build costs less.
    auto cost = 0.0f;

    for (const auto& s : strips)
        cost += (float) (s.x1 - s.x0) + 2.0f * reach;

    return cost < 0.5f * (float) bounds.getWidth();
}

// Whether a stray item of the kept coverage lies between its line and a strip, or its line is
// near one (and may have changed): a patch would lose it, keep it stale, or build the strip's
// coverage on a winding that counts it on the wrong side.
bool StrokePatch::straysMeet (const ScanlineCoverage& coverage, float reach) const
{
    for (const auto& stray : coverage.getStrays())
    {
        const juce::Range<float> span ((float) juce::jmin (stray.x, stray.lineLeft), (float) juce::jmax (stray.x, stray.lineRight) + 1.0f);

        for (const auto& s : strips)
            if (span.intersects ({ 256.0f * ((float) s.x0 - reach), 256.0f * ((float) s.x1 + reach) }))
                return true;
    }

    return false;
}

bool StrokePatch::apply (ScanlineCoverage& coverage, const CurveElements& before, const CurveElements& after,
                         const juce::PathStrokeType& type, float accuracy, const juce::AffineTransform& transform)
{
    if (before.size() != after.size() || after.size() < 2 || transform.mat01 != 0.0f || transform.mat10 != 0.0f
        || ! (transform.mat00 > 0.0f))
        return false;

    const auto bounds = coverage.getBounds();
    const auto reach = reachOf (type, after, transform);

    if (! findStrips (before, after, type, accuracy, transform, bounds, reach) || straysMeet (coverage, reach))
        return false;

    const auto toUser = [&transform] (float x) { return (x - transform.mat02) / transform.mat00; };

    if (patchCoverages.size() < strips.size())
        patchCoverages.resize (strips.size());

    patches.clear();

    for (size_t k = 0; k < strips.size(); ++k)
    {
        const auto& s = strips[k];

        // Built a column beyond the strip on each side (or to the edge), so that the items
        // within it are never those the edge of a table gathers.
        const auto left = s.x0 == bounds.getX() ? s.x0 : s.x0 - 1;
        const auto right = s.x1 == bounds.getRight() ? s.x1 : s.x1 + 1;
        const juce::Range<float> near (toUser ((float) left - reach), toUser ((float) right + reach));

        auto first = -1, last = -1;
        const auto n = after.size();
        auto i = 1;

        // A curve running left to right has its elements' reaches rising: those ending left of
        // the strip's are skipped by bisection, and none starting right of it can follow.
        const auto rising = after.runsLeftToRight();

        if (rising)
        {
            for (auto end = n; i < end;)
            {
                const auto mid = i + (end - i) / 2;

                if (after.reachOf (mid).getEnd() < near.getStart())
                    i = mid + 1;
                else
                    end = mid;
            }
        }

        for (; i < n; ++i)
        {
            const auto spans = after.reachOf (i);

            if (rising && spans.getStart() >= near.getEnd())
                break;

            if (spans.intersects (near) || near.contains (spans.getStart()))
            {
                if (first < 0)
                    first = i;

                last = i;
            }
        }

        const juce::Rectangle<int> area (left, bounds.getY(), right - left, bounds.getHeight());
        stretch.clear();

        if (first >= 0)
            after.copyRange (juce::jmax (1, first - spareElements), juce::jmin (after.size() - 1, last + spareElements), stretch);

        if (StrokeOutline::handles (type))
        {
            outlineLines.build (type, stretch, {}, accuracy, transform);
            patchCoverages[k].build (area, outlineLines.lines, true, transform);
        }
        else
        {
            type.createStrokedPath (outline, stretch, {}, accuracy);
            patchCoverages[k].build (area, outline, transform);
        }

        if (! patchCoverages[k].getStrays().empty())
            return false;

        patches.push_back ({ s.x0, s.x1, &patchCoverages[k] });
    }

    coverage.splice (patches);
    return true;
}
