/*
 * Drives LoudnessMeter with tones, noise, silence and damaged samples, and checks its loudness,
 * peak, range and history readouts. Signals go through feed(), which cuts them into host blocks,
 * while the meter works on blocks of its own of a tenth of a second; several tests show that the
 * two sizes are independent. The meter needs prepare() before audio, and requestReset() takes
 * effect in the next process() call. Absolute levels are compared within tolerances, whereas two
 * meters that should agree are compared bit for bit through read() and history(). The last test
 * copies the history on a second thread while audio is running.
 */
#include "engine/LoudnessMeter.h"
#include "support/AllocationCounter.h"
#include "support/ToneSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{
    // The level readouts return exactly this while they have nothing to show, so the tests compare
    // with it directly.
    constexpr float noValue = -100.0f;
    // A NaN cannot be mistaken for an expected level; it has to be tested with isnan, because it
    // does not equal itself.
    constexpr double notChecked = std::numeric_limits<double>::quiet_NaN();

    // Feeds left/right to the meter in host blocks; a null right feeds a one-channel buffer.
    void feed (LoudnessMeter& meter, const float* left, const float* right, std::size_t numSamples, int hostBlock)
    {
        for (std::size_t start = 0; start < numSamples; start += (std::size_t) hostBlock)
        {
            // The last block is shorter when the signal is no multiple of the host block.
            const auto count = (int) std::min ((std::size_t) hostBlock, numSamples - start);
            // AudioBuffer wants writable pointers even for a const buffer. The samples are wrapped
            // and not copied, and process() gets the buffer as const.
            float* channels[] = { const_cast<float*> (left + start), const_cast<float*> (right != nullptr ? right + start : nullptr) };
            const juce::AudioBuffer<float> block (channels, right != nullptr ? 2 : 1, count);
            meter.process (block);
        }
    }

    void feedStereo (LoudnessMeter& meter, const std::vector<float>& signal, int hostBlock = 512)
    {
        feed (meter, signal.data(), signal.data(), signal.size(), hostBlock);
    }

    void feedSilence (LoudnessMeter& meter, double sampleRate, double seconds)
    {
        const std::vector<float> zeros ((std::size_t) std::llround (sampleRate * seconds), 0.0f);
        feedStereo (meter, zeros);
    }

    // Uniform noise whose level steps every 700 ms, so every readout moves.
    std::vector<float> makeSteppedNoise (double sampleRate, double seconds, int seed)
    {
        // A fixed seed gives the same signal in every run, which the bit-for-bit comparisons rely
        // on.
        juce::Random random (seed);
        std::vector<float> samples ((std::size_t) (sampleRate * seconds));
        const auto stepLength = (std::size_t) (sampleRate * 0.7);

        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            // Gains of 0, -6, -12, -18 and -24 dB in turn, starting over after 3.5 s.
            const auto gain = std::pow (10.0f, -(float) ((i / stepLength) % 5) * 6.0f / 20.0f);
            // Maps the random range from 0 to 1 onto -1 to 1.
            samples[i] = gain * (random.nextFloat() * 2.0f - 1.0f);
        }

        return samples;
    }

    // Holds nothing but floats, so there are no padding bytes to disturb the memcmp below.
    struct Readouts
    {
        float momentary, shortTerm, integrated, recentPeak, peakToShortTerm, range, maxMomentary, maxShortTerm, maxPeak,
            peakToLoudness;

        // Compares bits, so it is stricter than ==: two zeros of opposite sign differ, while a NaN
        // equals an identical NaN.
        bool operator== (const Readouts& other) const { return std::memcmp (this, &other, sizeof (Readouts)) == 0; }
    };

    // The values are assigned by position, so their order has to follow the members of Readouts.
    Readouts read (const LoudnessMeter& m)
    {
        return { m.getMomentaryLufs(), m.getShortTermLufs(), m.getIntegratedLufs(), m.getRecentPeakDb(),
                 m.getPeakToShortTerm(), m.getLoudnessRange(), m.getMaxMomentaryLufs(), m.getMaxShortTermLufs(),
                 m.getMaxPeakDb(), m.getPeakToLoudness() };
    }

    std::vector<float> history (const LoudnessMeter& meter, int maxCount = LoudnessMeter::historySize)
    {
        std::vector<float> values ((std::size_t) std::max (maxCount, 0));
        // The vector starts with the size asked for and shrinks to the number of values the meter
        // really copied.
        values.resize ((std::size_t) meter.copyShortTermHistory (values.data(), maxCount));
        return values;
    }

    // Loudness of blocks of a stereo 1 kHz tone at these peak levels (count, dBFS), averaged
    // by power: such a tone reads its peak level in LUFS.
    double meanOfLevels (std::initializer_list<std::pair<int, double>> blocksAtLevel)
    {
        // Averages powers, not decibels. One block at -6 and three at -30 give (0.2512 + 0.003) /
        // 4 = 0.0635, or -12.0 dB, where the mean of the decibel figures would be -24.
        double power = 0.0;
        int blocks = 0;

        for (const auto& [count, levelDb] : blocksAtLevel)
        {
            power += count * std::pow (10.0, levelDb / 10.0);
            blocks += count;
        }

        return 10.0 * std::log10 (power / blocks);
    }
}

//==============================================================================
// Stereo 1 kHz tones, both channels alike: the EBU Tech 3341 and Tech 3342 test signals,
// and signals that place the relative gate and the range percentiles. Momentary and
// short-term are read at the end of the tone; integrated and range after the tail of
// silence, which is gated out but lets the last once-a-second update run.
struct ToneCase
{
    const char* name;
    // Each segment is a duration in seconds and a level in dBFS; a third number makes the level
    // slide from the second to the third.
    std::vector<ToneSegment> segments;
    double tailSeconds;
    double momentary, shortTerm, integrated, range;
    double tolerance;
};

