/*
 * Adds peak hold, band audition and a target curve to the commands of IVisualizerControls; loading
 * the curve reports through a bool callback instead of a return value, so callers continue in the
 * completion.
 */
#pragma once

#include "IVisualizerControls.h"

#include <functional>

// The spectrum analyser's own commands, after the shared ones.
class ISpectrumControls : public IVisualizerControls
{
public:
    ~ISpectrumControls() override = default;

    virtual void setPeakHold (bool hold) = 0;
    virtual bool isPeakHold() const = 0;
    virtual void auditionBand (bool active, float centreHz, float q) = 0;
    virtual void saveTargetCurve() = 0;
    virtual void loadTargetCurve (std::function<void (bool)> completion) = 0;
    virtual void clearTargetCurve() = 0;
    virtual bool hasTargetCurve() const = 0;
    virtual void setTargetVisible (bool visible) = 0;
    virtual bool isTargetVisible() const = 0;
};
