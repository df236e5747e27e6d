#pragma once

// Mid and side peak levels of the last processed block, in dB (floor -100).
class IPeakLevelSource
{
public:
    virtual ~IPeakLevelSource() = default;

    virtual float getMidPeakDb() const = 0;
    virtual float getSidePeakDb() const = 0;
};
