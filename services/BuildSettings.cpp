#include "BuildSettings.h"

#include "TalvenorBuildSettings.h"

namespace BuildSettings
{
    juce::String updateSiteBaseUrl() { return TALVENOR_UPDATE_BASE_URL_VALUE; }
    juce::String collectionHost()    { return TALVENOR_COLLECTION_HOST_VALUE; }
    juce::String measurementId()     { return TALVENOR_MEASUREMENT_ID_VALUE; }
    juce::String apiSecret()         { return TALVENOR_API_SECRET_VALUE; }
}
