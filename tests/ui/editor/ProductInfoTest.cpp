/*
 * Builds the product text and page addresses from a host name passed in as an argument, so a build
 * with a site and one without are both checked in the same run.
 */
#include "ui/editor/ProductInfo.h"

#include <gtest/gtest.h>

TEST (ProductInfo, AboutMessageHasItsFiveLinesWithTheSiteLast)
{
    for (const auto& [host, last] : { std::pair<const char*, const char*> { "www.example.org", "www.example.org" },
                                      std::pair<const char*, const char*> { "", "No web site in this build" } })
    {
        const auto lines = juce::StringArray::fromLines (ProductInfo::aboutMessage (host));

        // The blank third line counts as an entry of its own, and an empty host changes just the
        // fifth line.
        EXPECT_EQ (lines, (juce::StringArray { "Version: 1.0.8", "Manufacturer: Cindervale", "", "Spectrum Analyzer", last }));
    }
}

TEST (ProductInfo, PagesAreHttpsAddressesOnTheSiteAndNothingWithoutOne)
{
    EXPECT_EQ (ProductInfo::downloadPageAddress ("www.example.org"), "https://www.example.org/plugins/talvenor.html#download");
    EXPECT_EQ (ProductInfo::manualPageAddress ("www.example.org"), "https://www.example.org/documentation.html");
    EXPECT_EQ (ProductInfo::downloadPageAddress (""), "");
    EXPECT_EQ (ProductInfo::manualPageAddress (""), "");

    // The address survives juce::URL as the opener receives it.
    EXPECT_EQ (juce::URL (ProductInfo::downloadPageAddress ("www.example.org")).toString (true),
               "https://www.example.org/plugins/talvenor.html#download");
}
