#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The fixed texts of the usage reports, and which events and parameters may leave the machine.
namespace UsageReportTexts
{
    juce::String operatingSystem (juce::SystemStats::OperatingSystemType type);
    juce::String format (juce::AudioProcessor::WrapperType type);

    // The parameter keys an event may carry; nothing when the event is not one that is sent.
    std::optional<juce::StringArray> reportableKeys (const juce::String& eventName);
}
