#include "ui/views/OctaveSmoothingStrategy.h"
#include "ui/views/SpectrumProcessor.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    constexpr double twoPi = 2.0 * 3.14159265358979323846;

    // One frame's input as plain rings of exactly fftSize samples, frame start 0.
    struct FrameBench
    {
        FrameBench (int order, double sampleRate, float floorDb)
        {
            processor.setFftOrder (order, floorDb);
            processor.setSampleRate (sampleRate);
            processor.setDecay (0.0f);
            const auto n = (size_t) processor.getFftSize();
            left.assign (n, 0.0f);
            right.assign (n, 0.0f);
            resetCurves();
        }

        void resetCurves()
        {
            primary.assign ((size_t) processor.getNumBins(), processor.getFloorDb());
            secondary = primary;
        }

        void fill (const std::function<float (int)>& l, const std::function<float (int)>& r)
        {
            for (int i = 0; i < (int) left.size(); ++i)
            {
                left[(size_t) i] = l (i);
                right[(size_t) i] = r (i);
            }
        }

        std::function<float (int)> sineOnBin (double bin, float amplitude = 1.0f) const
        {
            const auto n = (double) processor.getFftSize();
            return [=] (int i) { return amplitude * (float) std::sin (twoPi * bin * i / n); };
        }

        void run (int frames = 1, SpectrumProcessor::Input input = SpectrumProcessor::Input::main)
        {
            for (int f = 0; f < frames; ++f)
                ASSERT_TRUE (processor.processFrame (left, right, 0, primary, secondary, input));
        }

        SpectrumProcessor processor;
        std::vector<float> left, right, primary, secondary;
    };

    const auto silence = [] (int) { return 0.0f; };

    bool allFinite (const std::vector<float>& values)
    {
        for (auto v : values)
            if (! std::isfinite (v))
                return false;

        return true;
    }
}

TEST (SpectrumProcessor, FullScaleSineOnABinCentreReadsZeroDb)
{
    for (const auto order : { 11, 12, 13 })
    {
        SCOPED_TRACE (order);
        FrameBench bench (order, 48000.0, -150.0f);
        const auto bin = 100;

        // Left/right: the sine on the left reads 0 dB, the silent right the floor.
        bench.processor.setChannelMode (1);
        bench.fill (bench.sineOnBin (bin), silence);
        bench.run();
        EXPECT_NEAR (bench.primary[bin], 0.0f, 0.0001f);
        EXPECT_EQ (bench.secondary[bin], -150.0f);

        // Mid/side with identical channels: all of it in the mid.
        bench.processor.setChannelMode (0);
        bench.resetCurves();
        bench.fill (bench.sineOnBin (bin), bench.sineOnBin (bin));
        bench.run();
        EXPECT_NEAR (bench.primary[bin], 0.0f, 0.0001f);
        EXPECT_EQ (bench.secondary[bin], -150.0f);
    }
}

TEST (SpectrumProcessor, WindowLeakageStaysBelowTheBlackmanHarrisSidelobes)
{
    // 4-term Blackman-Harris: main lobe +-4 bins, sidelobes at -92 dB and below.
    for (const auto bin : { 100.0, 100.5, 42.667 })
    {
        SCOPED_TRACE (bin);
        FrameBench bench (11, 48000.0, -200.0f);
        bench.processor.setChannelMode (1);
        bench.fill (bench.sineOnBin (bin), silence);
        bench.run();

        auto worst = -200.0f;

        for (int k = 0; k < bench.processor.getNumBins(); ++k)
            if (std::abs ((double) k - bin) > 5.0)
                worst = std::max (worst, bench.primary[(size_t) k]);

        EXPECT_LT (worst, -92.0f);
    }
}

