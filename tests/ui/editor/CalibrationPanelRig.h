#pragma once

#include "engine/ParameterLayout.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/ComponentSnapshot.h"
#include "support/HostLikePrepare.h"
#include "support/ScopedDefaultLookAndFeel.h"
#include "support/TemporaryHome.h"
#include "ui/editor/CalibrationPanel.h"
#include "ui/toolkit/TalvenorLookAndFeel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

inline const juce::Colour calibrationBarColour (CalibrationPanel::signalOnColour);

// Keeps the last block the views were given.
struct LastBlockSink : IAudioDataSink
{
    void pushAudio (const juce::AudioBuffer<float>& buffer) override { last.makeCopyOf (buffer); }
    void setSampleRate (double) override {}

    juce::AudioBuffer<float> last;
};

// A real processor and the panel the editor would build for it, at the editor's size.
struct CalibrationRig
{
    CalibrationRig()
    {
        prepareLikeAHost (processor, 48000.0, 512);
        panel = std::make_unique<CalibrationPanel> (processor.parameters);
        panel->setBounds (0, 0, 380, 380);
    }

    ~CalibrationRig()
    {
        panel.reset();
        processor.removeAudioDataSink (&sink);
    }

    // Sets a parameter the way a host does, in its own units.
    void set (const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float get (const char* id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    // One block of a steady 0.25 input through the processor; what the views saw.
    const juce::AudioBuffer<float>& processOneBlock()
    {
        if (! sinkAdded)
            processor.addAudioDataSink (&sink);

        sinkAdded = true;
        juce::AudioBuffer<float> block (2, 512);

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.25f, 512);

        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        return sink.last;
    }

    // As the editor shows it: its look-and-feel on the panel and as the process default.
    juce::Image snapshot()
    {
        ScopedDefaultLookAndFeel defaultLook (lookAndFeel);
        panel->setLookAndFeel (&lookAndFeel);
        auto image = snapshotOf (*panel);
        panel->setLookAndFeel (nullptr);
        return image;
    }

    TemporaryHome home;
    TalvenorAudioProcessor processor;
    LastBlockSink sink;
    bool sinkAdded = false;
    TalvenorLookAndFeel lookAndFeel;
    std::unique_ptr<CalibrationPanel> panel;
};

inline juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// Pixels of the bar colour in each of the panel's top four rows.
inline std::array<int, 4> barPixelsPerRow (const juce::Image& image)
{
    std::array<int, 4> counts {};

    for (int y = 0; y < 4; ++y)
        counts[(size_t) y] = countPixelsNear (image, calibrationBarColour, 2, { 0, y, image.getWidth(), 1 });

    return counts;
}
