// The reference slope lines over a plot of the analyser's size: where they are drawn and
// which legend slots they take.
#include "support/ComponentSnapshot.h"
#include "ui/views/ReferenceLine.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Rectangle<float> plot { 40.0f, 24.0f, 1038.0f, 550.0f };

    float yOfLevel (float db, const DisplayRange& range)
    {
        return plot.getY() + range.levelToY (db, plot.getHeight());
    }

    struct RowSetting
    {
        int row;
        float anchorDb;
        const char* label = nullptr;  // nullptr keeps the row's own
    };

    std::array<ReferenceLine, ReferenceLine::numRows> rowsWith (std::initializer_list<RowSetting> settings)
    {
        auto rows = ReferenceLine::defaultRows();

        for (const auto& s : settings)
        {
            rows[(size_t) s.row].enabled = true;
            rows[(size_t) s.row].anchorDb = s.anchorDb;

            if (s.label != nullptr)
                rows[(size_t) s.row].label = s.label;
        }

        return rows;
    }

    int numSubPaths (const juce::Path& path)
    {
        juce::Path::Iterator it (path);
        auto count = 0;

        while (it.next())
            count += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

        return count;
    }
}

TEST (ReferenceLines, DrawnPiecesAndLegendSlots)
{
    struct Case
    {
        const char* name;
        std::initializer_list<RowSetting> rows;
        float displaySlope;
        std::vector<juce::String> legend;  // top to bottom
        std::vector<bool> drawn;           // per row 0..3
    };

    const DisplayRange range;  // 20 Hz .. 20 kHz, -70 .. +3 dB
    const Case cases[] {
        { "flat at 0 dB", { { 0, 0.0f } }, 0.0f, { "Flat" }, { true, false, false, false } },
        { "beige level under a +4.5 tilt", { { 2, -12.0f } }, 4.5f, { "Beige" }, { false, false, true, false } },
        { "flat 20 dB above the top", { { 0, 23.0f } }, 0.0f, {}, { false, false, false, false } },
        { "brown visible only high up, listed first", { { 0, -10.0f }, { 3, 0.0f } }, 0.0f, { "Brown", "Flat" },
          { true, false, false, true } },
        { "no label, no legend", { { 1, -6.0f, "" } }, 0.0f, {}, { false, true, false, false } },
        { "all four, slots by level", { { 0, -40.0f }, { 1, -20.0f }, { 2, -30.0f }, { 3, -50.0f } }, 0.0f,
          { "Pink", "Beige", "Brown", "Flat" }, { true, true, true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rows = rowsWith (c.rows);

        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].enabled)
                EXPECT_EQ (! rows[r].buildPath (plot, range, c.displaySlope).isEmpty(), c.drawn[r]) << "row " << r;

        const auto legend = referenceLegend (rows, plot, range, c.displaySlope);
        ASSERT_EQ (legend.size(), c.legend.size());

        for (size_t n = 0; n < legend.size(); ++n)
            EXPECT_EQ (legend[n].label, c.legend[n]) << "slot " << n;
    }

    // Slots never overlap.
    EXPECT_EQ (referenceLegendSlot (plot, 0), juce::Rectangle<float> (44.0f, 28.0f, 44.0f, 16.0f));
    EXPECT_FLOAT_EQ (referenceLegendSlot (plot, 1).getY() - referenceLegendSlot (plot, 0).getBottom(), 1.0f);
}

TEST (ReferenceLines, GeometryOfALine)
{
    const DisplayRange range;

    // Flat at 0 dB spans the plot at the 0 dB height.
    const auto flat = rowsWith ({ { 0, 0.0f } })[0].buildPath (plot, range, 0.0f).getBounds();
    EXPECT_NEAR (flat.getX(), plot.getX(), 0.01f);
    EXPECT_NEAR (flat.getRight(), plot.getRight(), 0.05f);
    EXPECT_NEAR (flat.getY(), yOfLevel (0.0f, range), 0.01f);
    EXPECT_NEAR (flat.getHeight(), 0.0f, 0.01f);

    // The display tilt adds to the row's own: beige under +4.5 dB/oct is level.
    const auto beige = rowsWith ({ { 2, -12.0f } })[2].buildPath (plot, range, 4.5f).getBounds();
    EXPECT_NEAR (beige.getHeight(), 0.0f, 0.01f);
    EXPECT_NEAR (beige.getY(), yOfLevel (-12.0f, range), 0.01f);

    // Visible within one pixel beyond the plot's edges, no further.
    const auto pxPerDb = plot.getHeight() / (range.maxDb - range.minDb);
    EXPECT_FALSE (rowsWith ({ { 0, range.maxDb + 0.9f / pxPerDb } })[0].buildPath (plot, range, 0.0f).isEmpty());
    EXPECT_TRUE (rowsWith ({ { 0, range.maxDb + 1.5f / pxPerDb } })[0].buildPath (plot, range, 0.0f).isEmpty());

    // A steep line leaves the plot at the bottom and stops there, in one piece.
    const auto brown = rowsWith ({ { 3, -55.0f } })[3].buildPath (plot, range, 0.0f);
    EXPECT_EQ (numSubPaths (brown), 1);
    EXPECT_LE (brown.getBounds().getBottom(), plot.getBottom() + 1.0f);
    EXPECT_LT (brown.getBounds().getRight(), plot.getRight() - 100.0f);

    // With an empty level span every sample sits on the top edge: one piece along it.
    DisplayRange flatRange;
    flatRange.maxDb = flatRange.minDb;
    const auto squeezed = rowsWith ({ { 1, 0.0f } })[1].buildPath (plot, flatRange, 0.0f);
    EXPECT_EQ (numSubPaths (squeezed), 1);
    EXPECT_NEAR (squeezed.getBounds().getY(), plot.getY(), 0.01f);
}

