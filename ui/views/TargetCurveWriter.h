#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Writes a target-curve file: CRLF line ends, no byte-order mark, through a temporary file
// that replaces the target only when every byte reached the disk. [message thread]
class TargetCurveWriter
{
public:
    // Opens the stream that writes the temporary file; nullptr when it cannot be opened.
    using StreamFactory = std::function<std::unique_ptr<juce::OutputStream> (const juce::File&)>;

    // With no factory, a juce::FileOutputStream with a 16 KB buffer.
    explicit TargetCurveWriter (StreamFactory factory = {});

    // False when anything failed; the old target is then untouched and no temporary is left.
    bool write (const juce::File& target, const juce::String& text) const;

    // The chosen file with the extension ".json": kept in any letter case, else added or put
    // in place of another one.
    static juce::File withJsonExtension (const juce::File& chosen);

    // Every line feed not already after a carriage return becomes CR LF.
    static juce::String toCrLf (const juce::String& text);

private:
    StreamFactory streamFactory;
};
