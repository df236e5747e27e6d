#include "PresetManager.h"

#include "Settings.h"
#include "engine/StringTables.h"

#include <algorithm>

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : parameters (state),
      currentPresetName (kInitPresetName),
      presetsFolder (findPresetsFolder()),
      displaySnapshot (createDefaultDisplayState())
{
    presetsFolder.createDirectory();

    for (auto* parameter : parameters.processor.getParameters())
        parameter->addListener (this);
}

PresetManager::~PresetManager()
{
    for (auto* parameter : parameters.processor.getParameters())
        parameter->removeListener (this);
}

juce::File PresetManager::findPresetsFolder()
{
    return Settings::getSettingsFolder().getChildFile ("Presets");
}

juce::ValueTree PresetManager::createDefaultDisplayState()
{
    juce::ValueTree display { StateIds::Display };
    display.setProperty (StateIds::channelMode, 0, nullptr);
    display.setProperty (StateIds::viewMode, 0, nullptr);
    display.setProperty (StateIds::vScale, 1, nullptr);
    display.setProperty (StateIds::timeDivision, 2, nullptr);
    display.setProperty (StateIds::spectralColoring, false, nullptr);
    display.setProperty (StateIds::fftOrder, 13, nullptr);
    display.setProperty (StateIds::overlapFactor, 4, nullptr);
    display.setProperty (StateIds::curveDecay, (double) 0.95f, nullptr);
    display.setProperty (StateIds::slope, 0.0, nullptr);
    return display;
}

void PresetManager::parameterValueChanged (int, float)
{
    modified.store (true, std::memory_order_relaxed);
}

juce::Array<PresetManager::PresetInfo> PresetManager::getPresetList() const
{
    juce::Array<PresetInfo> presets;

    for (const auto& file : presetsFolder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        presets.add ({ file.getFileNameWithoutExtension(), file });

    // Upper-cased code point by code point, whatever the locale says.
    const auto before = [] (const PresetInfo& a, const PresetInfo& b)
    {
        auto p = a.name.getCharPointer();
        auto q = b.name.getCharPointer();

        for (;;)
        {
            const auto c = juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
            const auto d = juce::CharacterFunctions::toUpperCase (q.getAndAdvance());

            if (c != d || c == 0)
                return c < d;
        }
    };

    std::sort (presets.begin(), presets.end(), before);
    return presets;
}

juce::String PresetManager::checkName (const juce::String& name, const juce::File& folder)
{
    if (name.isEmpty())
        return "Enter a name for the preset.";

    if (name.length() > maxNameLength)
        return "A preset name can have at most " + juce::String (maxNameLength) + " characters.";

    if (name.containsAnyOf ("/\\"))
        return "A preset name cannot contain / or \\.";

    if (name.contains (".."))
        return "A preset name cannot contain \"..\".";

    if (name.startsWithChar ('~'))
        return "A preset name cannot start with ~.";

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return "A preset name cannot contain control characters.";
    }

    if (folder.getChildFile (name + ".xml").getParentDirectory() != folder)
        return "A preset name must name a file in the presets folder.";

    return {};
}

bool PresetManager::deletePreset (const PresetInfo& preset)
{
    lastError.clear();

    if (! preset.file.existsAsFile() || preset.file.getParentDirectory() != presetsFolder)
    {
        lastError = "The preset file is gone.";
        return false;
    }

    if (! preset.file.deleteFile())
    {
        lastError = "The preset file could not be deleted.";
        return false;
    }

    if (preset.name == currentPresetName)
    {
        currentPresetName = kInitPresetName;
        displaySnapshot = currentDisplayState();
    }

    return true;
}

void PresetManager::loadInit()
{
    for (auto* parameter : parameters.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            ranged->beginChangeGesture();
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
            ranged->endChangeGesture();
        }
    }

    const auto display = createDefaultDisplayState();

    if (applyDisplayState)
        applyDisplayState (display);

    makeCurrent (kInitPresetName, display);
}

void PresetManager::setCurrentPresetName (const juce::String& name)
{
    currentPresetName = name.isEmpty() ? kInitPresetName : name;

    if (getDisplayState)
        displaySnapshot = getDisplayState();

    modified.store (false, std::memory_order_relaxed);
}

juce::String PresetManager::getCurrentPresetName() const
{
    return currentPresetName;
}

bool PresetManager::isModified() const
{
    if (modified.load (std::memory_order_relaxed))
        return true;

    if (! getDisplayState || ! displaySnapshot.isValid())
        return false;

    return ! getDisplayState().isEquivalentTo (displaySnapshot);
}

juce::String PresetManager::getLastError() const
{
    return lastError;
}

juce::ValueTree PresetManager::currentDisplayState() const
{
    return getDisplayState ? getDisplayState() : createDefaultDisplayState();
}

void PresetManager::makeCurrent (const juce::String& name, const juce::ValueTree& display)
{
    currentPresetName = name;
    displaySnapshot = display;
    modified.store (false, std::memory_order_relaxed);
}
