/*
 * Converts the text to bytes in memory, streams them into a temporary file, and swaps that file in
 * only once its size equals the byte count. Every earlier return leaves the swap undone, and the
 * TemporaryFile destructor then deletes what was written. The string version shares the byte
 * conversion, so its text matches what a write stores.
 */
#include "TargetCurveWriter.h"

TargetCurveWriter::TargetCurveWriter (StreamFactory factory)
    : streamFactory (std::move (factory))
{
    if (streamFactory == nullptr)
        streamFactory = [] (const juce::File& file) -> std::unique_ptr<juce::OutputStream>
        {
            auto stream = std::make_unique<juce::FileOutputStream> (file, 16384);

            if (! stream->openedOk())
                return nullptr;

            return stream;
        };
}

juce::File TargetCurveWriter::withJsonExtension (const juce::File& chosen)
{
    if (chosen.getFileExtension().equalsIgnoreCase (".json"))
        return chosen;

    return chosen.withFileExtension ("json");
}

namespace
{
    // CR and LF are single bytes in UTF-8, so the conversion works on the bytes.
    juce::MemoryBlock crLfBytes (const juce::String& text)
    {
        const auto* source = text.toRawUTF8();
        const auto numBytes = text.getNumBytesAsUTF8();
        juce::MemoryOutputStream out (numBytes + numBytes / 8 + 16);
        char previous = 0;

        for (size_t i = 0; i < numBytes; ++i)
        {
            // The test looks at the previous source byte, not the last one written: "\n\n" becomes
            // two CR LF pairs, while an existing "\r\n" passes unchanged.
            if (source[i] == '\n' && previous != '\r')
                out.writeByte ('\r');

            out.writeByte (source[i]);
            previous = source[i];
        }

        return out.getMemoryBlock();
    }
}

juce::String TargetCurveWriter::toCrLf (const juce::String& text)
{
    const auto bytes = crLfBytes (text);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

bool TargetCurveWriter::write (const juce::File& target, const juce::String& text) const
{
    const auto converted = crLfBytes (text);
    const auto* bytes = converted.getData();
    const auto numBytes = converted.getSize();

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope destroys the stream, and so closes the file, before its size is read and
        // it is moved over the target.
        auto stream = streamFactory (temporary.getFile());

        if (stream == nullptr || ! stream->write (bytes, numBytes))
            return false;

        stream->flush();
    }

    // A buffered stream reports a failed flush nowhere else: the file must hold every byte.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
