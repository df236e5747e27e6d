#pragma once

// Level and frequency range of the spectrum display.
class IRangeSettings
{
public:
    virtual ~IRangeSettings() = default;

    virtual void setDbRange (float minDb, float maxDb) = 0;
    virtual void setFrequencyRange (float minHz, float maxHz) = 0;
    virtual float getMinDb() const = 0;
    virtual float getMaxDb() const = 0;

    // The effective lowest frequency: at least one bin width once laid out.
    virtual float getMinFrequency() const = 0;
    virtual float getMaxFrequency() const = 0;
};