TEST (SpectrumProcessor, WindowIsThePeriodicBlackmanHarris)
{
    SpectrumProcessor processor;
    processor.setFftOrder (11, -90.0f);
    const auto& w = processor.getWindow();
    const auto n = (int) w.size();

    ASSERT_EQ (n, 2048);
    EXPECT_NEAR (w[0], 0.00006f, 1.0e-6f);
    EXPECT_NEAR (w[(size_t) n / 2], 1.0f, 1.0e-6f);

    double sum = 0.0;

    for (int i = 0; i < n; ++i)
        sum += w[(size_t) i];

    // Periodic: symmetric about N/2, so w[i] == w[N - i].
    for (int i = 1; i < n; ++i)
        EXPECT_NEAR (w[(size_t) i], w[(size_t) (n - i)], 1.0e-6f);

    EXPECT_NEAR (sum / n, 0.35875, 1.0e-6);
}

TEST (SpectrumProcessor, SlopeTiltsAroundOneKilohertz)
{
    // 32 kHz and 2048 points put 500 Hz, 1 kHz and 2 kHz on bins 32, 64 and 128.
    struct Case { float slope; int bin; float expectedDb; };

    const Case cases[] = {
        { 4.5f, 64, 0.0f }, { 4.5f, 128, 4.5f }, { 4.5f, 32, -4.5f },
        { -3.0f, 128, -3.0f }, { 4.5f, 0, 0.0f }, { 0.0005f, 128, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.slope << " dB/oct, bin " << c.bin);
        FrameBench bench (11, 32000.0, -150.0f);
        bench.processor.setChannelMode (1);

        if (c.bin == 0)
            bench.fill ([] (int) { return 0.25f; }, silence);
        else
            bench.fill (bench.sineOnBin (c.bin, 0.5f), silence);

        bench.run();
        const auto flat = bench.primary[(size_t) c.bin];

        bench.processor.setSlope (c.slope);
        bench.resetCurves();
        bench.run();

        EXPECT_NEAR (bench.primary[(size_t) c.bin] - flat, c.expectedDb, 0.001f);
    }
}

TEST (SpectrumProcessor, SampleRateChangeMovesTiltAndSmoothingWithTheBins)
{
    // Bin 64 of 2048 points is 1 kHz at 32 kHz and 2 kHz at 64 kHz.
    FrameBench bench (11, 32000.0, -150.0f);
    bench.processor.setChannelMode (1);
    bench.processor.setSlope (4.5f);
    bench.processor.setSmoothing (1);
    const auto ranges = bench.processor.getBinRanges();

    bench.processor.setSampleRate (64000.0);
    EXPECT_NEAR (20.0f * std::log10 (bench.processor.getTiltWeights()[64]), 4.5f, 0.001f);
    EXPECT_EQ (bench.processor.getBinRanges(), ranges); // ranges depend on bins, not on hertz

}

// A rate from outside that is not finite or not plausible would make the smoothing ranges
// and the tilt nonsense; it is ignored, and the frames that follow stay as they were.
TEST (SpectrumProcessor, ImplausibleSampleRatesAreIgnoredWithSmoothingOn)
{
    const double badRates[] = { std::numeric_limits<double>::infinity(), 1.0e-300, std::numeric_limits<double>::quiet_NaN(),
                                0.0, -48000.0, 999.0, 1.0e6 + 1.0, -std::numeric_limits<double>::infinity() };

    for (const auto smoothing : { 1, 2, 3 })
    {
        FrameBench reference (11, 48000.0, -90.0f);
        reference.processor.setSmoothing (smoothing);
        reference.processor.setSlope (3.0f);
        reference.fill (reference.sineOnBin (100), reference.sineOnBin (37.5, 0.25f));
        reference.run();

        for (const auto rate : badRates)
        {
            SCOPED_TRACE (testing::Message() << rate << " with smoothing " << smoothing);
            FrameBench bench (11, 48000.0, -90.0f);
            bench.processor.setSmoothing (smoothing);
            bench.processor.setSlope (3.0f);
            bench.processor.setSampleRate (rate);
            EXPECT_EQ (bench.processor.getSampleRate(), 48000.0);

            bench.fill (reference.sineOnBin (100), reference.sineOnBin (37.5, 0.25f));
            bench.run();
            EXPECT_EQ (bench.primary, reference.primary);
            EXPECT_EQ (bench.secondary, reference.secondary);
        }
    }

    // The ends of the range are taken.
    FrameBench bench (11, 48000.0, -90.0f);
    bench.processor.setSmoothing (1);

    for (const auto rate : { 1000.0, 1.0e6 })
    {
        bench.processor.setSampleRate (rate);
        EXPECT_EQ (bench.processor.getSampleRate(), rate);
        bench.fill (bench.sineOnBin (100), silence);
        bench.run();
        EXPECT_TRUE (allFinite (bench.primary));
    }
}

