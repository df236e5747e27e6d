#include "ui/editor/AnalyserPills.h"

#include <gtest/gtest.h>

#include <limits>

TEST (AnalyserPills, EachValueShowsItsEntryAndOthersFallBack)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct IntCase { int value, index; };
    struct FloatCase { float value; int index; };

    for (const auto c : { IntCase { 11, 0 }, IntCase { 12, 1 }, IntCase { 13, 2 }, IntCase { 10, 0 }, IntCase { 15, 2 },
                          IntCase { -5, 0 }, IntCase { std::numeric_limits<int>::min(), 0 }, IntCase { std::numeric_limits<int>::max(), 2 } })
        EXPECT_EQ (AnalyserPills::fftIndex (c.value), c.index) << "order " << c.value;

    for (const auto c : { IntCase { 2, 0 }, IntCase { 4, 1 }, IntCase { 8, 2 }, IntCase { 3, 1 }, IntCase { 16, 1 }, IntCase { 0, 1 } })
        EXPECT_EQ (AnalyserPills::overlapIndex (c.value), c.index) << "overlap " << c.value;

    for (const auto c : { FloatCase { 0.0f, 0 }, FloatCase { 0.85f, 1 }, FloatCase { 0.95f, 2 }, FloatCase { 0.99f, 3 },
                          FloatCase { 0.9905f, 3 }, FloatCase { 0.992f, 2 }, FloatCase { 0.5f, 2 }, FloatCase { nan, 2 },
                          FloatCase { inf, 2 } })
        EXPECT_EQ (AnalyserPills::decayIndex (c.value), c.index) << "decay " << c.value;

    for (const auto c : { FloatCase { 0.0f, 0 }, FloatCase { 3.0f, 1 }, FloatCase { 4.5f, 2 }, FloatCase { 4.505f, 2 },
                          FloatCase { 4.52f, 0 }, FloatCase { 6.0f, 0 }, FloatCase { -3.0f, 0 }, FloatCase { nan, 0 } })
        EXPECT_EQ (AnalyserPills::slopeIndex (c.value), c.index) << "slope " << c.value;
}

TEST (AnalyserPills, NextWrapsAfterTheLastEntry)
{
    struct Case { int index, count, next; };

    for (const auto c : { Case { 0, 3, 1 }, Case { 1, 3, 2 }, Case { 2, 3, 0 }, Case { 3, 4, 0 }, Case { 2, 4, 3 },
                          Case { -1, 3, 0 }, Case { 7, 3, 0 }, Case { 0, 0, 0 } })
        EXPECT_EQ (AnalyserPills::next (c.index, c.count), c.next) << c.index << " of " << c.count;
}
