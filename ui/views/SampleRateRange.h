#pragma once

// The sample rates a view accepts from outside: finite and between 1 kHz and 1 MHz. A rate
// outside (NaN, infinity, a denormal) would turn bin frequencies and smoothing ranges into
// nonsense.
namespace SampleRateRange
{
    constexpr double lowest = 1000.0;
    constexpr double highest = 1.0e6;

    // False for NaN as well.
    constexpr bool contains (double rate) noexcept { return rate >= lowest && rate <= highest; }
}
