/*
 * Writes plugin state, settings, presets and a target curve with JUCE, reads the text back through
 * InputLimits and through JUCE's own parser, and demands equal results. The XML test runs every
 * document through every text format and also compares with the element tree that was written, so
 * a misreading shared by both parsers would still show. The JSON test compares the two results as
 * text and then checks number types and single values, which the text alone would not settle.
 */
#include "engine/InputLimits.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

// What JUCE's writers and ours produce reads back exactly as JUCE's own parsers read it.
namespace
{
    // Holds what a writer must escape or a reader could mangle: markup characters, both quotes,
    // UTF-8 sequences of two, three and four bytes, tab, line feed, carriage return, and the
    // endings of a CDATA section and a comment.
    const juce::String awkwardText = juce::String::fromUTF8 (
        "Bass & Drums <1> \"q\" 'a' \xc3\xa9 \xe6\xbc\xa2 \xf0\x9f\x8e\xb5\ttab\nline\r]]> -->");

    // The order of the children matters: the preset document below takes child 0 as the parameters
    // and child 1 as the display settings.
    juce::ValueTree pluginState()
    {
        juce::ValueTree parameters ("Parameters");

        for (const auto& [id, value] : { std::pair<const char*, double> { "gain", -6.5 }, { "dryWet", 100.0 },
                                         { "auditionFrequency", 1234.56789012345 }, { "bypass", 0.0 } })
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", id, nullptr);
            param.setProperty ("value", value, nullptr);
            parameters.appendChild (param, nullptr);
        }

        juce::ValueTree display ("DisplaySettings");
        display.setProperty ("channelMode", 2, nullptr);
        display.setProperty ("spectralColoring", true, nullptr);
        // Widening 0.95f gives 0.949999988079071, a long decimal that has to survive as written.
        display.setProperty ("curveDecay", (double) 0.95f, nullptr);
        display.setProperty ("slope", -4.5, nullptr);
        display.setProperty ("presetName", awkwardText, nullptr);

