#pragma once

// Commands shared by the spectrum analyser and the oscilloscope. Message thread only; never
// deleted through this interface.
class IVisualizerControls
{
public:
    virtual ~IVisualizerControls() = default;

    virtual void setPrimaryVisible (bool visible) = 0;
    virtual void setSecondaryVisible (bool visible) = 0;
    virtual void setGhostVisible (bool visible) = 0;
    virtual void setFrozen (bool frozen) = 0;
    virtual bool isFrozen() const = 0;

    // 0 mid/side, 1 left/right, 2 tonal/transient; any other value is mid/side.
    virtual void setChannelMode (int mode) = 0;
    virtual void setSidechainAvailable (bool available) = 0;
    virtual void setReferenceMode (bool referenceOn) = 0;
};
