#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The one gate for text read from outside (state blocks, presets, settings, target curves,
// update responses). JUCE's XML and JSON parsers recurse once per nesting level without a
// limit, so text is measured here before any of them sees it.
namespace InputLimits
{
    enum class Syntax
    {
        xml,
        json
    };

    struct Limits
    {
        size_t maxBytes = 0;
        int maxDepth = 0;
    };

    // True when the text is at most maxBytes long and nests no deeper than maxDepth
    // (XML elements, or JSON arrays and objects). Comments, CDATA, processing
    // instructions, quoted attribute values and JSON strings do not count.
    bool isAcceptable (const char* data, size_t numBytes, Syntax syntax, Limits limits) noexcept;
    bool isAcceptable (const juce::String& text, Syntax syntax, Limits limits);

    // The file's text when the file exists, is no larger than the limit (asked before
    // anything is read) and passes isAcceptable; otherwise nothing.
    std::optional<juce::String> readFile (const juce::File& file, Syntax syntax, Limits limits);

    // The rest of an opened stream, read until the stream gives no more (never by the
    // stream's length: a file stream asks its path, which may name a newer file by now),
    // when no larger than the limit and passing isAcceptable; otherwise nothing.
    std::optional<juce::String> readStream (juce::InputStream& stream, Syntax syntax, Limits limits);

    // Parses only text that passes isAcceptable; nullptr or nothing otherwise.
    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, Limits limits);
    std::optional<juce::var> parseJson (const juce::String& text, Limits limits);
}
