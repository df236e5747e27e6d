#pragma once

#include <atomic>
#include <cstdint>

// The host's beat position and playing flag, written by the audio thread once per block and
// read by the message thread as one consistent pair: both live in one 64-bit atomic, the flag
// in the lowest mantissa bit of the position (a change of at most one unit in the last place).
class TransportSnapshot
{
public:
    struct State
    {
        double ppqPosition = 0.0;
        bool isPlaying = false;
    };

    // [audio thread] Lock-free, allocates nothing.
    void store (double ppqPosition, bool isPlaying) noexcept;

    // [message thread] The pair of some recent block.
    State load() const noexcept;

private:
    static std::uint64_t pack (double ppqPosition, bool isPlaying) noexcept;

    std::atomic<std::uint64_t> bits { pack (0.0, false) };

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
};
