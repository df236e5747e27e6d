/*
 * Holds the texts under which settings are stored: constants for single values, and small
 * functions that build the numbered keys. The text is the only link between a stored value and its
 * reader, so changing one leaves the old value unread in users' files and the reader falls back to
 * its default.
 */
#pragma once

#include <juce_core/juce_core.h>

// Every key of the per-user settings file. Keys are case-sensitive.
namespace Settings::Keys
{
    // Settings.cpp uses the keys of this first group, and decides the type and default of each
    // there.
    inline constexpr const char* uiTheme = "uiTheme";
    inline constexpr const char* bandHints = "bandHints";
    inline constexpr const char* editorWidth = "editorWidth";
    inline constexpr const char* editorHeight = "editorHeight";
    inline constexpr const char* meteringPanelW = "meteringPanelW";
    inline constexpr const char* meteringVisible = "meteringVisible";
    inline constexpr const char* lufsVisible = "lufsVisible";
    inline constexpr const char* splitView = "splitView";
    inline constexpr const char* keyboardShortcutsEnabled = "keyboardShortcutsEnabled";
    inline constexpr const char* analyticsConsent = "analyticsConsent";
    inline constexpr const char* analyticsClientId = "analyticsClientId";
    inline constexpr const char* lastUpdateCheckDate = "lastUpdateCheckDate";
    inline constexpr const char* latestKnownVersion = "latestKnownVersion";

    // Spectrum analyser
    inline constexpr const char* minDb = "minDb";
    inline constexpr const char* maxDb = "maxDb";
    inline constexpr const char* minFreq = "minFreq";
    inline constexpr const char* maxFreq = "maxFreq";
    inline constexpr const char* midColour = "midColour";
    inline constexpr const char* sideColour = "sideColour";
    inline constexpr const char* refMidColour = "refMidColour";
    inline constexpr const char* refSideColour = "refSideColour";
    inline constexpr const char* smoothingMode = "smoothingMode";
    inline constexpr const char* fftOrder = "fftOrder";
    inline constexpr const char* overlapFactor = "overlapFactor";
    inline constexpr const char* curveDecay = "curveDecay";
    inline constexpr const char* slopeDb = "slopeDb";
    inline constexpr const char* solidFill = "solidFill";

    // Sizes Settings::KeyRemaps and bounds its load and save loops. If it grows, older files lack
    // the new keys and those entries keep the caller's defaults; if it shrinks, the surplus keys
    // stay in the file unread.
    inline constexpr int numKeyRemaps = 17;
    // Valid indices for the refLine functions are 0 to 3; the functions themselves do not check.
    inline constexpr int numReferenceLines = 4;

    // "keyRemap_0" .. "keyRemap_16", by the action's index in the shortcut table.
    inline juce::String keyRemap (int index)            { return "keyRemap_" + juce::String (index); }

    // "refLine0Enabled" .. "refLine3Label".
    inline juce::String refLineEnabled (int index)      { return "refLine" + juce::String (index) + "Enabled"; }
    // The shared index ties a line's four values together: 2 gives "refLine2AnchorDb", next to
    // "refLine2Colour" and "refLine2Label".
    inline juce::String refLineAnchorDb (int index)     { return "refLine" + juce::String (index) + "AnchorDb"; }
    inline juce::String refLineColour (int index)       { return "refLine" + juce::String (index) + "Colour"; }
    inline juce::String refLineLabel (int index)        { return "refLine" + juce::String (index) + "Label"; }
}
