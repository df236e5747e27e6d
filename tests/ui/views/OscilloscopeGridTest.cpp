/*
 * Builds grids straight from parameters, with no view or painting, and compares the lines and
 * labels they hold with exact values. Small helpers pick entries out by position, shape and
 * colour, so the expected numbers all rest on one plot spanning x 40 to 1000 and y 24 to 424.
 * Entries keep the grid's own order, which the comparisons therefore check too; only amplitude
 * labels are sorted first, by height.
 */
#include "ui/views/OscilloscopeGrid.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour grid { 0x80303030 };
    const juce::Colour marker { 0xff8899aa };

    // The visible span is windowMs / zoom and starts at scroll times windowMs: 1000 ms at zoom 4
    // and scroll 0.5 shows 500 to 750 ms.
    OscilloscopeGrid::Params params (float scale, bool split, float windowMs = 500.0f, float zoom = 1.0f, float scroll = 0.0f)
    {
        OscilloscopeGrid::Params p;
        p.plot = { 40.0f, 24.0f, 960.0f, 400.0f };
        p.verticalScale = scale;
        p.split = split;
        p.windowMs = windowMs;
        p.zoom = zoom;
        p.scrollOffset = scroll;
        p.gridColour = grid;
        p.markerColour = marker;
        return p;
    }

    // The amplitude labels (those left of the plot), top to bottom, as drawn last-over-first.
    juce::StringArray amplitudeLabels (const OscilloscopeGrid& g)
    {
        std::vector<std::pair<float, juce::String>> byY;

        for (const auto& label : g.getLabels())
            if (label.box.getRight() <= 40.0f)
                byY.push_back ({ label.box.getCentreY(), label.text });

        // Stable, because in split view two labels share a height: the upper lane's "-2.00" must
        // stay ahead of the lower lane's "2.00" drawn over it.
        std::stable_sort (byY.begin(), byY.end(), [] (auto& a, auto& b) { return a.first < b.first; });
        juce::StringArray texts;

        for (const auto& [y, text] : byY)
            texts.add (text);

        return texts;
    }

    // Time labels are told apart by starting at or below the plot's bottom edge, 424.
    juce::StringArray timeLabels (const OscilloscopeGrid& g)
    {
        juce::StringArray texts;

        for (const auto& label : g.getLabels())
            if (label.box.getY() >= 424.0f)
                texts.add (label.text);

        return texts;
    }

    // Height 1 leaves out the upright time lines. The colour must match exactly, alpha included,
    // since alpha alone separates centre lines from ordinary grid lines.
    std::vector<float> rowsIn (const OscilloscopeGrid& g, juce::Colour colour)
    {
        std::vector<float> rows;

        for (const auto& line : g.getLines())
            if (line.colour == colour && line.area.getHeight() == 1.0f)
                rows.push_back (line.area.getY());

        return rows;
    }

    std::vector<float> timeLineColumns (const OscilloscopeGrid& g)
    {
        std::vector<float> columns;

        for (const auto& line : g.getLines())
            if (line.area.getWidth() == 1.0f)
                columns.push_back (line.area.getX());

        return columns;
    }
}

TEST (OscilloscopeGrid, AmplitudeLabelsAndFullScaleMarkers)
{
    struct Case { float scale; bool split; juce::StringArray labels; std::vector<float> markerRows; };

    // A label is the lane fraction divided by the scale: 0.5 / 0.75 gives "0.67". Full scale lands
    // at 224 ± 200 * 0.75, rows 74 and 374; at scale 1 and above no markers are expected.
    const Case cases[] = {
        { 0.75f, false, { "1.33", "0.67", "0", "-0.67", "-1.33" }, { 74.0f, 374.0f } },
        { 2.0f, false, { "0.50", "0.25", "0", "-0.25", "-0.50" }, {} },
        { 1.0f, false, { "1.00", "0.50", "0", "-0.50", "-1.00" }, {} },
        // Per lane 1, 0, -1; the lower lane's 1 stands over the upper lane's -1.
        { 0.5f, true, { "2.00", "0", "-2.00", "2.00", "0", "-2.00" }, {} },
    };

    for (const auto& c : cases)
    {
        const OscilloscopeGrid g (params (c.scale, c.split));
        EXPECT_EQ (amplitudeLabels (g), c.labels) << "scale " << c.scale << (c.split ? " split" : "");
        EXPECT_EQ (rowsIn (g, marker.withAlpha ((juce::uint8) 0xbf)), c.markerRows) << "scale " << c.scale;
    }

    // The lower lane's "1" is drawn after (over) the upper lane's "-1".
    const OscilloscopeGrid split (params (1.0f, true));
    const auto& labels = split.getLabels();
    // Both texts occur once per lane, so the search runs forwards for the upper lane's and
    // backwards for the lower lane's.
    const auto upperMinus = std::find_if (labels.begin(), labels.end(), [] (auto& l) { return l.text == "-1.00"; });
    const auto lowerOne = std::find_if (labels.rbegin(), labels.rend(), [] (auto& l) { return l.text == "1.00"; });
    ASSERT_TRUE (upperMinus != labels.end() && lowerOne != labels.rend());
    EXPECT_EQ (upperMinus->box, lowerOne->box);
    // The reverse iterator is turned into a forward index, so both sides count from the start of
    // the list.
    EXPECT_LT (upperMinus - labels.begin(), labels.rend() - lowerOne - 1);
}

