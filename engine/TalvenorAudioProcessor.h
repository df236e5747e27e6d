/*
 * Declares the processor the host talks to, which also serves as the source of peak and loudness
 * readings for the views. Its state falls into three groups: objects that do the work, atomics
 * that carry single values between threads, and private fields for the audio thread's test signal
 * and transport. Member order matters, because members are built from top to bottom and destroyed
 * in reverse.
 */
#pragma once

#include "AudioSinkRegistry.h"
#include "ILufsSource.h"
#include "IPeakLevelSource.h"
#include "ParameterListener.h"
#include "PerformanceStats.h"
#include "TalvenorDSP.h"
#include "TestSignalGenerator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// A forward declaration is enough for the unique_ptr below because the destructor is defined in
// the source file, where the full type is known.
class AnalyticsManager;

class TalvenorAudioProcessor : public juce::AudioProcessor,
                               public IPeakLevelSource,
                               public ILufsSource
{
public:
    TalvenorAudioProcessor();
    ~TalvenorAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    // The using declaration after this keeps the double-precision overload visible, which this
    // override would otherwise hide.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override; // [audio thread]
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // IPeakLevelSource
    float getMidPeakDb() const override;
    float getSidePeakDb() const override;

    // ILufsSource
    float getMomentaryLufs() const override;
    float getShortTermLufs() const override;
    float getIntegratedLufs() const override;
    float getRecentPeakDb() const override;
    float getPeakToShortTermRatio() const override;
    // Derived from getRecentPeakDb() in this class; the other loudness values come straight from
    // the meter.
    float getHeadroomDb() const override;
    float getLoudnessRange() const override;
    float getMaxMomentaryLufs() const override;
    float getMaxShortTermLufs() const override;
    float getMaxPeakDb() const override;
    float getPeakToLoudnessRatio() const override;
    int getShortTermHistory (float* destination, int maxCount) const override;
    void requestReset() override;

    // [message thread] Sink registration for the editor's views.
    void addAudioDataSink (IAudioDataSink* sink);
    void removeAudioDataSink (IAudioDataSink* sink);
    void setGhostDataSink (IGhostDataSink* sink);

    // [message thread] Audition filters of the spectrum view.
    void setFrequencyAudition (bool active, float frequencyHz, float q);
    void setBandAudition (bool active, float frequencyHz, float q);

    // Stands before the listener and the cached pointers because both depend on it.
    juce::AudioProcessorValueTreeState parameters;
    // Loading a state may put another tree here, so a handle copied earlier can refer to the old
    // one.
    juce::ValueTree displayState;
    TalvenorDSP dsp;
    std::unique_ptr<ParameterListener> parameterListener;
    AudioSinkRegistry sinkRegistry;
    PerformanceStats performanceStats;
    std::unique_ptr<AnalyticsManager> analytics;

    std::atomic<bool> referenceActive { false };
    // Refreshed by each block that has samples, so it keeps its last value while the host is not
    // processing.
    std::atomic<bool> sidechainPresent { false };
    // Holds 120 until the host reports a finite tempo above 0, then the last such tempo.
    std::atomic<double> hostBpm { 120.0 };

private:
    // Static because its result is an argument to the base class constructor, before any member
    // exists.
    static BusesProperties makeBusesProperties();
    void copyTestSignalParameters();
    void readTransport (int numSamples, double& beat, bool& playing);

    // Its settings are plain fields, written and used within the same processBlock() call.
    TestSignalGenerator testSignal;
    double lastFiniteBeat = 0.0; // [audio thread] from the last finite host position

    // Borrowed from the parameter tree, never freed here.
    std::atomic<float>* testSignalEnable = nullptr;
    std::atomic<float>* testSignalType = nullptr;
    std::atomic<float>* testSignalFreq = nullptr;
    std::atomic<float>* testSignalLevelDb = nullptr;
    std::atomic<float>* testSignalStereoMode = nullptr;
    std::atomic<float>* testSignalSweepRate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvenorAudioProcessor)
};
