// The kept picture is redrawn exactly when one of its inputs or paths changed, at the
// context's pixel density, and copies what drawing directly would paint.
#include "ui/views/SpectrumCurveLayer.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    juce::Path curve (float top)
    {
        juce::Path p;
        p.startNewSubPath (10.0f, 90.0f);
        p.lineTo (10.0f, top);
        p.cubicTo (40.0f, top - 20.0f, 60.0f, top + 20.0f, 110.0f, top);
        p.lineTo (110.0f, 90.0f);
        p.closeSubPath();
        return p;
    }

    SpectrumCurveLayer::Inputs baseInputs()
    {
        SpectrumCurveLayer::Inputs in;
        in.width = 120;
        in.height = 100;
        in.scale = 1.0f;
        in.plot = { 10.0f, 10.0f, 100.0f, 80.0f };
        in.backgroundArgb = 0xff101820;
        in.traceArgb = { 0xff40c080, 0xffc08040, 0xff4080c0, 0xffc04080 };
        in.primaryVisible = in.secondaryVisible = true;
        in.ghostVisible = in.holdOn = true;
        return in;
    }

    // What the analyser would draw from these inputs: background and one curve per path shown.
    void drawFrom (juce::Graphics& g, const SpectrumCurveLayer::Inputs& in, const std::array<juce::Path, 8>& paths)
    {
        g.fillAll (juce::Colour (in.backgroundArgb));
        g.setColour (juce::Colour (in.traceArgb[0]).withAlpha (0.5f));

        for (size_t i = 0; i < paths.size(); ++i)
            if (SpectrumCurveLayer::isDrawn (in, i))
                g.fillPath (paths[i]);
    }

    struct Step
    {
        const char* what;
        std::function<void (SpectrumCurveLayer::Inputs&, std::array<juce::Path, 8>&)> change;
        bool redraws;
    };
}

