// The editor's cost on the message thread while audio plays, as JUCE draws it here: in
// software. Every iteration is one 16 ms frame: 16 ms of pink noise through processBlock,
// one tick of every view (drain, analyse) and a full repaint of the 1100 x 600 window with
// the stereo panel shown, at scale 1 and 2 (a 2x screen).
//   ms_per_frame: the frame's time (tick and repaint) in milliseconds;
//   paint_ms:     the repaint's share of it;
//   core_percent: ms_per_frame as a share of one core at 60 frames per second (16.7 ms);
//                 the goal is at most 15 at scale 1.
// The cpu_ counters are the same figures in the thread's CPU time, which a machine busy with
// other work does not stretch.

#include "engine/TalvenorAudioProcessor.h"
#include "support/EditorPlayback.h"
#include "support/HostLikePrepare.h"
#include "ui/editor/TalvenorAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace
{
    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    void editorFullRepaint (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        using Clock = std::chrono::steady_clock;

        TalvenorAudioProcessor processor;
        prepareLikeAHost (processor, 48000.0, 512);
        EditorPlayback playback (processor);

        std::unique_ptr<juce::AudioProcessorEditor> holder (processor.createEditor());
        auto& editor = dynamic_cast<TalvenorAudioProcessorEditor&> (*holder);
        editor.setSize (1100, 600);
        editor.getFooterBar().stereoButton.setToggleState (true, juce::dontSendNotification);
        editor.onStereoClicked();

        juce::Image frame (juce::Image::ARGB, (int) (1100 * scale), (int) (600 * scale), true);
        playback.run (editor, 1.0);

        double paintSeconds = 0.0, paintCpuSeconds = 0.0;
        const auto loopStart = Clock::now();
        const auto loopCpuStart = threadSeconds();

        for (auto _ : state)
        {
            playback.play (0.016);
            EditorPlayback::tickViews (editor);

            const auto paintStart = Clock::now();
            const auto paintCpuStart = threadSeconds();
            {
                juce::Graphics g (frame);
                g.addTransform (juce::AffineTransform::scale (scale));
                editor.paintEntireComponent (g, true);
            }
            paintCpuSeconds += threadSeconds() - paintCpuStart;
            paintSeconds += std::chrono::duration<double> (Clock::now() - paintStart).count();
            benchmark::DoNotOptimize (frame.getPixelAt (10, 10));
        }

        const auto frames = (double) std::max<benchmark::IterationCount> (1, state.iterations());
        const auto frameMs = 1000.0 * std::chrono::duration<double> (Clock::now() - loopStart).count() / frames;
        const auto frameCpuMs = 1000.0 * (threadSeconds() - loopCpuStart) / frames;
        state.counters["paint_ms"] = 1000.0 * paintSeconds / frames;
        state.counters["ms_per_frame"] = frameMs;
        state.counters["core_percent"] = 100.0 * frameMs / (1000.0 / 60.0);
        state.counters["cpu_paint_ms"] = 1000.0 * paintCpuSeconds / frames;
        state.counters["cpu_ms_per_frame"] = frameCpuMs;
        state.counters["cpu_core_percent"] = 100.0 * frameCpuMs / (1000.0 / 60.0);
    }
}

BENCHMARK (editorFullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
