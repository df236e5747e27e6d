/*
 * Feeds malformed, oversized and deeply nested XML and JSON to the InputLimits readers and checks
 * which reason each refusal gives. Most tests are tables run through outcome(), which calls the
 * parser for the chosen syntax and also checks that a result exists exactly when no reason was
 * set. Nearby harmless inputs are tested as well, so that a reader made stricter cannot start
 * refusing ordinary text unnoticed. The remaining tests cover a small thread stack, the number
 * checks by themselves, and reading from files and open streams.
 */
#include "engine/InputLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace
{
    using InputLimits::Limits;
    using InputLimits::Refusal;

    // Selects the parser that outcome() calls.
    enum class Syntax
    {
        xml,
        json
    };

    // Reserving first keeps a million repetitions from reallocating again and again.
    std::string repeated (const std::string& piece, int count)
    {
        std::string result;
        result.reserve (piece.size() * (size_t) count);

        for (int i = 0; i < count; ++i)
            result += piece;

        return result;
    }

    // What the reader makes of some bytes: accepted, or the reason it refused them.
    Refusal outcome (Syntax syntax, const std::string& bytes, Limits limits = { 1 << 20, 8 })
    {
        // Starts as none and is passed by address; the reader overwrites it when it refuses the
        // input.
        auto why = Refusal::none;

        if (syntax == Syntax::xml)
        {
            // Pointer and length are passed instead of a C string, so bytes after an embedded NUL
            // still reach the parser.
            const auto xml = InputLimits::parseXml (bytes.data(), bytes.size(), limits, &why);
            // A missing result without a reason, or a result together with one, fails here
            // whatever the caller expected.
            EXPECT_EQ (xml != nullptr, why == Refusal::none);
        }
        else
        {
            const auto json = InputLimits::parseJson (bytes.data(), bytes.size(), limits, &why);
            EXPECT_EQ (json.has_value(), why == Refusal::none);
        }

        return why;
    }

    struct Case
    {
        const char* name;
        Syntax syntax;
        // A std::string, so that it can hold a NUL byte and invalid UTF-8.
        std::string bytes;
        Refusal expected;
    };

    // Every input here once hung, over-read, overflowed the stack or read a wrong value in
    // JUCE's own parsers, or slipped past a scan that tried to predict them.
    TEST (InputLimits, RefusesWhatOurFilesNeverHold)
    {
        // 50 open tags exceed the limit of 8 levels. Rows that append them still expect malformed,
        // so the parser has to stop at the first error and not read on into the tail.
        const auto deepTail = repeated ("<b>", 50);

        // The deep rows stay below the default size limit of 1,048,576 bytes (300,000 for the XML,
        // 1,000,000 for the JSON), so only depth can refuse them. The NUL row passes its length of
        // 8 explicitly, since a C string would end at the NUL. The twenty-digit integer lies above
        // the largest signed 64-bit value, 9223372036854775807.
        const Case cases[] = {
            { "processing instruction then text", Syntax::xml, "<Preset><?x?>b</Preset>", Refusal::malformed },
            { "processing instruction at the top", Syntax::xml, "<?x y?><a/>", Refusal::malformed },
            { "text ending in &#x", Syntax::xml, "<a>&#x", Refusal::malformed },
            { "attribute ending in &#x", Syntax::xml, "<a b=\"&#x", Refusal::malformed },
            { "cut multi-byte sequence", Syntax::xml, "<a>\xe2\x82", Refusal::malformed },
            { "invalid byte in a value", Syntax::xml, "<PARAM id=\"gain\" value=\"1\xff\"/>", Refusal::malformed },
            { "overlong UTF-8", Syntax::xml, "<a>\xc0\xaf</a>", Refusal::malformed },
            { "encoded surrogate", Syntax::xml, "<a>\xed\xa0\x80</a>", Refusal::malformed },
            { "NUL byte", Syntax::xml, std::string ("<a>\0</a>", 8), Refusal::malformed },
            { "declared Latin-1 does not excuse bad UTF-8", Syntax::xml,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"\xe9\"/>", Refusal::malformed },
            { "comment with a quote in a start tag", Syntax::xml, "<a <!-- \" -->>" + deepTail, Refusal::malformed },
            { "doctype with an open subset", Syntax::xml, "<!DOCTYPE [>" + deepTail, Refusal::malformed },
            { "entity holding markup", Syntax::xml,
              "<!DOCTYPE a [<!ENTITY e \"<b><b><b><b>\">]><a>&e;&e;</a>", Refusal::malformed },
            { "entity referring to itself", Syntax::xml, "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", Refusal::malformed },
            { "undeclared entity", Syntax::xml, "<a>&e;</a>", Refusal::malformed },
            { "malformed tag, then more", Syntax::xml, "<a><b c></b>" + deepTail, Refusal::malformed },
            { "two roots", Syntax::xml, "<a/><b/>", Refusal::malformed },
            { "text before an element beside it", Syntax::xml, "<a>x<b/></a>", Refusal::malformed },
            { "text after an element beside it", Syntax::xml, "<a><b/>x</a>", Refusal::malformed },
            { "duplicate attribute", Syntax::xml, "<Parameters><PARAM id=\"gain\" value=\"1\" value=\"2\"/></Parameters>",
              Refusal::malformed },
            { "exponent of ten digits", Syntax::xml, "<PARAM id=\"gain\" value=\"1e4294967297\"/>", Refusal::malformed },
            { "exponent of five digits, spaced", Syntax::xml, "<a v=\" -2.5E+0000012345 \"/>", Refusal::malformed },
            { "too many attributes", Syntax::xml,
              [] { std::string s = "<a"; for (int i = 0; i < 300; ++i) s += " a" + std::to_string (i) + "=\"\""; return s + "/>"; }(),
              Refusal::malformed },
            { "empty", Syntax::xml, "", Refusal::malformed },
            { "deep xml", Syntax::xml, repeated ("<a>", 100000), Refusal::tooDeep },

            { "single-quoted strings", Syntax::json, "['" + repeated ("[", 2000) + "']", Refusal::malformed },
            { "exponent of ten digits", Syntax::json, "{\"a\":1e4294967297}", Refusal::malformed },
            { "double out of range", Syntax::json, "[1e309]", Refusal::malformed },
            { "integer of twenty digits", Syntax::json, "[12345678901234567890]", Refusal::malformed },
            { "negative integer past 64 bits", Syntax::json, "[-9223372036854775809]", Refusal::malformed },
            { "overlong exponent in a string", Syntax::json, "{\"sampleRate\":\"1e4294967297\"}", Refusal::malformed },
            { "NUL escape in a string", Syntax::json, "[\"a\\u0000b\"]", Refusal::malformed },
            { "lone surrogate escape", Syntax::json, "[\"\\ud800\"]", Refusal::malformed },
            { "invalid UTF-8 in a string", Syntax::json, "[\"\xff\"]", Refusal::malformed },
            { "duplicate key", Syntax::json, "{\"a\":1,\"a\":2}", Refusal::malformed },
            { "empty key", Syntax::json, "{\"\":1}", Refusal::malformed },
            { "comment", Syntax::json, "{/* x */}", Refusal::malformed },
            { "trailing comma", Syntax::json, "[1,]", Refusal::malformed },
            { "text after the value", Syntax::json, "{} x", Refusal::malformed },
            { "cut short", Syntax::json, "{\"a\":[1,2", Refusal::malformed },
            { "empty", Syntax::json, "", Refusal::malformed },
            { "a million levels", Syntax::json, repeated ("[", 1000000), Refusal::tooDeep },
        };

        // EXPECT lets the loop go on, so one run names every row that fails.
        for (const auto& c : cases)
            EXPECT_EQ (outcome (c.syntax, c.bytes), c.expected) << c.name;
    }

    // Text that only starts like a number is text: a client id of hexadecimal digits such as
    // 08e2220205a0... is kept (the code that reads numbers refuses it there).
    TEST (InputLimits, TakesTextThatOnlyStartsLikeAnOverflowingNumber)
    {
        // Each starts with digits, an e and a long exponent but goes on with other characters, so
        // the text as a whole is no number.
        for (const auto* value : { "08e2220205a043e49cafa3f73e1cd3f1", "7e123456 dB", "1e99999x" })
        {
            EXPECT_FALSE (InputLimits::isOverflowingNumber (value)) << value;
            // Tried both as an attribute value and as element text, since either may hold such a
            // string.
            EXPECT_EQ (outcome (Syntax::xml, std::string ("<a v=\"") + value + "\">" + value + "</a>"), Refusal::none) << value;
            EXPECT_EQ (outcome (Syntax::json, std::string ("[\"") + value + "\"]"), Refusal::none) << value;
        }

        // Spaces around a number do not stop it from being one, and zeros in front of the exponent
        // do not shorten it: E+0000012345 still has five significant digits.
        for (const auto* value : { "1e4294967297", " -2.5E+0000012345 ", "8e99999" })
            EXPECT_TRUE (InputLimits::isOverflowingNumber (value)) << value;
    }

    TEST (InputLimits, CountsDepthAsItReads)
    {
        // All rows run with a limit of two levels. A self-closing element takes up a level like an
        // open one, while tags inside comments, attributes, CDATA or JSON strings take none. The
        // thousand siblings all sit on level two, so closing an element must give its level back.
        const Case cases[] = {
            { "flat xml", Syntax::xml, "<a><b x=\"1\"/><c>t</c></a>", Refusal::none },
            { "self-closing third level", Syntax::xml, "<a><b><c/></b></a>", Refusal::tooDeep },
            { "three open levels", Syntax::xml, "<a><b><c></c></b></a>", Refusal::tooDeep },
            { "tags in a comment", Syntax::xml, "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", Refusal::none },
            { "tags in an attribute", Syntax::xml, "<a v=\"x/&gt;y&lt;b&gt;&lt;c&gt;\"><b/></a>", Refusal::none },
            { "tags in CDATA", Syntax::xml, "<a><![CDATA[<b><c><d>]]></a>", Refusal::none },
            { "siblings do not add up", Syntax::xml, "<r>" + repeated ("<a></a>", 1000) + "</r>", Refusal::none },
            { "json flat", Syntax::json, "{\"a\":[1,2,3],\"b\":{\"c\":1}}", Refusal::none },
            { "json third level", Syntax::json, "{\"a\":[[1]]}", Refusal::tooDeep },
            { "brackets in strings", Syntax::json, "{\"a\":\"[[[[{{{{\\\"[[\"}", Refusal::none },
        };

        for (const auto& c : cases)
            EXPECT_EQ (outcome (c.syntax, c.bytes, { 1 << 20, 2 }), c.expected) << c.name;
    }

    TEST (InputLimits, RefusesTextOverItsSizeBeforeParsing)
    {
        // With two brackets the JSON is 1027 bytes long; with the seven bytes of <a> and </a> the
        // XML is 1032. A limit equal to the length is accepted and one byte less is refused.
        const std::string spaces (1025, ' ');
        EXPECT_EQ (outcome (Syntax::json, "[" + spaces + "]", { 1026, 4 }), Refusal::tooLarge);
        EXPECT_EQ (outcome (Syntax::json, "[" + spaces + "]", { 1027, 4 }), Refusal::none);
        EXPECT_EQ (outcome (Syntax::xml, "<a>" + spaces + "</a>", { 1031, 4 }), Refusal::tooLarge);
        EXPECT_EQ (outcome (Syntax::xml, "<a>" + spaces + "</a>", { 1032, 4 }), Refusal::none);
    }

    // The point of counting in the parser's own callbacks: deep input is refused on a thread
    // with a 1 MB stack, and nothing on the way recurses per level.
    TEST (InputLimits, DeepInputIsRefusedOnASmallStack)
    {
        // 900,000 bytes, under the limit of 1 MiB, so depth is the reason for the refusal.
        const auto deepXml = repeated ("<a>", 300000);
        // Six bytes and two levels per piece: 1,800,000 bytes in all, hence the larger limit of 4
        // MiB in the call below.
        const auto deepJson = repeated ("{\"a\":[", 300000);
        // Written by the thread and read after it has ended. They start as false, so a body that
        // never ran fails the test.
        bool xmlRefused = false, jsonRefused = false, wideAccepted = false;

        struct SmallStackThread : juce::Thread
        {
            std::function<void()> body;
            // The second argument of the base class is the stack size in bytes, 1 << 20.
            explicit SmallStackThread (std::function<void()> b) : juce::Thread ("small stack", 1 << 20), body (std::move (b)) {}
            void run() override { body(); }
        } thread ([&]
                  {
                      xmlRefused = InputLimits::parseXml (deepXml.data(), deepXml.size(), { 1 << 20, 8 }) == nullptr;
                      jsonRefused = ! InputLimits::parseJson (deepJson.data(), deepJson.size(), { 4 << 20, 4 }).has_value();

                      // Many siblings are built without walking the list each time.
                      const auto wide = "<r>" + repeated ("<a/>", 200000) + "</r>";
                      // 800,007 bytes and two levels, inside both limits, so it has to be
                      // accepted.
                      const auto xml = InputLimits::parseXml (wide.data(), wide.size(), { 1 << 20, 2 });
                      wideAccepted = xml != nullptr && xml->getNumChildElements() == 200000;
                  });

        thread.startThread();
        // Waits up to a minute, so a parser that hangs fails the test instead of blocking the
        // whole run.
        ASSERT_TRUE (thread.waitForThreadToExit (60000));
        EXPECT_TRUE (xmlRefused);
        EXPECT_TRUE (jsonRefused);
        EXPECT_TRUE (wideAccepted);
    }

    // This check looks at the number at the start of the text and ignores what follows, unlike
    // isOverflowingNumber: "7e123456 dB" is overlong here but does not count as an overflowing
    // number there.
    TEST (InputLimits, HasOverlongExponentReadsNumbersAsJuceDoes)
    {
        struct ExponentCase
        {
            const char* text;
            bool overlong;
        };

        // Five significant exponent digits are overlong and four are not. Leading zeros are
        // skipped, so e-0000000000000308 counts as three digits. Without a digit before the e, as
        // in "e123456" or ".e123456", there is no number and so no exponent.
        const ExponentCase cases[] = {
            { "1e4294967297", true }, { "  -3.5E+12345", true }, { ".5e00000099999", true }, { "7e123456 dB", true },
            { "1e9999", false }, { "1e-0000000000000308", false }, { "0.949999988079071", false }, { "-70", false },
            { "e123456", false }, { ".e123456", false }, { "Flat", false }, { "x1e123456", false }, { "", false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (InputLimits::hasOverlongExponent (c.text), c.overlong) << c.text;
    }

    TEST (InputLimits, ReadsOnlyFilesWithinTheLimits)
    {
        // Only picks a name at this point, which is why the first read finds no file; the
        // destructor deletes whatever was written there.
        const juce::TemporaryFile temporary (".xml");
        const auto& file = temporary.getFile();
        // One variable serves all the calls, so a read that succeeds after a refusal must set it
        // back to none.
        auto why = Refusal::none;

        EXPECT_EQ (InputLimits::readXmlFile (file, { 1024, 4 }, &why), nullptr);
        EXPECT_EQ (why, Refusal::unreadable) << "missing file";

        ASSERT_TRUE (file.replaceWithText ("<a><b></b></a>"));
        const auto xml = InputLimits::readXmlFile (file, { 1024, 4 }, &why);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (why, Refusal::none);
        // The empty pair <b></b> is written back as <b/>, so the text differs while the elements
        // are the same.
        EXPECT_EQ (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()), "<a><b/></a>");

        // The file is 14 bytes long, so a limit of 5 refuses it.
        EXPECT_EQ (InputLimits::readXmlFile (file, { 5, 4 }, &why), nullptr);
        EXPECT_EQ (why, Refusal::tooLarge);
        // The inner element is on level two, one more than allowed here.
        EXPECT_EQ (InputLimits::readXmlFile (file, { 1024, 1 }, &why), nullptr);
        EXPECT_EQ (why, Refusal::tooDeep);
        // A folder exists but has no bytes to read, so it gets the same reason as a missing file.
        EXPECT_EQ (InputLimits::readXmlFile (file.getParentDirectory(), { 1 << 20, 4 }, &why), nullptr);
        EXPECT_EQ (why, Refusal::unreadable) << "a folder";
    }

    // Another process replaces the file in one rename while it is being read: the opened
    // file is read whole, whatever size the path names by then.
    TEST (InputLimits, AnOpenedFileReplacedByARenameIsReadWhole)
    {
        const juce::TemporaryFile temporary (".xml");
        const auto& file = temporary.getFile();
        // 4017 bytes, far more than the 9 of the replacement, so a length taken from the wrong
        // file would show.
        const auto longer = "<preset>" + juce::String::repeatedString ("<p v=\"1\"/>", 400) + "</preset>";
        ASSERT_TRUE (file.replaceWithText (longer));

        // Opened before the rename. On POSIX systems the rename only gives the name to another
        // file, and the open stream keeps the old one.
        juce::FileInputStream stream (file);
        ASSERT_TRUE (stream.openedOk());

        // In the same folder, so that the rename stays within one file system.
        const auto newer = file.getSiblingFile (file.getFileName() + ".new");
        ASSERT_TRUE (newer.replaceWithText ("<preset/>"));
        // std::rename returns 0 on success; without the replacement the check below would prove
        // nothing.
        ASSERT_EQ (std::rename (newer.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);

        const auto bytes = InputLimits::readStream (stream, 1 << 20);
        ASSERT_TRUE (bytes.has_value());
        EXPECT_EQ (bytes->toString(), longer);
    }
}
