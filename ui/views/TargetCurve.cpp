/*
 * Loads a pair of stored spectrum curves from JSON, fits them to the bins of the current analysis
 * and draws them dashed; it also writes that JSON. A load is all or nothing: a refused file leaves
 * the object empty. After a load rebuildPaths must run before draw has anything to stroke, and
 * again when the plot size or the bins change. draw keeps the dashed outlines between calls and
 * makes them anew when the path or the origin differs.
 */
#include "TargetCurve.h"

#include <cmath>

namespace
{
    constexpr double maxFftSize = 16777216.0;  // 2^24
    constexpr double maxNumBins = 65536.0;

    // Beyond this no spectrum shows anything: such a level is not ours.
    constexpr float maxLevelDb = 1000.0f;

    // A var would convert text such as "1024" to a number when cast, so the type is tested first;
    // booleans are refused too.
    bool isNumber (const juce::var& v)
    {
        return v.isInt() || v.isInt64() || v.isDouble();
    }

    // A JSON number that is a whole value within [low, high].
    bool readWholeNumber (const juce::var& v, double low, double high, int& result)
    {
        if (! isNumber (v))
            return false;

        const auto d = (double) v;

        // The range is checked before the cast, because converting a double that does not fit an
        // int is undefined. 1024.0 passes, 1024.5 does not.
        if (! std::isfinite (d) || d != std::floor (d) || d < low || d > high)
            return false;

        result = (int) d;
        return true;
    }

    // On failure levels may be partly filled; loadFromFile clears it. The array's size is compared
    // before the resize, so storage grows only for a matching count.
    bool readLevels (const juce::var& v, int count, std::vector<float>& levels)
    {
        const auto* array = v.getArray();

        if (array == nullptr || array->size() != count)
            return false;

        levels.resize ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            const auto& element = array->getReference (i);

            if (! isNumber (element))
                return false;

            const auto level = (float) (double) element;

            if (! std::isfinite (level) || std::abs (level) > maxLevelDb)
                return false;

            levels[(size_t) i] = level;
        }

        return true;
    }

    // Pads with 0 or drops the surplus to give exactly count entries, the length readLevels
    // insists on: 2 levels with a count of 4 gain two zeros.
    juce::var levelsToVar (const std::vector<float>& levels, int count)
    {
        juce::Array<juce::var> array;
        array.ensureStorageAllocated (count);

        for (int i = 0; i < count; ++i)
            array.add (i < (int) levels.size() ? (double) levels[(size_t) i] : 0.0);

        return array;
    }
}

TargetCurve::TargetCurve()
{
    clear();
}

// The kept dashes are left alone, since draw compares them with the path before using them.
void TargetCurve::clear()
{
    loaded = false;
    primaryDb.clear();
    secondaryDb.clear();
    fftSize = 0;
    numBins = 0;
    sampleRate = 44100.0;
    primaryPath.clear();
    secondaryPath.clear();
}

bool TargetCurve::loadFromFile (const juce::File& file)
{
    clear();

    if (read (file))
        return loaded = true;

    // read may have stored the header and one curve before it failed on the other, so the partial
    // state is dropped.
    clear();
    return false;
}

bool TargetCurve::read (const juce::File& file)
{
    const auto parsed = InputLimits::readJsonFile (file, fileLimits);

    if (! parsed.has_value() || ! parsed->isObject())
        return false;

    const auto& json = *parsed;
    const auto type = json["type"];

    if (! type.isString() || type.toString() != "target_curve")
        return false;

    int size = 0, bins = 0;

    if (! readWholeNumber (json["fftSize"], 1.0, maxFftSize, size)
        || ! readWholeNumber (json["numBins"], 1.0, maxNumBins, bins))
        return false;

    const auto rateVar = json["sampleRate"];

    if (! isNumber (rateVar))
        return false;

    const auto rate = (double) rateVar;

    if (! std::isfinite (rate) || rate <= 0.0)
        return false;

    // Stored once the header has passed in full; numBins is needed for the length checks below.
    fftSize = size;
    numBins = bins;
    sampleRate = rate;

    return readLevels (json["primaryDb"], numBins, primaryDb)
        && readLevels (json["secondaryDb"], numBins, secondaryDb);
}