TEST (SpectrumCurveLayer, RedrawsExactlyWhenSomethingDrawnChanged)
{
    using Inputs = SpectrumCurveLayer::Inputs;
    using PathSet = std::array<juce::Path, 8>;

    const Step steps[] {
        { "first paint", [] (Inputs&, PathSet&) {}, true },
        { "nothing changed", [] (Inputs&, PathSet&) {}, false },
        { "a new frame moved a curve", [] (Inputs&, PathSet& p) { p[0] = curve (30.0f); }, true },
        { "the same curve rebuilt", [] (Inputs&, PathSet& p) { p[0] = curve (30.0f); }, false },
        { "a hold path cleared", [] (Inputs&, PathSet& p) { p[7].clear(); }, true },
        { "a hold path back", [] (Inputs&, PathSet& p) { p[7] = curve (20.0f); }, true },
        { "background", [] (Inputs& in, PathSet&) { in.backgroundArgb = 0xffe0e0d8; }, true },
        { "a trace colour", [] (Inputs& in, PathSet&) { in.traceArgb[3] = 0xff000000; }, true },
        { "reference mode", [] (Inputs& in, PathSet&) { in.referenceMode = true; }, true },
        { "ghost hidden", [] (Inputs& in, PathSet&) { in.ghostVisible = false; }, true },
        { "a hidden ghost curve moved", [] (Inputs&, PathSet& p) { p[2] = curve (35.0f); }, false },
        { "a hidden ghost hold moved", [] (Inputs&, PathSet& p) { p[6] = curve (25.0f); }, false },
        { "ghost shown", [] (Inputs& in, PathSet&) { in.ghostVisible = true; }, true },
        { "hold off", [] (Inputs& in, PathSet&) { in.holdOn = false; }, true },
        { "a hold moved while off", [] (Inputs&, PathSet& p) { p[4] = curve (15.0f); }, false },
        { "hold on", [] (Inputs& in, PathSet&) { in.holdOn = true; }, true },
        { "primary hidden", [] (Inputs& in, PathSet&) { in.primaryVisible = false; }, true },
        { "a hidden primary and its holds moved", [] (Inputs&, PathSet& p) { p[0] = p[4] = p[6] = curve (45.0f); }, false },
        { "the shown secondary's hold moved", [] (Inputs&, PathSet& p) { p[5] = curve (42.0f); }, true },
        { "secondary hidden", [] (Inputs& in, PathSet&) { in.secondaryVisible = false; }, true },
        { "the ghost primary cleared, hiding both ghosts", [] (Inputs&, PathSet& p) { p[2].clear(); }, true },
        { "solid fill", [] (Inputs& in, PathSet&) { in.solidFill = true; }, true },
        { "glow", [] (Inputs& in, PathSet&) { in.glowLevel = 0.5f; }, true },
        { "channel mode", [] (Inputs& in, PathSet&) { in.channelMode = 1; }, true },
        { "grid rendered again", [] (Inputs& in, PathSet&) { ++in.gridGeneration; }, true },
        { "plot moved", [] (Inputs& in, PathSet&) { in.plot = in.plot.withWidth (90.0f); }, true },
        { "denser display", [] (Inputs& in, PathSet&) { in.scale = 2.0f; }, true },
        { "resized", [] (Inputs& in, PathSet&) { in.width = 100; }, true },
        { "nothing changed again", [] (Inputs&, PathSet&) {}, false },
        { "primary shown", [] (Inputs& in, PathSet&) { in.primaryVisible = true; }, true },
        { "range bars shown", [] (Inputs& in, PathSet&) { in.rangeBars = true; }, true },
        { "range bars, nothing else changed", [] (Inputs&, PathSet&) {}, true },
        { "range bars gone", [] (Inputs& in, PathSet&) { in.rangeBars = false; }, true },
        { "nothing changed after range bars", [] (Inputs&, PathSet&) {}, false },
        { "range bars with a curve moved under them", [] (Inputs& in, PathSet& p) { in.rangeBars = true; p[0] = curve (33.0f); }, true },
        { "range bars gone again", [] (Inputs& in, PathSet&) { in.rangeBars = false; }, true },
        { "a curve moved after range bars", [] (Inputs&, PathSet& p) { p[0] = curve (37.0f); }, true },
    };

    SpectrumCurveLayer layer;
    auto inputs = baseInputs();
    PathSet paths;
    paths.fill (curve (50.0f));
    paths[1] = curve (60.0f);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change (inputs, paths);

        const SpectrumCurveLayer::Paths pointers { &paths[0], &paths[1], &paths[2], &paths[3],
                                                   &paths[4], &paths[5], &paths[6], &paths[7] };
        const auto pixels = [&] (int size) { return juce::roundToInt ((float) size * inputs.scale); };

        juce::Image kept (juce::Image::ARGB, pixels (inputs.width), pixels (inputs.height), true);
        juce::Image direct (juce::Image::ARGB, pixels (inputs.width), pixels (inputs.height), true);
        auto draws = 0;
        {
            juce::Graphics g (kept);
            g.addTransform (juce::AffineTransform::scale (inputs.scale));
            layer.paint (g, inputs, pointers, [&] (juce::Graphics& lg) { ++draws; drawFrom (lg, inputs, paths); });
        }
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (inputs.scale));
            drawFrom (g, inputs, paths);
        }

        EXPECT_EQ (draws, step.redraws ? 1 : 0);
        EXPECT_EQ (layer.getImage().getBounds(), kept.getBounds());

        auto differing = 0;

        for (int y = 0; y < kept.getHeight(); ++y)
            for (int x = 0; x < kept.getWidth(); ++x)
            {
                const auto a = kept.getPixelAt (x, y), b = direct.getPixelAt (x, y);
                differing += std::abs (a.getRed() - b.getRed()) > 1 || std::abs (a.getGreen() - b.getGreen()) > 1
                             || std::abs (a.getBlue() - b.getBlue()) > 1 ? 1 : 0;
            }

        EXPECT_EQ (differing, 0);
    }
}

