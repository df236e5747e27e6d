#pragma once

#include "SettingsLock.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <optional>

// One access to a settings file. Built, it takes the settings locks and then reads the
// whole file; destroyed, it saves what is unsaved and releases the locks. The file is
// JUCE's XML properties format (a PROPERTIES element of VALUE elements). Keys are
// case-sensitive.
//
// A file that is missing, unreadable, too large, nested too deeply or not a properties
// document reads as empty; a save then replaces it with a fresh file. An access that could
// not take the locks reads as empty and never saves.
//
// One thread uses an access and destroys it: the locks belong to the thread that took them.
class SettingsFile : public juce::PropertySet
{
public:
    static constexpr int defaultLockTimeoutMs = 2000;

    explicit SettingsFile (const juce::File& file, int lockTimeoutMs = defaultLockTimeoutMs);
    ~SettingsFile() override;

    // False when the locks could not be taken: the access then acts on a missing file.
    bool isLocked() const noexcept;

    // Writes the whole file when something changed since it was read or last saved.
    bool saveIfNeeded();
    bool save();
    bool needsToBeSaved() const;

    const juce::File& getFile() const noexcept;

    // Present values only, with the framework's text conversion. An integer outside the
    // int range, and a number that is not finite as the requested type, reads as absent.
    std::optional<int> readInt (juce::StringRef key) const;
    std::optional<bool> readBool (juce::StringRef key) const;
    std::optional<double> readDouble (juce::StringRef key) const;
    std::optional<float> readFloat (juce::StringRef key) const;
    std::optional<juce::String> readString (juce::StringRef key) const;

    // Colours are stored as their ARGB value in a signed int; an unsigned value is taken too.
    std::optional<juce::Colour> readColour (juce::StringRef key) const;
    void setColour (juce::StringRef key, juce::Colour colour);

    // Single precision widened to double.
    void setFloat (juce::StringRef key, float value);

    // Size and nesting limits of the file's text.
    static constexpr size_t maxFileBytes = 1 << 20;
    static constexpr int maxFileDepth = 32;

protected:
    void propertyChanged() override;

private:
    void load();

    const juce::File file;
    SettingsLock lock;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
