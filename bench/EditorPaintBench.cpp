// The editor's cost on the message thread while it is open, as JUCE draws it here: in
// software. Every iteration is one frame of a 60 Hz display: the audio due in 1/60 s at real
// pace through processBlock (512-sample blocks, pink noise, white noise on the sidechain), every
// running timer of the window that is due (the views' 16 ms ticks, the editor's polls), then
// painting, at scale 1 (1100 x 600) and 2 (2200 x 1200, a 2x screen).
//
// Scenes with a full repaint paint the whole window on every frame: the spectrum with peak
// hold, the ghost curve and the stereo panel at the default transform (order 13, overlap 4),
// the same after a minute of music (the holds rise in a few places only), at the smallest
// transform with the largest overlap (order 11, overlap 8), and the oscilloscope at its
// longest window. Goals: cpu_core_percent at most 10 at scale 1 and 25 at scale 2.
//
// Idle scenes paint only what the window asked to repaint, as a window on screen does: the
// same spectrum window with silence arriving, with no audio at all, and frozen while pink
// noise plays (metering column hidden, it does not freeze), each measured after 30 s of it
// (the curves take some 15-30 s of silence to reach their floor exactly). Goal:
// cpu_core_percent at most 0.5.
//
//   cpu_core_percent: the frame's thread CPU time as a share of one core at 60 frames a second,
//                     without processBlock's (cpu_audio_ms: the audio thread's work, not the
//                     window's; the wall-clock figures leave it out too);
//   cpu_paint_ms:     the painting's share of a frame, thread CPU, in ms;
//   repainted_percent: the area painted per frame, as a share of the window.
// The wall-clock figures (core_percent, ms_per_frame) stretch on a busy machine; the cpu_ ones
// do not.

#include "engine/TalvenorAudioProcessor.h"
#include "support/EditorPlayback.h"
#include "support/HostLikePrepare.h"
#include "ui/editor/TalvenorAudioProcessorEditor.h"
#include "ui/views/OscilloscopeTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>

namespace
{
    constexpr double framePeriodMs = 1000.0 / 60.0;

    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    enum class Scene
    {
        spectrum, spectrumSettled, smallestTransform, oscilloscope,  // full repaints
        silence, stopped, frozen                    // idle
    };

    bool isIdle (Scene s) { return s == Scene::silence || s == Scene::stopped || s == Scene::frozen; }

    // Collects what the window asks to repaint, in its own coordinates, as its peer would.
    struct DirtyArea : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { area.add ({ 0, 0, 1 << 20, 1 << 20 }); return false; }
        bool invalidate (const juce::Rectangle<int>& r) override { area.add (r); return false; }
        void releaseResources() override {}

