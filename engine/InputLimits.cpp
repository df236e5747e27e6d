#include "InputLimits.h"

#include <algorithm>

namespace InputLimits
{
    namespace
    {
        void report (Refusal* why, Refusal refusal) noexcept
        {
            if (why != nullptr)
                *why = refusal;
        }
    }

    bool isValidUtf8 (const void* data, size_t numBytes) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*> (data);

        if (bytes == nullptr)
            return numBytes == 0;

        for (size_t i = 0; i < numBytes;)
        {
            const auto lead = bytes[i];

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            // Sequence length and the range of the second byte, which rules out overlong
            // forms, surrogates and code points past U+10FFFF.
            size_t length = 0;
            unsigned char low = 0x80, high = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
            else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
            else if (lead == 0xed)                  { length = 3; high = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
            else if (lead == 0xf0)                  { length = 4; low = 0x90; }
            else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
            else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
            else                                    return false;

            if (numBytes - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
                return false;

            for (size_t k = 2; k < length; ++k)
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;

            i += length;
        }

        return true;
    }

    bool hasOverlongExponent (const juce::String& value) noexcept
    {
        // The shape JUCE's double reader takes: sign, digits with one point, then an exponent.
        auto p = value.getCharPointer().findEndOfWhitespace();

        if (*p == '-' || *p == '+')
            ++p;

        bool digits = false, point = false;

        for (;; ++p)
        {
            if (p.isDigit())
                digits = true;
            else if (*p == '.' && ! point)
                point = true;
            else
                break;
        }

        if (! digits || (*p != 'e' && *p != 'E'))
            return false;

        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        while (*p == '0')
            ++p;

        for (int count = 0; p.isDigit(); ++p)
            if (++count > maxExponentDigits)
                return true;

        return false;
    }

    bool isOverflowingNumber (const juce::String& value) noexcept
    {
        if (! hasOverlongExponent (value))
            return false;

        // The number runs to the end: sign, digits and point, exponent sign and digits.
        auto p = value.getCharPointer().findEndOfWhitespace();

        while (p.isDigit() || *p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E')
            ++p;

        return p.findEndOfWhitespace().isEmpty();
    }

    std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, Limits limits, Refusal* why)
    {
        return parseXml (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits, why);
    }

    std::optional<juce::var> parseJson (const juce::String& text, Limits limits, Refusal* why)
    {
        return parseJson (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits, why);
    }

    std::optional<juce::MemoryBlock> readStream (juce::InputStream& stream, size_t maxBytes, Refusal* why)
    {
        // One byte past the limit tells a file that grew since its size was asked.
        juce::MemoryBlock block;
        char chunk[8192];

        while (block.getSize() <= maxBytes)
        {
            const auto wanted = std::min (sizeof (chunk), maxBytes + 1 - block.getSize());
            const auto got = stream.read (chunk, (int) wanted);

            if (got <= 0)
                break;

            block.append (chunk, (size_t) got);
        }

        if (block.getSize() > maxBytes)
        {
            report (why, Refusal::tooLarge);
            return std::nullopt;
        }

        return block;
    }

    std::optional<juce::MemoryBlock> readFile (const juce::File& file, size_t maxBytes, Refusal* why)
    {
        if (! file.existsAsFile())
        {
            report (why, Refusal::unreadable);
            return std::nullopt;
        }

        if (file.getSize() > (juce::int64) maxBytes)
        {
            report (why, Refusal::tooLarge);
            return std::nullopt;
        }

        juce::FileInputStream stream (file);

        if (! stream.openedOk())
        {
            report (why, Refusal::unreadable);
            return std::nullopt;
        }

        return readStream (stream, maxBytes, why);
    }

    std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, Limits limits, Refusal* why)
    {
        const auto bytes = readFile (file, limits.maxBytes, why);
        return bytes.has_value() ? parseXml (bytes->getData(), bytes->getSize(), limits, why) : nullptr;
    }

    std::optional<juce::var> readJsonFile (const juce::File& file, Limits limits, Refusal* why)
    {
        const auto bytes = readFile (file, limits.maxBytes, why);
        return bytes.has_value() ? parseJson (bytes->getData(), bytes->getSize(), limits, why) : std::nullopt;
    }
}
