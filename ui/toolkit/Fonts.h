#pragma once

#include "JuceCompat.h"

// The monospaced fonts every text of the interface is set in. [message thread]
namespace Fonts
{
    // The families tried, in order of preference.
    const juce::StringArray& monoCandidates();

    // The first candidate found among the installed names (compared without case, returned as
    // the candidate is spelled), else the framework's default monospaced placeholder.
    juce::String chooseMonoFamily (const juce::StringArray& installedTypefaceNames);

    // chooseMonoFamily over the installed typefaces, decided once per process.
    juce::String getMonoFamily();

    juce::Font mono (float height);
    juce::Font monoBold (float height);
    juce::Font monoLight (float height);
}
