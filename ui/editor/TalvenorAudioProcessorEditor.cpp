#include "TalvenorAudioProcessorEditor.h"

#include "engine/TalvenorAudioProcessor.h"
#include "services/AnalyticsManager.h"
#include "services/Settings.h"
#include "engine/StringTables.h"
#include "ui/toolkit/KeptComponentImage.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/SolidFill.h"

// Construction and destruction, in the order the window's parts depend on each other.

TalvenorAudioProcessorEditor::TalvenorAudioProcessorEditor (TalvenorAudioProcessor& owner, EditorServices servicesToUse)
    : juce::AudioProcessorEditor (owner),
      audioProcessor (owner),
      lufsPanel (owner),
      presetManager (owner.parameters),
      footerBar (owner, &spectrumAnalyzer, &oscilloscope),
      services (std::move (servicesToUse))
{
    Theme::setTheme (Settings::getUiTheme());

    // Typefaces are cached process-wide by name and style: those resolved through another
    // default look-and-feel must not stand in for ours, nor ours for theirs once we are gone.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    if (&getLookAndFeel() != &lookAndFeel)
        setLookAndFeel (&lookAndFeel);

    refreshTheme();

    addAndMakeVisible (spectrumAnalyzer);
    addChildComponent (oscilloscope);
    addAndMakeVisible (hintBar);

    // The hint line changes only with the hint, over the window's own background.
    hintBar.setCachedComponentImage (new KeptComponentImage (hintBar, [] { return Theme::background; }));

    hintManager.setOnHintChanged ([this] (const HintManager::HintContent& hint) { hintBar.setHint (hint); });
    hintManager.setDefaultHint ("HOVER", "To see tooltips");
    syncHintBarPills();

    addChildComponent (stereoPanel);
    addChildComponent (lufsPanel);
    registerSinks();

    addChildComponent (meteringDivider);
    meteringDivider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    meteringDivider.onDrag = [this] (int step) { onMeteringDividerDragged (step); };

    loadAnalyzerSettings();
    syncOscilloscopeColours();

    // The pills show what the settings file gave the analyser, not its defaults.
    syncHintBarPills();

    const auto display = audioProcessor.copyDisplayState();

    if (display.isValid() && display.getNumProperties() > 0)
        applyDisplayState (display);

    spectrumAnalyzer.bandStripEnabled = Settings::getBandHints();
    spectrumAnalyzer.updateLayout();
    spectrumAnalyzer.repaint();
    oscilloscope.setSplitView (Settings::getSplitView());

    installCallbacks();

    buildHeaderBar();
    connectPresetManager();
    connectHeaderBar();
    startUpdateCheck();

    addAndMakeVisible (*headerBar);
    addAndMakeVisible (footerBar);
    footerBar.referenceButton.onClick = [this] { onReferenceClicked(); };
    footerBar.stereoButton.onClick = [this] { onStereoClicked(); };
    footerBar.lufsButton.onClick = [this] { onLufsClicked(); };

    performanceDisplay.setProcessor (&audioProcessor);
    performanceDisplay.setVisible (performanceVisible);
    addChildComponent (performanceDisplay);

    loadMeteringColumn();
    loadWindowSize();

    setResizable (true, true);
    setResizeLimits (EditorLayout::minWidth, EditorLayout::minHeight, EditorLayout::maxWidth, EditorLayout::maxHeight);

    setWantsKeyboardFocus (true);
    addKeyListener (this);

    headerBar->setHintManager (&hintManager);
    footerBar.setHintManager (&hintManager);
    stereoPanel.setHintManager (&hintManager);
    lufsPanel.setHintManager (&hintManager);
    spectrumAnalyzer.hintManager = &hintManager;
    oscilloscope.setHintManager (&hintManager);

    installShortcuts();
    startTimer (timerIntervalMs);
}

TalvenorAudioProcessorEditor::~TalvenorAudioProcessorEditor()
{
    // Nothing may reach the children through a hint while they go.
    hintManager.setOnHintChanged (nullptr);

    setVisible (false);
    stopTimer();
    removeKeyListener (this);

    // The new tree replaces the processor's; the preset name stays beside the display state.
    if (presetManager.getDisplayState != nullptr)
    {
        auto state = presetManager.getDisplayState();
        state.setProperty (StateIds::presetName, presetManager.getCurrentPresetName(), nullptr);
        audioProcessor.replaceDisplayState (state);
    }

    presetManager.getDisplayState = nullptr;
    presetManager.applyDisplayState = nullptr;
    presetManager.onParametersLoaded = nullptr;

    audioProcessor.setGhostDataSink (nullptr);
    unregisterSinks();

    // An audition still held by the mouse must not outlive the window in the processor.
    spectrumAnalyzer.endAuditions();
    spectrumAnalyzer.onFullscreenChanged = nullptr;
    spectrumAnalyzer.onFrequencyAudition = nullptr;
    spectrumAnalyzer.onBandAudition = nullptr;
    footerBar.onViewModeChanged = nullptr;
    footerBar.onChannelModeChanged = nullptr;
    performanceDisplay.setProcessor (nullptr);

    saveWindowSettings();

    // Another editor may have made its own look-and-feel the default since.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    setLookAndFeel (nullptr);
    meteringDivider.onDrag = nullptr;

    // The views' hover hints point into the hint manager, which goes before them.
    spectrumAnalyzer.hintManager = nullptr;
    oscilloscope.setHintManager (nullptr);
    stereoPanel.setHintManager (nullptr);
    lufsPanel.setHintManager (nullptr);
}

