#pragma once

#include "engine/ILufsSource.h"

// Loudness readouts a test sets by hand, starting as the meter reports them before any
// measurement. Counts reset requests.
struct FakeLufsSource : ILufsSource
{
    float momentary = -100.0f, shortTerm = -100.0f, integrated = -100.0f, recentPeak = -100.0f;
    float peakToShortTerm = 0.0f, headroom = 0.0f, loudnessRange = -100.0f;
    float maxMomentary = -100.0f, maxShortTerm = -100.0f, maxPeak = -100.0f, peakToLoudness = 0.0f;
    int resetRequests = 0;

    float getMomentaryLufs() const override        { return momentary; }
    float getShortTermLufs() const override        { return shortTerm; }
    float getIntegratedLufs() const override       { return integrated; }
    float getRecentPeakDb() const override         { return recentPeak; }
    float getPeakToShortTermRatio() const override { return peakToShortTerm; }
    float getHeadroomDb() const override           { return headroom; }
    float getLoudnessRange() const override        { return loudnessRange; }
    float getMaxMomentaryLufs() const override     { return maxMomentary; }
    float getMaxShortTermLufs() const override     { return maxShortTerm; }
    float getMaxPeakDb() const override            { return maxPeak; }
    float getPeakToLoudnessRatio() const override  { return peakToLoudness; }
    int getShortTermHistory (float*, int) const override { return 0; }
    void requestReset() override                   { ++resetRequests; }
};
