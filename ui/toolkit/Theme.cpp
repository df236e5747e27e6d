#include "Theme.h"

namespace Theme
{
    namespace
    {
        using C = juce::Colour;

        const Palette darkColours {
            C (0xff0d0f0d), C (0xff111411), C (0xff1a1f1a), C (0xff2a2d2b), C (0xff1e221e),
            C (0xff3dcc6e), C (0xffffff00), C (0xff1e6ecc), C (0xff4499ff), C (0xffff66aa),
            C (0xffffffff), C (0xffe0e0e0), C (0xff556055), C (0xff666666),
            C (0xff0d0f0d), C (0xccffffff), C (0xb3ffffff), C (0xff807820)
        };

        const Palette lightColours {
            C (0xfff2f5f2), C (0xfff8faf8), C (0xffd3dbd3), C (0xffaab4aa), C (0xffbfc8bf),
            C (0xff00ff70), C (0xffffcc00), C (0xff00a0ff), C (0xff00c8ff), C (0xffff00cc),
            C (0xff101410), C (0xff223022), C (0xff5a675a), C (0xff788578),
            C (0xfff2f5f2), C (0xcc101410), C (0xb3202a20), C (0xff807820)
        };

        const Palette balancedColours {
            C (0xff1a1c24), C (0xff2c3038), C (0xff363c46), C (0xff474e58), C (0xff3c4450),
            C (0xff45b97c), C (0xffcf9a3d), C (0xff4c8bd8), C (0xff5ea9f2), C (0xffe075ac),
            C (0xfff4f7fa), C (0xffd2dae4), C (0xff8893a0), C (0xff93a0af),
            C (0xff1a1c24), C (0xccf4f7fa), C (0xb3f4f7fa), C (0xff807820)
        };
    }

    const Palette& darkPalette()     { return darkColours; }
    const Palette& lightPalette()    { return lightColours; }
    const Palette& balancedPalette() { return balancedColours; }

    const Palette& paletteFor (int index)
    {
        if (index == light)
            return lightColours;

        if (index == balanced)
            return balancedColours;

        return darkColours;
    }

    int current = balanced;

    // Defined after the palettes so that they start with the Balanced colours.
    juce::Colour background         = balancedColours.background;
    juce::Colour panel              = balancedColours.panel;
    juce::Colour surface            = balancedColours.surface;
    juce::Colour border             = balancedColours.border;
    juce::Colour grid               = balancedColours.grid;
    juce::Colour accent             = balancedColours.accent;
    juce::Colour traceSecondary     = balancedColours.traceSecondary;
    juce::Colour accentBlue         = balancedColours.accentBlue;
    juce::Colour referencePrimary   = balancedColours.referencePrimary;
    juce::Colour referenceSecondary = balancedColours.referenceSecondary;
    juce::Colour textBright         = balancedColours.textBright;
    juce::Colour text               = balancedColours.text;
    juce::Colour textDim            = balancedColours.textDim;
    juce::Colour textMuted          = balancedColours.textMuted;
    juce::Colour buttonBackground   = balancedColours.buttonBackground;
    juce::Colour textTitle          = balancedColours.textTitle;
    juce::Colour textSoft           = balancedColours.textSoft;
    juce::Colour marker             = balancedColours.marker;

    void setTheme (int index)
    {
        current = index;
        const auto& p = paletteFor (index);

        background         = p.background;
        panel              = p.panel;
        surface            = p.surface;
        border             = p.border;
        grid               = p.grid;
        accent             = p.accent;
        traceSecondary     = p.traceSecondary;
        accentBlue         = p.accentBlue;
        referencePrimary   = p.referencePrimary;
        referenceSecondary = p.referenceSecondary;
        textBright         = p.textBright;
        text               = p.text;
        textDim            = p.textDim;
        textMuted          = p.textMuted;
        buttonBackground   = p.buttonBackground;
        textTitle          = p.textTitle;
        textSoft           = p.textSoft;
        marker             = p.marker;
    }
}
