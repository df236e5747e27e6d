#pragma once

#include "AudioVisualizerBase.h"
#include "AuditionOverlay.h"
#include "BinColumns.h"
#include "CachedFill.h"
#include "CachedStroke.h"
#include "DisplayRange.h"
#include "GhostCurve.h"
#include "HoldStroke.h"
#include "HoverReadout.h"
#include "IColorSettings.h"
#include "IFftSettings.h"
#include "IReferenceLineSettings.h"
#include "ISpectrumControls.h"
#include "ISpectrumDisplaySettings.h"
#include "PeakHoldStore.h"
#include "ReferenceLine.h"
#include "SpectrumBackdrop.h"
#include "SpectrumCurveLayer.h"
#include "SpectrumFrameScheduler.h"
#include "SpectrumProcessor.h"
#include "TargetCurve.h"
#include "TargetCurveWriter.h"
#include "engine/IAudioDataSink.h"
#include "engine/IGhostDataSink.h"
#include "ui/toolkit/HintManager.h"
#include "ui/toolkit/ToggleButton.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The spectrum view: a log-frequency, linear-dB plot of the two main curves, their peak
// holds, a ghost pair analysed from the reference input, a glow for energy below 20 Hz,
// reference lines, a target curve, a hover readout, the named band strip for band
// auditions, the right-button frequency audition and a full-screen switch. Driven through its
// control and settings interfaces; the analysis runs in the 16 ms tick.
class SpectrumAnalyzer : public AudioVisualizerBase,
                         public IAudioDataSink,
                         public IGhostDataSink,
                         public ISpectrumControls,
                         public ISpectrumDisplaySettings,
                         public IColorSettings,
                         public IFftSettings,
                         public IReferenceLineSettings
{
public:
    SpectrumAnalyzer();
    ~SpectrumAnalyzer() override;

    // Frequency audition from the right button in the plot.
    std::function<void (bool active, float frequencyHz, float q)> onFrequencyAudition;
    // Band audition from the band strip.
    std::function<void (bool active, float centreHz, float q)> onBandAudition;
    // The full-screen button was toggled.
    std::function<void (bool)> onFullscreenChanged;

    HintManager* hintManager = nullptr;
    // The band strip is shown and reacts to the mouse; call updateLayout after changing it.
    bool bandStripEnabled = true;

    // IAudioDataSink / IGhostDataSink
    void pushAudio (const juce::AudioBuffer<float>& buffer) override;  // [audio thread]
    void setSampleRate (double sampleRate) override;                    // [any thread]
    void pushGhostAudio (const juce::AudioBuffer<float>& buffer) override;  // [audio thread]

    // IVisualizerControls
    void setPrimaryVisible (bool visible) override;
    void setSecondaryVisible (bool visible) override;
    void setGhostVisible (bool visible) override;
    void setFrozen (bool shouldFreeze) override;
    bool isFrozen() const override;
    void setChannelMode (int mode) override;
    void setSidechainAvailable (bool available) override;
    void setReferenceMode (bool referenceOn) override;

    // ISpectrumControls
    void setPeakHold (bool hold) override;
    bool isPeakHold() const override;
    void auditionBand (bool active, float centreHz, float q) override;
    void saveTargetCurve() override;
    void loadTargetCurve (std::function<void (bool)> completion) override;
    void clearTargetCurve() override;
    bool hasTargetCurve() const override;
    void setTargetVisible (bool visible) override;
    bool isTargetVisible() const override;

    // IRangeSettings / ISpectrumDisplaySettings
    void setDbRange (float minDb, float maxDb) override;
    void setFrequencyRange (float minHz, float maxHz) override;
    float getMinDb() const override;
    float getMaxDb() const override;
    float getMinFrequency() const override;
    float getMaxFrequency() const override;
    void setSolidFill (bool solid) override;
    bool isSolidFill() const override;
    float getRequestedMinFrequency() const override;

    // IColorSettings
    void setPrimaryColour (juce::Colour colour) override;
    void setSecondaryColour (juce::Colour colour) override;
    void setReferencePrimaryColour (juce::Colour colour) override;
    void setReferenceSecondaryColour (juce::Colour colour) override;
    juce::Colour getPrimaryColour() const override;
    juce::Colour getSecondaryColour() const override;
    juce::Colour getReferencePrimaryColour() const override;
    juce::Colour getReferenceSecondaryColour() const override;

    // IFftSettings
    void setFftOrder (int order) override;
    int getFftOrder() const override;
    void setOverlapFactor (int factor) override;
    int getOverlapFactor() const override;
    void setSmoothingMode (int mode) override;
    int getSmoothingMode() const override;
    void setCurveDecay (float decay) override;
    float getCurveDecay() const override;
    void setSlope (float dbPerOctave) override;
    float getSlope() const override;

    // IReferenceLineSettings
    void setReferenceLineEnabled (int index, bool enabled) override;
    bool isReferenceLineEnabled (int index) const override;
    void setReferenceLineAnchorDb (int index, float dbAt1k) override;
    float getReferenceLineAnchorDb (int index) const override;
    void setReferenceLineColour (int index, juce::Colour colour) override;
    juce::Colour getReferenceLineColour (int index) const override;
    void setReferenceLineLabel (int index, const juce::String& label) override;
    juce::String getReferenceLineLabel (int index) const override;

    // [message thread] Plot rectangle, grid image and bin positions for the current size.
    void updateLayout();
    // [message thread] Re-reads the background, grid and label colours from the theme.
    void applyThemeColours();
    // [message thread] Sets the full-screen button without notifying anyone.
    void setFullscreenButtonState (bool on);
    // [message thread] Clears curves, holds, ghost and hover history.
    void resetDisplay();

    // [message thread] Ends a running frequency or band audition, sending its release values.
    // The owner calls it before it clears the audition callbacks; hiding the view calls it too.
    void endAuditions();

    // What saving a target curve to a chosen file came to.
    enum class TargetSave
    {
        nothingToSave,      // peak hold off, or no frame since it went on
        written,
        failed,             // the old file, if any, is untouched
        askingToOverwrite,  // the name was given the json extension and that file exists
        cancelled           // the overwrite question was answered Cancel
    };

    // [message thread] The dialogs' file steps: saving the peak holds to a chosen file (the
    // json extension rule applies) and loading a file as the target.
    TargetSave saveTargetCurveToFile (const juce::File& chosen);
    bool loadTargetCurveFromFile (const juce::File& file);

    // [message thread] The answer to the overwrite question of the last save; OK writes.
    TargetSave answerOverwriteQuestion (bool overwrite);
    bool isAskingToOverwrite() const noexcept                     { return pendingSave.has_value(); }

    // [message thread] A drawable curve in plot-relative coordinates at the current bin
    // positions: at most one point per pixel column, the loudest bin of each column at its
    // own x. The width is not used.
    void buildCurvePath (juce::Path& path, const std::vector<float>& curveDb,
                         float plotWidth, float plotHeight, bool closeToBottom);

    // Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // AudioVisualizerBase
    void processNewData (int numNewSamples) override;
    void sampleRateChanged() override;

    // What is shown, for the editor and the overlays.
    const DisplayRange& getDisplayRange() const noexcept          { return range; }
    juce::Rectangle<float> getPlotArea() const noexcept           { return plotArea; }
    const std::vector<float>& getPrimaryCurve() const noexcept    { return primaryDb; }
    const std::vector<float>& getSecondaryCurve() const noexcept  { return secondaryDb; }
    const std::vector<float>& getBinPositions() const noexcept    { return binX; }
    const GhostCurve& getGhost() const noexcept                   { return ghost; }
    const PeakHoldStore& getPeakHold() const noexcept             { return peakHold; }
    const juce::Path& getPrimaryPath() const noexcept             { return primaryPath; }
    const juce::Path& getSecondaryPath() const noexcept           { return secondaryPath; }
    const juce::Image& getGridImage() const noexcept              { return gridImage; }
    float getSubBassLevel() const noexcept                        { return subBassLevel; }
    int getChannelMode() const noexcept                           { return channelMode; }
    bool isReferenceMode() const noexcept                         { return referenceMode; }
    bool isGhostVisible() const noexcept                          { return ghostVisible; }
    int getSelectedBand() const noexcept                          { return selectedBand; }
    int getHoveredBand() const noexcept                           { return hoveredBand; }
    int getHoverZone() const noexcept                             { return hoverZone; }
    int getNumBins() const noexcept                               { return numBins; }
    int getFftSize() const noexcept                               { return fftSize; }
    int getHopSize() const noexcept                               { return hopSize; }
    int getWarmupRemaining() const noexcept                       { return mainScheduler.getWarmupRemaining(); }
    double getCurrentSampleRate() const noexcept                  { return currentSampleRate; }
    const SpectrumProcessor& getProcessor() const noexcept        { return processor; }
    const HoverReadout& getHoverReadout() const noexcept          { return hover; }
    const AuditionOverlay& getAuditionOverlay() const noexcept    { return audition; }
    const TargetCurve& getTargetCurve() const noexcept            { return targetCurve; }
    const juce::FileChooser* getFileChooser() const noexcept      { return fileChooser.get(); }

    static constexpr int fifoStorage = 32768;
    static constexpr float leftMargin = 40.0f;
    static constexpr float topMargin = 24.0f;
    static constexpr int bandStripTop = 3;
    static constexpr int bandStripHeight = 16;
    static constexpr float glowThreshold = 0.001f;

private:
    // Analysis (SpectrumAnalyzerAnalysis.cpp)
    void updateMainCurves (float plotHeight);
    // buildCurvePath into one of the eight curve paths (in the order of curveLayerPaths),
    // unless the path was last built from the same levels on the same axes, or the levels
    // give the same points as last time.
    void rebuildCurve (int slot, juce::Path& path, const std::vector<float>& curveDb,
                       float plotHeight, bool closeToBottom);
    // buildCurvePath's two halves: the levels' points into curvePoints (none when there are
    // too few bins or levels), then the path through them.
    void pickCurvePoints (const std::vector<float>& curveDb, float plotHeight);
    void pathFromCurvePoints (juce::Path& path, float plotHeight, bool closeToBottom);
    // True when a curve path changed or the glow differs since the last call.
    bool analysisMovedPicture();
    void showWaitingGhost();
    // The glow as painted: 0 below the level that shows.
    float shownGlowLevel() const noexcept;
    void rebuildBinPositions();
    float currentDisplayScale() const;

    // Painting (SpectrumAnalyzerPaint.cpp)
    void paintBackdropAndCurves (juce::Graphics&, bool withRangeBars);
    SpectrumCurveLayer::Inputs curveLayerInputs (juce::Graphics&) const;
    SpectrumCurveLayer::Paths curveLayerPaths() const;
    void paintGlow (juce::Graphics&);
    void paintChannelModeLabel (juce::Graphics&);
    void paintGhostCurves (juce::Graphics&);
    void paintMainCurves (juce::Graphics&);
    void paintHoldCurves (juce::Graphics&);
    void paintBandHover (juce::Graphics&);
    void paintSelectedBand (juce::Graphics&);
    void updateFillRamps();

    // Mouse (SpectrumAnalyzerMouse.cpp)
    bool isInsidePlot (juce::Point<float>) const noexcept;
    bool isOnBandStrip (juce::Point<float>) const noexcept;
    int bandAt (juce::Point<float>) const noexcept;
    void selectBand (int index);
    void releaseBand();
    void setHoverZone (int zone);
    void repaintPlot();
    void repaintBandStrip();

    // Overlays: hover readout, reference lines, target curve and frequency audition
    // (SpectrumAnalyzerOverlays.cpp).
    void paintRangeBars (juce::Graphics&);       // paint step 5
    void paintReferenceLines (juce::Graphics&);  // step 10, clipped to the plot, origin at its corner
    void paintTargetCurve (juce::Graphics&);     // step 11, clipped to the plot, origin at its corner
    void paintAuditionOverlay (juce::Graphics&); // step 13
    void paintCrosshair (juce::Graphics&);       // step 16
    void updateHover (juce::Point<float> position);
    bool deactivateHover();                      // true when the readout was active
    void pushHoverValues();
    void clearHoverHistory();
    void startFrequencyAudition (juce::Point<float> position);
    void dragFrequencyAudition (juce::Point<float> position);
    void endFrequencyAudition();
    void openSaveTargetDialog();
    void openLoadTargetDialog (std::function<void (bool)> completion);
    void clearTarget();
    bool isTargetLoaded() const;
    TargetSave saveText (const juce::File& chosen, const juce::String& text);
    TargetSave writeTarget (const juce::File& target, const juce::String& text);
    void askToOverwrite (const juce::File& target);
    juce::String targetCurveText() const;
    void rebuildTargetPaths();
    HoverReadout::Colours traceColours() const noexcept;

    ToggleButton fullscreenButton;

    int fftOrder = 13;
    int fftSize = 8192;
    int fifoCapacity = 16384;
    int numBins = 4097;
    int overlapFactor = 4;
    int hopSize = 2048;
    SpectrumFrameScheduler mainScheduler;

    SpectrumProcessor processor;
    std::vector<float> primaryDb, secondaryDb;
    juce::Path primaryPath, secondaryPath;
    juce::Image gridImage;
    SpectrumGrid::GridParams gridParams;  // what gridImage was last rendered from
    SpectrumBackdrop backdrop;
    juce::uint32 gridGeneration = 0;      // counts grid renderings
    SpectrumCurveLayer curveLayer;
    juce::Rectangle<float> plotArea;

    // What the analysis last handed to the picture, to tell a tick that changed nothing: each
    // curve path's change count, and the glow.
    struct AnalysedPicture
    {
        std::array<juce::uint32, SpectrumCurveLayer::numPaths> changes {};
        float glowLevel = 0.0f;
    } analysed;

    DisplayRange range;
    std::vector<juce::Point<float>> curvePoints;
    std::vector<float> binX;
    BinColumns binColumns;  // binX's bins by pixel column
    juce::uint32 binGeneration = 0;  // counts changes of binX

    // What each curve path was last built from.
    struct BuiltCurve
    {
        std::vector<float> levels;
        std::vector<juce::Point<float>> points;
        juce::uint32 changes = 0;   // counts changes of the path
        juce::uint32 binGeneration = 0;
        float plotHeight = 0.0f, minDb = 0.0f, maxDb = 0.0f;
        int numBins = 0;
        bool nonEmpty = false, valid = false;
    };

    std::array<BuiltCurve, SpectrumCurveLayer::numPaths> builtCurves;
    bool curvesRebuilt = false;  // a curve path changed since the tick began
    bool mainCurvesMoving = false;   // the last main frame changed a main curve
    bool ghostWaitsForMain = false;  // the ghost's latest frame is not drawn yet

    juce::Colour primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour;
    bool referenceMode = false;
    bool primaryVisible = true, secondaryVisible = true;
    bool ghostVisible = false;
    juce::Colour backgroundColour, gridColour, gridLabelColour;
    float subBassLevel = 0.0f;

    HoverReadout hover;
    int selectedBand = -1;
    float selectedBandLow = 0.0f, selectedBandHigh = 0.0f;
    int hoveredBand = -1;
    bool frozen = false;
    std::array<ReferenceLine, ReferenceLine::numRows> referenceLines = ReferenceLine::defaultRows();
    ReferenceLineStrokes referenceLineStrokes;
    TargetCurve targetCurve;
    bool targetVisible = true;
    PeakHoldStore peakHold;
    bool holdHasFrames = false;  // a main frame ran since the holds were last reset
    juce::Path mainPrimaryHoldPath, mainSecondaryHoldPath, ghostPrimaryHoldPath, ghostSecondaryHoldPath;
    // Fill coverages and stroke outlines kept between paints: main and ghost curves, then
    // the holds in the order of the paths above.
    CachedStroke mainPrimaryStroke { juce::PathStrokeType (1.0f) }, mainSecondaryStroke { juce::PathStrokeType (1.0f) };
    CachedStroke ghostPrimaryStroke { juce::PathStrokeType (1.0f) }, ghostSecondaryStroke { juce::PathStrokeType (1.0f) };
    std::array<HoldStroke, 4> holdStrokes;
    CachedFill mainPrimaryFill, mainSecondaryFill, ghostPrimaryFill, ghostSecondaryFill;
    float slopeDbPerOctave = 0.0f;
    bool solidFill = false;
    AuditionOverlay audition;

    struct FillRamps
    {
        juce::ColourGradient primary, secondary;
        juce::Colour primaryColour { 0x00000000 }, secondaryColour { 0x00000000 };
        float plotY = -1.0f, plotHeight = -1.0f;
    } fillRamps;

    int smoothingMode = 0;
    float curveDecay = 0.95f;
    GhostCurve ghost;
    int channelMode = 0;
    HintManager::ScopedHint activeHint;
    int hoverZone = 0;
    std::unique_ptr<juce::FileChooser> fileChooser;

    struct PendingSave
    {
        juce::File target;
        juce::String text;
    };

    TargetCurveWriter targetWriter;
    std::optional<PendingSave> pendingSave;
    std::unique_ptr<juce::AlertWindow> overwriteBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyzer)
};
