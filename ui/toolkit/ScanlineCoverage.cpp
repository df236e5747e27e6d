#include "ScanlineCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

void ScanlineCoverage::start (juce::Rectangle<int> area, const juce::AffineTransform& transform)
{
    bounds = area;
    leftLimit = scale * bounds.getX();
    topLimit = scale * bounds.getY();
    rightLimit = scale * bounds.getRight();
    heightLimit = scale * bounds.getHeight();

    builtTransform = transform;
    walks = 0;
}

void ScanlineCoverage::build (juce::Rectangle<int> area, const juce::Path& path, const juce::AffineTransform& transform)
{
    start (area, transform);

    if (! takeLines (path, transform))
    {
        segments.clear();
        juce::PathFlatteningIterator iter (path, transform);

        while (iter.next())
            segments.push_back ({ iter.x1, iter.y1, iter.x2, iter.y2 });
    }

    buildFromSegments (path.isUsingNonZeroWinding());
}

void ScanlineCoverage::build (juce::Rectangle<int> area, std::vector<Segment>& lines, bool nonZeroWinding,
                              const juce::AffineTransform& transform)
{
    start (area, transform);
    std::swap (segments, lines);
    buildFromSegments (nonZeroWinding);
}

void ScanlineCoverage::buildFromSegments (bool nonZeroWinding)
{
    strays.clear();

    // Each line's items counted first, then written straight into their line's place in the
    // order the path gives them.
    const auto height = (size_t) juce::jmax (0, bounds.getHeight());
    lineStart.assign (height + 1, 0);

    for (const auto& segment : segments)
        addSteps<false> (segment);

    for (size_t y = 0; y < height; ++y)
        lineStart[y + 1] += lineStart[y];

    items.resize ((size_t) lineStart[height]);
    lineSize.assign (lineStart.begin(), lineStart.end() - 1);

    for (const auto& segment : segments)
        addSteps<true> (segment);

    // Each line settled into the other store, one after another; the line starts then follow.
    settled.resize (items.size());
    empty = true;
    int settledEnd = 0;

    for (size_t y = 0; y < height; ++y)
    {
        const auto count = settleLine (items.data() + lineStart[y], items.data() + lineStart[y + 1],
                                       settled.data() + settledEnd, nonZeroWinding);
        lineStart[y] = settledEnd;
        lineSize[y] = count;
        settledEnd += count;
        empty = empty && count <= 1;
    }

    lineStart[height] = settledEnd;
    std::swap (items, settled);
    built = true;
}

void ScanlineCoverage::splice (const std::vector<Patch>& patches)
{
    const auto height = (size_t) juce::jmax (0, bounds.getHeight());
    scratch.clear();
    splicedStart.resize (height + 1);
    splicedSize.resize (height);
    empty = true;
    walks = 0;

    for (size_t y = 0; y < height; ++y)
    {
        splicedStart[y] = (int) scratch.size();
        const auto* old = items.data() + lineStart[y];
        const auto* const oldEnd = old + lineSize[y];

        for (const auto& patch : patches)
        {
            const auto from = patch.x0 * scale, to = patch.x1 * scale;

            while (old < oldEnd && old->x < from)
                scratch.push_back (*old++);

            while (old < oldEnd && old->x < to)
                ++old;

            const auto& other = *patch.coverage;
            jassert (other.bounds.getY() == bounds.getY() && other.bounds.getHeight() == bounds.getHeight());
            const auto* in = other.items.data() + other.lineStart[y];

            for (const auto* const inEnd = in + other.lineSize[y]; in < inEnd; ++in)
                if (in->x >= from && in->x < to)
                    scratch.push_back (*in);
        }

        while (old < oldEnd)
            scratch.push_back (*old++);

        splicedSize[y] = (int) scratch.size() - splicedStart[y];
        empty = empty && splicedSize[y] <= 1;
    }

    splicedStart[height] = (int) scratch.size();
    std::swap (items, scratch);
    std::swap (lineStart, splicedStart);
    std::swap (lineSize, splicedSize);
}

