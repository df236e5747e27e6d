#pragma once

#include "AudioVisualizerBase.h"
#include "LufsMeterLayout.h"
#include "LufsResetButton.h"
#include "engine/IAudioDataSink.h"
#include "engine/ILufsSource.h"
#include "ui/toolkit/HintManager.h"

// The loudness view: a bar of the short-term loudness with the integrated loudness marked
// beside it, five readouts, three maximum trackers and a reset button. Every tick copies the
// meter's readings from the ILufsSource and repaints; the samples it is fed are not used.
class LufsMeterPanel : public AudioVisualizerBase,
                       public IAudioDataSink
{
public:
    using ResetButton = LufsResetButton;

    explicit LufsMeterPanel (ILufsSource& source);
    ~LufsMeterPanel() override;

    // [message thread]
    void setHintManager (HintManager* manager)  { hintManager = manager; }

    // [audio thread]
    void pushAudio (const juce::AudioBuffer<float>& buffer) override  { AudioVisualizerBase::pushAudio (buffer); }
    // [any thread]
    void setSampleRate (double rate) override                        { AudioVisualizerBase::setSampleRate (rate); }

    // [message thread]
    void processNewData (int numNewSamples) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void drawMeterBar (juce::Graphics&);
    void drawReadouts (juce::Graphics&);
    void drawMaxTrackers (juce::Graphics&);

    ILufsSource& lufsSource;
    ResetButton resetButton;
    LufsMeterLayout layout;

    float shortTerm = -100.0f;
    float integrated = -100.0f;
    float loudnessRange = -100.0f;
    float dynamics = 0.0f;
    float avgDynamics = 0.0f;
    float maxMomentary = -100.0f;
    float maxShortTerm = -100.0f;
    float maxPeak = -100.0f;

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint hoverHint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LufsMeterPanel)
};
