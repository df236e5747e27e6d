#pragma once

#include "EditorRig.h"

#include "engine/ParameterLayout.h"
#include "services/Settings.h"
#include "ui/editor/AnalyzerSettings.h"
#include "support/MessagePump.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// What the editor's actions may change, read from the window, the views, the processor and
// the settings file, so a test can say exactly which parts one key changed.
namespace EditorProbe
{
using State = std::map<std::string, std::string>;
using Names = std::set<std::string>;

inline std::string bits (std::initializer_list<bool> values)
{
    std::string flags;

    for (auto v : values)
        flags += v ? '1' : '0';

    return flags;
}

inline std::string text (const juce::var& value)
{
    return value.toString().toStdString();
}

// A value of the settings file, "-" when absent.
inline std::string stored (const std::optional<juce::String>& value)
{
    return " " + value.value_or ("-").toStdString();
}

// The "Display" tree's channel mode; absent reads as mid/side, as the processor reads it.
inline std::string displayedChannelMode (EditorRig& rig)
{
    const auto mode = rig.processor.getDisplayProperty ("channelMode");
    return mode.isVoid() ? "0" : text (mode);
}

// Everything a shortcut may change, by name.
inline State stateOf (EditorRig& rig)
{
    auto& editor = rig.get();
    auto& footer = editor.getFooterBar();
    auto& analyzer = editor.getSpectrumAnalyzer();
    auto& scope = editor.getOscilloscope();
    const auto settings = Settings::open();
    auto parameter = [&] (const juce::String& id) { return text (rig.processor.parameters.getParameter (id)->getValue()); };

    return {
        { "Ch1", bits ({ footer.channel1Button.getToggleState() }) },
        { "Ch2", bits ({ footer.channel2Button.getToggleState() }) },
        { "output1", parameter (ParameterIds::outputPrimaryEnable) },
        { "output2", parameter (ParameterIds::outputSecondaryEnable) },
        { "reference", bits ({ footer.referenceButton.getToggleState(), rig.processor.referenceActive.load(),
                               analyzer.isReferenceMode(), scope.isReferenceMode() }) },
        { "ghost", bits ({ footer.ghostButton.getToggleState(), analyzer.isGhostVisible(), scope.isGhostVisible() }) },
        { "freeze", bits ({ footer.freezeButton.getToggleState(), analyzer.isFrozen(), scope.isFrozen() }) },
        { "hold", bits ({ footer.holdButton.getToggleState(), analyzer.isPeakHold() }) },
        { "save", bits ({ footer.saveButton.isEnabled() }) },
        { "channelMode", text (footer.channelModePill.getSelectedIndex()) + text (analyzer.getChannelMode())
                             + text (scope.getChannelMode()) + displayedChannelMode (rig) },
        { "fftOrder", text (analyzer.getFftOrder()) + stored (settings->readString (Settings::Keys::fftOrder)) },
        { "overlap", text (analyzer.getOverlapFactor()) + stored (settings->readString (Settings::Keys::overlapFactor)) },
        { "decay", text (analyzer.getCurveDecay()) + stored (settings->readString (Settings::Keys::curveDecay)) },
        { "slope", text (analyzer.getSlope()) + stored (settings->readString (Settings::Keys::slopeDb)) },
        { "fullscreen", bits ({ editor.isFullscreen(), footer.isVisible() }) },
        { "target", bits ({ footer.targetButton.getToggleState(), analyzer.isTargetVisible() }) },
        { "performance", bits ({ editor.getPerformanceDisplay().isVisible() }) },
        { "viewMode", text (editor.getViewMode()) + text (footer.getViewMode())
                          + bits ({ analyzer.isVisible(), scope.isVisible(), editor.getHintBar().fftPill.isVisible() }) },
        { "spectral", bits ({ footer.spectralButton.getToggleState(), scope.isSpectralColouring() }) },
        { "split", bits ({ scope.isSplitView() }) + stored (settings->readString (Settings::Keys::splitView)) },
    };
}

inline Names changedBetween (const State& before, const State& after)
{
    Names changed;

    for (const auto& [name, value] : before)
        if (after.at (name) != value)
            changed.insert (name);

    return changed;
}

inline std::string joined (const Names& names)
{
    std::string list;

    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + n;

    return "{" + list + "}";
}

// Runs every message posted so far (a toggle's queued click among them).
inline void drainMessages()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    ASSERT_TRUE (pumpUntil ([reached] { return *reached; }));
}

// An editor past its first sidechain poll (no sidechain: REF disabled), so that no timer
// tick changes anything from here on; the analyser's settings are in the settings file, so
// that a later write of them shows only in the value that changed.
inline TalvenorAudioProcessorEditor& openPolled (EditorRig& rig, bool onDesktop = false)
{
    auto& editor = rig.open (onDesktop);
    EXPECT_TRUE (pumpUntil ([&] { return ! editor.getFooterBar().referenceButton.isEnabled(); }));
    EXPECT_TRUE (Settings::saveAnalyzerSettings (editor.getSpectrumAnalyzer()));
    return editor;
}
}
