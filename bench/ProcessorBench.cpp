#include "RealtimeBudget.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/HostLikePrepare.h"

#include <benchmark/benchmark.h>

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