// -34.5 dBFS lies above the relative gate (10 LU below the ungated loudness), -35.5 below
// it; where both tones pass, the integrated loudness is their plain power mean.
const double bothPass = 10.0 * std::log10 ((20.0 * std::pow (10.0, -2.3) + 10.0 * std::pow (10.0, -3.45)) / 30.0);

// A level rising 1/3 dB a second: the stored short-term values (from 3 s to the end) are
// evenly spread, so the 10th to 95th percentile spans 85 % of their spread.
const double rampRange = 0.85 * (63.9 - 3.0) / 3.0;

// In the relative gate rows, 20 s at -23 and 10 s at -34.5 average -24.6 ungated, so the gate lies
// at -34.6 and the quiet part just passes. At -35.5 the gate hardly moves and the quiet part drops
// out, leaving -23. The ramp row expects 0.85 * 60.9 / 3, about 17.3 LU.
static const ToneCase toneCases[] = {
    { "Tech3341Case1", { { 20.0, -23.0 } }, 2.0, -23.0, -23.0, -23.0, notChecked, 0.1 },
    { "Tech3341Case2", { { 20.0, -33.0 } }, 2.0, -33.0, -33.0, -33.0, notChecked, 0.1 },
    { "Tech3341Case3", { { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 } }, 2.0, notChecked, notChecked, -23.0, notChecked, 0.1 },
    { "Tech3341Case4", { { 10.0, -72.0 }, { 10.0, -36.0 }, { 60.0, -23.0 }, { 10.0, -36.0 }, { 10.0, -72.0 } }, 2.0,
      notChecked, notChecked, -23.0, notChecked, 0.1 },
    { "Tech3341Case5", { { 20.0, -26.0 }, { 20.1, -20.0 }, { 20.0, -26.0 } }, 2.0, notChecked, notChecked, -23.0, notChecked, 0.1 },
    { "Tech3342Case1", { { 20.0, -20.0 }, { 20.0, -30.0 } }, 2.0, notChecked, notChecked, notChecked, 10.0, 1.0 },
    { "Tech3342Case2", { { 20.0, -20.0 }, { 20.0, -15.0 } }, 2.0, notChecked, notChecked, notChecked, 5.0, 1.0 },
    { "Tech3342Case3", { { 20.0, -40.0 }, { 20.0, -20.0 } }, 2.0, notChecked, notChecked, notChecked, 20.0, 1.0 },
    { "Tech3342Case4", { { 20.0, -50.0 }, { 20.0, -35.0 }, { 20.0, -20.0 }, { 20.0, -35.0 }, { 20.0, -50.0 } }, 2.0,
      notChecked, notChecked, notChecked, 15.0, 1.0 },
    { "RelativeGateKeepsTheQuietPart", { { 20.0, -23.0 }, { 10.0, -34.5 } }, 2.0, notChecked, notChecked, bothPass, notChecked, 0.1 },
    { "RelativeGateDropsTheQuietPart", { { 20.0, -23.0 }, { 10.0, -35.5 } }, 2.0, notChecked, notChecked, -23.0, notChecked, 0.1 },
    { "LoudnessRangeOfARamp", { { 63.9, -40.0, -40.0 + 63.9 / 3.0 } }, 0.0, notChecked, notChecked, notChecked, rampRange, 0.2 },
};

// Lets GoogleTest print the case's name in failure messages instead of its raw bytes.
void PrintTo (const ToneCase& testCase, std::ostream* os) { *os << testCase.name; }

class ToneSignal : public ::testing::TestWithParam<std::tuple<ToneCase, double>> {};

