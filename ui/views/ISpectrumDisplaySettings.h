#pragma once

#include "IRangeSettings.h"

class ISpectrumDisplaySettings : public IRangeSettings
{
public:
    ~ISpectrumDisplaySettings() override = default;

    virtual void setSolidFill (bool solid) = 0;
    virtual bool isSolidFill() const = 0;

    // The lowest frequency the user asked for, before the bin-width limit: what settings
    // files and the preference panel keep.
    virtual float getRequestedMinFrequency() const = 0;
};
