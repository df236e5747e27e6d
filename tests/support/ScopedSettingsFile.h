#pragma once

#include "services/Settings.h"

// Starts a test with no settings file and removes the one it leaves behind.
struct ScopedSettingsFile
{
    ScopedSettingsFile()  { Settings::getSettingsFile().deleteFile(); }
    ~ScopedSettingsFile() { Settings::getSettingsFile().deleteFile(); }
};
