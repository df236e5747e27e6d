#include "ui/toolkit/Fonts.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

TEST (Fonts, FamilyIsTheFirstInstalledCandidate)
{
    struct Case
    {
        juce::StringArray installed;
        juce::String expected;
    };

    const Case cases[] {
        { { "Arial", "Courier New", "Consolas" }, "Consolas" },
        { { "consolas", "Courier New" }, "Consolas" },
        { { "DEJAVU SANS MONO", "Liberation Mono", "Noto Sans" }, "DejaVu Sans Mono" },
        { { "Courier New", "JetBrains Mono" }, "JetBrains Mono" },
        { { "Liberation Mono" }, "Liberation Mono" },
        { { "Noto Sans", "Ubuntu" }, juce::Font::getDefaultMonospacedFontName() },
        { {}, juce::Font::getDefaultMonospacedFontName() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Fonts::chooseMonoFamily (c.installed), c.expected) << c.installed.joinIntoString (", ");
}

TEST (Fonts, JetBrainsMonoIsChosenWhenInstalled)
{
    // The build needs fonts-jetbrains-mono, which installs the family system-wide.
    ASSERT_TRUE (juce::Font::findAllTypefaceNames().contains ("JetBrains Mono", true));
    EXPECT_EQ (Fonts::getMonoFamily(), "JetBrains Mono");
    EXPECT_EQ (Fonts::getMonoFamily(), Fonts::getMonoFamily());
}

TEST (Fonts, MakersSetHeightFamilyAndStyle)
{
    const auto plain = Fonts::mono (14.0f);
    EXPECT_EQ (plain.getTypefaceName(), Fonts::getMonoFamily());
    EXPECT_FLOAT_EQ (plain.getHeight(), 14.0f);
    EXPECT_FALSE (plain.isBold());

    const auto bold = Fonts::monoBold (12.0f);
    EXPECT_EQ (bold.getTypefaceName(), Fonts::getMonoFamily());
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);
    EXPECT_TRUE (bold.isBold());

    const auto light = Fonts::monoLight (24.0f);
    EXPECT_EQ (light.getTypefaceName(), Fonts::getMonoFamily());
    EXPECT_FLOAT_EQ (light.getHeight(), 24.0f);
    EXPECT_EQ (light.getTypefaceStyle(), "Light");
}

TEST (EmbeddedResources, FontsAreTheJetBrainsMonoFaces)
{
    const std::pair<const char*, const char*> faces[] {
        { "JetBrainsMonoRegular_ttf", "Regular" },
        { "JetBrainsMonoBold_ttf", "Bold" },
        { "JetBrainsMonoLight_ttf", "Light" },
    };

    for (const auto& [name, style] : faces)
    {
        SCOPED_TRACE (name);
        int size = -1;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr);
        EXPECT_GT (size, 100000);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "JetBrains Mono");
        EXPECT_EQ (typeface->getStyle(), style);
    }
}

TEST (EmbeddedResources, LogoIsFiveRoundedBars)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("logoicon_svg", size);
    ASSERT_NE (data, nullptr);

    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 530 370");
    EXPECT_EQ (xml->getNumChildElements(), 5);

    for (auto* bar : xml->getChildIterator())
    {
        EXPECT_EQ (bar->getIntAttribute ("width"), 70);
        EXPECT_EQ (bar->getIntAttribute ("rx"), 27);
        EXPECT_EQ (bar->getStringAttribute ("fill"), "#ffffff");
    }

    const auto drawable = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (drawable, nullptr);
    EXPECT_EQ (drawable->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 530.0f, 370.0f));
}

TEST (EmbeddedResources, ReadmeSaysTheRegularFontIsLoaded)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("README_md", size);
    ASSERT_NE (data, nullptr);
    EXPECT_TRUE (juce::String::fromUTF8 (data, size).contains ("Regular"));
}

TEST (EmbeddedResources, UnknownEmptyAndNullNamesFindNothing)
{
    for (const char* name : { "JetBrainsMonoItalic_ttf", "logo-icon.svg", "", static_cast<const char*> (nullptr) })
    {
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (Fonts, StylesResolveToTheInstalledFaces)
{
    // Without the editor's look-and-feel as the default, the system's faces are used.
    const std::pair<juce::Font, const char*> fonts[] {
        { Fonts::mono (14.0f), "Regular" },
        { Fonts::monoBold (14.0f), "Bold" },
        { Fonts::monoLight (14.0f), "Light" },
    };

    for (const auto& [font, style] : fonts)
    {
        const auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "JetBrains Mono");
        EXPECT_EQ (typeface->getStyle(), style);
    }
}
