#include "CoverageRuns.h"

void CoverageRuns::begin (int firstLine, int lines)
{
    firstY = firstLine;
    numLines = lines;
    closedLines = 0;
    runs.clear();
    levels.clear();
    lineStart.resize ((std::size_t) numLines + 1);
}

// Lines up to y (those the walk passed over included) start where the runs end now.
void CoverageRuns::closeLinesUpTo (int y)
{
    for (; closedLines <= y && closedLines <= numLines; ++closedLines)
        lineStart[(std::size_t) closedLines] = (int) runs.size();
}

void CoverageRuns::end()
{
    closeLinesUpTo (numLines);
}

void CoverageRuns::setEdgeTableYPos (int y)
{
    line = y - firstY;
    closeLinesUpTo (line);
}

void CoverageRuns::handleEdgeTablePixel (int x, int level)
{
    if (runs.size() > (std::size_t) lineStart[(std::size_t) line])
    {
        auto& last = runs.back();

        if (last.level < 0 && last.x + last.count == x)
        {
            ++last.count;
            levels.push_back ((std::uint8_t) level);
            return;
        }
    }

    runs.push_back ({ x, 1, -1, (int) levels.size() });
    levels.push_back ((std::uint8_t) level);
}

void CoverageRuns::handleEdgeTableLine (int x, int width, int level)
{
    // A few full pixels join the single ones around them.
    if (level >= 255 && width <= shortLine)
    {
        for (int i = 0; i < width; ++i)
            handleEdgeTablePixel (x + i, 255);

        return;
    }

    runs.push_back ({ x, width, level, 0 });
}