        juce::ValueTree root ("PluginState");
        root.setProperty ("version", 1, nullptr);
        root.appendChild (parameters, nullptr);
        root.appendChild (display, nullptr);
        return root;
    }

    // Follows the layout of a JUCE properties file: VALUE elements with a name and a val
    // attribute.
    std::unique_ptr<juce::XmlElement> settingsDocument()
    {
        auto document = std::make_unique<juce::XmlElement> ("PROPERTIES");

        // The colour does not fit a positive int and is written as -16711936. The empty label
        // checks that an empty attribute is kept rather than dropped.
        for (const auto& [name, value] : { std::pair<const char*, juce::var> { "uiTheme", 1 }, { "midColour", (int) 0xff00ff00 },
                                           { "minDb", -70.0 }, { "refLine0Label", awkwardText }, { "refLine1Label", "" },
                                           { "lastUpdateCheckDate", "2026-12-17" } })
        {
            auto* value_ = document->createNewChildElement ("VALUE");
            value_->setAttribute ("name", name);
            value_->setAttribute ("val", value.toString());
        }

        // Older files may keep an XML value as a child element. Both parsers read a carriage
        // return in text as a line feed.
        auto* xmlValue = document->createNewChildElement ("VALUE");
        xmlValue->setAttribute ("name", "layout");
        auto* inner = xmlValue->createNewChildElement ("Layout");
        inner->createNewChildElement ("Text")->addTextElement (awkwardText.removeCharacters ("\r"));
        inner->createNewChildElement ("Empty");
        return document;
    }

    TEST (InputLimitsRoundTrip, XmlReadsAsJucesParserReadsIt)
    {
        const auto state = pluginState().createXml();
        const auto settings = settingsDocument();
        const auto preset = [] {
            auto xml = std::make_unique<juce::XmlElement> ("Preset");
            // addChildElement takes ownership of a raw pointer, so the unique_ptr has to release
            // it.
            xml->addChildElement (pluginState().getChild (0).createXml().release());
            xml->addChildElement (pluginState().getChild (1).createXml().release());
            return xml;
        }();

        const std::pair<const char*, juce::XmlElement::TextFormat> formats[] = {
            { "JUCE's default", {} },
            { "preset files", [] { juce::XmlElement::TextFormat f; f.lineWrapLength = 60; f.newLineChars = "\r\n"; return f; }() },
            { "state blocks", juce::XmlElement::TextFormat().singleLine() },
            { "no header", juce::XmlElement::TextFormat().withoutHeader() },
        };

        for (const juce::XmlElement* document : { state.get(), settings.get(), preset.get() })
        {
            for (const auto& [formatName, format] : formats)
            {
                SCOPED_TRACE (document->getTagName() + ", " + formatName);
                const auto text = document->toString (format);
                // Up to 1 MiB of text and 8 nested levels, more than these documents need.
                const auto ours = InputLimits::parseXml (text, { 1 << 20, 8 });
                const auto juces = juce::parseXML (text);

                ASSERT_NE (ours, nullptr) << text;
                ASSERT_NE (juces, nullptr);
                // false means that the order of attributes counts too.
                EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << ours->toString();
                EXPECT_TRUE (ours->isEquivalentTo (document, false)) << ours->toString();
            }
        }

        // The result is dereferenced unchecked; the assertions in the loop have already ended the
        // test if this document failed to parse.
        const auto read = juce::ValueTree::fromXml (*InputLimits::parseXml (state->toString(), { 1 << 20, 8 }));
        // fromXml keeps attributes as strings, so both sides are built from XML to compare like
        // with like.
        EXPECT_TRUE (read.isEquivalentTo (juce::ValueTree::fromXml (*state)));
        EXPECT_EQ (read.getChild (1)["presetName"].toString(), awkwardText);
    }

    TEST (InputLimitsRoundTrip, JsonReadsAsJucesParserReadsIt)
    {
        // A plain pointer until the var below adopts it and takes over its lifetime by reference
        // counting.
        auto* curve = new juce::DynamicObject();
        curve->setProperty ("version", 1);
        curve->setProperty ("type", "target_curve");
        curve->setProperty ("fftSize", 8192);
        curve->setProperty ("numBins", 4097);
        curve->setProperty ("sampleRate", 48000.0);
        curve->setProperty ("minDb", (double) -70.1f);
        // 2^40 does not fit 32 bits, so it must come back as a 64-bit integer.
        curve->setProperty ("big", (juce::int64) 1 << 40);
        curve->setProperty ("channelMode", awkwardText);

        juce::Array<juce::var> levels;

        for (int i = 0; i < 200; ++i)
            levels.add ((double) (-120.0f + 0.3712f * (float) i));

        // Null, a boolean and a nested array among the numbers; the inner array is the third
        // level, within the limit of 4.
        levels.add (juce::var());
        levels.add (true);
        levels.add (juce::Array<juce::var> { -1, 1e-7, 1.5e300 });
        curve->setProperty ("primaryDb", levels);

        const juce::var original (curve);

        for (const bool oneLine : { false, true })
        {
            SCOPED_TRACE (oneLine ? "one line" : "multi-line");
            auto text = juce::JSON::toString (original, oneLine, 15);

            // JSON with Windows line ends must read the same.
            if (! oneLine)
                text = text.replace ("\n", "\r\n");

            const auto ours = InputLimits::parseJson (text, { 1 << 20, 4 });
            ASSERT_TRUE (ours.has_value()) << text;

            const auto juces = juce::JSON::parse (text);
            // Two vars holding objects compare by identity, so the contents are compared as text,
            // with 17 decimals to expose small differences.
            EXPECT_EQ (juce::JSON::toString (*ours, true, 17), juce::JSON::toString (juces, true, 17));
            // An int and an int64 print alike, so the types need checks of their own.
            EXPECT_TRUE ((*ours)["fftSize"].isInt());
            EXPECT_TRUE ((*ours)["big"].isInt64());
            EXPECT_TRUE ((*ours)["sampleRate"].isDouble());
            EXPECT_EQ ((*ours)["channelMode"].toString(), awkwardText);
            ASSERT_EQ ((*ours)["primaryDb"].size(), levels.size());

            // 15 decimals may lose the last bits of a double; the levels were computed as floats,
            // and at that precision they must match exactly.
            for (int i = 0; i < 200; ++i)
                EXPECT_EQ ((float) (double) (*ours)["primaryDb"][i], (float) (double) levels[i]) << i;
        }
    }
}