TEST_P (ToneSignal, ReadsTheExpectedLoudness)
{
    const auto& [testCase, sampleRate] = GetParam();
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    // The windowed values have to be read before the tail of silence, which would push the tone
    // out of them.
    feedStereo (meter, makeTone (sampleRate, 1000.0, testCase.segments));

    if (! std::isnan (testCase.momentary))
    {
        EXPECT_NEAR (meter.getMomentaryLufs(), testCase.momentary, testCase.tolerance);
    }

    if (! std::isnan (testCase.shortTerm))
    {
        EXPECT_NEAR (meter.getShortTermLufs(), testCase.shortTerm, testCase.tolerance);
    }

    // A tail of 0 seconds is an empty signal, for which feed() makes no call at all.
    feedSilence (meter, sampleRate, testCase.tailSeconds);

    if (! std::isnan (testCase.integrated))
    {
        EXPECT_NEAR (meter.getIntegratedLufs(), testCase.integrated, testCase.tolerance);
    }

    if (! std::isnan (testCase.range))
    {
        EXPECT_NEAR (meter.getLoudnessRange(), testCase.range, testCase.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P (LoudnessMeter, ToneSignal,
                          ::testing::Combine (::testing::ValuesIn (toneCases), ::testing::Values (48000.0, 44100.0)),
                          [] (const auto& testInfo)
                          {
                              // GoogleTest accepts only letters, digits and underscores in test
                              // names and needs them to be unique, so the rate is printed as a
                              // whole number: Tech3341Case1At48000.
                              return std::string (std::get<0> (testInfo.param).name) + "At"
                                     + std::to_string ((int) std::get<1> (testInfo.param));
                          });

//==============================================================================
class LoudnessMeterAtRate : public ::testing::TestWithParam<double> {};

// Tech 3341 case 10: 3 s tone bursts at -23 dBFS, each at another offset to the 100 ms
// grid; the maximum short-term loudness of every one reads -23.
TEST_P (LoudnessMeterAtRate, Tech3341Case10MaximumShortTermOfShiftedBursts)
{
    const double sampleRate = GetParam();

    // Offsets from 0 to 95 ms in steps of 5 ms cover the whole 100 ms grid.
    for (int shift = 0; shift < 20; ++shift)
    {
        LoudnessMeter meter;
        meter.prepare (sampleRate);
        // The second of silence at the end lets the 3 s window slide past the burst. At the worst
        // offset of 50 ms the best window holds 2.95 s of tone, a loss of 10 * log10 (2.95 / 3),
        // about 0.07 dB, which is still within the tolerance.
        feedStereo (meter, makeTone (sampleRate, 1000.0, { { 1.0 + shift * 0.005, silentDb }, { 3.0, -23.0 }, { 1.0, silentDb } }));

        EXPECT_NEAR (meter.getMaxShortTermLufs(), -23.0, 0.1) << "burst shifted by " << shift * 5 << " ms";
    }
}

// A loud first block must not count as a full 400 ms or 3 s window.
TEST_P (LoudnessMeterAtRate, MaximaTakeOnlyFullWindows)
{
    const double sampleRate = GetParam();
    LoudnessMeter meter;
    meter.prepare (sampleRate);
    // 0.1 s is exactly one block, so only the first block is loud.
    feedStereo (meter, makeTone (sampleRate, 1000.0, { { 0.1, -6.0 }, { 10.0, -30.0 } }));

    // The first full window holds the loud block and three quiet ones, about -12.0. A window
    // counted before it was full would read -6.
    EXPECT_NEAR (meter.getMaxMomentaryLufs(), meanOfLevels ({ { 1, -6.0 }, { 3, -30.0 } }), 0.1);
    // One loud block among thirty gives about -20.3.
    EXPECT_NEAR (meter.getMaxShortTermLufs(), meanOfLevels ({ { 1, -6.0 }, { 29, -30.0 } }), 0.1);
    // The peak has no window to fill, so it takes the first block at once.
    EXPECT_NEAR (meter.getMaxPeakDb(), -6.0, 0.05);
}

TEST_P (LoudnessMeterAtRate, MaximaWaitForTheirWindowsToFill)
{
    const double sampleRate = GetParam();
    // 2.9 s are 29 blocks, one short of the thirty that fill the short-term window.
    const auto tone = makeTone (sampleRate, 1000.0, { { 2.9, -20.0 } });
    const auto blockSize = (std::size_t) std::llround (sampleRate / 10.0);
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    // Three blocks, one short of the 400 ms window.
    feedStereo (meter, std::vector<float> (tone.begin(), tone.begin() + (long) (3 * blockSize)));
    // The current value is already shown from a window that is only partly filled; the maximum has
    // to wait.
    EXPECT_GT (meter.getMomentaryLufs(), noValue);
    EXPECT_EQ (meter.getMaxMomentaryLufs(), noValue);

    feedStereo (meter, std::vector<float> (tone.begin() + (long) (3 * blockSize), tone.end()));
    // The fourth block has filled the momentary window, so its maximum now has a value.
    EXPECT_NEAR (meter.getMaxMomentaryLufs(), -20.0, 0.1);
    EXPECT_GT (meter.getShortTermLufs(), noValue);
    EXPECT_EQ (meter.getMaxShortTermLufs(), noValue);
    // The history takes a short-term value for each block, including those from a window still
    // filling.
    EXPECT_EQ (history (meter).size(), 29u);
}

TEST_P (LoudnessMeterAtRate, FullScale997HzInOneChannelOfTwoReadsMinus3Point01)
{
    const double sampleRate = GetParam();
    // 997 Hz does not divide the sample rates evenly, so the samples fall on ever new points of
    // the wave and come very close to its peak.
    const auto tone = makeTone (sampleRate, 997.0, { { 5.0, 0.0 } });
    const std::vector<float> zeros (tone.size(), 0.0f);
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    feed (meter, tone.data(), zeros.data(), tone.size(), 512);

    // The same tone in both channels would read 0. With one channel silent half the power is left:
    // 10 * log10 (0.5) = -3.01.
    EXPECT_NEAR (meter.getMomentaryLufs(), -3.01, 0.02);
    EXPECT_NEAR (meter.getShortTermLufs(), -3.01, 0.02);
    EXPECT_NEAR (meter.getIntegratedLufs(), -3.01, 0.02);
    EXPECT_NEAR (meter.getRecentPeakDb(), 0.0, 0.01);
}

TEST_P (LoudnessMeterAtRate, OneChannelBufferIsMeasuredAsBothChannels)
{
    const double sampleRate = GetParam();
    const auto tone = makeTone (sampleRate, 997.0, { { 5.0, -20.0 } });
    LoudnessMeter mono, stereo;
    mono.prepare (sampleRate);
    stereo.prepare (sampleRate);

    feed (mono, tone.data(), nullptr, tone.size(), 512);
    feedStereo (stereo, tone);

    // The two readings must match in every bit, so the single channel has to pass through the same
    // arithmetic as a pair.
    EXPECT_TRUE (read (mono) == read (stereo));
    // Counted as one channel only, the tone would read about -23.
    EXPECT_NEAR (mono.getIntegratedLufs(), -20.0, 0.02);
}

TEST_P (LoudnessMeterAtRate, ReferenceToneInBothChannelsReadsItsLevel)
{
    const double sampleRate = GetParam();
    LoudnessMeter meter;
    meter.prepare (sampleRate);
    feedStereo (meter, makeTone (sampleRate, 997.0, { { 5.0, -20.0 } }));

    EXPECT_NEAR (meter.getMomentaryLufs(), -20.0, 0.02);
    EXPECT_NEAR (meter.getShortTermLufs(), -20.0, 0.02);
    EXPECT_NEAR (meter.getIntegratedLufs(), -20.0, 0.02);
    EXPECT_NEAR (meter.getPeakToShortTerm(), 0.0, 0.02);  // sine peak -20 dBFS against -20 LUFS
}

INSTANTIATE_TEST_SUITE_P (LoudnessMeter, LoudnessMeterAtRate, ::testing::Values (48000.0, 44100.0),
                          [] (const auto& testInfo) { return "At" + std::to_string ((int) testInfo.param); });

//==============================================================================
// The K-weighting at any rate must follow the filter that ITU-R BS.1770 tabulates for
// 48 kHz; the short-term loudness of a sine measures its response. Away from 44.1 and
// 48 kHz the tabulated high-pass numerator (1, -2, 1) shifts the pass band by a few
// hundredths of a dB, hence the wider tolerance there.
class KWeightingAtRate : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P (KWeightingAtRate, FollowsThePublishedFilter)
{
    const auto [sampleRate, tolerance] = GetParam();

    // Evaluates the two tabulated filter sections at one frequency of a 48 kHz signal and returns
    // their joint gain in dB.
    const auto publishedGainDb = [] (double frequency)
    {
        // This is the delay by one sample at the given frequency, e to the power of -jw, so the
        // polynomials below use it with positive powers.
        const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / 48000.0);
        const auto section = [&] (double b0, double b1, double b2, double a1, double a2)
        { return (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z); };

        // The first section is the high shelf, the second the high pass.
        const auto h = section (1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585)
                       * section (1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621);
        return 20.0 * std::log10 (std::abs (h));
    };

    for (const double frequency : { 20.0, 40.0, 100.0, 250.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0 })
    {
        // Frequencies above a sixth of the rate are skipped: at 22050 Hz the limit is 3675, so
        // 4000 Hz and up are left out, while at 96000 Hz even 16000 still counts.
        if (frequency > sampleRate / 6.0)
            continue;

        LoudnessMeter meter;
        meter.prepare (sampleRate);
        // Four seconds leave the 3 s window free of the filters' settling at the start. The 0.691
        // subtracted below is the constant offset in the loudness formula of BS.1770.
        feedStereo (meter, makeTone (sampleRate, frequency, { { 4.0, -10.0 } }));

        // Both channels of a sine of peak A: mean square A^2 before weighting.
        EXPECT_NEAR (meter.getShortTermLufs(), -10.0 + publishedGainDb (frequency) - 0.691, tolerance) << frequency << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (LoudnessMeter, KWeightingAtRate,
                          ::testing::Values (std::pair (22050.0, 0.08), std::pair (32000.0, 0.04), std::pair (44100.0, 0.02),
                                             std::pair (48000.0, 0.02), std::pair (88200.0, 0.04), std::pair (96000.0, 0.04),
                                             std::pair (192000.0, 0.05)),
                          [] (const auto& testInfo) { return "At" + std::to_string ((int) testInfo.param.first); });

//==============================================================================
// A block is a tenth of a second, rounded half away from zero.
TEST (LoudnessMeter, BlockIsATenthOfASecond)
{
    // The last two rates test the rounding: 4410.5 becomes 4411 and 4410.4 becomes 4410.
    const std::pair<double, int> rates[] = { { 48000.0, 4800 }, { 44100.0, 4410 }, { 22050.0, 2205 },
                                             { 96000.0, 9600 }, { 44105.0, 4411 }, { 44104.0, 4410 } };

    for (const auto& [sampleRate, blockSize] : rates)
    {
        const auto tone = makeTone (sampleRate, 1000.0, { { 1.0, -20.0 } });
        LoudnessMeter meter;
        meter.prepare (sampleRate);

        // One sample short of a block, so nothing may be shown yet.
        feedStereo (meter, std::vector<float> (tone.begin(), tone.begin() + blockSize - 1));
        EXPECT_EQ (meter.getMomentaryLufs(), noValue) << sampleRate;

        // This single sample completes the block, which fixes its length exactly.
        feedStereo (meter, std::vector<float> (tone.begin() + blockSize - 1, tone.begin() + blockSize));
        EXPECT_GT (meter.getMomentaryLufs(), noValue) << sampleRate;
    }
}

TEST (LoudnessMeter, IntegratedFromThe13thBlockRangeFromThe59thAndBothOncePerSecond)
{
    constexpr double sampleRate = 8000.0;
    constexpr int blockSize = 800;
    // Ten seconds are 100 blocks. The changing level makes each update move the value, which is
    // how the test notices one.
    const auto noise = makeSteppedNoise (sampleRate, 10.0, 7);
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    float lastIntegrated = noValue, lastRange = noValue;

    for (int block = 1; block <= 100; ++block)
    {
        // Host blocks of 333 samples do not divide 800, so the meter's blocks also end inside a
        // host block.
        feedStereo (meter, std::vector<float> (noise.begin() + (block - 1) * blockSize, noise.begin() + block * blockSize), 333);

        // The momentary window is full from block 4 and ten stored powers are needed, so the first
        // value comes with block 13 and the next with 23, 33 and so on.
        const bool integratedDue = block >= 13 && (block - 13) % 10 == 0;
        // The short-term window is full from block 30 and thirty stored values are needed: 30 + 29
        // = 59.
        const bool rangeDue = block >= 59 && (block - 59) % 10 == 0;

        // Comparing with the previous block's value catches updates that come early as well as
        // missing ones.
        EXPECT_EQ (meter.getIntegratedLufs() != lastIntegrated, integratedDue) << "block " << block;
        EXPECT_EQ (meter.getLoudnessRange() != lastRange, rangeDue) << "block " << block;

        lastIntegrated = meter.getIntegratedLufs();
        lastRange = meter.getLoudnessRange();
    }
}

TEST (LoudnessMeter, SilenceHasNoValueAnywhere)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    feedSilence (meter, 48000.0, 10.0);

    // The two differences between peak and loudness read 0 when there is nothing to subtract, not
    // -100 like the levels.
    EXPECT_TRUE (read (meter) == (Readouts { noValue, noValue, noValue, noValue, 0.0f, noValue, noValue, noValue, noValue, 0.0f }));
    EXPECT_TRUE (history (meter).empty());
}

TEST (LoudnessMeter, SignalBelowTheAbsoluteGateNeverGetsAnIntegratedValue)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    // -72 lies under the absolute gate of -70 LUFS, so no block enters the statistics even though
    // the momentary value, which has no gate, shows it.
    feedStereo (meter, makeTone (48000.0, 1000.0, { { 20.0, -72.0 } }));

    EXPECT_NEAR (meter.getMomentaryLufs(), -72.0, 0.1);
    EXPECT_EQ (meter.getIntegratedLufs(), noValue);
    EXPECT_EQ (meter.getLoudnessRange(), noValue);
    EXPECT_EQ (meter.getPeakToLoudness(), 0.0f);
}

// The stores keep the last hour (integrated) and half hour (range): once they wrap, what was
// overwritten no longer counts. A low rate keeps the hour and a quarter of audio quick.
TEST (LoudnessMeter, IntegratedAndRangeForgetWhatTheFullStoresOverwrote)
{
    // At 8 kHz a minute is only 480,000 samples.
    constexpr double sampleRate = 8000.0;
    const auto loud = makeTone (sampleRate, 1000.0, { { 60.0, -10.0 } });
    const auto quiet = makeTone (sampleRate, 1000.0, { { 60.0, -30.0 } });

    LoudnessMeter meter;
    meter.prepare (sampleRate);

    for (int minute = 0; minute < 10; ++minute)
        feedStereo (meter, loud, 4000);

    ASSERT_NEAR (meter.getIntegratedLufs(), -10.0, 0.1);

    for (int minute = 0; minute < 30; ++minute)
        feedStereo (meter, quiet, 4000);

    // Ten minutes at -10 and thirty at -30 average about -15.9, which puts the relative gate near
    // -26 and drops the quiet part. The value therefore stays loud for as long as the loud blocks
    // are stored.
    EXPECT_GT (meter.getIntegratedLufs(), -20.0);   // both levels stored
    EXPECT_NEAR (meter.getLoudnessRange(), 0.0, 0.1);   // the range store has only the quiet half hour

    // Afterwards the loud part ended 65 minutes ago and has left the hour.
    for (int minute = 0; minute < 35; ++minute)
        feedStereo (meter, quiet, 4000);

    EXPECT_NEAR (meter.getIntegratedLufs(), -30.0, 0.1);
    EXPECT_NEAR (meter.getLoudnessRange(), 0.0, 0.1);
}

TEST (LoudnessMeter, ResetRestartsStatisticsButNotTheWindows)
{
    constexpr double sampleRate = 48000.0;
    constexpr std::size_t blockSize = 4800;
    const auto loud = makeTone (sampleRate, 1000.0, { { 8.0, -10.0 } });
    // Three seconds are thirty blocks, just enough to replace a whole short-term window.
    const auto quiet = makeTone (sampleRate, 1000.0, { { 3.0, -30.0 } });

    // The twin hears the same audio but gets no reset, so it shows what the windows would have
    // read without one.
    LoudnessMeter meter, twin;
    meter.prepare (sampleRate);
    twin.prepare (sampleRate);
    feedStereo (meter, loud);
    feedStereo (twin, loud);
    // Makes sure that there are statistics to lose; 8 s are 80 blocks, more than the 59 the range
    // needs.
    ASSERT_GT (meter.getLoudnessRange(), noValue);

    // Only leaves a request. The next process() call carries it out before it measures.
    meter.requestReset();

    for (std::size_t block = 1; block <= 30; ++block)
    {
        const auto* samples = quiet.data() + (block - 1) * blockSize;
        feed (meter, samples, samples, blockSize, 1000);
        feed (twin, samples, samples, blockSize, 1000);

        // The 400 ms and 3 s windows carry on without a gap; only the K-weighting restarts
        // from silence, which moves them by hundredths of a dB.
        EXPECT_NEAR (meter.getMomentaryLufs(), twin.getMomentaryLufs(), 0.05) << "block " << block;
        EXPECT_NEAR (meter.getShortTermLufs(), twin.getShortTermLufs(), 0.05) << "block " << block;
        // The recent peak belongs to the windows and must not notice the reset at all.
        EXPECT_EQ (meter.getRecentPeakDb(), twin.getRecentPeakDb()) << "block " << block;

        // The windows are full already: integrated after 10 stored powers, range after 30.
        EXPECT_EQ (meter.getIntegratedLufs() > noValue, block >= 10) << "block " << block;
        EXPECT_EQ (meter.getLoudnessRange() > noValue, block >= 30) << "block " << block;
        // The history was emptied and gains one value per block.
        EXPECT_EQ (history (meter).size(), block);

        if (block == 5)
        {
            // The first window after the reset still holds three loud blocks from before it, so
            // the new maximum starts at about -11.2 and not at -30.
            EXPECT_NEAR (meter.getMaxMomentaryLufs(), meanOfLevels ({ { 3, -10.0 }, { 1, -30.0 } }), 0.1);
            // Likewise 29 loud blocks and one quiet one, about -10.2.
            EXPECT_NEAR (meter.getMaxShortTermLufs(), meanOfLevels ({ { 29, -10.0 }, { 1, -30.0 } }), 0.1);
            // The maximum peak has no window behind it and starts again with the quiet tone.
            EXPECT_NEAR (meter.getMaxPeakDb(), -30.0, 0.05);
            // Five blocks are too few for an integrated value, so there is no difference to show.
            EXPECT_EQ (meter.getPeakToLoudness(), 0.0f);
            EXPECT_EQ (history (meter).back(), meter.getShortTermLufs());
        }
    }

    // The meter without a reset keeps its old maximum.
    EXPECT_NEAR (twin.getMaxMomentaryLufs(), -10.0, 0.1);
    EXPECT_NEAR (meter.getPeakToLoudness(), meter.getMaxPeakDb() - meter.getIntegratedLufs(), 1.0e-4);
}

// After a long DC offset the high pass has settled to silence but holds the offset in its
// state: without a restart, the offset's end would still ring out after the reset.
TEST (LoudnessMeter, ResetRestartsTheFiltersFromSilence)
{
    constexpr double sampleRate = 48000.0;
    LoudnessMeter meter;
    meter.prepare (sampleRate);
    feedStereo (meter, std::vector<float> ((std::size_t) (2.0 * sampleRate), 0.5f));
    // The high pass has removed the constant level, so the loudness is already silent although the
    // peak is not.
    ASSERT_EQ (meter.getMomentaryLufs(), noValue);

    meter.requestReset();
    // Four blocks of zeros fill the momentary window completely, so a filter tail in any of them
    // would be seen.
    feedSilence (meter, sampleRate, 0.4);

    EXPECT_EQ (meter.getMomentaryLufs(), noValue);
    EXPECT_EQ (meter.getMaxMomentaryLufs(), noValue);
}

TEST (LoudnessMeter, ResetRequestedBeforeAnEmptyBlockIsStillTaken)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    feedStereo (meter, makeTone (48000.0, 1000.0, { { 2.0, -20.0 } }));
    ASSERT_GT (meter.getIntegratedLufs(), noValue);

    meter.requestReset();
    // A buffer with two channels and no samples: a request looked up only when samples arrive
    // would be missed here.
    meter.process (juce::AudioBuffer<float> (2, 0));

    EXPECT_EQ (meter.getIntegratedLufs(), noValue);
    EXPECT_EQ (meter.getMaxPeakDb(), noValue);
    // The window keeps its contents, so the momentary value survives the reset.
    EXPECT_GT (meter.getMomentaryLufs(), noValue);
}

//==============================================================================
TEST (LoudnessMeter, HistoryHoldsTheRecentShortTermValuesOldestFirst)
{
    constexpr double sampleRate = 8000.0;
    constexpr int blockSize = 800;
    // 301 s hold 3010 blocks, enough for the 3005 used below.
    const auto noise = makeSteppedNoise (sampleRate, 301.0, 3);
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    float none = 0.0f;
    // A null target, a count of 0 and a negative count each copy nothing and return 0.
    EXPECT_EQ (meter.copyShortTermHistory (nullptr, 10), 0);
    EXPECT_EQ (meter.copyShortTermHistory (&none, 0), 0);
    EXPECT_EQ (meter.copyShortTermHistory (&none, -1), 0);

    std::vector<float> shortTerm;

    for (std::size_t block = 0; block < 3005; ++block)
    {
        feed (meter, noise.data() + block * blockSize, noise.data() + block * blockSize, blockSize, blockSize);
        shortTerm.push_back (meter.getShortTermLufs());

        // Five values are stored by now: asking for ten returns the five, asking for three returns
        // the newest three.
        if (block == 4)
        {
            EXPECT_EQ (history (meter, 10), shortTerm);
            EXPECT_EQ (history (meter, 3), std::vector<float> (shortTerm.begin() + 2, shortTerm.end()));
        }
    }

    // Of 3005 values the newest 3000 are left, so the first five are gone however many are asked
    // for.
    EXPECT_EQ (history (meter, 10000), std::vector<float> (shortTerm.begin() + 5, shortTerm.end()));
    EXPECT_EQ (history (meter, 1), std::vector<float> (1, shortTerm.back()));
    EXPECT_EQ (meter.copyShortTermHistory (&none, 0), 0);
}

//==============================================================================
// Host block sizes, empty blocks and blocks without channels change nothing.
TEST (LoudnessMeter, ReadingsDoNotDependOnTheHostBlockSize)
{
    constexpr double sampleRate = 44100.0;
    // Seven seconds are 70 blocks, enough for the integrated value and the range to be compared as
    // well.
    const auto noise = makeSteppedNoise (sampleRate, 7.0, 11);

    LoudnessMeter reference;
    reference.prepare (sampleRate);
    // The reference gets the whole signal in a single call.
    feedStereo (reference, noise, (int) noise.size());

    const juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);

    // From single samples up to calls that span ten meter blocks and one sample more; 4410 is
    // exactly one meter block.
    for (const int hostBlock : { 1, 17, 512, 4096, 4410, 44101 })
    {
        LoudnessMeter meter;
        meter.prepare (sampleRate);

        for (std::size_t start = 0; start < noise.size(); start += (std::size_t) hostBlock)
        {
            const auto count = std::min ((std::size_t) hostBlock, noise.size() - start);
            feed (meter, noise.data() + start, noise.data() + start, count, hostBlock);
            // The empty buffers come between the real ones, where they would disturb a block that
            // is only partly filled.
            meter.process (noSamples);
            meter.process (noChannels);
        }

        EXPECT_TRUE (read (meter) == read (reference)) << "host block " << hostBlock;
        EXPECT_EQ (history (meter), history (reference)) << "host block " << hostBlock;
    }
}

