#include "PositiveRankSelector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr int digitBits = 11;
    constexpr int numDigits = 1 << digitBits;
    constexpr unsigned digitMask = numDigits - 1;
    constexpr int topShift = 32 - digitBits;                 // the top 11 bits
    constexpr int nextShift = topShift - digitBits;          // the 11 bits below them

    inline std::uint32_t bitsOf (float value) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    // The digit holding the value of this rank; rank becomes its rank among that digit's values.
    int digitOf (const int* counts, int& rank) noexcept
    {
        int digit = 0;

        while (rank >= counts[digit])
            rank -= counts[digit++];

        return digit;
    }
}

PositiveRankSelector::PositiveRankSelector (int maxCount)
    : counts ((size_t) (3 * numDigits), 0),
      candidates ((size_t) std::max (1, maxCount), 0.0f)
{
}

std::pair<float, float> PositiveRankSelector::select (const float* values, int count, int lo, int hi) noexcept
{
    count = std::min (count, (int) candidates.size());
    int* top = counts.data();
    int* nextOfLow = top + numDigits;
    int* nextOfHigh = nextOfLow + numDigits;

    std::fill (counts.begin(), counts.end(), 0);

    for (int i = 0; i < count; ++i)
        ++top[bitsOf (values[i]) >> topShift];

    int rankLow = lo, rankHigh = hi;
    const auto topLow = (unsigned) digitOf (top, rankLow);
    const auto topHigh = (unsigned) digitOf (top, rankHigh);

    for (int i = 0; i < count; ++i)
    {
        const auto bits = bitsOf (values[i]);
        const auto next = (bits >> nextShift) & digitMask;
        nextOfLow[next] += (bits >> topShift) == topLow ? 1 : 0;
        nextOfHigh[next] += (bits >> topShift) == topHigh ? 1 : 0;
    }

    const auto prefixLow = (topLow << digitBits) | (unsigned) digitOf (nextOfLow, rankLow);
    const auto prefixHigh = (topHigh << digitBits) | (unsigned) digitOf (nextOfHigh, rankHigh);

    return { selectAmongPrefix (values, count, prefixLow, rankLow),
             selectAmongPrefix (values, count, prefixHigh, rankHigh) };
}

float PositiveRankSelector::selectAmongPrefix (const float* values, int count, unsigned prefix, int rank) noexcept
{
    auto* found = candidates.data();
    int numFound = 0;

    for (int i = 0; i < count; ++i)
    {
        found[numFound] = values[i];
        numFound += (bitsOf (values[i]) >> nextShift) == prefix ? 1 : 0;
    }

    std::nth_element (found, found + rank, found + numFound);
    return found[rank];
}