        juce::RectangleList<int> area;
    };

    // Fires every running timer of the window's components as real time would.
    class TimerClock
    {
    public:
        // Timers a component inherits privately (the editor's sidechain poll, the footer's)
        // are out of dynamic_cast's reach: they are named here.
        void advance (juce::Component& root, std::initializer_list<juce::Timer*> privateTimers, double ms)
        {
            std::vector<juce::Timer*> due;

            for (auto* t : privateTimers)
                collect (t, ms, due);

            collect (root, ms, due);

            for (auto* t : due)
                t->timerCallback();
        }

    private:
        void collect (juce::Component& c, double ms, std::vector<juce::Timer*>& due)
        {
            collect (dynamic_cast<juce::Timer*> (&c), ms, due);

            for (auto* child : c.getChildren())
                collect (*child, ms, due);
        }

        void collect (juce::Timer* t, double ms, std::vector<juce::Timer*>& due)
        {
            if (t != nullptr && t->isTimerRunning())
            {
                auto& waited = elapsed[t];
                waited += ms;
                const auto interval = (double) juce::jmax (1, t->getTimerInterval());

                // A timer shorter than a frame fires once per frame, as a busy loop lets it.
                if (waited >= interval || interval < framePeriodMs)
                {
                    waited = interval < framePeriodMs ? 0.0 : waited - interval;
                    due.push_back (t);
                }
            }
        }

        std::map<juce::Timer*, double> elapsed;
    };

    void editorFrame (benchmark::State& state, Scene scene)
    {
        const auto scale = (float) state.range (0);
        using Clock = std::chrono::steady_clock;

        TalvenorAudioProcessor processor;
        enableStereoSidechain (processor);
        prepareLikeAHost (processor, 48000.0, 512);
        EditorPlayback playback (processor);
        playback.setSidechainNoise (true);

        std::unique_ptr<juce::AudioProcessorEditor> holder (processor.createEditor());
        auto& editor = dynamic_cast<TalvenorAudioProcessorEditor&> (*holder);
        editor.setSize (1100, 600);
        auto& footer = editor.getFooterBar();
        auto& spectrum = editor.getSpectrumAnalyzer();

        const auto showPanel = scene != Scene::frozen;
        footer.stereoButton.setToggleState (showPanel, juce::dontSendNotification);
        editor.onStereoClicked();
        footer.lufsButton.setToggleState (false, juce::dontSendNotification);
        editor.onLufsClicked();

        footer.holdButton.setToggleState (true, juce::dontSendNotification);
        spectrum.setPeakHold (true);

        if (scene == Scene::smallestTransform)
        {
            spectrum.setFftOrder (SpectrumProcessor::minOrder);
            spectrum.setOverlapFactor (SpectrumFrameScheduler::maxOverlap);
        }

        if (scene == Scene::oscilloscope)
        {
            footer.viewModePill.menuResult (2);
            footer.timeDivisionPill.menuResult (kNumTimeDivisions);
        }

        DirtyArea* dirty = nullptr;

        if (isIdle (scene))
        {
            editor.setVisible (true);
            dirty = new DirtyArea();
            editor.setCachedComponentImage (dirty);
        }

        TimerClock timers;
        // A C-style cast converts to a private base.
        const std::initializer_list<juce::Timer*> privateTimers { (juce::Timer*) &editor, (juce::Timer*) &footer };
        auto samplesDue = 0.0;
        auto audioCpuSeconds = 0.0, audioSeconds = 0.0;
        const auto samplesPerFrame = playback.rate() / 60.0;

        const auto frame = [&] (bool audio)
        {
            samplesDue += samplesPerFrame;
            const auto blocks = (int) (samplesDue / playback.getBlockSize());
            samplesDue -= blocks * playback.getBlockSize();

            // The audio thread's work is not the window's: it is left out of the figures.
            if (audio && blocks > 0)
            {
                const auto audioStart = threadSeconds();
                const auto audioWallStart = Clock::now();
                playback.playBlocks (blocks);
                audioCpuSeconds += threadSeconds() - audioStart;
                audioSeconds += std::chrono::duration<double> (Clock::now() - audioWallStart).count();
            }

            timers.advance (editor, privateTimers, framePeriodMs);
        };

        // Three seconds of music (the sidechain's shows the ghost at the editor's poll), then
        // what the scene plays until it has settled.
        for (int i = 0; i < 180; ++i)
            frame (true);

        if (scene == Scene::spectrumSettled)
            for (int i = 0; i < 3600; ++i)
                frame (true);

        if (scene == Scene::frozen)
        {
            footer.freezeButton.setToggleState (true, juce::dontSendNotification);
            spectrum.setFrozen (true);
        }

        if (scene == Scene::silence)
        {
            playback.setNoise (false);
            playback.setSidechainNoise (false);
        }

        if (isIdle (scene))
            for (int i = 0; i < 1800; ++i)
                frame (scene != Scene::stopped);

        juce::Image image (juce::Image::ARGB, (int) (1100 * scale), (int) (600 * scale), true);
        const auto fullArea = editor.getLocalBounds();

        if (dirty != nullptr)
            dirty->area.clear();

        double paintSeconds = 0.0, paintCpuSeconds = 0.0, paintedPixels = 0.0;
        audioCpuSeconds = audioSeconds = 0.0;
        const auto loopStart = Clock::now();
        const auto loopCpuStart = threadSeconds();

        for (auto _ : state)
        {
            frame (scene != Scene::stopped);

            juce::RectangleList<int> area (fullArea);

            if (dirty != nullptr)
            {
                area = dirty->area;
                area.clipTo (fullArea);
                dirty->area.clear();
            }

            if (area.isEmpty())
                continue;

            for (const auto& r : area)
                paintedPixels += (double) r.getWidth() * r.getHeight();

            const auto paintStart = Clock::now();
            const auto paintCpuStart = threadSeconds();
            {
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (area);
                editor.paintEntireComponent (g, true);
            }
            paintCpuSeconds += threadSeconds() - paintCpuStart;
            paintSeconds += std::chrono::duration<double> (Clock::now() - paintStart).count();
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }

        const auto frames = (double) std::max<benchmark::IterationCount> (1, state.iterations());
        const auto frameMs = 1000.0 * (std::chrono::duration<double> (Clock::now() - loopStart).count() - audioSeconds) / frames;
        const auto frameCpuMs = 1000.0 * (threadSeconds() - loopCpuStart - audioCpuSeconds) / frames;
        state.counters["paint_ms"] = 1000.0 * paintSeconds / frames;
        state.counters["ms_per_frame"] = frameMs;
        state.counters["core_percent"] = 100.0 * frameMs / framePeriodMs;
        state.counters["cpu_paint_ms"] = 1000.0 * paintCpuSeconds / frames;
        state.counters["cpu_ms_per_frame"] = frameCpuMs;
        state.counters["cpu_core_percent"] = 100.0 * frameCpuMs / framePeriodMs;
        state.counters["cpu_audio_ms"] = 1000.0 * audioCpuSeconds / frames;
        state.counters["repainted_percent"] = 100.0 * paintedPixels / frames / (double) fullArea.getWidth() / (double) fullArea.getHeight();

        if (dirty != nullptr)
            editor.setCachedComponentImage (nullptr);
    }
}

BENCHMARK_CAPTURE (editorFrame, spectrum, Scene::spectrum)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, spectrum_after_a_minute, Scene::spectrumSettled)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, smallest_transform, Scene::smallestTransform)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, oscilloscope_longest, Scene::oscilloscope)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, idle_silence, Scene::silence)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, idle_stopped, Scene::stopped)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrame, idle_frozen, Scene::frozen)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->UseRealTime();


// The same scenes over a fixed number of frames, for comparing instruction counts between
// builds (valgrind --tool=callgrind): every build then paints exactly the same frames.
static void editorFrameCounted (benchmark::State& state, Scene scene)
{
    editorFrame (state, scene);
}

BENCHMARK_CAPTURE (editorFrameCounted, spectrum, Scene::spectrum)->Arg (1)->Arg (2)->Iterations (240)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrameCounted, spectrum_after_a_minute, Scene::spectrumSettled)->Arg (1)->Arg (2)->Iterations (240)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (editorFrameCounted, smallest_transform, Scene::smallestTransform)->Arg (1)->Arg (2)->Iterations (240)->Unit (benchmark::kMillisecond)->UseRealTime();
