#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the temporary directory, named uniquely across processes running at
// once (never a checked-then-created name, which two tests may both pick), removed with all
// it holds when this goes.
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& prefix = "Talvenor")
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (prefix + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder()
    {
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept                { return folder; }
    juce::File operator/ (const juce::String& name) const       { return folder.getChildFile (name); }

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
