// Where the overlays meet the spectrum analyser: the hover readout, the reference lines, the
// target curve with its files, and the frequency audition.
#include "SpectrumAnalyzer.h"

#include "ui/toolkit/Theme.h"

HoverReadout::Colours SpectrumAnalyzer::traceColours() const noexcept
{
    return { primaryColour, secondaryColour, referencePrimaryColour, referenceSecondaryColour };
}

// Paint step 5: the hover readout's range bars.
void SpectrumAnalyzer::paintRangeBars (juce::Graphics& g)
{
    hover.drawRangeBars (g, plotArea, range, primaryVisible, secondaryVisible, ghostVisible, referenceMode, traceColours());
}

// Paint step 10: the four reference lines, clipped to the plot with the origin at its corner.
void SpectrumAnalyzer::paintReferenceLines (juce::Graphics& g)
{
    drawReferenceLines (referenceLines, g, plotArea.withZeroOrigin(), range, slopeDbPerOctave, referenceLineStrokes);
}

// For the current plot size, bins and range; nothing while the plot is empty.
void SpectrumAnalyzer::rebuildTargetPaths()
{
    const auto w = plotArea.getWidth();
    const auto h = plotArea.getHeight();

    if (w > 0.0f && h > 0.0f)
        targetCurve.rebuildPaths (w, h, { fftSize, numBins, currentSampleRate > 0.0 ? currentSampleRate : 44100.0 },
                                  [this] (juce::Path& path, const std::vector<float>& db, float width, float height, bool close)
                                  {
                                      buildCurvePath (path, db, width, height, close);
                                  });
}

// Paint step 11: the target curve, clipped to the plot with the origin at its corner, in the
// pair the live curves are not using.
void SpectrumAnalyzer::paintTargetCurve (juce::Graphics& g)
{
    if (! targetCurve.isLoaded() || ! targetVisible)
        return;

    rebuildTargetPaths();
    targetCurve.draw (g, {}, primaryVisible, secondaryVisible,
                      referenceMode ? primaryColour : referencePrimaryColour,
                      referenceMode ? secondaryColour : referenceSecondaryColour);
}

// Paint step 13: the frequency audition's response curve and label.
void SpectrumAnalyzer::paintAuditionOverlay (juce::Graphics& g)
{
    audition.paint (g, plotArea, range, backgroundColour);
}

// Paint step 16: the hover readout's crosshair.
void SpectrumAnalyzer::paintCrosshair (juce::Graphics& g)
{
    hover.drawCrosshair (g, plotArea, range, fftSize, numBins, currentSampleRate, primaryDb, secondaryDb,
                         primaryVisible, secondaryVisible, referenceMode, traceColours());
}

//==============================================================================
// Mouse moved inside the plot: the readout follows it (the caller repaints the plot).
void SpectrumAnalyzer::updateHover (juce::Point<float> position)
{
    hover.setFromMouse (position.x, position.y, range, plotArea);
}

// Mouse outside the plot or gone: the readout goes inactive; true when it was active.
bool SpectrumAnalyzer::deactivateHover()
{
    const auto wasActive = hover.isActive();
    hover.deactivate();
    return wasActive;
}

// Tick step 7, on every tick that reaches it: an active readout takes the hovered bin's values.
void SpectrumAnalyzer::pushHoverValues()
{
    if (hover.isActive())
        hover.pushValues (HoverReadout::nearestBin (hover.getFrequency(), currentSampleRate, fftSize, numBins),
                          primaryDb, secondaryDb, ghost.primaryDb, ghost.secondaryDb);
}

// Part of resetDisplay: the readout's history rings restart.
void SpectrumAnalyzer::clearHoverHistory()
{
    hover.clearHistory();
}

//==============================================================================
// Right button pressed inside the plot (not on the band strip).
void SpectrumAnalyzer::startFrequencyAudition (juce::Point<float> position)
{
    hover.deactivate();
    audition.begin (position, plotArea, range);

    if (onFrequencyAudition != nullptr)
        onFrequencyAudition (true, audition.getFrequency(), audition.getQ());

    repaint();
}

// Every drag, after the band strip's handling: an active audition follows the mouse.
void SpectrumAnalyzer::dragFrequencyAudition (juce::Point<float> position)
{
    if (! audition.isActive())
        return;

    audition.setFromMouse (position, plotArea, range);

    if (onFrequencyAudition != nullptr)
        onFrequencyAudition (true, audition.getFrequency(), audition.getQ());

    repaint();
}