TEST (LoudnessMeter, PrepareStartsAFreshMeasurementAtTheNewRate)
{
    const auto tone48 = makeTone (48000.0, 1000.0, { { 7.0, -20.0 } });
    const auto tone44 = makeTone (44100.0, 1000.0, { { 7.0, -30.0 } });

    LoudnessMeter meter, fresh;
    meter.prepare (48000.0);
    feedStereo (meter, tone48);
    // Leaves a request pending across prepare(); afterwards the meter must still match one that
    // never had such a request.
    meter.requestReset();

    meter.prepare (44100.0);
    EXPECT_TRUE (read (meter) == (Readouts { noValue, noValue, noValue, noValue, 0.0f, noValue, noValue, noValue, noValue, 0.0f }));
    EXPECT_TRUE (history (meter).empty());

    fresh.prepare (44100.0);
    feedStereo (meter, tone44);
    feedStereo (fresh, tone44);
    // Identical bits show that neither the old filter state nor the old windows and statistics
    // leak into the new measurement.
    EXPECT_TRUE (read (meter) == read (fresh));
    EXPECT_NEAR (meter.getIntegratedLufs(), -30.0, 0.05);
}

// A non-finite sample counts as silence; it must not freeze the readouts.
TEST (LoudnessMeter, NonFiniteSamplesCountAsSilence)
{
    constexpr double sampleRate = 48000.0;
    const auto clean = makeTone (sampleRate, 1000.0, { { 7.0, -20.0 } });
    // Both copies change at the same positions: one gets the bad values, the other the zeros they
    // should count as.
    auto dirty = clean, zeroed = clean;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::signaling_NaN() };

    for (std::size_t i = 0; i < 40; ++i)
    {
        // The step of 7919 puts the samples at varying places within the blocks. The last one, at
        // 309841, still lies inside the 336,000 samples.
        const auto position = 1000 + i * 7919;
        dirty[position] = bad[i % 4];
        zeroed[position] = 0.0f;
    }

    LoudnessMeter meter, expected;
    meter.prepare (sampleRate);
    expected.prepare (sampleRate);
    feedStereo (meter, dirty, 480);
    feedStereo (expected, zeroed, 480);

    EXPECT_TRUE (read (meter) == read (expected));
    // Forty lost samples out of 336,000 hardly change the level.
    EXPECT_NEAR (meter.getIntegratedLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getMaxPeakDb(), -20.0, 0.05);
    EXPECT_GT (meter.getLoudnessRange(), noValue);
}