TEST (SpectrumCurveLayer, NothingDrawnWithoutASize)
{
    SpectrumCurveLayer layer;
    auto inputs = baseInputs();
    inputs.width = 0;
    const juce::Path empty;
    const SpectrumCurveLayer::Paths pointers { &empty, &empty, &empty, &empty, &empty, &empty, &empty, &empty };

    juce::Image target (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (target);
    auto draws = 0;
    layer.paint (g, inputs, pointers, [&] (juce::Graphics&) { ++draws; });

    EXPECT_EQ (draws, 0);
    EXPECT_FALSE (layer.getImage().isValid());
}

// Ghost paths asked to wait keep the picture until anything else redraws it, which then
// draws them as they are.
TEST (SpectrumCurveLayer, WaitingGhostPathsJoinTheNextRedraw)
{
    using Inputs = SpectrumCurveLayer::Inputs;
    using PathSet = std::array<juce::Path, 8>;

    struct WaitStep
    {
        const char* what;
        std::function<void (Inputs&, PathSet&)> change;
        bool ghostMayWait, redraws;
    };

    const WaitStep steps[] {
        { "first paint, even when asked to wait", [] (Inputs&, PathSet&) {}, true, true },
        { "a ghost curve moved", [] (Inputs&, PathSet& p) { p[2] = curve (35.0f); }, true, false },
        { "a ghost hold moved", [] (Inputs&, PathSet& p) { p[7] = curve (25.0f); }, true, false },
        { "a main curve moved", [] (Inputs&, PathSet& p) { p[1] = curve (40.0f); }, true, true },
        { "a ghost curve moved again", [] (Inputs&, PathSet& p) { p[3] = curve (45.0f); }, true, false },
        { "nothing else changed, not waiting", [] (Inputs&, PathSet&) {}, false, true },
        { "a ghost hold moved, not waiting", [] (Inputs&, PathSet& p) { p[6] = curve (15.0f); }, false, true },
        { "a ghost curve moved once more", [] (Inputs&, PathSet& p) { p[2] = curve (55.0f); }, true, false },
        { "a main hold moved", [] (Inputs&, PathSet& p) { p[4] = curve (12.0f); }, true, true },
        { "a ghost hold moved once more", [] (Inputs&, PathSet& p) { p[7] = curve (33.0f); }, true, false },
        { "background", [] (Inputs& in, PathSet&) { in.backgroundArgb = 0xffe0e0d8; }, true, true },
    };

    SpectrumCurveLayer layer;
    auto inputs = baseInputs();
    PathSet paths;
    paths.fill (curve (50.0f));
    juce::Image shownBefore;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change (inputs, paths);

        const SpectrumCurveLayer::Paths pointers { &paths[0], &paths[1], &paths[2], &paths[3],
                                                   &paths[4], &paths[5], &paths[6], &paths[7] };
        juce::Image shown (juce::Image::RGB, inputs.width, inputs.height, true);
        juce::Image direct (juce::Image::RGB, inputs.width, inputs.height, true);
        auto draws = 0;
        {
            juce::Graphics g (shown);
            layer.paint (g, inputs, pointers, [&] (juce::Graphics& lg) { ++draws; drawFrom (lg, inputs, paths); },
                         step.ghostMayWait);
        }
        {
            juce::Graphics g (direct);
            drawFrom (g, inputs, paths);
        }

        EXPECT_EQ (draws, step.redraws ? 1 : 0);

        // Redrawn, it shows every path as it is now; kept, exactly what it showed before,
        // which the moved ghost path no longer matches.
        const auto& expected = step.redraws ? direct : shownBefore;
        ASSERT_TRUE (expected.isValid());

        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                ASSERT_EQ (shown.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;

        if (! step.redraws)
        {
            auto differing = 0;

            for (int y = 0; y < shown.getHeight(); ++y)
                for (int x = 0; x < shown.getWidth(); ++x)
                    differing += shown.getPixelAt (x, y) == direct.getPixelAt (x, y) ? 0 : 1;

            EXPECT_GT (differing, 0);
        }

        shownBefore = shown;
    }
}
