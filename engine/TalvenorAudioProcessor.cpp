/*
 * Connects the host to the signal path: it owns the parameters and the display tree, feeds both
 * into the DSP and runs each audio block. In a block the main input may first be replaced by the
 * sidechain, then the test signal is rendered, the sinks receive audio and transport, and only
 * then does the DSP change the buffer in place. Parameter changes reach the DSP through the
 * listener, while the test signal's parameters are read directly once per block. The level getters
 * only forward to the DSP's meters.
 */
#include "TalvenorAudioProcessor.h"

#include "ParameterLayout.h"
#include "PluginState.h"
#include "StringTables.h"
#include "services/AnalyticsManager.h"
#include "services/UsageReportTexts.h"

#include <cmath>

namespace
{
    // The sender of usage reports; without the build's endpoint it stays idle.
    std::unique_ptr<AnalyticsManager> createAnalytics (juce::AudioProcessor::WrapperType wrapperType)
    {
        return std::make_unique<AnalyticsManager> (UsageReportTexts::format (wrapperType));
    }

    // Until the editor lands, the framework's generic editor drives the parameters.
    juce::AudioProcessorEditor* createTalvenorEditor (juce::AudioProcessor& processor)
    {
        return new juce::GenericAudioProcessorEditor (processor);
    }
}

TalvenorAudioProcessor::BusesProperties TalvenorAudioProcessor::makeBusesProperties()
{
    // The order sets the bus indices used elsewhere: input 0 is the main input and input 1 the
    // sidechain. The sidechain starts disabled, so its bus has no channels until the host enables
    // it.
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

TalvenorAudioProcessor::TalvenorAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      parameters (*this, nullptr, "Parameters", createParameterLayout()),
      displayState (StateIds::Display)
{
    // The listener works on the parameter tree and the DSP, so both must exist first; they do,
    // being members built before this body runs.
    parameterListener = std::make_unique<ParameterListener> (parameters, dsp);
    // Brings the DSP to the parameters' current values now, so that the first prepare() starts
    // from them and not from the DSP's own defaults.
    parameterListener->pushAllParameters();

    // The tree owns these atomics and keeps them at a fixed address, so the audio thread can read
    // them without a lookup by ID. An unknown ID gives a null pointer, which
    // copyTestSignalParameters() checks for.
    testSignalEnable = parameters.getRawParameterValue (ParameterIds::testSignalEnable);
    testSignalType = parameters.getRawParameterValue (ParameterIds::testSignalType);
    testSignalFreq = parameters.getRawParameterValue (ParameterIds::testSignalFreq);
    testSignalLevelDb = parameters.getRawParameterValue (ParameterIds::testSignalLevelDb);
    testSignalStereoMode = parameters.getRawParameterValue (ParameterIds::testSignalStereoMode);
    testSignalSweepRate = parameters.getRawParameterValue (ParameterIds::testSignalSweepRate);

    analytics = createAnalytics (wrapperType);
}

TalvenorAudioProcessor::~TalvenorAudioProcessor()
{
    // The sender's thread goes first; the listener must unregister while the tree exists.
    analytics.reset();
    parameterListener.reset();
}

const juce::String TalvenorAudioProcessor::getName() const { return "Talvenor"; }
void TalvenorAudioProcessor::releaseResources() {}
double TalvenorAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TalvenorAudioProcessor::acceptsMidi() const { return false; }
bool TalvenorAudioProcessor::producesMidi() const { return false; }
bool TalvenorAudioProcessor::isMidiEffect() const { return false; }
bool TalvenorAudioProcessor::hasEditor() const { return true; }
// One program is reported because some hosts cannot cope with zero; with index 0 as the only
// choice, there is nothing to switch or rename.
int TalvenorAudioProcessor::getNumPrograms() { return 1; }
int TalvenorAudioProcessor::getCurrentProgram() { return 0; }
void TalvenorAudioProcessor::setCurrentProgram (int) {}
void TalvenorAudioProcessor::changeProgramName (int, const juce::String&) {}

// Hosts list the one program the VST3 wrapper offers; an empty name fails validation.
const juce::String TalvenorAudioProcessor::getProgramName (int) { return "Default"; }

// Negative values are raised to 0 before the cast, since -1 would become 4294967295 as an unsigned
// number. The channel count covers all input buses: 2 with the main input alone, 4 with a stereo
// sidechain.
void TalvenorAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    dsp.prepare ({ sampleRate,
                   (juce::uint32) juce::jmax (0, maximumBlockSize),
                   (juce::uint32) juce::jmax (0, getTotalNumInputChannels()) });
    testSignal.prepare (sampleRate);
    sinkRegistry.broadcastSampleRate (sampleRate);
}

