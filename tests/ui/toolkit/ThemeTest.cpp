#include "support/ScopedTheme.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    using Field = juce::Colour Theme::Palette::*;

    struct ThemeColour
    {
        int theme;
        const char* field;
        Field member;
        juce::Colour* variable;
        juce::uint32 argb;
    };

    const ThemeColour themeColours[] {
        { Theme::dark, "background", &Theme::Palette::background, &Theme::background, 0xff0d0f0d },
        { Theme::dark, "accent", &Theme::Palette::accent, &Theme::accent, 0xff3dcc6e },
        { Theme::dark, "textMuted", &Theme::Palette::textMuted, &Theme::textMuted, 0xff666666 },
        { Theme::dark, "textSoft", &Theme::Palette::textSoft, &Theme::textSoft, 0xb3ffffff },
        { Theme::dark, "referenceSecondary", &Theme::Palette::referenceSecondary, &Theme::referenceSecondary, 0xffff66aa },
        { Theme::light, "panel", &Theme::Palette::panel, &Theme::panel, 0xfff8faf8 },
        { Theme::light, "accentBlue", &Theme::Palette::accentBlue, &Theme::accentBlue, 0xff00a0ff },
        { Theme::light, "textBright", &Theme::Palette::textBright, &Theme::textBright, 0xff101410 },
        { Theme::light, "textSoft", &Theme::Palette::textSoft, &Theme::textSoft, 0xb3202a20 },
        { Theme::light, "grid", &Theme::Palette::grid, &Theme::grid, 0xffbfc8bf },
        { Theme::balanced, "surface", &Theme::Palette::surface, &Theme::surface, 0xff363c46 },
        { Theme::balanced, "border", &Theme::Palette::border, &Theme::border, 0xff474e58 },
        { Theme::balanced, "traceSecondary", &Theme::Palette::traceSecondary, &Theme::traceSecondary, 0xffcf9a3d },
        { Theme::balanced, "textDim", &Theme::Palette::textDim, &Theme::textDim, 0xff8893a0 },
        { Theme::balanced, "referencePrimary", &Theme::Palette::referencePrimary, &Theme::referencePrimary, 0xff5ea9f2 },
    };

    std::vector<juce::Colour> currentVariables()
    {
        return { Theme::background, Theme::panel, Theme::surface, Theme::border, Theme::grid, Theme::accent,
                 Theme::traceSecondary, Theme::accentBlue, Theme::referencePrimary, Theme::referenceSecondary,
                 Theme::textBright, Theme::text, Theme::textDim, Theme::textMuted, Theme::buttonBackground,
                 Theme::textTitle, Theme::textSoft, Theme::marker };
    }

    std::vector<juce::Colour> fieldsOf (const Theme::Palette& p)
    {
        return { p.background, p.panel, p.surface, p.border, p.grid, p.accent, p.traceSecondary, p.accentBlue,
                 p.referencePrimary, p.referenceSecondary, p.textBright, p.text, p.textDim, p.textMuted,
                 p.buttonBackground, p.textTitle, p.textSoft, p.marker };
    }
}

// Every test that changes the theme restores Balanced, so this holds whatever ran before.
TEST (Theme, StartsBalancedBeforeAnyChoice)
{
    EXPECT_EQ (Theme::current, 2);
    EXPECT_EQ (Theme::textTitle.getARGB(), 0xccf4f7fau);
    EXPECT_EQ (currentVariables(), fieldsOf (Theme::balancedPalette()));
}

TEST (Theme, PaletteValuesReachTheVariables)
{
    for (const auto& c : themeColours)
    {
        SCOPED_TRACE (juce::String (c.theme) + " " + c.field);
        const ScopedTheme theme (c.theme);

        EXPECT_EQ ((Theme::paletteFor (c.theme).*c.member).getARGB(), c.argb);
        EXPECT_EQ (c.variable->getARGB(), c.argb);
        EXPECT_EQ (Theme::current, c.theme);
    }
}

TEST (Theme, SharedRelationsHoldInEveryPalette)
{
    for (const auto* palette : { &Theme::darkPalette(), &Theme::lightPalette(), &Theme::balancedPalette() })
    {
        EXPECT_EQ (palette->buttonBackground, palette->background);
        EXPECT_EQ (palette->textTitle, palette->textBright.withAlpha ((juce::uint8) 0xcc));
        EXPECT_EQ (palette->marker.getARGB(), 0xff807820u);
    }
}

TEST (Theme, EverySetThemeCopiesAllEighteenColours)
{
    const ScopedTheme restore;

    for (int index : { 0, 1, 2, 0 })
    {
        Theme::setTheme (index);
        EXPECT_EQ (currentVariables(), fieldsOf (Theme::paletteFor (index))) << index;
    }
}

TEST (Theme, UnknownIndexIsKeptAndSelectsDark)
{
    const ScopedTheme restore;

    for (int index : { 5, -1, 3 })
    {
        Theme::setTheme (Theme::light);
        Theme::setTheme (index);

        EXPECT_EQ (Theme::current, index);
        EXPECT_EQ (currentVariables(), fieldsOf (Theme::darkPalette())) << index;
    }
}
