#pragma once

// The loudness meter's readouts. -100 stands for "no value yet".
class ILufsSource
{
public:
    virtual ~ILufsSource() = default;

    virtual float getMomentaryLufs() const = 0;
    virtual float getShortTermLufs() const = 0;
    virtual float getIntegratedLufs() const = 0;
    virtual float getRecentPeakDb() const = 0;
    virtual float getPeakToShortTermRatio() const = 0;
    virtual float getHeadroomDb() const = 0;
    virtual float getLoudnessRange() const = 0;
    virtual float getMaxMomentaryLufs() const = 0;
    virtual float getMaxShortTermLufs() const = 0;
    virtual float getMaxPeakDb() const = 0;
    virtual float getPeakToLoudnessRatio() const = 0;

    // Most recent short-term values, oldest first; returns how many were copied.
    virtual int getShortTermHistory (float* destination, int maxCount) const = 0;

    // Asks the audio thread to clear integrated loudness, range, maxima and history.
    virtual void requestReset() = 0;
};