// Needs a non-empty stored curve and positive transform sizes, which rebuildPaths and read ensure.
// At equal rates, with 2048 stored and 4096 current, bin 5 falls at position 2.5 and gets the mean
// of stored levels 2 and 3. Frequencies past the stored range hold the last level.
void TargetCurve::mapOntoBins (const std::vector<float>& stored, std::vector<float>& mapped, Bins current) const
{
    mapped.resize ((size_t) juce::jmax (0, current.numBins));

    const auto currentBinHz = current.sampleRate / (double) current.fftSize;
    const auto storedBinHz = sampleRate / (double) fftSize;
    const auto last = (int) stored.size() - 1;

    for (int i = 0; i < current.numBins; ++i)
    {
        auto position = (double) i * currentBinHz / storedBinHz;
        position = position >= 0.0 ? juce::jmin (position, (double) last) : 0.0;  // NaN from a vanishing bin width reads bin 0
        const auto below = (int) position;
        // At the last bin both neighbours are the same, which avoids reading past the end.
        const auto above = juce::jmin (below + 1, last);
        const auto fraction = (float) (position - (double) below);
        mapped[(size_t) i] = stored[(size_t) below] + (stored[(size_t) above] - stored[(size_t) below]) * fraction;
    }
}

void TargetCurve::rebuildPaths (float plotWidth, float plotHeight, Bins current, const PathBuilder& buildPath)
{
    if (! loaded || primaryDb.empty() || secondaryDb.empty() || buildPath == nullptr)
        return;

    // The negated comparison also catches a NaN rate. Old paths are cleared here, since they would
    // not fit the current bins.
    if (current.fftSize <= 0 || current.numBins <= 0 || ! (current.sampleRate > 0.0))
    {
        primaryPath.clear();
        secondaryPath.clear();
        return;
    }

    mapOntoBins (primaryDb, mappedPrimary, current);
    mapOntoBins (secondaryDb, mappedSecondary, current);
    buildPath (primaryPath, mappedPrimary, plotWidth, plotHeight, false);
    buildPath (secondaryPath, mappedSecondary, plotWidth, plotHeight, false);
}

void TargetCurve::draw (juce::Graphics& g, juce::Point<float> origin, bool showPrimary, bool showSecondary,
                        juce::Colour primaryColour, juce::Colour secondaryColour)
{
    if (! loaded)
        return;

    const auto stroke = [&] (const juce::Path& path, Dashes& dashes, juce::Colour colour)
    {
        // The origin is built into the outline, so moving the plot requires new dashes; the colour
        // is applied later and does not.
        if (! dashes.made || dashes.origin != origin || dashes.source != path)
        {
            // Dashes of 4 px with gaps of 3 px.
            const float lengths[] { 4.0f, 3.0f };
            dashes.outline.clear();
            juce::PathStrokeType (1.2f).createDashedStroke (dashes.outline, path, lengths, 2,
                                                            juce::AffineTransform::translation (origin));
            dashes.source = path;
            dashes.origin = origin;
            dashes.made = true;
        }

        g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
        dashes.fill.fill (g, dashes.outline);
    };

    // The secondary curve goes first, so the primary lies on top where they cross.
    if (showSecondary && ! secondaryPath.isEmpty())
        stroke (secondaryPath, secondaryDashes, secondaryColour);

    if (showPrimary && ! primaryPath.isEmpty())
        stroke (primaryPath, primaryDashes, primaryColour);
}

// Writes the arguments, which hide the members of the same names, and not the loaded curve. The
// version, display range and channel mode are written too, but read does not use them.
juce::String TargetCurve::toJson (const std::vector<float>& primary, const std::vector<float>& secondary,
                                  int fftSize, int numBins, double sampleRate, const DisplayRange& range,
                                  const juce::String& channelMode)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("version", 1);
    object->setProperty ("type", "target_curve");
    object->setProperty ("fftSize", fftSize);
    object->setProperty ("numBins", numBins);
    object->setProperty ("sampleRate", sampleRate);
    object->setProperty ("minDb", (double) range.minDb);
    object->setProperty ("maxDb", (double) range.maxDb);
    object->setProperty ("minFreq", (double) range.minFrequency);
    object->setProperty ("maxFreq", (double) range.maxFrequency);
    object->setProperty ("channelMode", channelMode);
    object->setProperty ("primaryDb", levelsToVar (primary, numBins));
    object->setProperty ("secondaryDb", levelsToVar (secondary, numBins));

    // The var takes a reference to the counted object, which frees it once the text is made.
    return juce::JSON::toString (juce::var (object), false, 15);
}
