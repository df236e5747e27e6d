#pragma once

// Turns a left/right sample pair into the oscilloscope's two trace samples for a channel mode:
// mid and side, left and right, or the transient and tonal parts of the mono sum. The two
// level followers of the tonal/transient split persist between calls until reset.
// Samples that are not finite count as 0, so one bad block cannot poison the followers.
class TraceTransform
{
public:
    struct Pair
    {
        float primary = 0.0f;
        float secondary = 0.0f;
    };

    // mode: 0 mid/side, 1 left/right, 2 tonal/transient; other values are mid/side.
    Pair apply (int mode, float left, float right) noexcept;

    // Both followers back to 0.
    void reset() noexcept;

    float getEnvelopeFast() const noexcept { return envelopeFast; }
    float getEnvelopeSlow() const noexcept { return envelopeSlow; }

private:
    Pair transientSplit (float left, float right) noexcept;

    float envelopeFast = 0.0f;
    float envelopeSlow = 0.0f;
};
