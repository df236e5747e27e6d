/*
 * Pins the exact texts that stand for operating systems and plug-in formats in usage reports,
 * using tables of JUCE enum values. Values without a text of their own must give the unknown text.
 */
#include "services/UsageReportTexts.h"

#include <gtest/gtest.h>

TEST (UsageReportTexts, OperatingSystemTexts)
{
    using OS = juce::SystemStats;
    // Linux, macOS and the bare Windows flag all give "Unknown OS"; just the listed Windows
    // releases have names.
    const std::pair<OS::OperatingSystemType, const char*> cases[] = {
        { OS::Win2000, "Windows 2000" },       { OS::WinXP, "Windows XP" },
        { OS::WinVista, "Windows Vista" },     { OS::Windows7, "Windows 7" },
        { OS::Windows8_0, "Windows 8.0" },     { OS::Windows8_1, "Windows 8.1" },
        { OS::Windows10, "Windows 10" },       { OS::Windows11, "Windows 11" },
        { OS::Linux, "Unknown OS" },           { OS::MacOSX_10_15, "Unknown OS" },
        { OS::Windows, "Unknown OS" },         { OS::UnknownOS, "Unknown OS" },
    };

    for (const auto& [type, text] : cases)
        EXPECT_EQ (UsageReportTexts::operatingSystem (type), juce::String (text)) << (int) type;
}

TEST (UsageReportTexts, FormatTexts)
{
    using P = juce::AudioProcessor;
    // Related formats are not merged: VST does not count as VST3, nor AudioUnitv3 as AU. Both give
    // "Unknown".
    const std::pair<P::WrapperType, const char*> cases[] = {
        { P::wrapperType_VST3, "VST3" },       { P::wrapperType_AudioUnit, "AU" },
        { P::wrapperType_AAX, "AAX" },         { P::wrapperType_Standalone, "Standalone" },
        { P::wrapperType_Undefined, "Unknown" }, { P::wrapperType_VST, "Unknown" },
        { P::wrapperType_AudioUnitv3, "Unknown" }, { P::wrapperType_Unity, "Unknown" },
    };

    for (const auto& [type, text] : cases)
        EXPECT_EQ (UsageReportTexts::format (type), juce::String (text)) << (int) type;
}
