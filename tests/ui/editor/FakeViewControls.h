/*
 * Records what a control sends to the two views, without drawing anything. A setter appends one
 * text entry to the log of its own view, and a test compares the joined log as a whole, so a
 * missing, extra or reordered call shows up. Setters with a matching getter also store the value,
 * so the code under test reads back what it wrote. The two views keep separate logs, so the order
 * of calls between one view and the other is not recorded.
 */
#pragma once

#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumControls.h"

#include <juce_core/juce_core.h>

// Stand-ins for the two views' command interfaces that write every call into a log, as
// "name(argument)", so a test can compare what a control sent.
struct CallLog
{
    juce::StringArray calls;

    // The brackets stay when there is no argument, so a command reads "saveTarget()" and a setting
    // reads "hold(1)".
    void add (const juce::String& name, const juce::String& argument = {}) { calls.add (name + "(" + argument + ")"); }
    juce::String joined() const { return calls.joinIntoString (" "); }
    void clear() { calls.clear(); }
};

inline juce::String boolText (bool value) { return value ? "1" : "0"; }

// The commands both views share, logged, on top of either view's own interface.
template <typename Interface>
struct FakeVisualizer : Interface
{
    CallLog log;
    bool frozen = false;

    void setPrimaryVisible (bool v) override      { log.add ("primary", boolText (v)); }
    void setSecondaryVisible (bool v) override    { log.add ("secondary", boolText (v)); }
    void setGhostVisible (bool v) override        { log.add ("ghost", boolText (v)); }
    void setFrozen (bool v) override              { frozen = v; log.add ("frozen", boolText (v)); }
    bool isFrozen() const override                { return frozen; }
    void setChannelMode (int mode) override       { log.add ("mode", juce::String (mode)); }
    void setSidechainAvailable (bool v) override  { log.add ("sidechain", boolText (v)); }
    void setReferenceMode (bool v) override       { log.add ("reference", boolText (v)); }
};

struct FakeSpectrumControls : FakeVisualizer<ISpectrumControls>
{
    bool peakHold = false, targetVisible = false;
    // Keeps the completion of a load until the test calls it, so the test decides when the load
    // ends, and whether it succeeded. A second load replaces the one held here.
    std::function<void (bool)> pendingLoad;

    void setPeakHold (bool v) override            { peakHold = v; log.add ("hold", boolText (v)); }
    bool isPeakHold() const override              { return peakHold; }
    // The arguments are dropped, so the log shows only that a band was auditioned.
    void auditionBand (bool, float, float) override { log.add ("auditionBand"); }
    void saveTargetCurve() override               { log.add ("saveTarget"); }
    void loadTargetCurve (std::function<void (bool)> done) override { log.add ("loadTarget"); pendingLoad = std::move (done); }
    void clearTargetCurve() override              { log.add ("clearTarget"); }
    // Stays false even after a successful load, so a control has to take the outcome from the
    // callback.
    bool hasTargetCurve() const override          { return false; }
    void setTargetVisible (bool v) override       { targetVisible = v; log.add ("target", boolText (v)); }
    bool isTargetVisible() const override         { return targetVisible; }
};

struct FakeOscilloscopeControls : FakeVisualizer<IOscilloscopeControls>
{
    bool spectral = false, split = false;
    // The same scale as the footer's starting entry, "0.75X".
    float scale = 0.75f;

    void setVerticalScale (float s) override      { scale = s; log.add ("scale", juce::String (s)); }
    float getVerticalScale() const override       { return scale; }
    void setTimeDivision (int d) override         { log.add ("division", juce::String (d)); }
    float getWindowLengthMs() const override      { return 500.0f; }
    void setBpm (double bpm) override             { log.add ("bpm", juce::String (bpm)); }
    void setSpectralColouring (bool v) override   { spectral = v; log.add ("spectral", boolText (v)); }
    bool isSpectralColouring() const override     { return spectral; }
    void setSplitView (bool v) override           { split = v; log.add ("split", boolText (v)); }
    bool isSplitView() const override             { return split; }
};
