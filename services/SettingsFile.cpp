/*
 * Holds the content of one XML properties file in memory for as long as the settings locks are
 * held. The constructor takes the locks and loads. Typed readers then parse the text that
 * readString finds, and setters go through PropertySet, which calls propertyChanged to mark the
 * set as unsaved. saveIfNeeded, called directly or by the destructor, writes the whole set back.
 */
#include "SettingsFile.h"

#include "engine/InputLimits.h"

#include <cmath>
#include <limits>

namespace
{
    // These names are the file format: with one of them changed, the values in existing files
    // would no longer be found.
    constexpr const char* fileTag = "PROPERTIES";
    constexpr const char* valueTag = "VALUE";
    constexpr const char* nameAttribute = "name";
    constexpr const char* valueAttribute = "val";

    // The leading integer of the text as JUCE reads it (optional '-', then digits; none
    // gives 0), or nothing when it has too many digits to be an int or an ARGB value.
    std::optional<juce::int64> leadingInteger (const juce::String& text)
    {
        auto s = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *s == '-';

        if (negative)
            ++s;

        // Leading zeros must not count towards the digit limit: "-0042px" gives -42, and twenty
        // zeros followed by 7 give 7.
        while (*s == '0')
            ++s;

        juce::int64 value = 0;

        for (int digits = 0; juce::CharacterFunctions::isDigit (*s); ++s)
        {
            // Twelve digits hold any int or ARGB value (at most ten) and keep the multiplication
            // below far from overflowing 64 bits.
            if (++digits > 12)
                return std::nullopt;

            value = value * 10 + (juce::int64) (*s - '0');
        }

        return negative ? -value : value;
    }
}

SettingsFile::SettingsFile (const juce::File& settingsFile, int lockTimeoutMs)
    : juce::PropertySet (false),
      file (settingsFile),
      lock (settingsFile, lockTimeoutMs)
{
    // Without the locks the set stays empty, and save refuses to write it.
    if (lock.isLocked())
        load();
}

// Runs before the lock member is destroyed, so this last save is still under the locks. Its result
// is lost; call saveIfNeeded first where it matters.
SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

bool SettingsFile::isLocked() const noexcept
{
    return lock.isLocked();
}

void SettingsFile::load()
{
    const auto document = InputLimits::readXmlFile (file, { maxFileBytes, maxFileDepth });

    if (document == nullptr || ! document->hasTagName (fileTag))
        return;

    // Filled directly rather than through setValue, so loading does not call propertyChanged and
    // mark the set as unsaved. Of two elements with the same name, the later wins.
    auto& values = getAllProperties();

    for (auto* element : document->getChildWithTagNameIterator (valueTag))
    {
        const auto name = element->getStringAttribute (nameAttribute);

        // A nameless element is dropped, and the next save leaves it out of the file.
        if (name.isEmpty())
            continue;

        // Values that were XML are kept as elements, as JUCE's properties files do.
        if (auto* child = element->getFirstChildElement())
            values.set (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            values.set (name, element->getStringAttribute (valueAttribute));
    }
}

// Also true without the locks, as long as nothing was changed. save takes the same lock again,
// which works because it is recursive.
bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return ! needsWriting || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());

    // Without the locks the file was never read, so writing now would replace its values with a
    // nearly empty set. The parent folder is created if needed.
    if (! lock.isLocked() || file == juce::File() || file.isDirectory()
        || ! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement document (fileTag);
    const auto& values = getAllProperties();

    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = document.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    // writeTo goes through a temporary file, so a reader never sees half a file.
    if (! document.writeTo (file, {}))
        return false;

    // Cleared only after a successful write, so a failed save is tried again by the destructor.
    needsWriting = false;
    return true;
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

const juce::File& SettingsFile::getFile() const noexcept
{
    return file;
}

// PropertySet calls this only when a value really changes, so storing an equal value causes no
// write.
void SettingsFile::propertyChanged()
{
    needsWriting = true;
}

std::optional<juce::String> SettingsFile::readString (juce::StringRef key) const
{
    const juce::ScopedLock sl (getLock());

    // Tells a missing key (nothing) from a stored empty text (an empty string).
    if (! containsKey (key))
        return std::nullopt;

    return getValue (key);
}

std::optional<int> SettingsFile::readInt (juce::StringRef key) const
{
    const auto text = readString (key);

    if (! text.has_value())
        return std::nullopt;

    const auto value = leadingInteger (*text);

    // "3000000000" passes the digit limit but not this range, so it reads as absent instead of
    // wrapping to a negative number.
    if (! value.has_value() || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;

    return (int) *value;
}

std::optional<bool> SettingsFile::readBool (juce::StringRef key) const
{
    const auto text = readString (key);

    if (! text.has_value())
        return std::nullopt;

    // As JUCE reads a bool: its leading integer is not zero.
    const auto value = leadingInteger (*text);
    // No value means more than twelve digits after the leading zeros, which cannot be zero, hence
    // true.
    return ! value.has_value() || *value != 0;
}

std::optional<double> SettingsFile::readDouble (juce::StringRef key) const
{
    const auto text = readString (key);

    // JUCE's reader overflows on a long exponent, even one followed by more text.
    if (! text.has_value() || InputLimits::hasOverlongExponent (*text))
        return std::nullopt;

    const auto value = text->getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<float> SettingsFile::readFloat (juce::StringRef key) const
{
    const auto value = readDouble (key);

    // Checked before the cast, which is undefined beyond float's range: 1e39 reads as absent,
    // while 1e-50 merely becomes 0.
    if (! value.has_value() || std::abs (*value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return (float) *value;
}

std::optional<juce::Colour> SettingsFile::readColour (juce::StringRef key) const
{
    const auto text = readString (key);

    if (! text.has_value())
        return std::nullopt;

    const auto value = leadingInteger (*text);

    // Takes both spellings of a colour: -1 and 4294967295 each end as 0xFFFFFFFF after the cast
    // below.
    if (! value.has_value() || *value < std::numeric_limits<juce::int32>::min()
        || *value > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return std::nullopt;

    return juce::Colour ((juce::uint32) (juce::int64) *value);
}

void SettingsFile::setColour (juce::StringRef key, juce::Colour colour)
{
    // An alpha of 128 or more makes the stored number negative: opaque black, 0xFF000000, becomes
    // -16777216.
    setValue (key, (int) colour.getARGB());
}

void SettingsFile::setFloat (juce::StringRef key, float value)
{
    // Widening is exact: 0.1f is passed on as about 0.100000001, and readFloat narrows it again.
    setValue (key, (double) value);
}
