#include "Fonts.h"

namespace Fonts
{
    const juce::StringArray& monoCandidates()
    {
        static const juce::StringArray candidates { "JetBrains Mono", "Menlo", "SF Mono", "Consolas",
                                                    "DejaVu Sans Mono", "Liberation Mono", "Monaco",
                                                    "Courier New" };
        return candidates;
    }

    juce::String chooseMonoFamily (const juce::StringArray& installedTypefaceNames)
    {
        for (const auto& candidate : monoCandidates())
            if (installedTypefaceNames.contains (candidate, true))
                return candidate;

        // On Linux the framework resolves this placeholder to an installed monospaced face.
        return juce::Font::getDefaultMonospacedFontName();
    }

    juce::String getMonoFamily()
    {
        static const juce::String family = chooseMonoFamily (juce::Font::findAllTypefaceNames());
        return family;
    }

    juce::Font mono (float height)
    {
        juce::Font font (juce::FontOptions ({}, height, juce::Font::plain));
        font.setTypefaceName (getMonoFamily());
        return font;
    }

    juce::Font monoBold (float height)
    {
        auto font = mono (height);
        font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);
        return font;
    }

    juce::Font monoLight (float height)
    {
        auto font = mono (height);
        font.setTypefaceStyle ("Light");
        return font;
    }
}
