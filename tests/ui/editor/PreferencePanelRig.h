#pragma once

#include "engine/ParameterLayout.h"
#include "engine/TalvenorAudioProcessor.h"
#include "services/PresetManager.h"
#include "support/HostLikePrepare.h"
#include "support/MessagePump.h"
#include "support/ScopedTheme.h"
#include "support/TemporaryHome.h"
#include "ui/editor/PreferencePanel.h"
#include "ui/editor/UIController.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Counts what a parameter tells its listeners: value changes and gesture ends and starts.
struct ParameterEvents : juce::AudioProcessorParameter::Listener
{
    explicit ParameterEvents (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterEvents() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override     { ++changes; changesInsideGesture += gestureOpen ? 1 : 0; }
    void parameterGestureChanged (int, bool starting) override
    {
        gestureOpen = starting;
        ++(starting ? gestureStarts : gestureEnds);
    }

    juce::AudioProcessorParameter& parameter;
    int changes = 0, changesInsideGesture = 0, gestureStarts = 0, gestureEnds = 0;
    bool gestureOpen = false;
};

// The preference panel as the editor builds it, without the editor: the real analyser
// (2048-point transform at 48 kHz, laid out), the real oscilloscope, a real controller and
// a real processor, with the settings file in a home folder of the rig's own. onClose
// deletes the panel, as the editor's does.
struct PreferencePanelRig
{
    explicit PreferencePanelRig (int theme = Theme::balanced, bool openNow = true)
        : scopedTheme (theme)
    {
        prepareLikeAHost (processor, 48000.0, 512);
        analyzer.stopTimer();
        analyzer.setFftOrder (11);
        analyzer.setSize (1000, 500);
        analyzer.setSampleRate (48000.0);
        analyzer.timerCallback();

        if (openNow)
            open();
    }

    ~PreferencePanelRig()
    {
        panel.reset();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessages (10);
    }

    PreferencePanel& open()
    {
        panel = std::make_unique<PreferencePanel> (analyzer, analyzer, analyzer, analyzer, processor.parameters,
                                                   &scope, [this] { ++themeChanges; });
        panel->setUIController (&controller);
        panel->loadKeyBindings();
        panel->onClose = [this] { ++closes; panel.reset(); };
        panel->onSaved = [this] { ++saves; };
        panel->setBounds (0, 0, 380, 360);
        return *panel;
    }

    // A control of the panel by its component id, wherever it sits.
    template <typename ControlType>
    ControlType& control (const juce::String& id)
    {
        auto* found = find (*panel, id);
        auto* typed = dynamic_cast<ControlType*> (found);

        if (typed == nullptr)
            throw std::runtime_error ("no control " + id.toStdString());

        return *typed;
    }

    juce::Button& button (const juce::String& id) { return control<juce::Button> (id); }

    juce::TextButton& keyButton (int row) { return control<juce::TextButton> ("keyButton" + juce::String (row)); }

    juce::RangedAudioParameter& transientParameter()
    {
        return *processor.parameters.getParameter (ParameterIds::transientLength);
    }

    float transientLengthMs() { return processor.parameters.getRawParameterValue (ParameterIds::transientLength)->load(); }

    static juce::Component* find (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;

            if (auto* inner = find (*child, id))
                return inner;
        }

        return nullptr;
    }

    TemporaryHome home;
    ScopedTheme scopedTheme;
    TalvenorAudioProcessor processor;
    SpectrumAnalyzer analyzer;
    OscilloscopeView scope;
    UIController controller;
    std::unique_ptr<PreferencePanel> panel;
    int themeChanges = 0, closes = 0, saves = 0;
};
