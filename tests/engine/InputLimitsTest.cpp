#include "engine/InputLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace
{
    using InputLimits::Limits;
    using InputLimits::Syntax;

    juce::String repeated (const char* piece, int count)
    {
        return juce::String::repeatedString (piece, count);
    }

    struct DepthCase
    {
        const char* name;
        Syntax syntax;
        juce::String text;
        int maxDepth;
        bool acceptable;
    };

    TEST (InputLimits, MeasuresNestingAsTheParsersWould)
    {
        const DepthCase cases[] = {
            { "flat xml", Syntax::xml, "<a><b x=\"1\"/><c>t</c></a>", 2, true },
            { "self-closing third level, limit 2", Syntax::xml, "<a><b><c/></b></a>", 2, false },
            { "self-closing third level, limit 3", Syntax::xml, "<a><b><c/></b></a>", 3, true },
            { "three open levels, limit 2", Syntax::xml, "<a><b><c></c></b></a>", 2, false },
            { "declaration and comment", Syntax::xml, "<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1, true },
            { "'>' and '/' inside attribute", Syntax::xml, "<a v=\"x/>y\"><b/></a>", 2, true },
            { "CDATA holds tags", Syntax::xml, "<a><![CDATA[<b><c><d>]]></a>", 1, true },
            { "doctype subset", Syntax::xml, "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", 1, true },
            { "siblings do not add up", Syntax::xml, repeated ("<a></a>", 1000), 1, true },
            { "deep xml", Syntax::xml, repeated ("<a>", 100000), 8, false },
            { "json flat", Syntax::json, "{\"a\":[1,2,3],\"b\":{\"c\":1}}", 2, true },
            { "json too deep", Syntax::json, "{\"a\":[[1]]}", 2, false },
            { "brackets in strings", Syntax::json, "{\"a\":\"[[[[{{{{\\\"[[\"}", 1, true },
            { "megabytes of [", Syntax::json, repeated ("[", 2000000), 4, false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (InputLimits::isAcceptable (c.text, c.syntax, { 8u << 20, c.maxDepth }), c.acceptable) << c.name;
    }

    TEST (InputLimits, RefusesTextOverItsSize)
    {
        const auto text = juce::String::repeatedString (" ", 1025);
        EXPECT_FALSE (InputLimits::isAcceptable (text, Syntax::json, { 1024, 4 }));
        EXPECT_TRUE (InputLimits::isAcceptable (text, Syntax::json, { 1025, 4 }));
        EXPECT_FALSE (InputLimits::isAcceptable (nullptr, 3, Syntax::xml, { 10, 4 }));
    }

    TEST (InputLimits, ReadsOnlyFilesWithinTheLimits)
    {
        const juce::TemporaryFile temporary (".xml");
        const auto& file = temporary.getFile();

        EXPECT_FALSE (InputLimits::readFile (file, Syntax::xml, { 1024, 4 }).has_value()) << "missing file";

        ASSERT_TRUE (file.replaceWithText ("<a><b></b></a>"));
        const auto text = InputLimits::readFile (file, Syntax::xml, { 1024, 4 });
        ASSERT_TRUE (text.has_value());
        EXPECT_EQ (*text, "<a><b></b></a>");

        EXPECT_FALSE (InputLimits::readFile (file, Syntax::xml, { 5, 4 }).has_value()) << "too large";
        EXPECT_FALSE (InputLimits::readFile (file, Syntax::xml, { 1024, 1 }).has_value()) << "too deep";
        EXPECT_FALSE (InputLimits::readFile (file.getParentDirectory(), Syntax::xml, { 1 << 20, 4 }).has_value())
            << "a folder";
    }

    // Another process replaces the file in one rename while it is being read: the opened
    // file is read whole, whatever size the path names by then.
    TEST (InputLimits, AnOpenedFileReplacedByARenameIsReadWhole)
    {
        const juce::TemporaryFile temporary (".xml");
        const auto& file = temporary.getFile();
        const auto longer = "<preset>" + juce::String::repeatedString ("<p v=\"1\"/>", 400) + "</preset>";
        ASSERT_TRUE (file.replaceWithText (longer));

        juce::FileInputStream stream (file);
        ASSERT_TRUE (stream.openedOk());

        const auto newer = file.getSiblingFile (file.getFileName() + ".new");
        ASSERT_TRUE (newer.replaceWithText ("<preset/>"));
        ASSERT_EQ (std::rename (newer.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);

        const auto text = InputLimits::readStream (stream, Syntax::xml, { 1 << 20, 4 });
        ASSERT_TRUE (text.has_value());
        EXPECT_EQ (*text, longer);
    }

    // The point of the gate: text that would overflow a small stack in the parser is refused
    // before parsing, on a thread with a 1 MB stack.
    TEST (InputLimits, DeepInputNeverReachesTheParsersOnASmallStack)
    {
        const auto deepXml = repeated ("<a>", 30000);
        const auto deepJson = repeated ("[", 30000);
        bool xmlRefused = false, jsonRefused = false;

        struct SmallStackThread : juce::Thread
        {
            std::function<void()> body;
            explicit SmallStackThread (std::function<void()> b) : juce::Thread ("small stack", 1 << 20), body (std::move (b)) {}
            void run() override { body(); }
        } thread ([&]
                  {
                      xmlRefused = InputLimits::parseXml (deepXml, { 1 << 20, 8 }) == nullptr;
                      jsonRefused = ! InputLimits::parseJson (deepJson, { 1 << 20, 4 }).has_value();
                  });

        thread.startThread();
        ASSERT_TRUE (thread.waitForThreadToExit (20000));
        EXPECT_TRUE (xmlRefused);
        EXPECT_TRUE (jsonRefused);

        const auto parsed = InputLimits::parseJson ("{\"version\":\"1.1.0\"}", { 4096, 4 });
        ASSERT_TRUE (parsed.has_value());
        EXPECT_EQ ((*parsed)["version"].toString(), "1.1.0");
        EXPECT_NE (InputLimits::parseXml ("<a><b/></a>", { 4096, 2 }), nullptr);
    }
}
