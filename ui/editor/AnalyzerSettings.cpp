/*
 * Moves the analyser's settings between its four interfaces and the key-value file that open()
 * gives. Saving reads the getters, sets every key and flushes once at the end. Loading goes
 * through the same keys but calls a setter only when the file yields a value. Both directions
 * share the colour table and the per-line key functions, so a new colour needs one table entry,
 * while a new single setting needs a line in each function.
 */
#include "AnalyzerSettings.h"

#include "services/Settings.h"

namespace Settings
{
    namespace
    {
        // Sizes the analyser offers; a larger order from a hand-edited file would ask for
        // transforms of any size.
        constexpr int minFftOrder = 11;
        // An order is a power of two: 11 means 2048 points and 13 means 8192. An order of 20 in
        // the file is loaded as 13.
        constexpr int maxFftOrder = 13;

        // Ties one file key to the getter and setter of one colour, so saving and loading cannot
        // pair the key with different colours.
        struct ColourKey
        {
            const char* key;
            juce::Colour (IColorSettings::*get)() const;
            void (IColorSettings::*set) (juce::Colour);
        };

        const ColourKey colourKeys[] = {
            { Keys::midColour, &IColorSettings::getPrimaryColour, &IColorSettings::setPrimaryColour },
            { Keys::sideColour, &IColorSettings::getSecondaryColour, &IColorSettings::setSecondaryColour },
            { Keys::refMidColour, &IColorSettings::getReferencePrimaryColour, &IColorSettings::setReferencePrimaryColour },
            { Keys::refSideColour, &IColorSettings::getReferenceSecondaryColour, &IColorSettings::setReferenceSecondaryColour },
        };
    }

    bool saveAnalyzerSettings (const ISpectrumDisplaySettings& display, const IColorSettings& colours,
                               const IFftSettings& fft, const IReferenceLineSettings& referenceLines)
    {
        const auto file = open();

        file->setFloat (Keys::minDb, display.getMinDb());
        file->setFloat (Keys::maxDb, display.getMaxDb());
        // The requested lowest frequency: the effective one depends on the transform size.
        file->setFloat (Keys::minFreq, display.getRequestedMinFrequency());
        file->setFloat (Keys::maxFreq, display.getMaxFrequency());

        for (const auto& c : colourKeys)
            file->setColour (c.key, (colours.*c.get)());

        file->setValue (Keys::smoothingMode, fft.getSmoothingMode());
        file->setValue (Keys::fftOrder, fft.getFftOrder());
        file->setValue (Keys::overlapFactor, fft.getOverlapFactor());
        file->setFloat (Keys::curveDecay, fft.getCurveDecay());
        file->setFloat (Keys::slopeDb, fft.getSlope());

        file->setValue (Keys::solidFill, display.isSolidFill());

        for (int i = 0; i < Keys::numReferenceLines; ++i)
        {
            file->setValue (Keys::refLineEnabled (i), referenceLines.isReferenceLineEnabled (i));
            file->setFloat (Keys::refLineAnchorDb (i), referenceLines.getReferenceLineAnchorDb (i));
            file->setColour (Keys::refLineColour (i), referenceLines.getReferenceLineColour (i));
            file->setValue (Keys::refLineLabel (i), referenceLines.getReferenceLineLabel (i));
        }

        // One flush after all keys are set; its result is the only one the caller gets.
        return file->saveIfNeeded();
    }

    void loadAnalyzerSettings (ISpectrumDisplaySettings& display, IColorSettings& colours,
                               IFftSettings& fft, IReferenceLineSettings& referenceLines)
    {
        const auto file = open();

        // The range is set as a pair, so a file with only maxDb changes nothing. With minDb at -90
        // and no maxDb, the range becomes -90 to 3.
        if (const auto minDb = file->readFloat (Keys::minDb))
            display.setDbRange (*minDb, file->readFloat (Keys::maxDb).value_or (3.0f));

        // The same pairing: a lone minFreq of 20 gives 20 to 20000, and a lone maxFreq is ignored.
        if (const auto minFreq = file->readFloat (Keys::minFreq))
            display.setFrequencyRange (*minFreq, file->readFloat (Keys::maxFreq).value_or (20000.0f));

        // The brackets around colours.*c.set are required, since a call binds tighter than the
        // member pointer operator.
        for (const auto& c : colourKeys)
            if (const auto colour = file->readColour (c.key))
                (colours.*c.set) (*colour);

        if (const auto mode = file->readInt (Keys::smoothingMode))
            fft.setSmoothingMode (*mode);

        if (const auto order = file->readInt (Keys::fftOrder))
            fft.setFftOrder (juce::jlimit (minFftOrder, maxFftOrder, *order));

        if (const auto overlap = file->readInt (Keys::overlapFactor))
            fft.setOverlapFactor (*overlap);

        if (const auto decay = file->readFloat (Keys::curveDecay))
            fft.setCurveDecay (*decay);

        if (const auto slope = file->readFloat (Keys::slopeDb))
            fft.setSlope (*slope);

        if (const auto solid = file->readBool (Keys::solidFill))
            display.setSolidFill (*solid);

        for (int i = 0; i < Keys::numReferenceLines; ++i)
        {
            if (const auto enabled = file->readBool (Keys::refLineEnabled (i)))
                referenceLines.setReferenceLineEnabled (i, *enabled);

            if (const auto anchor = file->readFloat (Keys::refLineAnchorDb (i)))
                referenceLines.setReferenceLineAnchorDb (i, *anchor);

            if (const auto colour = file->readColour (Keys::refLineColour (i)))
                referenceLines.setReferenceLineColour (i, *colour);

            if (const auto label = file->readString (Keys::refLineLabel (i)))
                referenceLines.setReferenceLineLabel (i, *label);
        }
    }
}
