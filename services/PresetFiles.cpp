#include "PresetManager.h"

#include "engine/InputLimits.h"
#include "engine/ParameterLayout.h"
#include "engine/ParameterStateFilter.h"
#include "engine/StringTables.h"

#include <filesystem>
#include <system_error>
#include <vector>

// Saving and loading preset files.

namespace
{
    const juce::Identifier parameterId { "id" };
    const juce::Identifier parameterValue { "value" };

    constexpr InputLimits::Limits presetLimits { PresetManager::maxFileBytes, PresetManager::maxFileDepth };

    // The display values that the editor reads as numbers. Built when asked: the
    // identifiers belong to another file's static initialisation.
    std::vector<juce::Identifier> numericDisplayIds()
    {
        return { StateIds::channelMode, StateIds::viewMode, StateIds::vScale, StateIds::timeDivision,
                 StateIds::fftOrder, StateIds::overlapFactor, StateIds::curveDecay, StateIds::slope };
    }

    // Absent from a preset, these keep the editor's current value rather than the default.
    std::vector<juce::Identifier> analyserDisplayIds()
    {
        return { StateIds::fftOrder, StateIds::overlapFactor, StateIds::curveDecay, StateIds::slope };
    }

    const juce::XmlElement* firstChildNamed (const juce::XmlElement& root, juce::StringRef tag)
    {
        for (const auto* child : root.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }

    // Reads the file through the shared reader; the reason when it is refused.
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, juce::String& reason)
    {
        if (! file.existsAsFile())
        {
            reason = "The preset file is gone.";
            return nullptr;
        }

        auto why = InputLimits::Refusal::none;
        auto xml = InputLimits::readXmlFile (file, presetLimits, &why);

        switch (why)
        {
            case InputLimits::Refusal::none:       break;
            case InputLimits::Refusal::unreadable: reason = "The preset file cannot be read."; break;
            case InputLimits::Refusal::tooLarge:   reason = "The preset file is larger than 1 MiB."; break;
            case InputLimits::Refusal::tooDeep:
                reason = "The preset file nests more than " + juce::String (presetLimits.maxDepth) + " levels deep.";
                break;
            case InputLimits::Refusal::malformed:  reason = "The preset file is not a readable XML document."; break;
        }

        return xml;
    }
}

bool PresetManager::savePreset (const juce::String& name)
{
    lastError.clear();
    const auto trimmed = name.trim();

    if (const auto problem = checkName (trimmed, presetsFolder); problem.isNotEmpty())
    {
        lastError = problem;
        return false;
    }

    const auto parameterState = ParameterStateFilter::copyWithEveryValue (parameters);
    const auto display = currentDisplayState();

    juce::XmlElement preset ("Preset");

    if (parameterState.isValid())
        if (auto xml = parameterState.createXml())
            preset.addChildElement (xml.release());

    if (display.isValid())
        if (auto xml = display.createXml())
            preset.addChildElement (xml.release());

    if (! writeFile (preset, presetsFolder.getChildFile (trimmed + ".xml")))
        return false;

    makeCurrent (trimmed, display);
    return true;
}

bool PresetManager::writeFile (const juce::XmlElement& preset, const juce::File& target)
{
    if (! presetsFolder.isDirectory() && ! presetsFolder.createDirectory().wasOk())
    {
        lastError = "The presets folder could not be made.";
        return false;
    }

    if (target.isDirectory())
    {
        lastError = "A folder named \"" + target.getFileName() + "\" is in the way.";
        return false;
    }

    // Written beside the target under a name that no listing shows, then moved over it in
    // one step, so that another instance never reads half a preset.
    const auto temporary = presetsFolder.getChildFile (".preset-" + juce::Uuid().toString() + ".part");
    bool written = false;

    {
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            juce::XmlElement::TextFormat format;
            format.addDefaultHeader = true;
            format.dtd = {};
            format.customHeader = {};
            format.customEncoding = {};
            format.lineWrapLength = 60;
            format.newLineChars = "\r\n";

            preset.writeTo (out, format);
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    // rename() replaces the target in one step; JUCE's replaceFileIn deletes a file that
    // appeared meanwhile before moving, which leaves a moment without one.
    std::error_code error;

    if (written)
        std::filesystem::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8(), error);

    if (written && ! error)
        return true;

    temporary.deleteFile();
    lastError = "The preset file could not be written.";
    return false;
}

bool PresetManager::loadPreset (const PresetInfo& preset)
{
    lastError.clear();
    const auto xml = readPresetXml (preset.file, lastError);

    if (xml == nullptr)
        return false;

    const auto replaced = replaceParameters (*xml);
    const auto display = displayStateFrom (*xml);

    if (applyDisplayState)
        applyDisplayState (display);

    makeCurrent (preset.name, display);
    return replaced;
}

bool PresetManager::replaceParameters (const juce::XmlElement& root)
{
    const auto* element = firstChildNamed (root, "Parameters");

    if (element == nullptr)
        return false;

    const auto loaded = juce::ValueTree::fromXml (*element);

    if (! loaded.isValid())
        return false;

    // Kept under the tree's own type whatever the file's spelling, or the plug-in state
    // written later would not find it.
    juce::ValueTree tree { parameters.state.getType() };
    tree.copyPropertiesAndChildrenFrom (loaded, nullptr);
    tree = ParameterStateFilter::withFiniteValues (parameters, tree);

    // A preset never switches the test signal on: it may be someone else's file.
    const auto* enable = parameters.getRawParameterValue (ParameterIds::testSignalEnable);

    for (auto child : tree)
        if (child.getProperty (parameterId).toString() == ParameterIds::testSignalEnable
            && (double) child.getProperty (parameterValue) != 0.0 && enable != nullptr)
            child.setProperty (parameterValue, enable->load(), nullptr);

    parameters.replaceState (tree);

    if (onParametersLoaded)
        onParametersLoaded();

    return true;
}

juce::ValueTree PresetManager::displayStateFrom (const juce::XmlElement& root) const
{
    auto display = createDefaultDisplayState();
    const auto* element = firstChildNamed (root, "Display");

    if (element == nullptr)
        return display;

    const auto loaded = juce::ValueTree::fromXml (*element);

    if (! loaded.isValid())
        return display;

    for (int i = 0; i < loaded.getNumProperties(); ++i)
    {
        const auto name = loaded.getPropertyName (i);
        display.setProperty (name, loaded.getProperty (name), nullptr);
    }

    // A value the editor would misread counts as absent.
    for (const auto& id : numericDisplayIds())
        if (loaded.hasProperty (id) && ! ParameterStateFilter::isFiniteNumber (loaded.getProperty (id)))
            display.setProperty (id, createDefaultDisplayState().getProperty (id), nullptr);

    for (const auto& id : analyserDisplayIds())
        if (! loaded.hasProperty (id) || ! ParameterStateFilter::isFiniteNumber (loaded.getProperty (id)))
            display.removeProperty (id, nullptr);

    return display;
}
