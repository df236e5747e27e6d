#pragma once

// The spectrum plot's axes: a logarithmic frequency axis and a linear level axis.
struct DisplayRange
{
    float minFrequency = 20.0f;           // effective lowest frequency: at least one bin width
    float maxFrequency = 20000.0f;
    float octaveSpan = 9.965784f;         // log2 (maxFrequency / minFrequency)
    float minDb = -70.0f;
    float maxDb = 3.0f;
    float requestedMinFrequency = 20.0f;  // the lowest frequency asked for

    // x within a plot of the given width; 0 for f <= 0 or an empty span.
    float frequencyToX (float frequency, float width) const noexcept;

    // The frequency at x, clamped into [minFrequency, maxFrequency].
    float xToFrequency (float x, float width) const noexcept;

    // y within a plot of the given height: maxDb at 0, minDb at the height; 0 when the levels are equal.
    float levelToY (float db, float height) const noexcept;
};
