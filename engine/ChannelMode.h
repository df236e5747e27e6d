#pragma once

// The channel mode shared by the DSP object, the views and the saved state.
namespace ChannelMode
{
    enum : int
    {
        midSide = 0,
        leftRight = 1,
        tonalTransient = 2
    };

    // The one rule for a mode from outside: any value other than 0..2 is mid/side.
    constexpr int fromInt (int mode) noexcept
    {
        return mode == leftRight || mode == tonalTransient ? mode : midSide;
    }
}
