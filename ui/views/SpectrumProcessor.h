#pragma once

#include "ISmoothingStrategy.h"
#include "RealTransform.h"

#include "engine/ChannelMode.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// The spectrum's frame engine: channel mix, window, FFT, slope tilt, tonal/transient split,
// dB levels with a floor, ballistics and fractional-octave smoothing. One engine serves the
// main and the ghost input; the tonal/transient averages are kept apart per input.
// Everything here runs on the message thread.
class SpectrumProcessor
{
public:
    static constexpr int minOrder = 11;
    static constexpr int maxOrder = 13;

    enum class Input { main = 0, ghost = 1 };

    SpectrumProcessor();

    static int clampOrder (int order) noexcept  { return juce::jlimit (minOrder, maxOrder, order); }

    // Rebuilds everything that depends on the size; the order is kept within 11..13.
    void setFftOrder (int order, float floorDb);
    // Rates outside 1 kHz .. 1 MHz (or not finite) are ignored.
    void setSampleRate (double newSampleRate);
    // 0 off, 1 = 1/3, 2 = 1/6, 3 = 1/12 octave; any other value keeps the current strategy.
    void setSmoothing (int mode);
    // 0 mid/side, 1 left/right, 2 tonal/transient; any other value is mid/side.
    void setChannelMode (int mode) noexcept     { channelMode = ChannelMode::fromInt (mode); }
    // The next three ignore values that are not finite.
    void setDecay (float newDecay) noexcept     { if (std::isfinite (newDecay)) decay = newDecay; }
    void setFloorDb (float newFloorDb) noexcept { if (std::isfinite (newFloorDb)) floorDb = newFloorDb; }
    void setSlope (float dbPerOctave);

    // One frame from the fftSize ring samples that start at ring index start (the oldest
    // sample of the frame). The rings may be longer than fftSize; both curves hold numBins
    // levels in dB and carry the ballistics from frame to frame. Returns false, changing
    // nothing, when the rings or curves do not fit the current size.
    bool processFrame (const std::vector<float>& leftHistory,
                       const std::vector<float>& rightHistory,
                       int start,
                       std::vector<float>& primaryDb,
                       std::vector<float>& secondaryDb,
                       Input input = Input::main) noexcept;

    int getOrder() const noexcept                   { return order; }
    int getFftSize() const noexcept                 { return fftSize; }
    int getNumBins() const noexcept                 { return numBins; }
    int getChannelMode() const noexcept             { return channelMode; }
    int getSmoothingMode() const noexcept           { return smoothingMode; }
    float getSlope() const noexcept                 { return slopeDbPerOctave; }
    float getDecay() const noexcept                 { return decay; }
    float getFloorDb() const noexcept               { return floorDb; }
    double getSampleRate() const noexcept           { return sampleRate; }
    const ISmoothingStrategy& getSmoothing() const  { return *smoothing; }
    const std::vector<float>& getWindow() const noexcept                    { return window; }
    const std::vector<std::pair<int, int>>& getBinRanges() const noexcept   { return binRanges; }
    const std::vector<float>& getTiltWeights() const noexcept               { return tiltWeights; }
    const std::vector<float>& getTonalAverage (Input input) const noexcept  { return tonalAverages[(size_t) input]; }

private:
    void rebuildTiltTable();
    void splitTonalTransient (std::vector<float>& average, float* primary, float* secondary) noexcept;

    int order = 13;
    int fftSize = 8192;
    int numBins = 4097;
    // The transforms' own buffers take the windowed samples; the levels go to the value buffers.
    std::unique_ptr<RealTransform> fftPrimary, fftSecondary;
    std::vector<float> window;
    std::vector<float> valuesPrimary, valuesSecondary;
    std::vector<std::pair<int, int>> binRanges;
    std::unique_ptr<ISmoothingStrategy> smoothing;
    std::vector<float> tiltWeights;
    std::vector<float> tiltPowerWeights;
    std::array<std::vector<float>, 2> tonalAverages;
    int channelMode = 0;
    int smoothingMode = 0;
    float slopeDbPerOctave = 0.0f;
    float decay = 0.95f;
    float floorDb = -90.0f;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE (SpectrumProcessor)
};