TEST (OscilloscopeGrid, AmplitudeLinesOfSingleAndSplitLanes)
{
    const OscilloscopeGrid single (params (2.0f, false));
    // Quarters of the 200 pixel half height, in pairs outwards from the centre at 224. The rows
    // are the same whatever the scale; only the label texts follow it.
    EXPECT_EQ (rowsIn (single, grid), (std::vector<float> { 174.0f, 274.0f, 124.0f, 324.0f, 74.0f, 374.0f, 24.0f, 424.0f }));
    EXPECT_EQ (rowsIn (single, grid.withAlpha ((juce::uint8) 0xcc)), std::vector<float> { 224.0f });

    const OscilloscopeGrid split (params (1.0f, true));
    // Row 224 appears twice, as the upper lane's bottom and the lower lane's top, and once more
    // below in the stronger alpha, after the lane centres 124 and 324.
    EXPECT_EQ (rowsIn (split, grid), (std::vector<float> { 24.0f, 224.0f, 224.0f, 424.0f }));
    EXPECT_EQ (rowsIn (split, grid.withAlpha ((juce::uint8) 0xcc)), (std::vector<float> { 124.0f, 324.0f, 224.0f }));
}

TEST (OscilloscopeGrid, TimeLinesAndLabels)
{
    struct Case { float windowMs, zoom, scroll; juce::StringArray labels; size_t lines; };

    // The window is cut into eight steps, hence nine lines at zoom 1, with every second one
    // labelled; at zoom 4 each line gets a label. Steps of 125 ms / 8 show that texts drop the
    // fraction: 93.75 reads "93ms".
    const Case cases[] = {
        { 1000.0f, 1.0f, 0.0f, { "0ms", "250ms", "500ms", "750ms", "1.0s" }, 9 },
        { 1000.0f, 4.0f, 0.0f, { "0ms", "125ms", "250ms" }, 3 },
        { 1000.0f, 4.0f, 0.5f, { "500ms", "625ms", "750ms" }, 3 },
        { 16000.0f, 1.0f, 0.0f, { "0ms", "4.0s", "8.0s", "12.0s", "16.0s" }, 9 },
        { 125.0f, 1.0f, 0.0f, { "0ms", "31ms", "62ms", "93ms", "125ms" }, 9 },
        { 1000.0f, 32.0f, 0.13f, {}, 0 },  // 130..161 ms: no line falls in view
    };

    for (const auto& c : cases)
    {
        const OscilloscopeGrid g (params (1.0f, false, c.windowMs, c.zoom, c.scroll));
        EXPECT_EQ (timeLabels (g), c.labels) << c.windowMs << " ms at zoom " << c.zoom;
        EXPECT_EQ (timeLineColumns (g).size(), c.lines) << c.windowMs << " ms at zoom " << c.zoom;
    }

    // Lines every 125 ms across the 960 pixels of a one-second window.
    EXPECT_EQ (timeLineColumns (OscilloscopeGrid (params (1.0f, false, 1000.0f))),
               (std::vector<float> { 40.0f, 160.0f, 280.0f, 400.0f, 520.0f, 640.0f, 760.0f, 880.0f, 1000.0f }));
}

TEST (OscilloscopeGrid, LabelRules)
{
    // The stride halves as zoom doubles, from 4 at 0.5 to 2 at 1, and does not fall below 1.
    EXPECT_EQ (OscilloscopeGrid::labelStride (1.0f), 2);
    EXPECT_EQ (OscilloscopeGrid::labelStride (0.5f), 4);
    EXPECT_EQ (OscilloscopeGrid::labelStride (1.5f), 1);
    EXPECT_EQ (OscilloscopeGrid::labelStride (4.0f), 1);
    // Just under a second is cut down, not rounded to "1000ms"; seconds begin at exactly 1000.
    EXPECT_EQ (OscilloscopeGrid::timeText (999.9), "999ms");
    EXPECT_EQ (OscilloscopeGrid::timeText (1000.0), "1.0s");
    EXPECT_EQ (OscilloscopeGrid::amplitudeText (0.0f, 0.75f), "0");
}

TEST (OscilloscopeGrid, AZeroSizedPlotHasNoGridOrLabels)
{
    // Either side being zero is enough to leave both lists empty.
    for (const auto plot : { juce::Rectangle<float> (40, 24, 0, 400), juce::Rectangle<float> (40, 24, 960, 0) })
    {
        auto p = params (0.75f, false);
        p.plot = plot;
        const OscilloscopeGrid g (p);
        EXPECT_TRUE (g.getLines().empty());
        EXPECT_TRUE (g.getLabels().empty());
    }
}
