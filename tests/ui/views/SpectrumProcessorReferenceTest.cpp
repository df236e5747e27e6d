#include "ui/views/RealTransform.h"
#include "ui/views/SpectrumProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // The frame the plain way: |bin| as std::abs of a complex value, log10, tilt and ballistics
    // bin by bin, every band's mean summed on its own. The transform is the engine's kind,
    // planned for the same size (it has tests of its own against the DFT): bins far below a
    // tone hold only the transform's rounding noise, which differs by decibels between any
    // two FFT algorithms. Window, tilt weights and smoothing ranges come from the engine too,
    // also tested on their own.
    struct ReferenceFrame
    {
        ReferenceFrame (const SpectrumProcessor& engine)
            : processor (engine), n (engine.getFftSize()), bins (engine.getNumBins()),
              averages ((size_t) bins, 0.0f), transform (engine.getOrder())
        {
        }

        void run (const std::vector<float>& left, const std::vector<float>& right,
                  std::vector<float>& primaryDb, std::vector<float>& secondaryDb)
        {
            const auto mode = processor.getChannelMode();
            const auto& w = processor.getWindow();
            std::vector<float> p ((size_t) n * 2, 0.0f), s ((size_t) n * 2, 0.0f);

            for (int i = 0; i < n; ++i)
            {
                const auto l = left[(size_t) i], r = right[(size_t) i];
                const auto mid = (l + r) * 0.5f;
                p[(size_t) i] = (mode == 1 ? l : mid) * w[(size_t) i];
                s[(size_t) i] = (mode == 1 ? r : (mode == 2 ? mid : (l - r) * 0.5f)) * w[(size_t) i];
            }

            magnitudes (p);
            magnitudes (s);

            if (std::abs (processor.getSlope()) > 0.001f)
                for (int k = 1; k < bins; ++k)
                {
                    p[(size_t) k] *= processor.getTiltWeights()[(size_t) k];
                    s[(size_t) k] *= processor.getTiltWeights()[(size_t) k];
                }

            if (mode == 2)
                for (int k = 0; k < bins; ++k)
                {
                    const auto m = std::isfinite (p[(size_t) k]) ? p[(size_t) k] : 0.0f;
                    auto& avg = averages[(size_t) k];
                    avg = m * 0.14999998f + avg * 0.85f;
                    avg = std::isfinite (avg) ? avg : 0.0f;
                    p[(size_t) k] = std::max (m - avg, 0.0f);
                    s[(size_t) k] = avg;
                }

            level (p, primaryDb);
            level (s, secondaryDb);
            smooth (primaryDb);
            smooth (secondaryDb);
        }

        void magnitudes (std::vector<float>& work)
        {
            std::copy (work.begin(), work.begin() + n, transform.getInput());
            transform.perform();
            const auto* bin = reinterpret_cast<const std::complex<float>*> (transform.getBins());

            for (int k = 0; k < bins; ++k)
                work[(size_t) k] = std::abs (bin[k]);
        }

        void level (const std::vector<float>& magnitudes, std::vector<float>& curve) const
        {
            const auto floor = processor.getFloorDb();
            const auto decay = processor.getDecay();

            for (int k = 0; k < bins; ++k)
            {
                const auto v = 5.5749f / (float) n * magnitudes[(size_t) k];
                const auto db = (v > 0.0f && std::isfinite (v)) ? std::max (20.0f * std::log10 (v), floor) : floor;
                auto& value = curve[(size_t) k];
                value = (! std::isfinite (value) || db - value > 0.5f) ? db : (1.0f - decay) * db + decay * value;
            }
        }

        void smooth (std::vector<float>& curve) const
        {
            if (processor.getSmoothingMode() == 0)
                return;

            const auto values = curve;

            for (int k = 1; k < bins; ++k)
            {
                const auto [first, last] = processor.getBinRanges()[(size_t) k];
                double sum = 0.0;

                for (int i = first; i <= last; ++i)
                    sum += values[(size_t) i];

                curve[(size_t) k] = (float) (sum / (last - first + 1));
            }
        }

        const SpectrumProcessor& processor;
        int n, bins;
        std::vector<float> averages;
        RealTransform transform;
    };

    using Signal = std::function<float (int i, int n, int channel, int frame)>;

    struct SignalCase { const char* name; Signal signal; };

    float sine (double cycles, int i, int n, float amplitude)
    {
        return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * cycles * i / n);
    }

    const SignalCase signals[] = {
        { "sine on a bin", [] (int i, int n, int channel, int) { return sine (100.0, i, n, channel == 0 ? 1.0f : 0.25f); } },
        { "sine between bins, fading", [] (int i, int n, int channel, int frame)
                                       { return sine (321.37, i, n, (channel == 0 ? 0.8f : 0.6f) / (float) (1 + 3 * frame)); } },
        { "noise", [] (int i, int, int channel, int frame)
                   { juce::Random r ((juce::int64) (i * 4 + channel * 2 + frame * 7919)); return r.nextFloat() * 2.0f - 1.0f; } },
        { "silence after a tone", [] (int i, int n, int, int frame) { return frame == 0 ? sine (40.0, i, n, 0.5f) : 0.0f; } },
        { "non-finite samples", [] (int i, int n, int channel, int frame)
                                { if (frame == 1 && i % 500 == 3 + channel) return channel == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                                                                : std::numeric_limits<float>::infinity();
                                  return sine (17.0, i, n, 0.3f); } },
    };

    struct Settings { int mode; float slope; int smoothing; float decay; float floorDb; };

    const Settings settings[] = {
        { 0, 0.0f, 0, 0.5f, -120.0f },
        { 1, 4.5f, 2, 0.8f, -90.0f },
        { 2, -3.0f, 1, 0.3f, -100.0f },
        { 2, 0.0f, 0, 0.95f, -150.0f },
    };
}