// A blown-up filter upstream passes huge finite values on its way to infinity. Above about
// 2.2e38 the shelf's single-precision output is infinite and the high pass would turn NaN.
class HugeSample : public ::testing::TestWithParam<float> {};

TEST_P (HugeSample, InATone_MeterRecoversOnceItLeftTheWindowAndAResetMeasuresAfresh)
{
    constexpr double sampleRate = 48000.0;
    auto signal = makeTone (sampleRate, 1000.0, { { 10.0, -20.0 } });
    // The spikes come 2 and 2.5 s into a 10 s tone, so the last 3 s window no longer contains
    // either of them.
    signal[(std::size_t) (2.0 * sampleRate) + 7] = GetParam();
    signal[(std::size_t) (2.5 * sampleRate) + 3] = -GetParam();

    LoudnessMeter meter;
    meter.prepare (sampleRate);
    feedStereo (meter, signal, 512);

    // The windows recover once the spikes have left them; the long-term figures stay numbers.
    EXPECT_NEAR (meter.getMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getShortTermLufs(), -20.0, 0.1);
    EXPECT_TRUE (std::isfinite (meter.getIntegratedLufs()));
    EXPECT_TRUE (std::isfinite (meter.getMaxMomentaryLufs()));
    EXPECT_TRUE (std::isfinite (meter.getMaxShortTermLufs()));
    EXPECT_GT (meter.getLoudnessRange(), noValue);

    meter.requestReset();
    // Four seconds give 40 blocks, enough for a new integrated value. The old maxima contained the
    // spikes, so -20 below shows that they were dropped.
    feedStereo (meter, makeTone (sampleRate, 1000.0, { { 4.0, -20.0 } }), 512);

    EXPECT_NEAR (meter.getMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getIntegratedLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getMaxMomentaryLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getMaxShortTermLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getMaxPeakDb(), -20.0, 0.05);
}

