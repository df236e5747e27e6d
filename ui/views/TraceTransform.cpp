/*
 * Cleans both samples, then pairs them by mode. Only mode 2 moves the envelopes, so they hold
 * still while another mode runs.
 */
#include "TraceTransform.h"

#include <algorithm>
#include <cmath>

namespace
{
    float finiteOrZero (float value) noexcept
    {
        return std::isfinite (value) ? value : 0.0f;
    }
}

TraceTransform::Pair TraceTransform::apply (int mode, float left, float right) noexcept
{
    left = finiteOrZero (left);
    right = finiteOrZero (right);

    if (mode == 1)
        return { left, right };

    if (mode == 2)
        return transientSplit (left, right);

    // Two huge finite samples can still sum past the float range.
    return { finiteOrZero ((left + right) * 0.5f), finiteOrZero ((left - right) * 0.5f) };
}

void TraceTransform::reset() noexcept
{
    envelopeFast = 0.0f;
    envelopeSlow = 0.0f;
}

TraceTransform::Pair TraceTransform::transientSplit (float left, float right) noexcept
{
    const auto s = finiteOrZero ((left + right) * 0.5f);
    const auto level = std::abs (s);

    // From rest, a first level of 1 gives 0.02 and 0.0003, so t is 0.985 and the onset goes to
    // primary; under a steady level both converge and t falls towards 0.
    envelopeFast += (level - envelopeFast) * 0.02f;
    envelopeSlow += (level - envelopeSlow) * 0.0003f;

    const auto t = envelopeFast > 0.000001f
                     ? std::clamp ((envelopeFast - envelopeSlow) / envelopeFast, 0.0f, 1.0f)
                     : 0.0f;

    return { t * s, (1.0f - t) * s };
}
