/*
 * Composes the peak-meter line and the FFT line for a test signal, choosing the wording by type
 * and filling in the given numbers where that type uses them.
 */
#include "ExpectedReading.h"

juce::String ExpectedReading::describe (int typeIndex, double levelDb, double frequencyHz)
{
    // One decimal place: type 0 at -18 dB and 1000 Hz reads "-18.0" and "1000.0". Type 1 uses the
    // level alone, and types 2 to 4 use neither number.
    const juce::String level (levelDb, 1);
    const juce::String frequency (frequencyHz, 1);
    juce::String first, second;

    switch (typeIndex)
    {
        case 0:
            first = "Peak:  " + level + " dBFS";
            second = "FFT bin (bin-aligned):  " + level + " dB  at  " + frequency + " Hz";
            break;
        case 1:
            first = "Peak:  " + level + " dBFS";
            second = "FFT:  flat line at " + level + " dB over 20 Hz-20 kHz";
            break;
        case 2:
            first = "Peak:  bursts up to ~0 dBFS (random)";
            second = "FFT:  flat spectrum (white); noise floor depends on bin width";
            break;
        case 3:
            first = "Peak:  bursts (random)";
            second = "FFT:  -3 dB per octave slope";
            break;
        case 4:
            first = "Peak:  -inf dBFS";
            second = "FFT:  noise floor only";
            break;
        default:
            break;
    }

    return first + "\n" + second;
}
