/*
 * Pins down the arithmetic between sample positions and pixel columns. A mapping is built from a
 * sample count, zoom, scroll and a width in columns, which fix the visible part; the column, range
 * and cursor queries are then answered relative to that part. The lane tests are separate: they
 * turn a sample value into a height and need no mapping object.
 */
#include "ui/views/ColumnMapping.h"

#include <gtest/gtest.h>

TEST (ColumnMapping, VisiblePartFollowsZoomAndScroll)
{
    struct Case { float zoom, scroll; int first, last; };

    // The visible length is 96000 / zoom and the start is scroll * 96000, with scroll held to 0 ..
    // 1 - 1/zoom. At zoom 4, scroll 0.9 becomes 0.75, so the part starts at 72000 and still ends
    // on the last sample.
    const Case cases[] = {
        { 1.0f, 0.0f, 0, 96000 },
        { 1.0f, 0.4f, 0, 96000 },       // nothing to scroll at zoom 1
        { 4.0f, 0.5f, 48000, 72000 },
        { 4.0f, 0.9f, 72000, 96000 },   // at most 1 - 1/zoom
        { 4.0f, -1.0f, 0, 24000 },
        { 32.0f, 0.5f, 48000, 51000 },
    };

    for (const auto& c : cases)
    {
        const ColumnMapping mapping (96000, c.zoom, c.scroll, 960);
        EXPECT_EQ (mapping.getFirst(), c.first) << "zoom " << c.zoom << " scroll " << c.scroll;
        EXPECT_EQ (mapping.getLast(), c.last) << "zoom " << c.zoom << " scroll " << c.scroll;
    }
}

TEST (ColumnMapping, ColumnsCoverTheirSamplesWithoutGapsOrOverlap)
{
    // 6000 samples give 6.25, about 857.1 and exactly 6 per column, so uneven divisions are
    // covered too. Each column must start where the one before ended, or samples would be skipped
    // or drawn twice.
    for (const auto width : { 960, 7, 1000 })
    {
        const ColumnMapping mapping (6000, 1.0f, 0.0f, width);
        int expectedStart = 0;

        for (int x = 0; x < width; ++x)
        {
            const auto samples = mapping.samplesOfColumn (x);
            EXPECT_EQ (samples.getStart(), expectedStart) << "width " << width << " column " << x;
            expectedStart = samples.getEnd();
        }

        EXPECT_EQ (expectedStart, 6000) << "width " << width;
    }

    // More columns than samples: most columns hold none.
    const ColumnMapping zoomedIn (6000, 32.0f, 0.0f, 960);
    EXPECT_TRUE (zoomedIn.samplesOfColumn (0).isEmpty());
    EXPECT_LE (zoomedIn.samplesOfColumn (959).getEnd(), zoomedIn.getLast());
}

TEST (ColumnMapping, SampleRangesMapToTheColumnsThatShowThem)
{
    struct Case { int from, to; int colA, colB; };

    // 100 samples per column.
    const Case cases[] = {
        { 0, 100, 0, 1 },
        { 150, 250, 1, 3 },
        { 31200, 31201, 312, 313 },
        { -500, 50, 0, 1 },
        { 95950, 200000, 959, 960 },
    };

    const ColumnMapping mapping (96000, 1.0f, 0.0f, 960);

    for (const auto& c : cases)
    {
        const auto columns = mapping.columnsFor (c.from, c.to);
        EXPECT_EQ (columns.getStart(), c.colA) << c.from << ".." << c.to;
        EXPECT_EQ (columns.getEnd(), c.colB) << c.from << ".." << c.to;
    }

    // Outside the visible part nothing is drawn.
    EXPECT_TRUE (ColumnMapping (96000, 4.0f, 0.0f, 960).columnsFor (30000, 40000).isEmpty());
}

TEST (ColumnMapping, CursorStandsOnlyInsideTheWindowAndTheVisiblePart)
{
    // Positions that fall exactly on the left or right edge (x = 0 and x = 960) give no cursor.
    const ColumnMapping whole (96000, 1.0f, 0.0f, 960);
    EXPECT_FLOAT_EQ (*whole.cursorX (31200, 960.0f), 312.0f);
    EXPECT_FALSE (whole.cursorX (0, 960.0f).has_value());
    EXPECT_FALSE (whole.cursorX (96000, 960.0f).has_value());

    // Samples 48000..72000 are visible, so 60000 lies halfway, at 480, while 31200 lies before the
    // part.
    const ColumnMapping zoomed (96000, 4.0f, 0.5f, 960);
    EXPECT_FLOAT_EQ (*zoomed.cursorX (60000, 960.0f), 480.0f);
    EXPECT_FALSE (zoomed.cursorX (31200, 960.0f).has_value());
}

TEST (ColumnMapping, LanesMapAndClampSampleValues)
{
    struct Case { bool primary, split; float value, scale, y; };

    // Unsplit, both channels share a lane centred on 200: -0.5 * 0.75 = -0.375 lands 75 px lower,
    // at 275. Split, the secondary lane is 200..400 with its zero line at 300, and -10 clamps to
    // its bottom.
    const Case cases[] = {
        { true, false, 0.0f, 1.0f, 200.0f },
        { true, false, 1.0f, 1.0f, 0.0f },
        { false, false, -0.5f, 0.75f, 275.0f },
        { true, false, 3.0f, 1.0f, 0.0f },       // clamped to the lane
        { true, true, 1.0f, 1.0f, 0.0f },
        { false, true, 0.0f, 1.0f, 300.0f },
        { false, true, -2.0f, 5.0f, 400.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ColumnMapping::laneFor (c.primary, c.split, 400.0f).yFor (c.value, c.scale), c.y)
            << (c.primary ? "primary" : "secondary") << (c.split ? " split" : "") << " value " << c.value;
}
