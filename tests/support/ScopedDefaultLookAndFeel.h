#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a look-and-feel the process default for a scope, as the editor does while it is
// open: fonts then find their typeface through it. Typefaces cached before and after are
// dropped, so no face resolved under another default is reused.
class ScopedDefaultLookAndFeel
{
public:
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~ScopedDefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLookAndFeel)
};
