// The analysis road as the spectrum analyser runs it: audio-thread blocks into the FIFO,
// 16 ms ticks into the history rings, frames by the scheduler, levels by the engine.
#include "SpectrumRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int tickSamples = 768; // 16 ms at 48 kHz

    int peakBin (const std::vector<float>& curve)
    {
        return (int) (std::max_element (curve.begin(), curve.end()) - curve.begin());
    }
}

TEST (SpectrumPipeline, OneKilohertzSineShowsOnlyItsPeak)
{
    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        SpectrumRig rig (order, 4, rate, -120.0f);
        SineSource sine (1000.0, rate);
        std::vector<float> block (tickSamples);

        for (int t = 0; t < 63; ++t) // one second
        {
            sine.fill (block);
            rig.tick (block.data(), block.data(), tickSamples);
        }

        const auto n = rig.processor.getFftSize();
        const auto binHz = rate / n;
        const auto peak = peakBin (rig.primary);

        EXPECT_EQ (peak, (int) std::lround (1000.0 / binHz));
        EXPECT_LE (rig.primary[(size_t) peak], 0.0f);
        EXPECT_GE (rig.primary[(size_t) peak], -1.0f); // off a bin centre by up to half a bin

        // Everything from 1.4 kHz up is window sidelobe (-92 dB) at most.
        auto worst = -200.0f;

        for (int k = (int) std::ceil (1400.0 / binHz); k < rig.processor.getNumBins(); ++k)
            worst = std::max (worst, rig.primary[(size_t) k]);

        EXPECT_LE (worst, -69.0f);
        EXPECT_LE (worst, -90.0f);
    }
}

TEST (SpectrumPipeline, FrameRateAndFallTimeFollowHopAndDecay)
{
    // 8192 points, overlap 4: a frame every 2048 samples, 23.4 a second at 48 kHz.
    SpectrumRig rig (13, 4, rate, -90.0f);
    const auto bin = 171;
    SineSource sine (bin * rate / 8192.0, rate);
    std::vector<float> block (tickSamples), silence (tickSamples, 0.0f);
    std::vector<float> levels;
    rig.onFrame = [&] { levels.push_back (rig.primary[bin]); };

    for (int t = 0; t < 125; ++t) // two seconds of tone
    {
        sine.fill (block);
        EXPECT_LE (rig.tick (block.data(), block.data(), tickSamples), 1);
    }

    ASSERT_NEAR (rig.primary[bin], 0.0f, 0.01f);
    levels.clear();

    for (int t = 0; t < 62; ++t) // 0.992 s of silence
        EXPECT_LE (rig.tick (silence.data(), silence.data(), tickSamples), 1);

    ASSERT_GE (levels.size(), 23u);
    ASSERT_LE (levels.size(), 24u);

    // Once the tone has left the window, each frame keeps 0.95 of the distance to the floor.
    for (size_t f = 5; f < levels.size(); ++f)
        EXPECT_NEAR ((levels[f] + 90.0f) / (levels[f - 1] + 90.0f), 0.95f, 0.001f) << f;

    EXPECT_GT (levels.back(), -90.0f + 90.0f * std::pow (0.95f, 24.0f));
    EXPECT_LT (levels.back(), -90.0f + 90.0f * std::pow (0.95f, 19.0f));
}

TEST (SpectrumPipeline, NonFiniteBlocksLeaveTheCurvesFiniteAndRecover)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    for (const auto mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        SpectrumRig rig (11, 4, rate, -90.0f);
        rig.processor.setChannelMode (mode);
        rig.processor.setSmoothing (1);
        SineSource sine (1000.0, rate);
        std::vector<float> block (tickSamples), broken (tickSamples, nan);
        broken[5] = inf;
        broken[6] = -inf;

        for (int t = 0; t < 20; ++t)
        {
            sine.fill (block);
            rig.tick (block.data(), (t % 3 == 0 ? broken : block).data(), tickSamples);
            rig.tick (broken.data(), block.data(), 17);

            for (auto* curve : { &rig.primary, &rig.secondary })
                for (auto v : *curve)
                    ASSERT_TRUE (std::isfinite (v));

            for (auto v : rig.processor.getTonalAverage (SpectrumProcessor::Input::main))
                ASSERT_TRUE (std::isfinite (v));
        }

        rig.processor.setDecay (0.0f);
        rig.processor.setSmoothing (0);
        rig.processor.setChannelMode (1);

        for (int t = 0; t < 10; ++t)
        {
            sine.fill (block);
            rig.tick (block.data(), block.data(), tickSamples);
        }

        EXPECT_EQ (peakBin (rig.primary), 43);
        EXPECT_GE (rig.primary[43], -1.0f);
    }
}
