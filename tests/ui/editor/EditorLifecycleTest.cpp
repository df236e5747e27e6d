/*
 * Opens and closes the editor repeatedly while a second thread processes audio and changes
 * parameters, so setup and teardown overlap with running blocks. The processor is fully prepared
 * before that thread starts, and the thread is joined before the processor goes away.
 */
#include "EditorRig.h"

#include "engine/ParameterLayout.h"
#include "support/MouseEvents.h"

#include <thread>

namespace
{
    // Plays noise into the processor with a sidechain and flips both output enables now and
    // then, as host automation does, until stopped.
    class AudioThread
    {
    public:
        explicit AudioThread (TalvenorAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

        ~AudioThread()
        {
            // Must come before the join, which would otherwise wait forever.
            stop.store (true);
            thread.join();
        }

        int blocks() const { return numBlocks.load(); }

    private:
        void run()
        {
            // Two main channels and two for the sidechain; 256 matches the block size the test
            // prepares.
            juce::AudioBuffer<float> buffer (4, 256);
            juce::MidiBuffer midi;
            juce::Random random (42);
            auto* primary = processor.parameters.getParameter (ParameterIds::outputPrimaryEnable);
            auto* secondary = processor.parameters.getParameter (ParameterIds::outputSecondaryEnable);

            for (int block = 0; ! stop.load(); ++block)
            {
                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

                processor.processBlock (buffer, midi);

                // Every fourth block changes one output, in turn: block 0 switches the primary
                // off, 4 the secondary off, 8 the primary on and 12 the secondary on.
                if (block % 4 == 0)
                    (block % 8 == 0 ? primary : secondary)->setValueNotifyingHost ((block / 8) % 2 == 0 ? 0.0f : 1.0f);

                numBlocks.store (block + 1);
                std::this_thread::yield();
            }
        }

        TalvenorAudioProcessor& processor;
        std::atomic<bool> stop { false };
        std::atomic<int> numBlocks { 0 };
        // Declared last, so the flag and the counter are initialised before run starts to use
        // them.
        std::thread thread;
    };
}

TEST (TalvenorAudioProcessorEditorWhileAudioRuns, OpensAndClosesAHundredTimesWithTheMouseOverTheFooter)
{
    EditorRig rig;
    ASSERT_TRUE (enableStereoSidechain (rig.processor));
    prepareLikeAHost (rig.processor, 48000.0, 256);

    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    // Declared after the rig, so it is destroyed first and stops using the processor in time.
    AudioThread audio (rig.processor);

    for (int round = 0; round < 100; ++round)
    {
        auto& editor = rig.open();
        auto& footer = editor.getFooterBar();
        auto& control = round % 2 == 0 ? footer.channel1Button : footer.ghostButton;

        // The pointer over a footer control: the real one, and the hint it raises.
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (control.getScreenBounds().getCentre().toFloat());
        footer.mouseEnter (mouseEventAt (control, {}));
        // Mostly a short pump, a longer one every tenth round, so the editor closes after
        // different amounts of message handling.
        pumpMessages (round % 10 == 0 ? 40 : 2);
        EXPECT_FALSE (editor.getHintManager().getEntries().empty());

        rig.close();
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << round;
    }

    // Without a processed block the rounds would have shown nothing about running audio.
    EXPECT_GT (audio.blocks(), 0);
}
