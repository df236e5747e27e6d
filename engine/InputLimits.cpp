#include "InputLimits.h"

#include <algorithm>
#include <cstring>

namespace InputLimits
{
    namespace
    {
        // Index just past the first occurrence of terminator at or after start, or size.
        size_t skipPast (const char* data, size_t size, size_t start, const char* terminator) noexcept
        {
            const auto length = std::strlen (terminator);

            for (auto i = start; i + length <= size; ++i)
                if (std::memcmp (data + i, terminator, length) == 0)
                    return i + length;

            return size;
        }

        bool startsWith (const char* data, size_t size, size_t at, const char* prefix) noexcept
        {
            const auto length = std::strlen (prefix);
            return at + length <= size && std::memcmp (data + at, prefix, length) == 0;
        }

        bool xmlDepthWithin (const char* data, size_t size, int maxDepth) noexcept
        {
            int depth = 0;
            size_t i = 0;

            while (i < size)
            {
                if (data[i] != '<')
                {
                    ++i;
                    continue;
                }

                if (startsWith (data, size, i, "<!--"))
                {
                    i = skipPast (data, size, i + 4, "-->");
                }
                else if (startsWith (data, size, i, "<![CDATA["))
                {
                    i = skipPast (data, size, i + 9, "]]>");
                }
                else if (startsWith (data, size, i, "<?"))
                {
                    i = skipPast (data, size, i + 2, "?>");
                }
                else if (startsWith (data, size, i, "<!"))
                {
                    // A declaration; an internal subset in brackets may hold '>' of its own.
                    int brackets = 0;

                    for (++i; i < size; ++i)
                    {
                        if (data[i] == '[')
                            ++brackets;
                        else if (data[i] == ']')
                            --brackets;
                        else if (data[i] == '>' && brackets <= 0)
                            break;
                    }

                    ++i;
                }
                else if (startsWith (data, size, i, "</"))
                {
                    --depth;
                    i = skipPast (data, size, i + 2, ">");
                }
                else
                {
                    char quote = 0;
                    char previous = 0;

                    for (++i; i < size; ++i)
                    {
                        const auto c = data[i];

                        if (quote != 0)
                        {
                            if (c == quote)
                                quote = 0;
                        }
                        else if (c == '"' || c == '\'')
                        {
                            quote = c;
                        }
                        else if (c == '>')
                        {
                            break;
                        }

                        previous = c;
                    }

                    ++i;

                    // A self-closing element is still one level of the parser's recursion.
                    if (depth + 1 > maxDepth)
                        return false;

                    if (previous != '/')
                        ++depth;
                }
            }

            return true;
        }

        bool jsonDepthWithin (const char* data, size_t size, int maxDepth) noexcept
        {
            int depth = 0;
            bool inString = false;

            for (size_t i = 0; i < size; ++i)
            {
                const auto c = data[i];

                if (inString)
                {
                    if (c == '\\')
                        ++i;
                    else if (c == '"')
                        inString = false;
                }
                else if (c == '"')
                {
                    inString = true;
                }
                else if (c == '[' || c == '{')
                {
                    if (++depth > maxDepth)
                        return false;
                }
                else if (c == ']' || c == '}')
                {
                    --depth;
                }
            }

            return true;
        }
    }

    bool isAcceptable (const char* data, size_t numBytes, Syntax syntax, Limits limits) noexcept
    {
        if (numBytes > limits.maxBytes || (data == nullptr && numBytes > 0))
            return false;

        return syntax == Syntax::xml ? xmlDepthWithin (data, numBytes, limits.maxDepth)
                                     : jsonDepthWithin (data, numBytes, limits.maxDepth);
    }

    bool isAcceptable (const juce::String& text, Syntax syntax, Limits limits)
    {
        const auto utf8 = text.toRawUTF8();
        return isAcceptable (utf8, std::strlen (utf8), syntax, limits);
    }

    std::optional<juce::String> readFile (const juce::File& file, Syntax syntax, Limits limits)
    {
        if (! file.existsAsFile() || file.getSize() > (juce::int64) limits.maxBytes)
            return std::nullopt;

        juce::FileInputStream stream (file);

        if (! stream.openedOk())
            return std::nullopt;

        return readStream (stream, syntax, limits);
    }

    std::optional<juce::String> readStream (juce::InputStream& stream, Syntax syntax, Limits limits)
    {
        // One byte past the limit tells a file that grew since its size was asked.
        juce::MemoryBlock block;
        char chunk[8192];

        while (block.getSize() <= limits.maxBytes)
        {
            const auto wanted = std::min (sizeof (chunk), limits.maxBytes + 1 - block.getSize());
            const auto got = stream.read (chunk, (int) wanted);

            if (got <= 0)
                break;

            block.append (chunk, (size_t) got);
        }

        if (! isAcceptable (static_cast<const char*> (block.getData()), block.getSize(), syntax, limits))
            return std::nullopt;

        return juce::String::createStringFromData (block.getData(), (int) block.getSize());
    }

    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, Limits limits)
    {
        if (! isAcceptable (text, Syntax::xml, limits))
            return nullptr;

        return juce::parseXML (text);
    }

    std::optional<juce::var> parseJson (const juce::String& text, Limits limits)
    {
        if (! isAcceptable (text, Syntax::json, limits))
            return std::nullopt;

        juce::var result;

        if (juce::JSON::parse (text, result).failed())
            return std::nullopt;

        return result;
    }
}
