/*
 * Builds the About text and page addresses from the host it is given, keeping no state. An empty
 * host gives a note in the text and empty addresses, so a caller can tell that there is no page to
 * open.
 */
#include "ProductInfo.h"

namespace ProductInfo
{
    namespace
    {
        juce::String pageAddress (const juce::String& siteHost, const char* path)
        {
            if (siteHost.isEmpty())
                return {};

            // Nothing is put between host and path, so the path must begin with a slash.
            return "https://" + siteHost + path;
        }
    }

    juce::String aboutMessage (const juce::String& siteHost)
    {
        // The explicit juce::String is needed because two C strings cannot be joined with +.
        return juce::StringArray { juce::String ("Version: ") + version,
                                   "Manufacturer: Cindervale",
                                   "",
                                   "Spectrum Analyzer",
                                   siteHost.isNotEmpty() ? siteHost : juce::String (noSiteNote) }
            .joinIntoString ("\n");
    }

    juce::String downloadPageAddress (const juce::String& siteHost)
    {
        return pageAddress (siteHost, "/plugins/talvenor.html#download");
    }

    juce::String manualPageAddress (const juce::String& siteHost)
    {
        return pageAddress (siteHost, "/documentation.html");
    }

    UrlOpener browserOpener()
    {
        return [] (const juce::URL& url) { (void) url.launchInDefaultBrowser(); };
    }
}