TEST (ReferenceLines, PaintsCoreAndLegendPixels)
{
    const DisplayRange range;
    const auto rows = rowsWith ({ { 0, 0.0f }, { 3, -20.0f } });
    const auto background = juce::Colour (0xff101418);

    juce::Image image (juce::Image::ARGB, 1100, 600, true);
    {
        juce::Graphics g (image);
        g.fillAll (background);
        ReferenceLineStrokes strokes;
        drawReferenceLines (rows, g, plot, range, 0.0f, strokes);
    }

    saveSnapshot (image, "reference-lines");

    // The flat line's core at 0 dB, in the middle of the plot; nothing a few pixels off it.
    const auto y0 = (int) yOfLevel (0.0f, range);
    const auto core = background.overlaidWith (juce::Colour (0xff888888).withAlpha ((juce::uint8) 0xd9));
    const auto midX = (int) plot.getCentreX();
    auto nearCore = false;

    for (int y = y0 - 1; y <= y0 + 1; ++y)
        nearCore = nearCore || coloursNear (image.getPixelAt (midX, y), core, 40);

    EXPECT_TRUE (nearCore);
    EXPECT_TRUE (coloursNear (image.getPixelAt (midX, y0 + 6), background));

    // The legend: "Brown" (higher at the left edge) in slot 0, "Flat" in slot 1, each in its colour.
    const auto legendPixels = [&] (int slot, juce::Colour colour)
    {
        return countPixelsNear (image, background.overlaidWith (colour.withAlpha ((juce::uint8) 0xe6)), 48,
                                referenceLegendSlot (plot, slot).toNearestInt());
    };

    EXPECT_GT (legendPixels (0, juce::Colour (0xffaa4444)), 5);
    EXPECT_EQ (legendPixels (0, juce::Colour (0xff888888)), 0);
    EXPECT_GT (legendPixels (1, juce::Colour (0xff888888)), 5);
    EXPECT_EQ (legendPixels (2, juce::Colour (0xff888888)), 0);
}

// Strokes kept between paints follow the lines as they move: each paint is what stroking the
// lines afresh draws.
TEST (ReferenceLines, KeptStrokesFollowTheLines)
{
    const auto background = juce::Colour (0xff101418);
    ReferenceLineStrokes strokes;

    const auto paint = [&] (const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, 1100, 600, true);
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    };

    const auto strokedAfresh = [] (juce::Graphics& g, const std::array<ReferenceLine, ReferenceLine::numRows>& rows,
                                   const DisplayRange& range, float displaySlope)
    {
        ReferenceLineStrokes fresh;
        drawReferenceLines (rows, g, plot, range, displaySlope, fresh);
    };

    DisplayRange lower;
    lower.minDb = -90.0f;

    struct Step
    {
        const char* what;
        std::array<ReferenceLine, ReferenceLine::numRows> rows;
        DisplayRange range;
        float displaySlope;
    };

    const Step steps[] {
        { "first paint", rowsWith ({ { 0, -12.0f }, { 1, 0.0f } }), {}, 0.0f },
        { "the same again", rowsWith ({ { 0, -12.0f }, { 1, 0.0f } }), {}, 0.0f },
        { "a line moved", rowsWith ({ { 0, -20.0f }, { 1, 0.0f } }), {}, 0.0f },
        { "the range changed", rowsWith ({ { 0, -20.0f }, { 1, 0.0f } }), lower, 0.0f },
        { "the display tilted", rowsWith ({ { 0, -20.0f }, { 1, 0.0f } }), lower, 4.5f },
        { "a line turned off and another on", rowsWith ({ { 1, 0.0f }, { 3, -6.0f } }), lower, 4.5f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        const auto kept = paint ([&] (juce::Graphics& g) { drawReferenceLines (step.rows, g, plot, step.range, step.displaySlope, strokes); });
        const auto afresh = paint ([&] (juce::Graphics& g) { strokedAfresh (g, step.rows, step.range, step.displaySlope); });

        EXPECT_EQ (countDifferingPixels (kept, afresh), 0);
    }
}
