#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The product's version, the About box's text and the addresses of the maker's web pages.
// The site's host name is a build setting (BuildSettings::siteHost).
namespace ProductInfo
{
    inline constexpr const char* version = "1.0.8";

    // Said where the site's host would be in a build without one.
    inline constexpr const char* noSiteNote = "No web site in this build";

    // Five lines: version, manufacturer, an empty line, the product line, the site's host
    // (or the note above).
    juce::String aboutMessage (const juce::String& siteHost);

    // Full https addresses of the two pages; empty when the host is empty.
    juce::String downloadPageAddress (const juce::String& siteHost);
    juce::String manualPageAddress (const juce::String& siteHost);

    // Opens an address in the user's browser; whether it opened is not reported.
    using UrlOpener = std::function<void (const juce::URL&)>;

    // juce::URL::launchInDefaultBrowser.
    UrlOpener browserOpener();
}
