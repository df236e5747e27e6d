#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

// The one reader of text from outside (state blocks, presets, settings, target curves,
// update responses). XML goes through Expat and JSON through a SAX parser, neither of which
// recurses per level; their callbacks enforce the limits as they read and build the JUCE
// objects themselves, so no outside text ever reaches JUCE's own parsers.
//
// Refused, besides text over the size or depth limit: invalid UTF-8 and NUL characters,
// DOCTYPE and entity declarations, processing instructions (the XML declaration is fine),
// text beside child elements in one element, duplicate attributes or object keys, more
// than maxNamesPerElement of them on one element
// or object, numbers that overflow (JSON numbers outside a double, JSON integers outside
// 64 bits, and any value or string that is a number with an exponent of more than
// maxExponentDigits digits), and JSON beyond the standard (single quotes, comments, trailing
// commas).
namespace InputLimits
{
    struct Limits
    {
        size_t maxBytes = 0;
        int maxDepth = 0;
    };

    // Attributes of one element, members of one object: our files hold a dozen at most.
    constexpr int maxNamesPerElement = 256;
    constexpr int maxExponentDigits = 4;

    enum class Refusal
    {
        none,
        unreadable,   // missing file, a folder, or a read error
        tooLarge,
        tooDeep,
        malformed     // not well-formed, or holds something the list above refuses
    };

    // Parsing. On refusal nothing is returned and, when given, `why` says which limit.
    std::unique_ptr<juce::XmlElement> parseXml (const void* data, size_t numBytes, Limits limits, Refusal* why = nullptr);
    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, Limits limits, Refusal* why = nullptr);
    std::optional<juce::var> parseJson (const void* data, size_t numBytes, Limits limits, Refusal* why = nullptr);
    std::optional<juce::var> parseJson (const juce::String& text, Limits limits, Refusal* why = nullptr);

    // The rest of an opened stream, read until it gives no more (never by the stream's
    // length: a file stream asks its path, which may name a newer file by now), when no
    // larger than maxBytes.
    std::optional<juce::MemoryBlock> readStream (juce::InputStream& stream, size_t maxBytes, Refusal* why = nullptr);

    // A file's bytes when it exists and is no larger than maxBytes (asked before anything
    // is read, then enforced while reading).
    std::optional<juce::MemoryBlock> readFile (const juce::File& file, size_t maxBytes, Refusal* why = nullptr);

    std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, Limits limits, Refusal* why = nullptr);
    std::optional<juce::var> readJsonFile (const juce::File& file, Limits limits, Refusal* why = nullptr);

    // True when the bytes are valid UTF-8 without NUL characters.
    bool isValidUtf8 (const void* data, size_t numBytes) noexcept;

    // True when the number JUCE's readers would take from the start of the value has an
    // exponent of more than maxExponentDigits digits (they overflow an int on ten). Code that
    // turns outside text into a number asks this first.
    bool hasOverlongExponent (const juce::String& value) noexcept;

    // True when the whole value (white space aside) is such a number: the reader refuses it.
    bool isOverflowingNumber (const juce::String& value) noexcept;
}