TEST (SpectrumProcessor, FramesMatchAStraightforwardReference)
{
    constexpr int frames = 4;

    for (const auto order : { 11, 12, 13 })
        for (const auto& signal : signals)
            for (const auto& set : settings)
            {
                SCOPED_TRACE (testing::Message() << "order " << order << ", " << signal.name << ", mode " << set.mode
                                                 << ", slope " << set.slope << ", smoothing " << set.smoothing);
                SpectrumProcessor processor;
                processor.setFftOrder (order, set.floorDb);
                processor.setSampleRate (48000.0);
                processor.setChannelMode (set.mode);
                processor.setSlope (set.slope);
                processor.setSmoothing (set.smoothing);
                processor.setDecay (set.decay);

                ReferenceFrame reference (processor);
                const auto n = processor.getFftSize();
                std::vector<float> primary ((size_t) processor.getNumBins(), set.floorDb), secondary (primary);
                auto expectedPrimary = primary, expectedSecondary = primary;
                std::vector<float> left ((size_t) n), right ((size_t) n);

                for (int frame = 0; frame < frames; ++frame)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        left[(size_t) i] = signal.signal (i, n, 0, frame);
                        right[(size_t) i] = signal.signal (i, n, 1, frame);
                    }

                    ASSERT_TRUE (processor.processFrame (left, right, 0, primary, secondary));
                    reference.run (left, right, expectedPrimary, expectedSecondary);

                    auto worst = 0.0f;
                    auto worstBin = 0;

                    for (int k = 0; k < processor.getNumBins(); ++k)
                        for (const auto difference : { std::abs (primary[(size_t) k] - expectedPrimary[(size_t) k]),
                                                       std::abs (secondary[(size_t) k] - expectedSecondary[(size_t) k]) })
                            if (! (difference <= worst))
                            {
                                worst = difference;
                                worstBin = k;
                            }

                    EXPECT_LE (worst, 0.0001f) << "frame " << frame << ", bin " << worstBin;
                }
            }
}
