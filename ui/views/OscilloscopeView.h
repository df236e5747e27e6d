#pragma once

#include "AudioVisualizerBase.h"
#include "ColumnMapping.h"
#include "IOscilloscopeControls.h"
#include "OscilloscopeComposite.h"
#include "SpectralCentroid.h"
#include "TraceTransform.h"
#include "TransportSnapshot.h"

#include "engine/IAudioDataSink.h"
#include "ui/toolkit/HintManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>
#include <vector>

// The waveform view: the two signals of the channel mode over a window of one of eight
// musical divisions. Free-running (a sweep) until the host transport is first seen playing;
// then locked to the bar grid while it plays and held while it stops. Optional split lanes,
// spectral colouring of the columns, zoom up to 32 times and panning with the mouse.
// Everything but setTransportState runs on the message thread.
class OscilloscopeView : public AudioVisualizerBase,
                         public IAudioDataSink,
                         public IOscilloscopeControls
{
public:
    static constexpr int fifoSize = 8192;
    static constexpr int historySize = 1048576;

    OscilloscopeView();
    ~OscilloscopeView() override;

    // juce::Component
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // AudioVisualizerBase
    void processNewData (int numNewSamples) override;   // [message thread]
    void sampleRateChanged() override;                  // [message thread]

    // IAudioDataSink
    void pushAudio (const juce::AudioBuffer<float>& buffer) override { AudioVisualizerBase::pushAudio (buffer); } // [audio thread]
    void setSampleRate (double rate) override                       { AudioVisualizerBase::setSampleRate (rate); }
    void setTransportState (double ppqPositionAtBlockEnd, bool playing) override; // [audio thread]

    // IVisualizerControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldFreeze) override        { frozen = shouldFreeze; }
    bool isFrozen() const override                     { return frozen; }
    void setChannelMode (int mode) override;
    void setSidechainAvailable (bool available) override { sidechainAvailable = available; }
    void setReferenceMode (bool referenceOn) override;

    // IOscilloscopeControls
    void setVerticalScale (float scale) override;
    float getVerticalScale() const override            { return verticalScale; }
    void setTimeDivision (int division) override;
    float getWindowLengthMs() const override           { return windowMs; }
    void setBpm (double newBpm) override;
    void setSpectralColouring (bool on) override;
    bool isSpectralColouring() const override          { return spectralColouring; }
    void setSplitView (bool split) override;
    bool isSplitView() const override                  { return splitView; }

    // [message thread] Trace colours; the editor gives the spectrum analyser's curve colours.
    void setPrimaryTraceColour (juce::Colour);
    void setSecondaryTraceColour (juce::Colour);
    void setReferencePrimaryTraceColour (juce::Colour);
    void setReferenceSecondaryTraceColour (juce::Colour);

    // [message thread] Background and grid from the current theme.
    void applyThemeColours();

    // [message thread] Where the mouse-over hint goes; null for none.
    void setHintManager (HintManager* manager)         { hintManager = manager; }

    int getTimeDivision() const noexcept               { return timeDivision; }
    int getChannelMode() const noexcept                { return channelMode; }
    bool isReferenceMode() const noexcept              { return referenceMode; }
    bool isGhostVisible() const noexcept               { return ghostVisible; }
    float getZoom() const noexcept                     { return zoom; }
    float getScrollOffset() const noexcept             { return scrollOffset; }
    int getDisplayCount() const noexcept               { return displayCount; }
    int getWritePosition() const noexcept              { return writePosition; }

    // At most this many hue chunks are computed per tick; a longer catch-up goes on next tick.
    static constexpr int maxHueChunksPerTick = 64;
    static constexpr int hueChunk = 512;

private:
    // OscilloscopeView.cpp
    void updateWindowLength();
    void clearTraces();
    void requestFullRender()                           { needsFullRender = true; }
    void redrawAll()                                   { requestFullRender(); repaint(); }

    // OscilloscopeViewAnalysis.cpp
    void resizeDisplay (int count);
    void transformInto (int displayIndex, int historyIndex);
    void runSynchronised (const TransportSnapshot::State&);
    void runFreeRunning (int numNewSamples);
    void computeHueChunk (int from, int to, int count, int centre);
    void catchUpHues (int pos);

    // OscilloscopeViewRendering.cpp
    ColumnMapping currentMapping() const noexcept;
    void clearWaveform (juce::Rectangle<int> area);
    void renderWaveformColumns (int from, int to);
    void renderIfNeeded (float scale);
    bool paintComposite (juce::Graphics&, float scale);
    void drawTraceColumns (juce::Graphics&, const ColumnMapping&, juce::Range<int> columns, int to,
                           const std::vector<float>& trace, ColumnMapping::Lane, juce::Colour, float alpha) const;
    void drawSpectralColumns (juce::Graphics&, const ColumnMapping&, juce::Range<int> columns,
                              const std::vector<float>& trace, const std::vector<float>& hues,
                              ColumnMapping::Lane, float alpha) const;
    void paintCursor (juce::Graphics&, const ColumnMapping&) const;
    void paintBadge (juce::Graphics&) const;

    // OscilloscopeViewBackground.cpp
    void rebuildBackground();

    // OscilloscopeViewMouse.cpp
    bool isInsidePlot (juce::Point<float>) const noexcept;
    void scrolled();

    double bpm = 120.0;
    int timeDivision = 2;
    float windowMs = 500.0f;
    float verticalScale = 0.75f;
    bool spectralColouring = false;
    bool splitView = false;
    int channelMode = 0;
    bool frozen = false;
    bool primaryVisible = true, secondaryVisible = true;
    bool ghostVisible = false;
    bool referenceMode = false;
    bool sidechainAvailable = false;

    juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
    juce::Colour backgroundColour, gridColour;

    std::vector<float> primaryTrace, secondaryTrace;
    std::vector<float> primaryHues, secondaryHues;
    int displayCount = 0;
    int writePosition = 0;
    int hueProgress = 0;
    bool hueCatchUpPending = false;
    int samplesSinceClear = std::numeric_limits<int>::max();
    TraceTransform transform;   // holds the two level followers of the tonal/transient split

    juce::Image backgroundImage;
    float backgroundScale = 1.0f;  // device pixels per component pixel of backgroundImage
    juce::Image waveformImage;
    bool needsFullRender = true;
    OscilloscopeComposite composite;
    juce::Rectangle<float> plotArea;

    TransportSnapshot transport;   // ppqPosition and isPlaying, written by the audio thread
    bool hasPlayed = false;

    SpectralCentroid centroid;

    float zoom = 1.0f;
    float scrollOffset = 0.0f;
    bool dragging = false;
    float dragStartOffset = 0.0f;
    int dragStartX = 0;

    HintManager* hintManager = nullptr;
    HintManager::ScopedHint hint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopeView)
};
