/*
 * Turns analyser settings into positions in their option tables and steps a position onwards with
 * wrap-around. FFT orders are limited to the ends of their table, while other settings without a
 * match get a fixed fallback position.
 */
#include "AnalyserPills.h"

#include <cmath>

namespace AnalyserPills
{
    namespace
    {
        template <typename Table, typename Value>
        int firstWithin (const Table& table, Value value, Value tolerance, int otherwise)
        {
            for (size_t i = 0; i < table.size(); ++i)
                if (std::abs (value - table[i]) < tolerance)
                    return (int) i;

            return otherwise;
        }
    }

    int fftIndex (int fftOrder)
    {
        // Limited before subtracting, so no order overflows.
        const auto order = fftOrder < fftOrders.front() ? fftOrders.front()
                         : fftOrder > fftOrders.back() ? fftOrders.back() : fftOrder;
        // Gives the right position only while fftOrders rises in steps of one.
        return order - fftOrders.front();
    }

    int overlapIndex (int overlapFactor)
    {
        // With whole numbers, a difference below 1 means an exact match.
        return firstWithin (overlapFactors, overlapFactor, 1, 1);
    }

    int decayIndex (float curveDecay)
    {
        return firstWithin (curveDecays, curveDecay, 0.001f, 2);
    }

    int slopeIndex (float slope)
    {
        return firstWithin (slopes, slope, 0.01f, 0);
    }

    int next (int index, int count)
    {
        if (count <= 0)
            return 0;

        // With a count of 4, 3 wraps to 0, and so does an invalid -1.
        return index >= 0 && index < count ? (index + 1) % count : 0;
    }
}
