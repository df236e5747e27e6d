#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A play head whose position the test sets directly.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    void setPlaying (double bpm, double ppqPosition)
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppqPosition);
        info.setIsPlaying (true);
        position = info;
    }

    juce::Optional<PositionInfo> position;
};
