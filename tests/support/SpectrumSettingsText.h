#pragma once

#include "services/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Every setting read back through the interfaces, in one text, so that two analysers
// compare in one expectation that names what differs.
template <typename Analyzer>
inline juce::String describeSpectrumSettings (const Analyzer& a)
{
    juce::StringArray s;
    s.add ("dB " + juce::String (a.getMinDb(), 4) + ".." + juce::String (a.getMaxDb(), 4));
    s.add ("Hz " + juce::String (a.getRequestedMinFrequency(), 4) + "/" + juce::String (a.getMinFrequency(), 4)
           + ".." + juce::String (a.getMaxFrequency(), 4));
    s.add ("solid " + juce::String ((int) a.isSolidFill()));
    s.add ("colours " + a.getPrimaryColour().toString() + " " + a.getSecondaryColour().toString() + " "
           + a.getReferencePrimaryColour().toString() + " " + a.getReferenceSecondaryColour().toString());
    s.add ("fft " + juce::String (a.getFftOrder()) + " overlap " + juce::String (a.getOverlapFactor())
           + " smoothing " + juce::String (a.getSmoothingMode()) + " decay " + juce::String (a.getCurveDecay(), 6)
           + " slope " + juce::String (a.getSlope(), 6));

    for (int i = 0; i < 4; ++i)
        s.add ("line " + juce::String (i) + " " + juce::String ((int) a.isReferenceLineEnabled (i)) + " "
               + juce::String (a.getReferenceLineAnchorDb (i), 4) + " " + a.getReferenceLineColour (i).toString()
               + " '" + a.getReferenceLineLabel (i) + "'");

    return s.joinIntoString ("\n");
}

// One value of the settings file as stored, or "(absent)".
inline juce::String storedSetting (const char* key)
{
    const auto document = juce::parseXML (Settings::getSettingsFile());

    if (document != nullptr)
        for (auto* element : document->getChildWithTagNameIterator ("VALUE"))
            if (element->getStringAttribute ("name") == key)
                return element->getStringAttribute ("val");

    return "(absent)";
}
