#pragma once

#include "engine/StringTables.h"
#include "engine/TalvenorAudioProcessor.h"
#include "services/PresetManager.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>

// The editor's side of the preset manager: the nine display values, applied as the editor
// applies them (present properties only, the unknown ones ignored) and captured in order.
struct FakeDisplay
{
    juce::ValueTree capture() const
    {
        juce::ValueTree display { StateIds::Display };
        // The order of these calls is the order of the attributes in a saved file, which the
        // exact-format test compares as text.
        display.setProperty (StateIds::channelMode, channelMode, nullptr);
        display.setProperty (StateIds::viewMode, viewMode, nullptr);
        display.setProperty (StateIds::vScale, vScale, nullptr);
        display.setProperty (StateIds::timeDivision, timeDivision, nullptr);
        display.setProperty (StateIds::spectralColoring, spectralColoring, nullptr);
        display.setProperty (StateIds::fftOrder, fftOrder, nullptr);
        display.setProperty (StateIds::overlapFactor, overlapFactor, nullptr);
        display.setProperty (StateIds::curveDecay, (double) curveDecay, nullptr);
        display.setProperty (StateIds::slope, (double) slope, nullptr);
        return display;
    }

    void apply (const juce::ValueTree& display)
    {
        ++applied;
        read (display, StateIds::channelMode, channelMode);
        read (display, StateIds::viewMode, viewMode);
        read (display, StateIds::vScale, vScale);
        read (display, StateIds::timeDivision, timeDivision);
        read (display, StateIds::spectralColoring, spectralColoring);
        read (display, StateIds::fftOrder, fftOrder);
        read (display, StateIds::overlapFactor, overlapFactor);
        read (display, StateIds::curveDecay, curveDecay);
        read (display, StateIds::slope, slope);
    }

    // T follows the target field, so one function serves int, bool and float. A property that is
    // absent leaves the field untouched, which is how a file without a slope keeps the current
    // one.
    template <typename T>
    static void read (const juce::ValueTree& display, const juce::Identifier& id, T& value)
    {
        if (display.hasProperty (id))
            value = (T) display.getProperty (id);
    }

    // Each of the nine values differs from its initial value below, such as 11 against 13 for
    // fftOrder. A new field needs an entry here too, or the round trip would not notice its loss.
    void setAllOffDefault()
    {
        channelMode = 2;
        viewMode = 1;
        vScale = 4;
        timeDivision = 6;
        spectralColoring = true;
        fftOrder = 11;
        overlapFactor = 8;
        curveDecay = 0.85f;
        slope = 4.5f;
    }

    // These are also the defaults the tests expect after loading a file with no display part, so
    // the two must be changed together.
    int channelMode = 0, viewMode = 0, vScale = 1, timeDivision = 2;
    bool spectralColoring = false;
    int fftOrder = 13, overlapFactor = 4;
    float curveDecay = 0.95f, slope = 0.0f;
    int applied = 0;
};

// A temporary home, a real processor and a preset manager wired to a fake editor display.
struct PresetRig
{
    PresetRig()
    {
        // The hooks capture this, so a copied or moved rig would still call into the old one;
        // build it in place.
        presets.getDisplayState = [this] { return display.capture(); };
        presets.applyDisplayState = [this] (const juce::ValueTree& state) { display.apply (state); };
        presets.onParametersLoaded = [this] { ++parametersLoaded; };
    }

    juce::File folder() const { return presets.getPresetsFolder(); }

    // Builds the entry from the name without looking at the disk, so it can also stand for a
    // preset that is yet to be written or already gone.
    PresetManager::PresetInfo entry (const juce::String& name) const
    {
        return { name, folder().getChildFile (name + ".xml") };
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    float value (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // Takes the value in the parameter's own units and normalises it, since setValueNotifyingHost
    // expects 0 to 1.
    void set (const juce::String& id, float realValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
    }

    // Every parameter's real value, by id.
    std::map<juce::String, float> parameterValues()
    {
        std::map<juce::String, float> values;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());

        return values;
    }

    // Every parameter away from its default (the test signal stays off).
    void moveEveryParameter()
    {
        for (auto* p : processor.getParameters())
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                if (ranged->getParameterID() == "testSignalEnable")
                    continue;

                // Defaults are normalised here, so going to the far end moves a parameter by at
                // least half its travel whatever its range: 0.2 goes to 1, and 0.5 goes to 0.
                const auto def = ranged->getDefaultValue();
                ranged->setValueNotifyingHost (def < 0.5f ? 1.0f : 0.0f);
            }
        }
    }

    // Returns void because ASSERT_TRUE needs that; a failure leaves this helper but not the test
    // that called it. The text is written as UTF-8 without a byte order mark.
    static void writeText (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\r\n"));
    }

    // The order matters. Members are built from top to bottom, so the home is in place before the
    // processor and the manager, and the manager finds the parameters it refers to. Destruction
    // runs the other way and takes the manager first.
    TemporaryHome home;
    TalvenorAudioProcessor processor;
    FakeDisplay display;
    PresetManager presets { processor.parameters };
    int parametersLoaded = 0;
};