// Every release and endAuditions: an active audition ends.
void SpectrumAnalyzer::endFrequencyAudition()
{
    if (! audition.isActive())
        return;

    audition.reset();

    if (onFrequencyAudition != nullptr)
        onFrequencyAudition (false, 1000.0f, 0.5f);

    repaint();
}

//==============================================================================
namespace
{
    juce::File dialogStartFolder()
    {
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        return documents.isDirectory() ? documents : juce::File();
    }
}

juce::String SpectrumAnalyzer::targetCurveText() const
{
    const auto* mode = channelMode == 1 ? "L/R" : channelMode == 2 ? "TRN" : "M/S";
    return TargetCurve::toJson (peakHold.mainPrimary, peakHold.mainSecondary, fftSize, numBins,
                                currentSampleRate > 0.0 ? currentSampleRate : 44100.0, range, mode);
}

// Called only while peak hold is on and its curves exist. The text is taken now, the file later.
void SpectrumAnalyzer::openSaveTargetDialog()
{
    auto text = targetCurveText();

    fileChooser = std::make_unique<juce::FileChooser> ("Save Target Curve", dialogStartFolder(), "*.json");
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safe = juce::Component::SafePointer<SpectrumAnalyzer> (this), text] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();

                                  if (safe != nullptr && chosen != juce::File())
                                      safe->saveText (chosen, text);
                              });
}

SpectrumAnalyzer::TargetSave SpectrumAnalyzer::saveTargetCurveToFile (const juce::File& chosen)
{
    if (! peakHold.enabled || ! holdHasFrames)
        return TargetSave::nothingToSave;

    return saveText (chosen, targetCurveText());
}

SpectrumAnalyzer::TargetSave SpectrumAnalyzer::saveText (const juce::File& chosen, const juce::String& text)
{
    const auto target = TargetCurveWriter::withJsonExtension (chosen);

    // The chooser warned about the name it returned, not about the renamed one.
    if (target != chosen && target.exists())
    {
        pendingSave = PendingSave { target, text };
        askToOverwrite (target);
        return TargetSave::askingToOverwrite;
    }

    return writeTarget (target, text);
}

SpectrumAnalyzer::TargetSave SpectrumAnalyzer::writeTarget (const juce::File& target, const juce::String& text)
{
    return targetWriter.write (target, text) ? TargetSave::written : TargetSave::failed;
}

void SpectrumAnalyzer::askToOverwrite (const juce::File& target)
{
    overwriteBox = std::make_unique<juce::AlertWindow> ("Save Target Curve",
                                                        target.getFileName() + " already exists. Replace it?",
                                                        juce::MessageBoxIconType::WarningIcon);
    overwriteBox->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    overwriteBox->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The answer arrives after the box has left its modal state; it is deleted outside its own callback.
    overwriteBox->enterModalState (true, juce::ModalCallbackFunction::create (
                                             [safe = juce::Component::SafePointer<SpectrumAnalyzer> (this)] (int result)
                                             {
                                                 juce::MessageManager::callAsync ([safe, result]
                                                 {
                                                     if (safe != nullptr)
                                                         safe->answerOverwriteQuestion (result == 1);
                                                 });
                                             }),
                                   false);
}

SpectrumAnalyzer::TargetSave SpectrumAnalyzer::answerOverwriteQuestion (bool overwrite)
{
    overwriteBox.reset();

    if (! pendingSave.has_value())
        return TargetSave::nothingToSave;

    const auto pending = std::move (*pendingSave);
    pendingSave.reset();

    return overwrite ? writeTarget (pending.target, pending.text) : TargetSave::cancelled;
}

void SpectrumAnalyzer::openLoadTargetDialog (std::function<void (bool)> completion)
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load Target Curve", dialogStartFolder(), "*.json");
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe = juce::Component::SafePointer<SpectrumAnalyzer> (this),
                               completion = std::move (completion)] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();
                                  const auto loaded = safe != nullptr && chosen != juce::File()
                                                      && safe->loadTargetCurveFromFile (chosen);

                                  if (completion != nullptr)
                                      completion (loaded);
                              });
}

bool SpectrumAnalyzer::loadTargetCurveFromFile (const juce::File& file)
{
    const auto loaded = targetCurve.loadFromFile (file);
    rebuildTargetPaths();

    repaint();
    return loaded;
}

void SpectrumAnalyzer::clearTarget()
{
    targetCurve.clear();
}

bool SpectrumAnalyzer::isTargetLoaded() const
{
    return targetCurve.isLoaded();
}