void TalvenorAudioProcessorEditor::registerSinks()
{
    const auto rate = audioProcessor.getSampleRate();

    audioProcessor.addAudioDataSink (&spectrumAnalyzer);
    audioProcessor.addAudioDataSink (&oscilloscope);
    audioProcessor.setGhostDataSink (&spectrumAnalyzer);
    audioProcessor.addAudioDataSink (&stereoPanel);
    audioProcessor.addAudioDataSink (&lufsPanel);

    for (IAudioDataSink* sink : { (IAudioDataSink*) &spectrumAnalyzer, (IAudioDataSink*) &oscilloscope,
                                  (IAudioDataSink*) &stereoPanel, (IAudioDataSink*) &lufsPanel })
        sink->setSampleRate (rate);
}

void TalvenorAudioProcessorEditor::unregisterSinks()
{
    audioProcessor.removeAudioDataSink (&lufsPanel);
    audioProcessor.removeAudioDataSink (&stereoPanel);
    audioProcessor.removeAudioDataSink (&oscilloscope);
    audioProcessor.removeAudioDataSink (&spectrumAnalyzer);
}

void TalvenorAudioProcessorEditor::installCallbacks()
{
    spectrumAnalyzer.onFullscreenChanged = [this] (bool on) { onSpectrumFullscreen (on); };
    spectrumAnalyzer.onFrequencyAudition = [this] (bool active, float hz, float q) { onAuditionFrequency (active, hz, q); };
    spectrumAnalyzer.onBandAudition = [this] (bool active, float hz, float q) { onAuditionBand (active, hz, q); };

    footerBar.onViewModeChanged = [this] (int mode) { setViewMode (mode); };
    footerBar.onChannelModeChanged = [this] (int mode) { trackChannelModeChange (mode); };
}

void TalvenorAudioProcessorEditor::paint (juce::Graphics& g)
{
    SolidFill::fillAllOrDraw (g, Theme::background);
}

void TalvenorAudioProcessorEditor::refreshTheme()
{
    lookAndFeel.applyTheme();
    footerBar.updateColours();
    spectrumAnalyzer.applyThemeColours();
    oscilloscope.applyThemeColours();
    syncOscilloscopeColours();
    repaint();
}

void TalvenorAudioProcessorEditor::syncOscilloscopeColours()
{
    oscilloscope.setPrimaryTraceColour (spectrumAnalyzer.getPrimaryColour());
    oscilloscope.setSecondaryTraceColour (spectrumAnalyzer.getSecondaryColour());
    oscilloscope.setReferencePrimaryTraceColour (spectrumAnalyzer.getReferencePrimaryColour());
    oscilloscope.setReferenceSecondaryTraceColour (spectrumAnalyzer.getReferenceSecondaryColour());
}

void TalvenorAudioProcessorEditor::setViewMode (int mode)
{
    if (mode == viewMode)
        return;

    viewMode = mode;

    if (audioProcessor.analytics != nullptr)
    {
        juce::StringPairArray parameters;
        parameters.set ("mode", mode != 0 ? "Oscilloscope" : "Spectrum");
        audioProcessor.analytics->trackEvent (UsageEvent ("view_mode_changed", parameters));
    }

    spectrumAnalyzer.setVisible (mode == 0);
    oscilloscope.setVisible (mode != 0);

    hintBar.setControlsVisible (mode == 0);

    // Before the header bar exists the window is not laid out yet.
    if (headerBar != nullptr)
        resized();
}

void TalvenorAudioProcessorEditor::trackChannelModeChange (int mode)
{
    if (audioProcessor.analytics == nullptr)
        return;

    juce::StringPairArray parameters;
    parameters.set ("mode", mode == 1 ? "Left/Right" : mode == 2 ? "Tonal/Transient" : "Mid/Side");
    audioProcessor.analytics->trackEvent (UsageEvent ("channel_mode_changed", parameters));
}

void TalvenorAudioProcessorEditor::onReferenceClicked()
{
    applyReference (footerBar.referenceButton.getToggleState());
}

void TalvenorAudioProcessorEditor::onAuditionFrequency (bool active, float frequencyHz, float q)
{
    audioProcessor.setFrequencyAudition (active, frequencyHz, q);
}

void TalvenorAudioProcessorEditor::onAuditionBand (bool active, float frequencyHz, float q)
{
    audioProcessor.setBandAudition (active, frequencyHz, q);
}