// Decay, slope and floor ignore values that are not finite: a NaN decay would turn every
// bin of the curve into NaN.
TEST (SpectrumProcessor, NonFiniteDecaySlopeAndFloorAreIgnored)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    FrameBench reference (11, 48000.0, -90.0f);
    reference.processor.setDecay (0.5f);
    reference.processor.setSlope (3.0f);
    reference.fill (reference.sineOnBin (100), silence);
    reference.run (2);

    for (const auto bad : badValues)
    {
        SCOPED_TRACE (bad);
        FrameBench bench (11, 48000.0, -90.0f);
        bench.processor.setDecay (0.5f);
        bench.processor.setSlope (3.0f);
        bench.processor.setDecay (bad);
        bench.processor.setSlope (bad);
        bench.processor.setFloorDb (bad);

        EXPECT_EQ (bench.processor.getDecay(), 0.5f);
        EXPECT_EQ (bench.processor.getSlope(), 3.0f);
        EXPECT_EQ (bench.processor.getFloorDb(), -90.0f);

        bench.fill (bench.sineOnBin (100), silence);
        bench.run (2);
        EXPECT_EQ (bench.primary, reference.primary);
        EXPECT_TRUE (allFinite (bench.secondary));
    }
}

// Any mode outside 0..2 is mid/side: the label mode and the engine agree on one rule.
TEST (SpectrumProcessor, ChannelModeOutsideTheThreeIsMidSide)
{
    FrameBench reference (11, 48000.0, -90.0f);
    reference.fill (reference.sineOnBin (100), reference.sineOnBin (40, 0.5f));
    reference.run (3);

    for (const auto mode : { 3, 4, 7, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (mode);
        FrameBench bench (11, 48000.0, -90.0f);
        bench.processor.setChannelMode (2);
        bench.processor.setChannelMode (mode);
        EXPECT_EQ (bench.processor.getChannelMode(), 0);

        bench.fill (reference.sineOnBin (100), reference.sineOnBin (40, 0.5f));
        bench.run (3);
        EXPECT_EQ (bench.primary, reference.primary);
        EXPECT_EQ (bench.secondary, reference.secondary);
    }
}

TEST (SpectrumProcessor, FullScaleNoiseReadsAtTheWindowsNoiseLevel)
{
    // Uniform noise in [-1, 1] has power 1/3; the window passes sum(w^2) = 0.257964 N of it per bin.
    for (const auto order : { 11, 13 })
    {
        SCOPED_TRACE (order);
        FrameBench bench (order, 48000.0, -150.0f);
        bench.processor.setChannelMode (1);
        juce::Random random (42);
        bench.fill ([&] (int) { return random.nextFloat() * 2.0f - 1.0f; }, silence);
        bench.run();

        const auto n = (double) bench.processor.getFftSize();
        const auto expectedDb = 10.0 * std::log10 (5.5749 * 5.5749 / (n * n) * (1.0 / 3.0) * 0.257964 * n);
        double power = 0.0;
        int count = 0;

        for (int k = 10; k < bench.processor.getNumBins() - 10; ++k, ++count)
            power += std::pow (10.0, bench.primary[(size_t) k] / 10.0);

        EXPECT_NEAR (10.0 * std::log10 (power / count), expectedDb, 0.5);
    }
}

TEST (SpectrumProcessor, BallisticsRiseAtOnceAboveHalfADecibelAndBlendOtherwise)
{
    struct Case { float decay; float oldOffset; float expectedOffset; };

    // Offsets from the frame's own level; a half-scale sine reads about -6 dB.
    const Case cases[] = {
        { 0.5f, -0.6f, 0.0f },      // more than 0.5 dB rise: taken at once
        { 0.5f, -0.5f, -0.25f },    // exactly 0.5 dB: blended
        { 0.5f, 3.0f, 1.5f },       // fall: blended
        { 0.0f, 3.0f, 0.0f },       // decay 0 follows every frame
        { 1.0f, 3.0f, 3.0f },       // decay 1 never falls
        { 1.0f, -0.4f, -0.4f },     // nor follows small rises
        { 1.0f, -10.0f, 0.0f },     // but takes big ones
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "decay " << c.decay << " old " << c.oldOffset);
        FrameBench bench (11, 48000.0, -150.0f);
        bench.processor.setChannelMode (1);
        bench.fill (bench.sineOnBin (100, 0.5f), silence);
        bench.run();

        const auto level = bench.primary[100];
        ASSERT_NEAR (level, -6.0206f, 0.001f);

        bench.processor.setDecay (c.decay);
        bench.primary[100] = level + c.oldOffset;
        bench.run();

        EXPECT_NEAR (bench.primary[100] - level, c.expectedOffset, 1.0e-5f);
    }
}

