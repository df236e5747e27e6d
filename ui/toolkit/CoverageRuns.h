#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A coverage's walk written down: what a filler is called with, line by line, with neighbouring
// single pixels gathered into one run of levels (255 standing for a full pixel). Filling from it
// again skips the walk's work per edge. Fed as a filler by the coverage's own walk. [message thread]
class CoverageRuns
{
public:
    void begin (int firstLine, int numLines);
    void end();

    void setEdgeTableYPos (int y);
    void handleEdgeTablePixel (int x, int level);
    void handleEdgeTablePixelFull (int x)   { handleEdgeTablePixel (x, 255); }
    void handleEdgeTableLine (int x, int width, int level);

    // Calls filler.handleEdgeTablePixels (x, levels, count) for each run of single pixels and
    // handleEdgeTableLine for each line, in the order the walk made them.
    template <class Filler>
    void replay (Filler& filler) const noexcept
    {
        for (int y = 0; y < numLines; ++y)
        {
            const auto* run = runs.data() + lineStart[(std::size_t) y];
            const auto* const runEnd = runs.data() + lineStart[(std::size_t) y + 1];

            if (run == runEnd)
                continue;

            filler.setEdgeTableYPos (firstY + y);

            for (; run < runEnd; ++run)
            {
                if (run->level < 0)
                    filler.handleEdgeTablePixels (run->x, levels.data() + run->first, run->count);
                else
                    filler.handleEdgeTableLine (run->x, run->count, run->level);
            }
        }
    }

private:
    struct Run
    {
        int x, count, level, first;   // level < 0: count single pixels, their levels from first
    };

    void closeLinesUpTo (int y);

    static constexpr int shortLine = 4;

    std::vector<Run> runs;
    std::vector<std::uint8_t> levels;
    std::vector<int> lineStart;   // numLines + 1
    int firstY = 0, numLines = 0, line = 0, closedLines = 0;   // lines before closedLines have their start
};
