#pragma once

#include <juce_core/juce_core.h>

// Network settings fixed when the product is built (CMake cache variables, see README).
// Each is empty unless the build was given it.
namespace BuildSettings
{
    juce::String updateSiteBaseUrl();   // e.g. "https://www.example.com"
    juce::String collectionHost();      // host name of the usage-report service
    juce::String measurementId();
    juce::String apiSecret();
}
