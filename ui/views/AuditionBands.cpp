#include "AuditionBands.h"

#include <cstddef>

int findBandIndex (float frequencyHz) noexcept
{
    for (std::size_t i = 0; i < kAuditionBands.size(); ++i)
        if (kAuditionBands[i].lowHz <= frequencyHz && frequencyHz < kAuditionBands[i].highHz)
            return (int) i;

    return -1;
}
