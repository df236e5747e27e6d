// Curve paths, bin positions, the grid image's rebuilds and the tick's allocations.
#include "SpectrumAnalyzerRig.h"
#include "support/AllocationCounter.h"
#include "support/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // One path element in a form that can be indexed, so that a test can compare an element with
    // the one before it.
    struct Segment
    {
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> c1, c2, end;
    };

    // Copies the elements out because the iterator overwrites its fields at each step. A cubic
    // ends at its third point, while a start or a line has only its first, so c1 and c2 mean
    // something for cubics alone. The cases that call this build open paths; a closing element has
    // no point of its own.
    std::vector<Segment> segmentsOf (const juce::Path& path)
    {
        std::vector<Segment> result;
        juce::Path::Iterator it (path);

        while (it.next())
            result.push_back ({ it.elementType, { it.x1, it.y1 }, { it.x2, it.y2 },
                                it.elementType == juce::Path::Iterator::cubicTo ? juce::Point<float> { it.x3, it.y3 }
                                                                                : juce::Point<float> { it.x1, it.y1 } });

        return result;
    }

    std::vector<float> flatCurve (const SpectrumAnalyzer& a, float db)
    {
        return std::vector<float> ((size_t) a.getNumBins(), db);
    }
}

TEST (SpectrumCurvePath, SmallCurves)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    const auto w = a.getPlotArea().getWidth();
    const auto h = a.getPlotArea().getHeight();
    const auto& binX = a.getBinPositions();
    ASSERT_EQ ((int) binX.size(), a.getNumBins());

    // Two bins sharing a pixel column near 15 kHz, and the column's first bin.
    auto k = a.getNumBins() - 800;

    // Bins share a column when their x has the same integer part. The loop stops where that part
    // changes, which is a column's first bin, so k + 1 and k + 2 are later bins of the same
    // column. The assertion below confirms it.
    while ((int) binX[(size_t) k] == (int) binX[(size_t) k - 1])
        ++k;

    const auto quiet = k + 1, loud = k + 2;
    ASSERT_EQ ((int) binX[(size_t) quiet], (int) binX[(size_t) loud]);

    // The curve is a function so that it is built when the case runs. The checks capture the
    // analyser, the bin positions and the plot size by reference and run while those are still in
    // scope.
    struct Case
    {
        const char* name;
        std::function<std::vector<float>()> curve;
        bool closed;
        std::function<void (const juce::Path&)> check;
    };

    const Case cases[] {
        { "floor-flat runs along the bottom edge", [&] { return flatCurve (a, -70.0f); }, true,
          [&] (const juce::Path& path)
          {
              const auto bounds = path.getBounds();
              // -70 dB is the bottom of the range, so the curve and its closing edge both lie at y
              // = h and the bounds have no height.
              EXPECT_FLOAT_EQ (bounds.getY(), h);
              EXPECT_FLOAT_EQ (bounds.getBottom(), h);
              EXPECT_FLOAT_EQ (bounds.getX(), binX[1]); // bin 0 is never drawn
              // Equal levels keep a column's first bin.
              auto lastColumnStart = binX.size() - 1;

              // Walks back from the last bin to the first one in its column, which is where a flat
              // curve must end.
              while ((int) binX[lastColumnStart - 1] == (int) binX.back())
                  --lastColumnStart;

              EXPECT_FLOAT_EQ (bounds.getRight(), binX[lastColumnStart]);
          } },
        // 10 dB above the top is 75 px above the plot: the path runs along the edge of its
        // band instead, 8 px above the plot, out of sight.
        { "above the top level draws above the plot", [&] { return flatCurve (a, 13.0f); }, false,
          [&] (const juce::Path& path)
          {
              EXPECT_FLOAT_EQ (path.getBounds().getY(), -8.0f);
              EXPECT_FLOAT_EQ (path.getBounds().getBottom(), -8.0f);
          } },
        { "the loudest bin of a column wins, at its own x", [&]
          {
              auto c = flatCurve (a, -70.0f);
              // The quieter bin comes first in the column, so keeping the first bin regardless of
              // level would fail here.
              c[(size_t) quiet] = -20.0f;
              c[(size_t) loud] = -10.0f;
              c[0] = 3.0f; // bin 0: ignored
              return c;
          }, false,
          [&] (const juce::Path& path)
          {
              const auto segments = segmentsOf (path);
              // The range is -70 to +3 dB, 73 dB in all. -10 dB gives 1 - 60 / 73 = 0.178 of the
              // height, or 97.9 px down in a plot 550 px high.
              const auto yOf = [&] (float db) { return (1.0f - (db + 70.0f) / 73.0f) * h; };
              auto loudFound = false;

              for (const auto& s : segments)
              {
                  // Exact equality: the point has to keep the bin's own fractional x, not a
                  // rounded column or the column's middle.
                  loudFound = loudFound || s.end == juce::Point<float> (binX[(size_t) loud], yOf (-10.0f));
                  EXPECT_NE (s.end, juce::Point<float> (binX[(size_t) quiet], yOf (-20.0f)));
              }

              EXPECT_TRUE (loudFound);
              // Also shows that bin 0 is left out, since its 3 dB would lift the top of the bounds
              // to y = 0.
              EXPECT_FLOAT_EQ (path.getBounds().getY(), yOf (-10.0f));
          } },
        { "cubic where points are 1 px apart, straight below", [&] { return flatCurve (a, -40.0f); }, false,
          [&] (const juce::Path& path)
          {
              const auto segments = segmentsOf (path);
              ASSERT_GE (segments.size(), 4u);
              EXPECT_EQ (segments[0].type, juce::Path::Iterator::startNewSubPath);
              EXPECT_EQ (segments[1].type, juce::Path::Iterator::lineTo);
              // The path opens with a line of no length to its own starting point, so the first
              // real stretch of curve is element 2.
              EXPECT_EQ (segments[1].end, segments[0].end);

              // Bins 1 and 2 lie an octave apart: a Catmull-Rom cubic whose missing left
              // neighbour is the first point itself.
              const auto& first = segments[2];
              ASSERT_EQ (first.type, juce::Path::Iterator::cubicTo);
              const juce::Point<float> p0 { binX[1], segments[0].end.y }, p1 { binX[2], p0.y }, p2 { binX[3], p0.y };
              // In a plot 1038 px wide an octave is 104.2 px, so bins 1 and 2 are 104.2 px apart
              // and bins 2 and 3 are 60.9 px apart. The first control point lies 104.2 / 6 = 17.4
              // px after p0, the second 165.1 / 6 = 27.5 px before p1.
              EXPECT_NEAR (first.c1.x, p0.x + (p1.x - p0.x) / 6.0f, 1.0e-3f);
              EXPECT_NEAR (first.c2.x, p1.x - (p2.x - p0.x) / 6.0f, 1.0e-3f);
              EXPECT_EQ (first.end, p1);

              // At the top, columns are full: neighbouring points less than 1 px apart are lines.
              auto lines = 0;

              // Starts at 3 because element 2 was checked above and each step needs the end of the
              // element before it.
              for (size_t i = 3; i < segments.size(); ++i)
                  if (segments[i].type == juce::Path::Iterator::lineTo)
                  {
                      ++lines;
                      EXPECT_LT (segments[i].end.x - segments[i - 1].end.x, 1.0f);
                  }
                  else
                  {
                      EXPECT_GE (segments[i].end.x - segments[i - 1].end.x, 1.0f);
                  }

              // Without this the loop would also pass for a path made of cubics alone.
              EXPECT_GT (lines, 0);
              EXPECT_EQ (segments.back().type, juce::Path::Iterator::lineTo);
          } },
        { "a curve shorter than the bins ends at its own last value", [&] { return std::vector<float> (100, -30.0f); }, false,
          [&] (const juce::Path& path) { EXPECT_FLOAT_EQ (path.getBounds().getRight(), binX[99]); } },
        { "fewer than three values draw nothing", [&] { return std::vector<float> (2, -30.0f); }, true,
          [&] (const juce::Path& path) { EXPECT_TRUE (path.isEmpty()); } },
        { "an empty curve draws nothing", [&] { return std::vector<float>(); }, true,
          [&] (const juce::Path& path) { EXPECT_TRUE (path.isEmpty()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Path path;
        path.addRectangle (0.0f, 0.0f, 1.0f, 1.0f); // replaced, not appended to
        a.buildCurvePath (path, c.curve(), w, h, c.closed);
        c.check (path);
    }
}

TEST (SpectrumCurvePath, NothingBeforeTheFirstLayout)
{
    // Built without the rig, so it has never been given a size. The curve has the right length and
    // the width and height passed in are usable, which leaves the lack of bin positions as the
    // reason for the empty path.
    SpectrumAnalyzer a;
    juce::Path path;
    a.buildCurvePath (path, std::vector<float> ((size_t) a.getNumBins(), -10.0f), 1000.0f, 500.0f, true);
    EXPECT_TRUE (path.isEmpty());
    EXPECT_TRUE (a.getBinPositions().empty());
}

TEST (SpectrumCurvePath, BinPositionsFollowTheRangeAndRate)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    const auto width = a.getPlotArea().getWidth();
    const auto binHz = 48000.0f / 8192.0f;

    // Bin i at log2 (i binHz / lowest) / span of the width; bins below the range go negative.
    EXPECT_NEAR (a.getBinPositions()[171], std::log2 (171.0f * binHz / 20.0f) / std::log2 (1000.0f) * width, 1.0e-3f);
    // Bin 1 is at 5.86 Hz, 1.77 octaves below 20 Hz, which puts it about 184 px left of the plot.
    EXPECT_LT (a.getBinPositions()[1], 0.0f);

    a.setSampleRate (96000.0);
    a.timerCallback();
    // At twice the rate the same bin stands for twice the frequency, so it moves one octave, about
    // 104 px, to the right.
    EXPECT_NEAR (a.getBinPositions()[171], std::log2 (171.0f * 2.0f * binHz / 20.0f) / std::log2 (1000.0f) * width, 1.0e-3f);
}

TEST (SpectrumAnalyzerLayout, GridImageIsRebuiltOnlyOnItsTriggers)
{
    struct Case
    {
        const char* name;
        std::function<void (SpectrumAnalyzerRig&)> act;
        bool rebuilds;
    };

    const Case cases[] {
        { "resize", [] (auto& r) { r.analyzer.setSize (900, 500); }, true },
        { "theme colours", [] (auto& r) { r.analyzer.applyThemeColours(); }, true },
        { "level range", [] (auto& r) { r.analyzer.setDbRange (-90.0f, 6.0f); }, true },
        { "frequency range", [] (auto& r) { r.analyzer.setFrequencyRange (40.0f, 16000.0f); }, true },
        { "sample rate", [] (auto& r) { r.analyzer.setSampleRate (96000.0); r.analyzer.timerCallback(); }, true },
        { "fft order", [] (auto& r) { r.analyzer.setFftOrder (11); }, true },
        { "ticks with audio", [] (auto& r) { r.feed (1000.0, 0.0f, 1000.0, 0.0f, 20); }, false },
        { "paint", [] (auto& r) { snapshotOf (r.analyzer); }, false },
        { "colours, slope, hold, reference", [] (auto& r)
          {
              r.analyzer.setPrimaryColour (juce::Colours::red);
              r.analyzer.setSlope (3.0f);
              r.analyzer.setPeakHold (true);
              r.analyzer.setReferenceMode (true);
              r.analyzer.setChannelMode (1);
          }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SpectrumAnalyzerRig rig;
        // Comparing two juce::Image objects compares which pixel data they share, not the pixels.
        // A rebuild therefore counts even if it draws the same picture, but only if it makes a new
        // image. Holding this copy keeps the old data alive, so a new image cannot turn up at the
        // same address.
        const auto before = rig.analyzer.getGridImage();
        ASSERT_TRUE (before.isValid());

        c.act (rig);
        EXPECT_EQ (rig.analyzer.getGridImage() != before, c.rebuilds);
    }
}

TEST (SpectrumAnalyzerLayout, PlotAndButtonFollowTheSize)
{
    SpectrumAnalyzerRig rig (1100, 600);
    // The margins are 40 px left, 24 top, 22 right and 26 bottom: 1100 - 62 = 1038 and 600 - 50 =
    // 550.
    EXPECT_EQ (rig.analyzer.getPlotArea(), juce::Rectangle<float> (40.0f, 24.0f, 1038.0f, 550.0f));
    EXPECT_EQ (rig.analyzer.getGridImage().getWidth(), 1100);

    auto* button = rig.analyzer.getChildComponent (0);
    ASSERT_NE (button, nullptr);
    // The button sits 4 px inside the plot's top right corner: its right edge is 1074 against
    // 1078, its top 28 against 24.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (1054, 28, 20, 20));
    EXPECT_TRUE (button->isVisible());
}

TEST (SpectrumAnalyzerLayout, StableTicksAllocateNothing)
{
    // Where nothing is counted the result would be 0 whatever the tick does, so the test is
    // skipped instead of passing without proof.
    if (! ScopedAllocationCount::isCounting())
        GTEST_SKIP() << "allocations are not counted in a sanitizer build";

    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    a.setPeakHold (true);
    a.setGhostVisible (true);
    a.setSmoothingMode (1);
    a.setChannelMode (2);

    // Sizes settle over the first frames: paths and scratch reach their largest size.
    juce::AudioBuffer<float> main (2, SpectrumAnalyzerRig::tickSamples), ghost (2, SpectrumAnalyzerRig::tickSamples);
    // The fixed seed gives the same noise, and so the same path sizes, on every run.
    juce::Random random (7);

    const auto noise = [&random] (juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    };

    for (int t = 0; t < 40; ++t)
    {
        noise (main);
        noise (ghost);
        rig.tick (&main, &ghost);
    }

    for (int t = 0; t < 40; ++t)
    {
        noise (main);
        noise (ghost);
        a.pushAudio (main);
        a.pushGhostAudio (ghost);

        // The count starts after both pushes, so it covers the tick alone, and a new one per tick
        // lets the failure message name the tick.
        ScopedAllocationCount count;
        a.timerCallback();
        ASSERT_EQ (count.allocations(), 0u) << "tick " << t;
    }

    // Shows that the ghost and the holds really were being built; with them idle, zero allocations
    // would say little.
    EXPECT_FALSE (a.getGhost().primaryPath.isEmpty());
    EXPECT_FALSE (a.getPeakHold().mainPrimary.empty());
}

TEST (SpectrumAnalyzerLayout, GlowRisesFastAndFallsSlowly)
{
    SpectrumAnalyzerRig rig;
    auto& a = rig.analyzer;
    a.setCurveDecay (0.0f);

    // The glow level after each main frame (it changes only then).
    std::vector<float> levels;
    // Feeds one tick at a time and notes the level only when it has changed, because a tick need
    // not complete a main frame. A frame that leaves the level as it was is not recorded.
    const auto record = [&] (double hz, float db, int ticks)
    {
        for (int t = 0; t < ticks; ++t)
        {
            const auto before = a.getSubBassLevel();
            rig.feed (hz, db, -1.0, 0.0f, 1);

            if (a.getSubBassLevel() != before)
                levels.push_back (a.getSubBassLevel());
        }
    };

    record (15.0, 0.0f, 20);
    ASSERT_GE (levels.size(), 3u);
    // Each frame covers 60 % of the distance left to 1: 0.6, then 0.6 + 0.4 * 0.6 = 0.84, then
    // 0.84 + 0.16 * 0.6 = 0.936.
    EXPECT_NEAR (levels[0], 0.6f, 1.0e-4f);
    EXPECT_NEAR (levels[1], 0.84f, 1.0e-4f);
    EXPECT_NEAR (levels[2], 0.936f, 1.0e-4f);

    // Silence: once the window holds no more of the tone, 5 % of the level goes per frame.
    levels.clear();
    record (0.0, 0.0f, 30);
    ASSERT_GE (levels.size(), 8u);

    // Only the last three steps are compared, as the earlier frames may still contain some of the
    // tone. The size check above keeps i - 1 within the vector.
    for (auto i = levels.size() - 3; i < levels.size(); ++i)
        EXPECT_NEAR (levels[i] / levels[i - 1], 0.95f, 1.0e-4f);
}