// A path of straight lines only (as a stroke's outline is) read element by element, giving
// the lines juce::PathFlatteningIterator gives; false at the first curve.
bool ScanlineCoverage::takeLines (const juce::Path& path, const juce::AffineTransform& transform)
{
    segments.clear();
    const auto identity = transform.isIdentity();
    float x = 0.0f, y = 0.0f, startX = 0.0f, startY = 0.0f;

    for (juce::Path::Iterator it (path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo:
            {
                auto toX = it.x1, toY = it.y1;

                if (! identity)
                    transform.transformPoint (toX, toY);

                if (it.elementType == juce::Path::Iterator::lineTo)
                {
                    segments.push_back ({ x, y, toX, toY });
                }
                else
                {
                    startX = toX;
                    startY = toY;
                }

                x = toX;
                y = toY;
                break;
            }

            case juce::Path::Iterator::closePath:
                if (x != startX || y != startY)
                {
                    segments.push_back ({ x, y, startX, startY });
                    x = startX;
                    y = startY;
                }

                break;

            case juce::Path::Iterator::quadraticTo:
            case juce::Path::Iterator::cubicTo:
            default:
                return false;
        }
    }

    return true;
}

namespace
{
    // The edge table's step (1/256 pixel rows) for a line moving x by (int) slope pixels a row,
    // below 255.
    constexpr auto stepSizes = []
    {
        std::array<int, 255> sizes {};

        for (size_t i = 0; i < sizes.size(); ++i)
            sizes[i] = 256 / (1 + (int) i);   // 256 down to 1

        return sizes;
    }();
}

// The edge table's steps: each line crossed in steps of at most one scan line and short
// enough that x moves by about a pixel, x rounded at the middle of each step. Counting adds
// each scan line's number of steps to the count after its line's; storing puts each step in
// its line's next item.
template <bool store>
void ScanlineCoverage::addSteps (const Segment& s)
{
    auto y1 = juce::roundToInt (s.y1 * 256.0f);
    auto y2 = juce::roundToInt (s.y2 * 256.0f);

    if (y1 == y2)
        return;

    y1 -= topLimit;
    y2 -= topLimit;

    const auto startY = y1;
    int direction = -1;

    if (y1 > y2)
    {
        std::swap (y1, y2);
        direction = 1;
    }

    y1 = juce::jmax (0, y1);
    y2 = juce::jmin (heightLimit, y2);

    if (y1 >= y2)
        return;

    const double multiplier = (s.x2 - s.x1) / (s.y2 - s.y1);
    const auto slope = std::abs (multiplier);
    // 256 / (1 + (int) slope) limited to 1..256, without converting a slope too large for an int;
    // looked up rather than divided, for every line of every path.
    const auto stepSize = slope < 255.0 ? stepSizes[(size_t) slope] : 1;

    if constexpr (! store)
    {
        // Steps start afresh on each scan line: ceil (length / stepSize) of them on each.
        const auto stepsOver = [stepSize] (int length) { return stepSize == 256 ? 1 : (length + stepSize - 1) / stepSize; };
        auto line = y1 >> 8;
        const auto lastLine = (y2 - 1) >> 8;

        if (line == lastLine)
        {
            lineStart[(size_t) line + 1] += stepsOver (y2 - y1);
            return;
        }

        lineStart[(size_t) line + 1] += stepsOver (256 - (y1 & 255));
        const auto perLine = stepsOver (256);

        while (++line < lastLine)
            lineStart[(size_t) line + 1] += perLine;

        lineStart[(size_t) lastLine + 1] += stepsOver (y2 - (lastLine << 8));
        return;
    }

    const double startX = 256.0f * s.x1;
    const auto lineLeft = (int) (256.0f * juce::jmin (s.x1, s.x2)), lineRight = (int) (256.0f * juce::jmax (s.x1, s.x2));
    // A step lands at most about |multiplier| / 256 pixels beyond its line's ends (its rows are
    // rounded to 1/256 pixel): below this slope never a stray's 2 pixels.
    const auto mayStray = slope >= 255.0;

    do
    {
        const auto step = juce::jmin (stepSize, y2 - y1, 256 - (y1 & 255));
        const auto line = (size_t) y1 >> 8;   // y1 is never negative here
        auto x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));

        if (mayStray && (x < lineLeft - strayMargin || x > lineRight + strayMargin))
            strays.push_back ({ x, lineLeft, lineRight });

        if (x < leftLimit)
            x = leftLimit;
        else if (x >= rightLimit)
            x = rightLimit - 1;

        jassert (lineSize[line] < lineStart[line + 1]);
        items[(size_t) lineSize[line]++] = { x, direction * step };
        y1 += step;
    }
    while (y1 < y2);
}

