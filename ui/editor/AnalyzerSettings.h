#pragma once

#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"

// The spectrum analyser's display settings in the per-user settings file, reached through
// the analyser's four settings interfaces.
namespace Settings
{
    // Writes every analyser key from the getters, then saves.
    bool saveAnalyzerSettings (const ISpectrumDisplaySettings& display, const IColorSettings& colours,
                               const IFftSettings& fft, const IReferenceLineSettings& referenceLines);

    // Applies each key that is present (and a finite number where a number is stored);
    // the rest stays as the analyser has it. The analyser's setters apply their limits.
    void loadAnalyzerSettings (ISpectrumDisplaySettings& display, IColorSettings& colours,
                               IFftSettings& fft, IReferenceLineSettings& referenceLines);

    // The same for one object implementing all four interfaces.
    template <typename Analyzer>
    bool saveAnalyzerSettings (const Analyzer& analyzer)
    {
        return saveAnalyzerSettings (analyzer, analyzer, analyzer, analyzer);
    }

    template <typename Analyzer>
    void loadAnalyzerSettings (Analyzer& analyzer)
    {
        loadAnalyzerSettings (analyzer, analyzer, analyzer, analyzer);
    }
}
