/*
 * Pure virtual setter and getter pairs let code that edits the analysis values work without the
 * class that holds them; which values are accepted is left to the implementation.
 */
#pragma once

// Analysis settings of the spectrum analyser.
class IFftSettings
{
public:
    virtual ~IFftSettings() = default;

    virtual void setFftOrder (int order) = 0;
    virtual int getFftOrder() const = 0;
    virtual void setOverlapFactor (int factor) = 0;
    virtual int getOverlapFactor() const = 0;
    virtual void setSmoothingMode (int mode) = 0;
    virtual int getSmoothingMode() const = 0;
    virtual void setCurveDecay (float decay) = 0;
    virtual float getCurveDecay() const = 0;
    virtual void setSlope (float dbPerOctave) = 0;
    virtual float getSlope() const = 0;
};
