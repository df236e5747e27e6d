#include "RealtimeBudget.h"
#include "engine/TalvenorDSP.h"

#include <benchmark/benchmark.h>

#include <string>

// Cost of the DSP object on one second of stereo noise at 48 kHz, per channel mode, with the
// audition filters off and on, in host blocks of 32, 128 and 512 samples. The block is
// copied in from the source each time, as a host would deliver it.
//   budget_percent: processing time as a percentage of the audio's duration (real-time budget)
//   us_per_block:   microseconds per block
static void BM_TalvenorDSPOneSecond (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    const auto mode = (int) state.range (0);
    const auto auditions = state.range (1) != 0;
    const auto blockSize = (int) state.range (2);
    const auto numSamples = (int) sampleRate;

    juce::AudioBuffer<float> source (2, numSamples);
    juce::Random random (42);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            source.setSample (channel, i, random.nextFloat() - 0.5f);

    TalvenorDSP dsp;
    dsp.setChannelMode (mode);
    dsp.setGainDb (-3.0f);
    dsp.setDryWetMix (0.8f);
    dsp.setTransientLengthMs (1.0f);
    dsp.setPrimaryOutputEnabled (true);
    dsp.setSecondaryOutputEnabled (false);
    dsp.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    dsp.setFrequencyAudition (auditions, 1000.0f, 4.0f);
    dsp.setBandAudition (auditions, 1300.0f, 0.9286f);

    juce::AudioBuffer<float> block (2, blockSize);
    const juce::ScopedNoDenormals noDenormals;
    const auto numBlocks = numSamples / blockSize;

    const RealtimeBudget budget;

    for (auto _ : state)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, source, channel, b * blockSize, blockSize);

            dsp.process (block);
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    const auto secondsPerIteration = budget.report (state, (double) (numBlocks * blockSize) / sampleRate);
    state.counters["us_per_block"] = 1.0e6 * secondsPerIteration / numBlocks;
    const std::string modeName = mode == 0 ? "M/S" : mode == 1 ? "L/R" : "TRN";
    state.SetLabel (modeName + (auditions ? ", auditions on" : ", auditions off"));
}

BENCHMARK (BM_TalvenorDSPOneSecond)
    ->ArgNames ({ "mode", "audition", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 }, { 32, 128, 512 } })
    ->Unit (benchmark::kMillisecond);
