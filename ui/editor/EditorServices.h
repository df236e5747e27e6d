#pragma once

#include "ProductInfo.h"
#include "services/BuildSettings.h"
#include "services/UpdateChecker.h"

// What the editor reaches outside the process: the update site, the maker's web site and
// the browser that opens its pages. The build's settings by default.
struct EditorServices
{
    UpdateChecker::Endpoint updateEndpoint = UpdateChecker::Endpoint::fromBuildSettings();
    juce::String siteHost = BuildSettings::siteHost();
    ProductInfo::UrlOpener openUrl = ProductInfo::browserOpener();
};
