#include "RealTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>

namespace
{
    // FFTW's planner keeps global state: whoever else in the process plans with it (JUCE,
    // another plug-in in the host) is serialised with us once its planner takes its own lock.
    void makePlannerThreadSafe()
    {
        static std::once_flag once;
        std::call_once (once, [] { fftwf_make_planner_thread_safe(); });
    }
}

RealTransform::RealTransform (int order)
    : size (1 << order)
{
    makePlannerThreadSafe();

    input = fftwf_alloc_real ((size_t) size);
    bins = fftwf_alloc_real ((size_t) size + 2);

    // By estimate: measuring takes tenths of a second for each new size, on the thread that
    // builds the transform (and FFTW's time limit only falls back to the estimate when it
    // runs out), for transforms at most some 1.4 times as fast.
    plan = fftwf_plan_dft_r2c_1d (size, input, reinterpret_cast<fftwf_complex*> (bins), FFTW_ESTIMATE);

    std::fill (input, input + size, 0.0f);
    std::fill (bins, bins + size + 2, 0.0f);
}

RealTransform::~RealTransform()
{
    fftwf_destroy_plan (plan);
    fftwf_free (bins);
    fftwf_free (input);
}

void RealTransform::perform() noexcept
{
    fftwf_execute (plan);
}