// As the edge table's sanitiseLevels: sorted by x, edges at one x merged, and the running
// winding turned into a level of 0 to 255, written from dest on; returns how many were
// written. Edges at one x are summed, so their order after sorting does not matter.
int ScanlineCoverage::settleLine (Item* begin, Item* end, Item* dest, bool nonZeroWinding)
{
    if (begin == end)
        return 0;

    // The line's two sorted runs, merged as they are settled.
    const auto split = sortLine (begin, end);
    const Item* a = begin;
    const Item* b = split;
    const Item* const aEnd = split;
    const Item* const bEnd = end;

    const auto next = [&]() -> const Item&
    {
        return (b == bEnd || (a != aEnd && a->x <= b->x)) ? *a++ : *b++;
    };

    const auto settle = [nonZeroWinding] (int level)
    {
        auto corrected = std::abs (level);

        if (corrected >= scale)
        {
            if (nonZeroWinding)
            {
                corrected = 255;
            }
            else
            {
                corrected &= 511;

                if (corrected >= scale)
                    corrected = 511 - corrected;
            }
        }

        return corrected;
    };

    auto* const first = dest;
    const auto& start = next();
    auto x = start.x;
    auto level = start.level;

    while (a != aEnd || b != bEnd)
    {
        const auto& item = next();

        if (item.x != x)
        {
            *dest++ = { x, settle (level) };
            x = item.x;
        }

        level += item.level;
    }

    *dest++ = { x, 0 };
    return (int) (dest - first);
}

// A line's edges come in the path's order. An outline runs right along a curve and back, so a
// line holds items rising in x, give or take the few pixels a turn steps back, up to the
// rightmost one, and falling after it: each part is nearly sorted once the falling one is
// turned round, cheap to sort by insertion, and the two are then merged as they are settled.
// A line that is more ragged than that is sorted outright. Returns where the second sorted
// run begins (the end when the whole line is one).
ScanlineCoverage::Item* ScanlineCoverage::sortLine (Item* begin, Item* end)
{
    const auto byX = [] (const Item& a, const Item& b) { return a.x < b.x; };
    const auto num = end - begin;

    if (num <= 16)
    {
        sortNearlySorted (begin, end, num * num);
        return end;
    }

    auto* split = std::max_element (begin, end, byX) + 1;
    std::reverse (split, end);

    if (! sortNearlySorted (begin, split, 8 * num) || ! sortNearlySorted (split, end, 8 * num))
    {
        std::sort (begin, end, byX);
        return end;
    }

    return split;
}

// Insertion sort, giving up (false) once it has moved more than maxMoves items.
bool ScanlineCoverage::sortNearlySorted (Item* begin, Item* end, std::ptrdiff_t maxMoves) noexcept
{
    if (end - begin < 2)
        return true;

    std::ptrdiff_t moves = 0;

    for (auto* i = begin + 1; i < end; ++i)
    {
        const auto item = *i;

        // Most items are in place already.
        if (! (item.x < (i - 1)->x))
            continue;

        auto* j = i;

        do
        {
            *j = *(j - 1);
            --j;
        }
        while (j > begin && item.x < (j - 1)->x);

        *j = item;
        moves += i - j;

        if (moves > maxMoves)
            return false;
    }

    return true;
}