void TalvenorAudioProcessor::reset()
{
    dsp.reset();
    testSignal.reset();
}

juce::AudioProcessorEditor* TalvenorAudioProcessor::createEditor()
{
    // Counts each editor the host asks for, not each session.
    if (analytics != nullptr)
        analytics->trackEvent (UsageEvent ("editor_opened"));

    return createTalvenorEditor (*this);
}

void TalvenorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    savePluginState (parameters, displayState, destData);
}

void TalvenorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A ValueTree is a handle to a shared node, so this copy keeps the old node for the comparison
    // below. That comparison tests identity, not content: a changed property in the same node
    // would not count as a new tree.
    const auto previousDisplay = displayState;
    const auto parametersRestored = loadPluginState (parameters, displayState, data, sizeInBytes);

    // Parameters and display are handled separately, so a display tree can be taken over even when
    // no parameters were restored.
    if (parametersRestored && parameterListener != nullptr)
        parameterListener->pushAllParameters();

    // A restored display replaces the tree. Its channel mode is heard, so a reopened
    // project plays in that mode before any editor applies it.
    if (displayState != previousDisplay)
        dsp.setChannelMode (channelModeOf (displayState));
}

// Accepts stereo in and out, with the sidechain either disabled or stereo. A mono main bus or a
// mono sidechain is refused.
bool TalvenorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();

    if (mainOutput != juce::AudioChannelSet::stereo())
        return false;

    if (layouts.getMainInputChannelSet() != mainOutput)
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);

        if (! sidechain.isDisabled() && sidechain != juce::AudioChannelSet::stereo())
            return false;
    }

    return true;
}

// Runs on each block before the generator renders. When the signal is off, the other fields keep
// their last values, as nothing reads the parameters until it is on again.
void TalvenorAudioProcessor::copyTestSignalParameters()
{
    if (testSignalEnable == nullptr || testSignalEnable->load() <= 0.5f)
    {
        testSignal.enabled = false;
        return;
    }

    testSignal.enabled = true;

    // Parameter values are floats even for choices, so the index is rounded: 1.9999 becomes 2,
    // where a cast would give 1.
    if (testSignalType != nullptr)
        testSignal.type = juce::roundToInt (testSignalType->load());
    if (testSignalStereoMode != nullptr)
        testSignal.stereoMode = juce::roundToInt (testSignalStereoMode->load());
    if (testSignalFreq != nullptr)
        testSignal.frequencyHz = testSignalFreq->load();
    if (testSignalLevelDb != nullptr)
        testSignal.levelDb = testSignalLevelDb->load();
    if (testSignalSweepRate != nullptr)
        testSignal.sweepRate = testSignalSweepRate->load();
}

// Reports the beat at the end of the block. At 48000 Hz and 120 bpm, 480 samples last 0.01 s, so
// the beat is the host's position plus 0.02. Without a usable tempo or a position the beat stays
// 0, yet the playing flag is still passed on.
void TalvenorAudioProcessor::readTransport (int numSamples, double& beat, bool& playing)
{
    beat = 0.0;
    playing = false;

    // The play head is only meaningful during the host's processBlock() call, so it is fetched
    // anew each time.
    auto* hostPlayHead = getPlayHead();

    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();

    if (! position.hasValue())
        return;

    if (const auto bpm = position->getBpm())
    {
        // A host may report 0 or garbage while stopped; keep the last usable tempo.
        if (std::isfinite (*bpm) && *bpm > 0.0)
        {
            hostBpm.store (*bpm);

            const auto sampleRate = getSampleRate();

            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && sampleRate > 0.0)
            {
                // A NaN or infinite position must not reach the views as the beat.
                const auto end = *ppq + numSamples * *bpm / (sampleRate * 60.0);

                // With a non-finite position the previous good beat is repeated, so the views see
                // the beat stand still instead of jumping to 0.
                if (std::isfinite (end))
                    lastFiniteBeat = end;

                beat = lastFiniteBeat;
            }
        }
    }

    playing = position->getIsPlaying();
}

void TalvenorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0)
        return;

    const auto startTicks = juce::Time::getHighResolutionTicks();
    const juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (auto channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    // Bus buffers refer to the channels of the host's buffer and copy nothing, so writing to the
    // main input below changes what the DSP processes.
    const auto sidechain = getBusBuffer (buffer, true, 1);
    const auto hasSidechain = sidechain.getNumChannels() > 0;
    sidechainPresent.store (hasSidechain);
    // Read once, so the input swap and the flag given to pushGhost() agree even if the switch
    // changes during the block.
    const auto reference = referenceActive.load();

    // Without a sidechain the main input stays in place, so switching the reference on does not
    // mute the output.
    if (reference && hasSidechain)
    {
        auto mainInput = getBusBuffer (buffer, true, 0);

        for (auto channel = 0; channel < mainInput.getNumChannels(); ++channel)
        {
            if (channel < sidechain.getNumChannels())
                mainInput.copyFrom (channel, 0, sidechain, channel, 0, numSamples);
            else
                mainInput.clear (channel, 0, numSamples);
        }
    }

    copyTestSignalParameters();

    {
        auto mainInput = getBusBuffer (buffer, true, 0);
        // Comes after the sidechain copy, which would otherwise overwrite what the generator
        // renders.
        testSignal.render (mainInput);
    }

    double beat = 0.0;
    bool playing = false;
    readTransport (numSamples, beat, playing);

    const auto mainInput = getBusBuffer (buffer, true, 0);
    // The sinks are served before dsp.process(), so they see the signal without output gain, mix,
    // auditions or channel mode.
    sinkRegistry.broadcastAudio (mainInput);
    sinkRegistry.broadcastTransportState (beat, playing);
    sinkRegistry.pushGhost (mainInput, sidechain, hasSidechain, reference);

    dsp.process (buffer);

    const auto elapsedMs = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks) * 1000.0;
    const auto sampleRate = getSampleRate();
    // Compares the time spent with the time the block lasts: 480 samples at 48000 Hz allow 10 ms.
    // An unknown sample rate gives 0.
    performanceStats.update (elapsedMs, sampleRate > 0.0 ? numSamples * 1000.0 / sampleRate : 0.0);
}

float TalvenorAudioProcessor::getMidPeakDb() const { return dsp.getMidPeakDb(); }
float TalvenorAudioProcessor::getSidePeakDb() const { return dsp.getSidePeakDb(); }

float TalvenorAudioProcessor::getMomentaryLufs() const { return dsp.getLoudnessMeter().getMomentaryLufs(); }
float TalvenorAudioProcessor::getShortTermLufs() const { return dsp.getLoudnessMeter().getShortTermLufs(); }
float TalvenorAudioProcessor::getIntegratedLufs() const { return dsp.getLoudnessMeter().getIntegratedLufs(); }
float TalvenorAudioProcessor::getRecentPeakDb() const { return dsp.getLoudnessMeter().getRecentPeakDb(); }
float TalvenorAudioProcessor::getPeakToShortTermRatio() const { return dsp.getLoudnessMeter().getPeakToShortTerm(); }
float TalvenorAudioProcessor::getLoudnessRange() const { return dsp.getLoudnessMeter().getLoudnessRange(); }
float TalvenorAudioProcessor::getMaxMomentaryLufs() const { return dsp.getLoudnessMeter().getMaxMomentaryLufs(); }
float TalvenorAudioProcessor::getMaxShortTermLufs() const { return dsp.getLoudnessMeter().getMaxShortTermLufs(); }
float TalvenorAudioProcessor::getMaxPeakDb() const { return dsp.getLoudnessMeter().getMaxPeakDb(); }
float TalvenorAudioProcessor::getPeakToLoudnessRatio() const { return dsp.getLoudnessMeter().getPeakToLoudness(); }

// A recent peak of -6 dB leaves 6 dB, and one of +2 dB gives -2. At -100 dB or below it returns 0,
// so silence does not read as 100 dB of headroom.
float TalvenorAudioProcessor::getHeadroomDb() const
{
    const auto recentPeak = getRecentPeakDb();
    return recentPeak <= -100.0f ? 0.0f : -recentPeak;
}

int TalvenorAudioProcessor::getShortTermHistory (float* destination, int maxCount) const
{
    return dsp.getLoudnessMeter().copyShortTermHistory (destination, maxCount);
}

// Concerns the loudness meter alone; filters and envelopes are cleared by reset().
void TalvenorAudioProcessor::requestReset() { dsp.getLoudnessMeter().requestReset(); }

void TalvenorAudioProcessor::addAudioDataSink (IAudioDataSink* sink) { sinkRegistry.addSink (sink); }
void TalvenorAudioProcessor::removeAudioDataSink (IAudioDataSink* sink) { sinkRegistry.removeSink (sink); }
void TalvenorAudioProcessor::setGhostDataSink (IGhostDataSink* sink) { sinkRegistry.setGhostSink (sink); }

void TalvenorAudioProcessor::setFrequencyAudition (bool active, float frequencyHz, float q)
{
    dsp.setFrequencyAudition (active, frequencyHz, q);
}

void TalvenorAudioProcessor::setBandAudition (bool active, float frequencyHz, float q)
{
    dsp.setBandAudition (active, frequencyHz, q);
}

// Entry point called by the JUCE plug-in wrapper, which takes ownership of the new processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TalvenorAudioProcessor();
}
