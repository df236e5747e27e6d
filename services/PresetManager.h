#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The user's presets: one XML file each in the "Presets" folder beside the settings file,
// holding the parameter tree and the editor's display state. Lists, saves, loads and
// deletes them, keeps the name of the current preset and notes whether anything changed
// since it was saved, loaded or chosen. [message thread], except parameterValueChanged.
class PresetManager : public juce::AudioProcessorParameter::Listener
{
public:
    struct PresetInfo
    {
        juce::String name;
        juce::File file;
    };

    explicit PresetManager (juce::AudioProcessorValueTreeState& parameters);
    ~PresetManager() override;

    // [any thread] Host automation included: only marks the state modified.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Set by the editor; every operation works with any of them unset.
    std::function<juce::ValueTree()> getDisplayState;
    std::function<void (const juce::ValueTree&)> applyDisplayState;
    std::function<void()> onParametersLoaded;

    // The "*.xml" files directly in the presets folder, sorted by name ignoring case.
    juce::Array<PresetInfo> getPresetList() const;

    // True when the file was written; the name is trimmed first. A refused name or a failed
    // write changes nothing and leaves the reason in getLastError.
    bool savePreset (const juce::String& name);

    // True when the file's parameter tree replaced the parameters. A file that cannot be
    // read (missing, too large, nested too deeply, not XML) changes nothing and leaves the
    // reason in getLastError; any other file applies its display part and becomes current.
    bool loadPreset (const PresetInfo& preset);

    // True when the file was deleted; the current preset becomes "Init" if it was this one.
    bool deletePreset (const PresetInfo& preset);

    // Every parameter and the display state to their defaults, named "Init".
    void loadInit();

    // Names the current state ("Init" when empty) without loading anything.
    void setCurrentPresetName (const juce::String& name);
    juce::String getCurrentPresetName() const;

    bool isModified() const;

    // Why the last save, load or delete failed; empty after one that did not.
    juce::String getLastError() const;

    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }

    // Empty when the trimmed name can be a preset's file name directly in the folder,
    // else why not.
    static juce::String checkName (const juce::String& trimmedName, const juce::File& folder);

    static juce::File findPresetsFolder();
    static juce::ValueTree createDefaultDisplayState();

    static constexpr int maxNameLength = 128;
    static constexpr size_t maxFileBytes = 1 << 20;
    static constexpr int maxFileDepth = 8;

private:
    juce::ValueTree currentDisplayState() const;
    juce::ValueTree displayStateFrom (const juce::XmlElement& root) const;
    bool replaceParameters (const juce::XmlElement& root);
    bool writeFile (const juce::XmlElement& preset, const juce::File& target);
    void makeCurrent (const juce::String& name, const juce::ValueTree& display);

    juce::AudioProcessorValueTreeState& parameters;
    juce::String currentPresetName;
    const juce::File presetsFolder;
    std::atomic<bool> modified { false };
    juce::ValueTree displaySnapshot;
    juce::String lastError;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