TEST (SpectrumProcessor, SilenceFallsTowardsTheFloorByTheDecayPerFrame)
{
    FrameBench bench (12, 48000.0, -90.0f);
    bench.processor.setChannelMode (1);
    bench.fill (bench.sineOnBin (200), silence);
    bench.run();
    ASSERT_NEAR (bench.primary[200], 0.0f, 0.001f);

    bench.processor.setDecay (0.95f);
    bench.fill (silence, silence);

    for (int frame = 1; frame <= 20; ++frame)
    {
        bench.run();
        EXPECT_NEAR (bench.primary[200], -90.0f + 90.0f * std::pow (0.95f, (float) frame), 0.001f);
    }

    bench.processor.setDecay (0.0f);
    bench.run();
    EXPECT_EQ (bench.primary[200], -90.0f);
}

TEST (SpectrumProcessor, NonFiniteInputReadsAsTheFloorAndLeavesNoTrace)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    for (const auto bad : { nan, inf, -inf, 3.0e38f })
    {
        for (const auto mode : { 0, 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << bad << " in mode " << mode);
            FrameBench bench (11, 48000.0, -90.0f);
            bench.processor.setChannelMode (mode);
            bench.processor.setSmoothing (1);
            bench.processor.setDecay (0.5f);

            bench.fill ([&] (int i) { return i % 300 == 7 ? bad : 0.1f; }, [&] (int i) { return i == 1000 ? bad : 0.0f; });
            bench.run (3);

            EXPECT_TRUE (allFinite (bench.primary));
            EXPECT_TRUE (allFinite (bench.secondary));
            EXPECT_TRUE (allFinite (bench.processor.getTonalAverage (SpectrumProcessor::Input::main)));

            // Clean input afterwards reads as if nothing had happened.
            bench.processor.setDecay (0.0f);
            bench.processor.setSmoothing (0);
            bench.processor.setChannelMode (1);
            bench.fill (bench.sineOnBin (100), silence);
            bench.run();
            EXPECT_NEAR (bench.primary[100], 0.0f, 0.001f);
        }
    }
}

