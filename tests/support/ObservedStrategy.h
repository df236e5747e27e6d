#pragma once

#include "engine/TalvenorDSP.h"

#include <atomic>
#include <functional>
#include <memory>

// What the strategies built by one observing factory did; shared by all of them.
struct StrategyLog
{
    std::atomic<int> live { 0 };                  // built and not yet freed
    std::atomic<int> built { 0 };
    std::atomic<float> attackCoefficient { -1.0f };  // as the last block passed them
    std::atomic<float> releaseCoefficient { -1.0f };

    // Runs on the message thread inside the factory, before the new strategy is returned.
    std::function<void()> whileBuilding;
};

// The real strategy of a mode, wrapped so that a test sees it built, used and freed.
class ObservedStrategy : public IChannelModeStrategy
{
public:
    ObservedStrategy (int mode, StrategyLog& l) : real (TalvenorDSP::makeStrategy (mode)), log (l)
    {
        ++log.live;
        ++log.built;
    }

    ~ObservedStrategy() override { --log.live; }

    void prepare (const juce::dsp::ProcessSpec& spec) override { real->prepare (spec); }
    void reset() override { real->reset(); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context, const bool& primaryEnabled,
                  const bool& secondaryEnabled, juce::SmoothedValue<float>& primaryGain,
                  juce::SmoothedValue<float>& secondaryGain, float attackCoefficient, float releaseCoefficient,
                  float& fastEnvelope, float& slowEnvelope) override
    {
        log.attackCoefficient.store (attackCoefficient);
        log.releaseCoefficient.store (releaseCoefficient);
        heard.store (true);
        real->process (context, primaryEnabled, secondaryEnabled, primaryGain, secondaryGain, attackCoefficient,
                       releaseCoefficient, fastEnvelope, slowEnvelope);
    }

    std::atomic<bool> heard { false };  // the audio thread has processed a block with it

private:
    std::unique_ptr<IChannelModeStrategy> real;
    StrategyLog& log;
};

// The factory to hand to TalvenorDSP; newest, when given, points at the last strategy built.
inline TalvenorDSP::StrategyFactory observingFactory (StrategyLog& log, std::atomic<ObservedStrategy*>* newest = nullptr)
{
    return [&log, newest] (int mode) -> std::unique_ptr<IChannelModeStrategy>
    {
        auto strategy = std::make_unique<ObservedStrategy> (mode, log);

        if (log.whileBuilding != nullptr)
            log.whileBuilding();

        if (newest != nullptr)
            newest->store (strategy.get());

        return strategy;
    };
}
