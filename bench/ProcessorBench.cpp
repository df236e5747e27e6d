#include "Libebur128Reference.h"
#include "RealtimeBudget.h"
#include "StereoPinkNoise.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{
    // Stands in for an analysis view: copies every block it is given, as its FIFO would.
    class CopyingSink : public IAudioDataSink,
                        public IGhostDataSink
    {
    public:
        explicit CopyingSink (int maximumBlockSize) : store (2, maximumBlockSize) {}

        void pushAudio (const juce::AudioBuffer<float>& buffer) override { copy (buffer); }
        void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override { copy (buffer); }
        void setSampleRate (double) override {}
        void setTransportState (double, bool) override {}

    private:
        void copy (const juce::AudioBuffer<float>& buffer)
        {
            const auto channels = juce::jmin (buffer.getNumChannels(), store.getNumChannels());
            const auto samples = juce::jmin (buffer.getNumSamples(), store.getNumSamples());

            for (int c = 0; c < channels; ++c)
                store.copyFrom (c, 0, buffer, c, 0, samples);

            benchmark::DoNotOptimize (store.getReadPointer (0));
        }

        juce::AudioBuffer<float> store;
    };

    // A stereo block through the whole processor with two views and the ghost registered.
    void processorProcessBlock (benchmark::State& state)
    {
        constexpr double sampleRate = 48000.0;
        const auto blockSize = (int) state.range (0);
        const auto withSidechain = state.range (1) != 0;

        TalvenorAudioProcessor processor;

        if (withSidechain && ! enableStereoSidechain (processor))
        {
            state.SkipWithError ("sidechain layout refused");
            return;
        }

        prepareLikeAHost (processor, sampleRate, blockSize);

        CopyingSink spectrum (blockSize), scope (blockSize), ghost (blockSize);
        processor.addAudioDataSink (&spectrum);
        processor.addAudioDataSink (&scope);
        processor.setGhostDataSink (&ghost);

        const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> source (channels, blockSize), block (channels, blockSize);
        juce::Random random (42);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                source.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

        juce::MidiBuffer midi;
        const RealtimeBudget budget;

        for (auto _ : state)
        {
            block.makeCopyOf (source, true);
            processor.processBlock (block, midi);
            benchmark::ClobberMemory();
        }

        budget.report (state, blockSize / sampleRate);
        state.SetItemsProcessed (state.iterations() * blockSize);
    }
}

BENCHMARK (processorProcessBlock)
    ->ArgNames ({ "block", "sidechain" })
    ->ArgsProduct ({ { 64, 512, 4096 }, { 0, 1 } });

// processBlock at 48 kHz in 512-sample blocks in each channel mode, with the auditions off and
// with both on, over ten seconds of stereo pink noise copied in block by block as a host
// delivers it (two views registered), and libebur128 (M, S, I, LRA, sample peak) on the same
// audio in the same blocks, timed in turn.
//   budget_percent:      processBlock's time as a percentage of the audio's duration (of one core)
//   libebur128_percent:  the same for libebur128
//   ratio_to_libebur128: processBlock's time over libebur128's
static void processorProcessBlockPerMode (benchmark::State& state)
{
    constexpr double sampleRate = StereoPinkNoise::sampleRate;
    constexpr int blockSize = 512;
    const auto mode = (int) state.range (0);
    const auto auditions = state.range (1) != 0;
    const auto& noise = StereoPinkNoise::get();
    const auto numBlocks = (int) (noise.size() / blockSize);
    const auto audioSeconds = numBlocks * blockSize / sampleRate;

    TalvenorAudioProcessor processor;
    processor.dsp.setChannelMode (mode);
    prepareLikeAHost (processor, sampleRate, blockSize);
    processor.setFrequencyAudition (auditions, 1000.0f, 4.0f);
    processor.setBandAudition (auditions, 1300.0f, 0.9286f);

    CopyingSink spectrum (blockSize), scope (blockSize);
    processor.addAudioDataSink (&spectrum);
    processor.addAudioDataSink (&scope);

    juce::AudioBuffer<float> block (juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    double ourSeconds = 0.0, theirSeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();

        for (int b = 0; b < numBlocks; ++b)
        {
            block.copyFrom (0, 0, noise.left.data() + b * blockSize, blockSize);
            block.copyFrom (1, 0, noise.right.data() + b * blockSize, blockSize);
            processor.processBlock (block, midi);
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));
        ourSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

       #if TALVENOR_BENCH_WITH_EBUR128
        theirSeconds += Libebur128Reference::run ((std::size_t) (numBlocks * blockSize), blockSize).seconds;
       #endif
    }

    const auto iterations = (double) state.iterations();
    state.counters["budget_percent"] = 100.0 * ourSeconds / (audioSeconds * iterations);

    if (theirSeconds > 0.0)
    {
        state.counters["libebur128_percent"] = 100.0 * theirSeconds / (audioSeconds * iterations);
        state.counters["ratio_to_libebur128"] = ourSeconds / theirSeconds;
    }

    const std::string modeName = mode == 0 ? "M/S" : mode == 1 ? "L/R" : "TRN";
    state.SetLabel (modeName + (auditions ? ", auditions on" : ", auditions off"));
}

BENCHMARK (processorProcessBlockPerMode)
    ->ArgNames ({ "mode", "auditions" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
