#pragma once

#include <atomic>

// Smoothed processing cost of one block. Written by the audio thread after every block;
// the performance display reads both and may reset them to 0.
struct PerformanceStats
{
    std::atomic<double> averageMs { 0.0 };
    std::atomic<double> cpuPercent { 0.0 };

    // [audio thread] One block took elapsedMs of its budgetMs of real time.
    void update (double elapsedMs, double budgetMs) noexcept
    {
        averageMs.store (averageMs.load() * 0.99 + elapsedMs * 0.01);

        if (budgetMs > 0.0)
            cpuPercent.store (cpuPercent.load() * 0.99 + (elapsedMs / budgetMs * 100.0) * 0.01);
    }

    // [message thread]
    void reset() noexcept
    {
        averageMs.store (0.0);
        cpuPercent.store (0.0);
    }
};
