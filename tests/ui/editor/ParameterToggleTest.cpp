/*
 * Flips on/off parameters of a real processor by ID and checks the returned flag, the value left
 * behind and what the host is told. A listener turns each notification into a line of text, so one
 * comparison covers both content and order. An unknown ID must leave the whole state as it was.
 */
#include "engine/TalvenorAudioProcessor.h"
#include "ui/editor/ParameterToggle.h"

#include <gtest/gtest.h>

namespace
{
    // What the host hears about one parameter, in order.
    struct HostLog : juce::AudioProcessorListener
    {
        explicit HostLog (int index) : watched (index) {}

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // Listeners hear about every parameter of the processor, so other indices are dropped.
            if (index == watched)
                events.add ("value " + juce::String (value));
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            if (index == watched)
                events.add ("begin");
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            if (index == watched)
                events.add ("end");
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        const int watched;
        juce::StringArray events;
    };
}

TEST (ParameterToggle, FlipsAnOutputEnableInsideOneGesture)
{
    for (const auto* id : { "outputPrimaryEnable", "outputSecondaryEnable" })
    {
        TalvenorAudioProcessor processor;
        auto* parameter = processor.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        ASSERT_EQ (parameter->getValue(), 1.0f) << id << " starts on";

        HostLog log (parameter->getParameterIndex());
        processor.addListener (&log);

        EXPECT_TRUE (ParameterToggle::flip (processor.parameters, id));
        EXPECT_EQ (parameter->getValue(), 0.0f);
        EXPECT_TRUE (ParameterToggle::flip (processor.parameters, id));
        EXPECT_EQ (parameter->getValue(), 1.0f);

        // The log is destroyed before the processor, so it has to be unregistered first.
        processor.removeListener (&log);
        // Two flips from 1 give 0, then 1, each wrapped in a gesture of its own.
        EXPECT_EQ (log.events, (juce::StringArray { "begin", "value 0", "end", "begin", "value 1", "end" })) << id;
    }
}

TEST (ParameterToggle, AnUnknownParameterChangesNothing)
{
    TalvenorAudioProcessor processor;
    // The full state is compared, so a change to any parameter in it would show.
    const auto before = processor.parameters.copyState().toXmlString();

    EXPECT_FALSE (ParameterToggle::flip (processor.parameters, "noSuchParameter"));
    EXPECT_EQ (processor.parameters.copyState().toXmlString(), before);
}
