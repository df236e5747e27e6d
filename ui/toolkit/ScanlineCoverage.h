#pragma once

#include "CoverageRuns.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

// A path's coverage by scan line, the same table juce::EdgeTable builds from a path (the same
// flattening, fixed-point steps, winding and levels) and walked the same way, so that JUCE's
// fillers draw the same pixels from it. Kept between uses, so an unchanged path need not be
// built again and nothing is allocated once sizes settle; each line's items are counted before
// they are written, and sorted as the two nearly sorted halves an outline gives, where the
// edge table grows and copies one wide table and sorts each line outright. [message thread]
class ScanlineCoverage
{
public:
    // The coverage of the path under the transform, within bounds (device pixels).
    void build (juce::Rectangle<int> bounds, const juce::Path& path, const juce::AffineTransform& transform);

    // A line of a flattened path, in device pixels.
    struct Segment
    {
        float x1, y1, x2, y2;
    };

    // As build, from the lines that the path's flattening under the transform gives, in its
    // order. The lines are taken: the vector is handed back with other contents.
    void build (juce::Rectangle<int> bounds, std::vector<Segment>& lines, bool nonZeroWinding,
                const juce::AffineTransform& transform);

    // Whether the last build was for these bounds and this transform and has not been
    // forgotten since; whoever owns the path forgets the coverage when the path changes.
    bool isBuiltFor (juce::Rectangle<int> area, const juce::AffineTransform& transform) const noexcept
    {
        return built && bounds == area && builtTransform == transform;
    }

    void forget() noexcept
    {
        built = false;
        walks = 0;
    }

    // Columns [x0, x1) of another coverage, built over the same rows from a path that differs
    // from this one's only within those columns, and over columns reaching one beyond them on
    // each side (or to this coverage's own edge there): its items there are those this
    // coverage would hold if built from that path, and take the place of its own.
    struct Patch
    {
        int x0 = 0, x1 = 0;
        const ScanlineCoverage* coverage = nullptr;
    };

    // Patches in x order, none overlapping another.
    void splice (const std::vector<Patch>& patches);

    juce::Rectangle<int> getBounds() const noexcept   { return bounds; }

    // An item the table puts well away from its own line: a nearly flat line whose ends round
    // to different sub-rows gets a step whose x follows the line's slope far beyond its end.
    // Positions in 1/256 device pixels, before the table's edges gather them.
    struct Stray
    {
        int x, lineLeft, lineRight;
    };

    // Those of the last build (splicing leaves them as they were).
    const std::vector<Stray>& getStrays() const noexcept   { return strays; }

    // How far (1/256 pixel) an item may lie beyond its line's ends without being a stray.
    static constexpr int strayMargin = 2 * 256;

    // True when no line has a run to draw (what juce::EdgeTable::isEmpty finds).
    bool isEmpty() const noexcept   { return empty; }

    // Calls the filler as juce::EdgeTable::iterate does.
    template <class Filler>
    void iterate (Filler& filler) const noexcept
    {
        // Items lie at or right of the bounds' left edge: from x = 0 on, a shift divides as
        // the table's signed division does.
        if (bounds.getX() >= 0)
            iterateLines<Shift> (filler);
        else
            iterateLines<Divide> (filler);
    }

    // As iterate, for a filler that also takes runs of neighbouring single pixels
    // (handleEdgeTablePixels (x, levels, count), 255 standing for a full pixel). A coverage
    // walked again unchanged is written down as runs on its second walk and filled from them.
    template <class Filler>
    void iterateAgain (Filler& filler) const
    {
        if (walks < recordAt)
        {
            if (++walks < recordAt)
            {
                iterate (filler);
                return;
            }

            runs.begin (bounds.getY(), bounds.getHeight());
            iterate (runs);
            runs.end();
        }

        runs.replay (filler);
    }

private:
    static constexpr int scale = 256;

    struct Shift
    {
        static int pixel (int x) noexcept   { return (int) ((unsigned int) x >> 8); }
    };

    struct Divide
    {
        static int pixel (int x) noexcept   { return x / scale; }
    };

    template <class Pixel, class Filler>
    void iterateLines (Filler& filler) const noexcept
    {
        for (int y = 0; y < bounds.getHeight(); ++y)
        {
            int numPoints = lineSize[(size_t) y];

            if (--numPoints <= 0)
                continue;

            const auto* item = items.data() + lineStart[(size_t) y];
            int x = item->x;
            int levelAccumulator = 0;

            filler.setEdgeTableYPos (bounds.getY() + y);

            while (--numPoints >= 0)
            {
                const int level = item->level;
                ++item;
                const int endX = item->x;
                const int endOfRun = Pixel::pixel (endX);

                if (endOfRun == Pixel::pixel (x))
                {
                    levelAccumulator += (endX - x) * level;
                }
                else
                {
                    levelAccumulator += (0x100 - (x & 0xff)) * level;
                    levelAccumulator = Shift::pixel (levelAccumulator);   // never negative
                    x = Pixel::pixel (x);

                    if (levelAccumulator > 0)
                    {
                        if (levelAccumulator >= 255)
                            filler.handleEdgeTablePixelFull (x);
                        else
                            filler.handleEdgeTablePixel (x, levelAccumulator);
                    }

                    if (level > 0)
                    {
                        const int numPix = endOfRun - ++x;

                        if (numPix > 0)
                            filler.handleEdgeTableLine (x, numPix, level);
                    }

                    levelAccumulator = (endX & 0xff) * level;
                }

                x = endX;
            }

            levelAccumulator = Shift::pixel (levelAccumulator);   // never negative

            if (levelAccumulator > 0)
            {
                x = Pixel::pixel (x);

                if (levelAccumulator >= 255)
                    filler.handleEdgeTablePixelFull (x);
                else
                    filler.handleEdgeTablePixel (x, levelAccumulator);
            }
        }
    }

    struct Item
    {
        // Left as they are when the stores grow: every item is written before it is read.
        Item() noexcept {}
        constexpr Item (int xIn, int levelIn) noexcept : x (xIn), level (levelIn) {}

        int x, level;
    };

    void start (juce::Rectangle<int> area, const juce::AffineTransform& transform);
    void buildFromSegments (bool nonZeroWinding);
    bool takeLines (const juce::Path& path, const juce::AffineTransform& transform);
    template <bool store>
    void addSteps (const Segment& s);
    static int settleLine (Item* begin, Item* end, Item* dest, bool nonZeroWinding);
    static Item* sortLine (Item* begin, Item* end);
    static bool sortNearlySorted (Item* begin, Item* end, std::ptrdiff_t maxMoves) noexcept;

    juce::Rectangle<int> bounds;
    juce::AffineTransform builtTransform;
    bool built = false, empty = true;
    int leftLimit = 0, topLimit = 0, rightLimit = 0, heightLimit = 0;

    std::vector<Segment> segments; // the flattened path
    std::vector<Item> items;       // line by line, each sorted by x and its levels settled
    std::vector<int> lineStart;    // where each line's items begin
    std::vector<int> lineSize;     // while building, the next free item of each line; then
                                   // how many items each line has once settled
    std::vector<Item> settled;     // where the lines are settled while building
    std::vector<Item> scratch;     // for splicing
    std::vector<int> splicedStart, splicedSize;
    std::vector<Stray> strays;

    static constexpr int recordAt = 3;
    mutable int walks = 0;   // since the items last changed
    mutable CoverageRuns runs;
};