TEST (SpectrumProcessor, TonalTransientSplitsSteadyToneFromClick)
{
    FrameBench bench (11, 48000.0, -150.0f);
    bench.processor.setChannelMode (2);
    bench.fill (bench.sineOnBin (100), bench.sineOnBin (100));

    // First frame: 85 % of the magnitude is new (transient), 15 % has built up as tonal.
    bench.run();
    EXPECT_NEAR (bench.primary[100], 20.0f * std::log10 (0.85f), 0.01f);
    EXPECT_NEAR (bench.secondary[100], 20.0f * std::log10 (0.15f), 0.01f);

    // A steady tone ends up almost entirely tonal.
    bench.run (60);
    EXPECT_NEAR (bench.secondary[100], 0.0f, 0.01f);
    EXPECT_LT (bench.primary[100], -80.0f);

    // A click after silence shows first in the transient curve, at every frequency.
    FrameBench click (11, 48000.0, -150.0f);
    click.processor.setChannelMode (2);
    click.fill ([] (int i) { return i == 1024 ? 1.0f : 0.0f; }, [] (int i) { return i == 1024 ? 1.0f : 0.0f; });
    click.run();

    for (const auto k : { 10, 100, 500, 1000 })
        EXPECT_NEAR (click.primary[(size_t) k] - click.secondary[(size_t) k], 20.0f * std::log10 (0.85f / 0.15f), 0.01f);
}

TEST (SpectrumProcessor, TonalAveragesAreKeptPerInput)
{
    FrameBench mainOnly (11, 48000.0, -150.0f);
    FrameBench withGhost (11, 48000.0, -150.0f);
    std::vector<float> ghostPrimary (withGhost.primary), ghostSecondary (withGhost.secondary);

    for (auto* bench : { &mainOnly, &withGhost })
    {
        bench->processor.setChannelMode (2);
        bench->fill (bench->sineOnBin (100), bench->sineOnBin (100));
    }

    const std::vector<float> loudGhost (2048, 0.9f);

    for (int frame = 0; frame < 5; ++frame)
    {
        mainOnly.run();
        withGhost.run();
        ASSERT_TRUE (withGhost.processor.processFrame (loudGhost, loudGhost, 0, ghostPrimary, ghostSecondary,
                                                       SpectrumProcessor::Input::ghost));
    }

    EXPECT_EQ (withGhost.primary, mainOnly.primary);
    EXPECT_EQ (withGhost.secondary, mainOnly.secondary);
    EXPECT_EQ (withGhost.processor.getTonalAverage (SpectrumProcessor::Input::main),
               mainOnly.processor.getTonalAverage (SpectrumProcessor::Input::main));
    EXPECT_GT (withGhost.processor.getTonalAverage (SpectrumProcessor::Input::ghost)[0], 0.0f);
}

TEST (SpectrumProcessor, FrameReadsItsWindowInTimeOrderAroundALongerRing)
{
    FrameBench reference (11, 48000.0, -150.0f);
    reference.processor.setChannelMode (1);
    reference.fill (reference.sineOnBin (37.3), [] (int i) { return i < 100 ? 1.0f : 0.0f; });
    reference.run();

    // The same frame placed across the wrap of a ring three frames long.
    const auto n = 2048;
    const auto ringLength = 3 * n;
    const auto start = ringLength - 700;
    std::vector<float> left ((size_t) ringLength, 0.7f), right ((size_t) ringLength, -0.3f);

    for (int i = 0; i < n; ++i)
    {
        left[(size_t) ((start + i) % ringLength)] = reference.left[(size_t) i];
        right[(size_t) ((start + i) % ringLength)] = reference.right[(size_t) i];
    }

    SpectrumProcessor processor;
    processor.setFftOrder (11, -150.0f);
    processor.setSampleRate (48000.0);
    processor.setChannelMode (1);
    processor.setDecay (0.0f);
    std::vector<float> primary (1025, -150.0f), secondary (1025, -150.0f);

    ASSERT_TRUE (processor.processFrame (left, right, start, primary, secondary));
    EXPECT_EQ (primary, reference.primary);
    EXPECT_EQ (secondary, reference.secondary);
}

