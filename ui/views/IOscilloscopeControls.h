#pragma once

#include "IVisualizerControls.h"

// The oscilloscope's own commands, after the shared ones. Message thread only.
class IOscilloscopeControls : public IVisualizerControls
{
public:
    ~IOscilloscopeControls() override = default;

    virtual void setVerticalScale (float scale) = 0;
    virtual float getVerticalScale() const = 0;
    virtual void setTimeDivision (int division) = 0;
    virtual float getWindowLengthMs() const = 0;
    virtual void setBpm (double bpm) = 0;
    virtual void setSpectralColouring (bool enabled) = 0;
    virtual bool isSpectralColouring() const = 0;
    virtual void setSplitView (bool split) = 0;
    virtual bool isSplitView() const = 0;
};