// 1e21 is an ordinary float, but its square of 1e42 no longer fits one; the larger values already
// overflow inside the shelf.
INSTANTIATE_TEST_SUITE_P (LoudnessMeter, HugeSample,
                          ::testing::Values (1.0e21f, 2.5e38f, 3.0e38f, std::numeric_limits<float>::max()));

// The filters run unchecked over each stretch of samples and go back over a stretch that
// ended non-finite: a spike anywhere in a host block must read as it does sample by sample.
TEST (LoudnessMeter, SpikesReadTheSameInEveryHostBlockSize)
{
    constexpr double sampleRate = 48000.0;
    const float spikes[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             3.0e38f, -std::numeric_limits<float>::max(), 1.0e21f };

    for (const auto spike : spikes)
    {
        // In the left channel only, then in both; at a block's first and last sample and inside.
        auto left = makeSteppedNoise (sampleRate, 5.0, 3);
        // A different seed for each channel, so mixed-up channels would change the reading.
        auto right = makeSteppedNoise (sampleRate, 5.0, 4);

        // Meter blocks are 4800 samples long, so 4800 is the first sample of the second block and
        // 9599 its last; the other two lie inside.
        for (const std::size_t position : { 4800u, 9599u, 30001u, 100000u })
            left[position] = spike;

        right[100000] = spike;
        // This one is in the right channel only and has the opposite sign.
        right[150511] = -spike;

        LoudnessMeter reference;
        reference.prepare (sampleRate);
        // Fed one sample at a time, a stretch is a single sample, so there is nothing before the
        // spike to go back over.
        feed (reference, left.data(), right.data(), left.size(), 1);
        EXPECT_TRUE (std::isfinite (reference.getIntegratedLufs())) << spike;

        for (const int hostBlock : { 7, 512, 4800, 48000 })
        {
            LoudnessMeter meter;
            meter.prepare (sampleRate);
            feed (meter, left.data(), right.data(), left.size(), hostBlock);
            EXPECT_TRUE (read (meter) == read (reference)) << spike << ", host block " << hostBlock;
            EXPECT_EQ (history (meter), history (reference)) << spike << ", host block " << hostBlock;
        }
    }
}