TEST (SpectrumProcessor, FrameThatDoesNotFitChangesNothing)
{
    SpectrumProcessor processor;
    processor.setFftOrder (11, -90.0f);
    std::vector<float> ring (2048, 0.5f), shortRing (2047, 0.5f);
    std::vector<float> primary (1025, -90.0f), secondary (1025, -90.0f), wrongCurve (4097, -90.0f);

    EXPECT_FALSE (processor.processFrame (shortRing, shortRing, 0, primary, secondary));
    EXPECT_FALSE (processor.processFrame (ring, shortRing, 0, primary, secondary));
    EXPECT_FALSE (processor.processFrame (ring, ring, 0, wrongCurve, secondary));
    EXPECT_EQ (primary, std::vector<float> (1025, -90.0f));
}

TEST (SpectrumProcessor, OrderIsKeptWithinElevenToThirteen)
{
    struct Case { int requested; int order; };

    for (const auto c : { Case { 5, 11 }, Case { -3, 11 }, Case { 11, 11 }, Case { 12, 12 },
                          Case { 13, 13 }, Case { 15, 13 }, Case { 30, 13 } })
    {
        SCOPED_TRACE (c.requested);
        SpectrumProcessor processor;
        processor.setFftOrder (c.requested, -70.0f);

        EXPECT_EQ (processor.getOrder(), c.order);
        EXPECT_EQ (processor.getFftSize(), 1 << c.order);
        EXPECT_EQ (processor.getNumBins(), (1 << c.order) / 2 + 1);
        EXPECT_EQ ((int) processor.getWindow().size(), 1 << c.order);
        EXPECT_EQ ((int) processor.getBinRanges().size(), (1 << c.order) / 2 + 1);
        EXPECT_EQ (processor.getFloorDb(), -70.0f);
    }
}

TEST (SpectrumProcessor, SmoothingModesChooseTheBandWidth)
{
    struct Case { int mode; float factor; };

    SpectrumProcessor processor;
    processor.setSampleRate (48000.0);

    for (const auto c : { Case { 1, 1.1224620f }, Case { 2, 1.0594631f }, Case { 3, 1.0293022f } })
    {
        processor.setSmoothing (c.mode);
        const auto* octave = dynamic_cast<const OctaveSmoothingStrategy*> (&processor.getSmoothing());
        ASSERT_NE (octave, nullptr);
        EXPECT_EQ (octave->getFactor(), c.factor);
    }

    // An unknown mode keeps the current smoothing but is reported.
    processor.setSmoothing (1);
    const auto ranges = processor.getBinRanges();
    processor.setSmoothing (5);
    EXPECT_EQ (processor.getSmoothingMode(), 5);
    EXPECT_EQ (processor.getBinRanges(), ranges);
    EXPECT_EQ (processor.getBinRanges()[100], (std::pair<int, int> (89, 112)));

    // Order changes keep the mode and prepare it for the new size.
    processor.setSmoothing (1);
    processor.setFftOrder (12, -90.0f);
    EXPECT_EQ (processor.getBinRanges()[50], (std::pair<int, int> (44, 56)));
}

TEST (SpectrumProcessor, FramesAllocateNothing)
{
    FrameBench bench (13, 48000.0, -90.0f);
    bench.fill (bench.sineOnBin (300.5), [] (int i) { return (float) ((i * 7919) % 1000) / 1000.0f - 0.5f; });
    bench.processor.setSlope (3.0f);
    bench.processor.setDecay (0.9f);
    bench.processor.setSmoothing (2);
    bench.run();

    ScopedAllocationCount count;

    for (const auto mode : { 0, 1, 2 })
    {
        bench.processor.setChannelMode (mode);
        bench.run (2);
        bench.run (2, SpectrumProcessor::Input::ghost);
    }

    EXPECT_EQ (count.allocations(), 0u);
}
