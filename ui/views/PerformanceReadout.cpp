/*
 * Turns the average block time and the processor load into display text, each with a colour chosen
 * by two thresholds.
 */
#include "PerformanceReadout.h"

const juce::Colour PerformanceReadout::good (0xff90ee90);
const juce::Colour PerformanceReadout::warning (0xffffff00);
const juce::Colour PerformanceReadout::overload (0xffff0000);

juce::Colour PerformanceReadout::averageColour (double averageMs)
{
    // A value that is not a number fails both comparisons and is shown as overload.
    if (averageMs < 1.0)
        return good;

    return averageMs < 3.0 ? warning : overload;
}

juce::Colour PerformanceReadout::cpuColour (double cpuPercent)
{
    if (cpuPercent < 25.0)
        return good;

    return cpuPercent < 75.0 ? warning : overload;
}

PerformanceReadout PerformanceReadout::of (const PerformanceStats& stats)
{
    const auto averageMs = stats.averageMs.load();
    const auto cpuPercent = stats.cpuPercent.load();

    // Colours follow the unrounded values: 0.9996 ms reads "1.000 ms" but still counts as good.
    return { juce::String::formatted ("Avg: %.3f ms", averageMs), averageColour (averageMs),
             juce::String::formatted ("CPU: %.1f%%", cpuPercent), cpuColour (cpuPercent) };
}
