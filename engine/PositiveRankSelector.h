#pragma once

#include <utility>
#include <vector>

// Finds values of given ranks (the k-th smallest) among positive finite floats without
// sorting them: their bit patterns order as the values do, so counting the top bits narrows
// each rank to the few values that share them, which are then selected among.
class PositiveRankSelector
{
public:
    explicit PositiveRankSelector (int maxCount);

    // [audio thread] The lo-th and the hi-th smallest of count values, 0 <= lo, hi < count.
    // Allocation-free for up to maxCount values; values are left as they are.
    std::pair<float, float> select (const float* values, int count, int lo, int hi) noexcept;

private:
    float selectAmongPrefix (const float* values, int count, unsigned prefix, int rank) noexcept;

    std::vector<int> counts;
    std::vector<float> candidates;
};
