#include "UsageReportTexts.h"

#include <map>

namespace UsageReportTexts
{
    juce::String operatingSystem (juce::SystemStats::OperatingSystemType type)
    {
        using OS = juce::SystemStats;
        static const std::pair<OS::OperatingSystemType, const char*> table[] {
            { OS::Win2000, "Windows 2000" },   { OS::WinXP, "Windows XP" },
            { OS::WinVista, "Windows Vista" }, { OS::Windows7, "Windows 7" },
            { OS::Windows8_0, "Windows 8.0" }, { OS::Windows8_1, "Windows 8.1" },
            { OS::Windows10, "Windows 10" },   { OS::Windows11, "Windows 11" },
        };

        for (const auto& [key, text] : table)
            if (key == type)
                return text;

        return "Unknown OS";
    }

    juce::String format (juce::AudioProcessor::WrapperType type)
    {
        using P = juce::AudioProcessor;
        static const std::pair<P::WrapperType, const char*> table[] {
            { P::wrapperType_VST3, "VST3" },      { P::wrapperType_AudioUnit, "AU" },
            { P::wrapperType_AAX, "AAX" },        { P::wrapperType_Standalone, "Standalone" },
        };

        for (const auto& [key, text] : table)
            if (key == type)
                return text;

        return "Unknown";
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