TEST (LoudnessMeter, FullScaleNoiseGivesFiniteLevelsAtFullScale)
{
    constexpr double sampleRate = 48000.0;
    juce::Random random (5);
    std::vector<float> left (7 * 48000), right (left.size());

    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // Each sample is 1 or -1 at random, so every one is at full scale and the mean square is
        // exactly 1.
        left[i] = random.nextBool() ? 1.0f : -1.0f;
        right[i] = random.nextBool() ? 1.0f : -1.0f;
    }

    LoudnessMeter meter;
    meter.prepare (sampleRate);
    feed (meter, left.data(), right.data(), left.size(), 4096);

    // A peak of exactly 1 is exactly 0 dB, so no tolerance is needed.
    EXPECT_EQ (meter.getRecentPeakDb(), 0.0f);
    EXPECT_EQ (meter.getMaxPeakDb(), 0.0f);
    // Unit-power white noise per channel, K-weighted: a few dB above full scale.
    EXPECT_GT (meter.getIntegratedLufs(), 0.0f);
    // Two channels of mean square 1 add up to 2, or 3 dB, before the weighting raises the treble.
    EXPECT_LT (meter.getIntegratedLufs(), 10.0f);
    // The level is steady, so the short-term values hardly spread.
    EXPECT_LT (meter.getLoudnessRange(), 0.5f);
}

