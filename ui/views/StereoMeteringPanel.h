#pragma once

#include "AudioVisualizerBase.h"
#include "CachedFill.h"
#include "DoubledImage.h"
#include "GoniometerTrail.h"
#include "StereoAnalyser.h"
#include "StereoPanelLayout.h"
#include "engine/IAudioDataSink.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/KeptText.h"

// The stereo view in three sections: a fading goniometer of mid against side, the
// correlation meter and the width of ten octave bands. It analyses its own history on
// ticks that brought samples; without audio the last picture and values stay.
class StereoMeteringPanel : public AudioVisualizerBase,
                            public IAudioDataSink
{
public:
    StereoMeteringPanel();
    ~StereoMeteringPanel() override;

    // [message thread]
    void setHintManager (HintManager* manager)  { hintManager = manager; }

    // [audio thread]
    void pushAudio (const juce::AudioBuffer<float>& buffer) override  { AudioVisualizerBase::pushAudio (buffer); }
    // [any thread]
    void setSampleRate (double rate) override                        { AudioVisualizerBase::setSampleRate (rate); }

    // [message thread]
    void processNewData (int numNewSamples) override;

    // [message thread] The values the panel shows.
    const StereoAnalyser& getAnalysis() const noexcept  { return analyser; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void drawGoniometer (juce::Graphics&);
    void drawTrail (juce::Graphics&, juce::Rectangle<int> area);
    void drawCorrelation (juce::Graphics&);
    void drawWidthPerOctave (juce::Graphics&);
    float widthBarsHeight() const noexcept;

    // The values as the panel draws them: the correlation indicator (0 while hidden), its text
    // and each band's bar (-1 while too low to draw).
    struct ShownValues
    {
        float correlation = 0.0f;
        juce::String correlationText;
        std::array<float, StereoAnalyser::numBands> widths {};

        bool operator== (const ShownValues& o) const noexcept
        {
            return correlation == o.correlation && correlationText == o.correlationText && widths == o.widths;
        }
    };

    ShownValues shownValues() const;

    StereoAnalyser analyser;
    GoniometerTrail goniometer;
    DoubledImage doubledTrail;      // the trail as a 2x screen shows it
    bool doubledTrailStale = true;
    std::array<CachedFill, 3> scaleFills;   // the goniometer's cross and ring

    // The labels drawn on every paint, the band names last.
    enum Label
    {
        goniometerTitle, midLabel, leftLabel, rightLabel, sideLabel,
        correlationTitle, minusOneLabel, zeroLabel, plusOneLabel, correlationValue,
        widthTitle, firstBandLabel
    };

    std::array<KeptText, firstBandLabel + (StereoAnalyser::numBands + 1) / 2> labels;
    StereoPanelLayout layout;
    ShownValues shown;

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint hoverHint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoMeteringPanel)
};
