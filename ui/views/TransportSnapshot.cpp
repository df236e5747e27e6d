/*
 * Packs both values into one word, so a load never mixes two stores.
 */
#include "TransportSnapshot.h"

#include <cstring>

void TransportSnapshot::store (double ppqPosition, bool isPlaying) noexcept
{
    bits.store (pack (ppqPosition, isPlaying), std::memory_order_release);
}

TransportSnapshot::State TransportSnapshot::load() const noexcept
{
    auto value = bits.load (std::memory_order_acquire);
    State state;
    state.isPlaying = (value & 1u) != 0;
    // Without clearing the flag bit, a position of 0.0 stored while playing would read back as the
    // smallest denormal instead of 0.0.
    value &= ~(std::uint64_t) 1;
    std::memcpy (&state.ppqPosition, &value, sizeof (value));
    return state;
}

std::uint64_t TransportSnapshot::pack (double ppqPosition, bool isPlaying) noexcept
{
    std::uint64_t value;
    std::memcpy (&value, &ppqPosition, sizeof (value));
    return (value & ~(std::uint64_t) 1) | (isPlaying ? 1u : 0u);
}
