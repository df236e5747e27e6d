#include "services/UpdateChecker.h"
#include "services/VersionText.h"

#include <gtest/gtest.h>

namespace
{
    struct Comparison
    {
        const char* a;
        const char* b;
        int expected;
    };

    const Comparison comparisons[] = {
        { "1.0.10", "1.0.8", 1 },
        { "1.1", "1.1.0", 0 },
        { "2.0-beta", "2.0", 0 },
        { "v2", "1.0.8", -1 },
        { "1.0.8", "1.0.8", 0 },
        { "1.1.0", "1.0.8", 1 },
        { "1.0.7", "1.0.8", -1 },
        { "", "", 0 },
        { "", "0.0.0", 0 },
        { "", "1", -1 },
        { "1..2", "1.0.2", 0 },          // an empty part between two dots reads 0
        { "1..2", "1.1.2", -1 },
        { ".1", "0.1", 0 },
        { "1.", "1", 0 },
        { "-1", "0", -1 },
        { "+2", "2", 0 },
        { " 3", "3", 0 },
        { "1.-1", "1.0", -1 },
        { "--1", "0", 0 },               // a second sign ends the number: no digits
        { "99999999999999999999", "1", 1 },
        { "1", "99999999999999999999", -1 },
        { "-99999999999999999999", "1", -1 },
        { "1", "-99999999999999999999", 1 },
        { "99999999999999999999", "2147483647", 0 },   // saturates at the largest int
        { "2147483648", "2147483647", 0 },
        { "2147483646", "2147483647", -1 },
        { "-2147483648", "-99999999999999999999", 0 },
        { "1.99999999999999999999", "1.2147483647", 0 },
    };
}

TEST (VersionText, ComparesPartByPartAsAtoiWouldButSaturates)
{
    for (const auto& c : comparisons)
    {
        EXPECT_EQ (UpdateChecker::compareVersions (c.a, c.b), c.expected) << c.a << " against " << c.b;
        EXPECT_EQ (UpdateChecker::compareVersions (c.b, c.a), -c.expected) << c.b << " against " << c.a;
    }
}

TEST (VersionText, AcceptsOnlyShortPlainVersionTexts)
{
    const std::pair<juce::String, bool> cases[] = {
        { "1.0.8", true },
        { " 1.1.0 ", true },
        { "2.0-beta+build.5", true },
        { "v2", true },
        { "1", true },
        { juce::String::repeatedString ("9", 32), true },
        { juce::String::repeatedString ("9", 33), false },
        { "", false },
        { "   ", false },
        { "1.0 beta", false },
        { "1.0<script>", false },
        { "1.0_1", false },
        { "1.0\n2", false },
        { juce::String::fromUTF8 ("1.0\xc3\xa9"), false },
        { "1,0", false },
    };

    for (const auto& [text, acceptable] : cases)
        EXPECT_EQ (VersionText::isAcceptable (text), acceptable) << "\"" << text << "\"";
}
