#include "engine/ParameterLayout.h"
#include "engine/TalvenorAudioProcessor.h"
#include "support/RealtimeScope.h"
#include "ui/editor/FooterBar.h"

#include <gtest/gtest.h>

// Host automation reaches the footer bar's parameter listener on the audio thread: its body
// must neither allocate nor lock.
TEST (RealtimeFooterBar, OutputEnableListenerTakesNoLockAndAllocatesNothing)
{
    TalvenorAudioProcessor processor;
    FooterBar footer (processor, nullptr, nullptr);
    const juce::String primary (ParameterIds::outputPrimaryEnable);
    const juce::String secondary (ParameterIds::outputSecondaryEnable);
    const juce::String other (ParameterIds::gain);

    {
        RealtimeScope realtime;

        for (const auto value : { 0.0f, 1.0f, 0.0f })
        {
            footer.parameterChanged (primary, value);
            footer.parameterChanged (secondary, value);
            footer.parameterChanged (other, value);
        }
    }

    SUCCEED();
}
