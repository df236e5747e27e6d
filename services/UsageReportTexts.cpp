#include "UsageReportTexts.h"

#include <map>

namespace UsageReportTexts
{
    juce::String operatingSystem (juce::SystemStats::OperatingSystemType type)
    {
        switch (type)
        {
            case juce::SystemStats::Win2000:    return "Windows 2000";
            case juce::SystemStats::WinXP:      return "Windows XP";
            case juce::SystemStats::WinVista:   return "Windows Vista";
            case juce::SystemStats::Windows7:   return "Windows 7";
            case juce::SystemStats::Windows8_0: return "Windows 8.0";
            case juce::SystemStats::Windows8_1: return "Windows 8.1";
            case juce::SystemStats::Windows10:  return "Windows 10";
            case juce::SystemStats::Windows11:  return "Windows 11";
            default:                            return "Unknown OS";
        }
    }

    juce::String format (juce::AudioProcessor::WrapperType type)
    {
        switch (type)
        {
            case juce::AudioProcessor::wrapperType_VST3:       return "VST3";
            case juce::AudioProcessor::wrapperType_AudioUnit:  return "AU";
            case juce::AudioProcessor::wrapperType_AAX:        return "AAX";
            case juce::AudioProcessor::wrapperType_Standalone: return "Standalone";
            default:                                           return "Unknown";
        }
    }

    std::optional<juce::StringArray> reportableKeys (const juce::String& eventName)
    {
        // Preset events report that a preset was saved or loaded, never its name.
        static const std::map<juce::String, juce::StringArray> table {
            { "plugin_loaded",        { "version", "os", "format" } },
            { "editor_opened",        {} },
            { "view_mode_changed",    { "mode" } },
            { "channel_mode_changed", { "mode" } },
            { "preset_saved",         {} },
            { "preset_loaded",        {} },
        };

        const auto found = table.find (eventName);

        if (found == table.end())
            return std::nullopt;

        return found->second;
    }
}
