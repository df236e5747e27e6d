#pragma once

#include "IVisualizerControls.h"

// The oscilloscope's own commands, after the shared ones. Message thread only; never deleted
// through this interface.
class IOscilloscopeControls : public IVisualizerControls
{
public:
    ~IOscilloscopeControls() override = default;

    // Amplitude gain of the traces, kept within 0.1..5.
    virtual void setVerticalScale (float scale) = 0;
    virtual float getVerticalScale() const = 0;

    // Index 0..7 into the divisions "1/16" .. "8bar"; clears the traces.
    virtual void setTimeDivision (int division) = 0;
    virtual float getWindowLengthMs() const = 0;

    // Host tempo; below 20 counts as 20, changes under 0.01 are ignored.
    virtual void setBpm (double bpm) = 0;

    virtual void setSpectralColouring (bool on) = 0;
    virtual bool isSpectralColouring() const = 0;
    virtual void setSplitView (bool split) = 0;
    virtual bool isSplitView() const = 0;
};
