#pragma once

#if TALVENOR_BENCH_WITH_EBUR128

 #include "StereoPinkNoise.h"

 #include <ebur128.h>

 #include <algorithm>
 #include <chrono>

// libebur128 measuring what the loudness meter measures (momentary, short-term, integrated,
// range, sample peak) on the looped pink noise, fed in host blocks as a plug-in would be.
// It computes the integrated value and the range only when asked: here once at the end,
// while the meter updates them every second, so the comparison favours libebur128. Setting
// up and freeing its state is not timed.
struct Libebur128Reference
{
    double seconds = 0.0, integrated = 0.0, range = 0.0, samplePeak = 0.0;

    static Libebur128Reference run (std::size_t numSamples, int hostBlock)
    {
        const auto& noise = StereoPinkNoise::get();
        Libebur128Reference result;
        auto* state = ebur128_init (2, (unsigned long) StereoPinkNoise::sampleRate,
                                    EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK);
        const auto start = std::chrono::steady_clock::now();
        std::size_t position = 0;

        for (std::size_t done = 0; done < numSamples;)
        {
            const auto count = std::min ({ (std::size_t) hostBlock, numSamples - done, noise.size() - position });
            ebur128_add_frames_float (state, noise.interleaved.data() + 2 * position, count);
            done += count;
            position = (position + count) % noise.size();
        }

        ebur128_loudness_global (state, &result.integrated);
        ebur128_loudness_range (state, &result.range);
        double peakLeft = 0.0, peakRight = 0.0;
        ebur128_sample_peak (state, 0, &peakLeft);
        ebur128_sample_peak (state, 1, &peakRight);
        result.samplePeak = std::max (peakLeft, peakRight);
        result.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ebur128_destroy (&state);
        return result;
    }
};

#endif