TEST (LoudnessMeter, ProcessAllocatesNothing)
{
    constexpr double sampleRate = 48000.0;
    const auto noise = makeSteppedNoise (sampleRate, 8.0, 13);
    // Allocated before counting starts and then reused for every block.
    juce::AudioBuffer<float> block (2, 512);
    LoudnessMeter meter;
    meter.prepare (sampleRate);

    // Feeds whole blocks of 512 between two positions and leaves out a shorter remainder.
    const auto feedBlocks = [&] (std::size_t from, std::size_t to)
    {
        for (std::size_t start = from; start + 512 <= to; start += 512)
        {
            block.copyFrom (0, 0, noise.data() + start, 512);
            block.copyFrom (1, 0, noise.data() + start, 512);
            meter.process (block);
        }
    };

    // The first block runs before the count starts, so anything that is set up once on first use
    // is not counted.
    feedBlocks (0, 512);

    ScopedAllocationCount allocations;
    feedBlocks (512, noise.size() / 2);
    // The reset falls inside the counted stretch, so it must not allocate either.
    meter.requestReset();
    feedBlocks (noise.size() / 2, noise.size());

    EXPECT_EQ (allocations.allocations(), 0u);
    // The half after the reset holds 40 blocks, more than the thirty the range needs, so the range
    // calculation ran while allocations were counted.
    EXPECT_GT (meter.getLoudnessRange(), noValue);
}

// The message thread copies the history while the audio thread writes and clears it: every
// copy is one snapshot, so under a rising level it is always in ascending order (a copy torn
// by a reset would end in -100 values).
TEST (LoudnessMeter, HistoryCopiedDuringProcessingIsOneSnapshot)
{
    constexpr double sampleRate = 8000.0;
    const auto rising = [&]
    {
        // 320 s make 3200 blocks, more than the history holds, so copies are also taken while old
        // values are being overwritten.
        std::vector<float> samples ((std::size_t) (sampleRate * 320.0));

        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = (float) (std::pow (10.0, -4.0 + 4.0 * (double) i / (double) samples.size())
                                  * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / sampleRate));

        return samples;
    }();

    LoudnessMeter meter;
    meter.prepare (sampleRate);
    std::atomic<bool> done { false };
    // Plain integers are enough: only the reader thread changes them, and they are read after
    // join().
    int badSnapshots = 0, copies = 0;

    std::thread reader ([&]
    {
        std::vector<float> copy ((std::size_t) LoudnessMeter::historySize);

        // The condition comes last, so at least one copy is made even if the audio finishes first.
        do
        {
            const int count = meter.copyShortTermHistory (copy.data(), (int) copy.size());
            badSnapshots += std::is_sorted (copy.begin(), copy.begin() + count) ? 0 : 1;
            // The readouts are called for their concurrent access only; their values are not
            // looked at.
            juce::ignoreUnused (read (meter));

            // Asks for a reset every 50 copies, so the history is also emptied while the audio
            // thread is busy.
            if (++copies % 50 == 0)
                meter.requestReset();
        }
        while (! done.load());
    });

    // Small host blocks keep the audio thread coming back to process() while the reader copies.
    feedStereo (meter, rising, 64);
    done.store (true);
    reader.join();

    EXPECT_EQ (badSnapshots, 0);
    // Guards against a pass in which the reader compared nothing.
    EXPECT_GT (copies, 0);
}
