#include "VersionText.h"

#include <limits>

namespace
{
    int readNumber (const juce::String& part)
    {
        auto p = part.getCharPointer();

        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;

        const auto negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        // Accumulated towards the sign's own end, so the most negative int is reachable.
        constexpr auto limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 value = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

        const auto result = negative ? -value : value;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), result);
    }
}

namespace VersionText
{
    int compare (const juce::String& a, const juce::String& b)
    {
        const auto partsA = juce::StringArray::fromTokens (a, ".", "");
        const auto partsB = juce::StringArray::fromTokens (b, ".", "");

        for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
        {
            const auto x = readNumber (partsA[i]);
            const auto y = readNumber (partsB[i]);

            if (x != y)
                return x < y ? -1 : 1;
        }

        return 0;
    }

    bool isAcceptable (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return trimmed.length() >= 1 && trimmed.length() <= 32
               && trimmed.containsOnly ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-");
    }
}
