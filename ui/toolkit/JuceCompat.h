#pragma once

// The few JUCE 8 API shapes this code uses, given on JUCE 7. Include this header instead
// of testing JUCE versions elsewhere.

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_MAJOR_VERSION < 8

namespace juce
{
    // JUCE 8's font description; converts to a juce::Font wherever one is expected.
    class FontOptions
    {
    public:
        FontOptions() = default;
        explicit FontOptions (float fontHeight) : height (fontHeight) {}
        FontOptions (float fontHeight, int styleFlags) : height (fontHeight), flags (styleFlags) {}
        FontOptions (const String& typefaceName, float fontHeight, int styleFlags)
            : name (typefaceName), height (fontHeight), flags (styleFlags) {}
        explicit FontOptions (Typeface::Ptr face) : typeface (std::move (face)) {}

        FontOptions withName (const String& x) const { auto c = *this; c.name = x; return c; }
        FontOptions withStyle (const String& x) const { auto c = *this; c.style = x; return c; }
        FontOptions withHeight (float x) const { auto c = *this; c.height = x; return c; }
        FontOptions withTypeface (Typeface::Ptr x) const { auto c = *this; c.typeface = std::move (x); return c; }

        String getName() const { return name; }
        String getStyle() const { return style; }
        float getHeight() const { return height; }
        Typeface::Ptr getTypeface() const { return typeface; }

        operator Font() const
        {
            Font font = typeface != nullptr ? Font (typeface) : Font (name.isEmpty() ? Font::getDefaultSansSerifFontName() : name, height, flags);
            font.setHeight (height);

            if (typeface == nullptr && style.isNotEmpty())
                font.setTypefaceStyle (style);

            return font;
        }

    private:
        String name, style;
        float height = 14.0f;
        int flags = Font::plain;
        Typeface::Ptr typeface;
    };
}

#endif

namespace compat
{
    // JUCE 8's GlyphArrangement::getStringWidth: the width of a single line of text.
    inline float getStringWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }

    // JUCE 8's MessageBoxOptions::makeOptionsOkCancel: the first button returns 1, the second 0.
    inline juce::MessageBoxOptions makeOptionsOkCancel (juce::MessageBoxIconType icon,
                                                       const juce::String& title,
                                                       const juce::String& message,
                                                       const juce::String& button1Text = "OK",
                                                       const juce::String& button2Text = "Cancel",
                                                       juce::Component* associatedComponent = nullptr)
    {
       #if JUCE_MAJOR_VERSION < 8
        return juce::MessageBoxOptions().withIconType (icon).withTitle (title).withMessage (message)
                                        .withButton (button1Text).withButton (button2Text)
                                        .withAssociatedComponent (associatedComponent);
       #else
        return juce::MessageBoxOptions::makeOptionsOkCancel (icon, title, message, button1Text, button2Text,
                                                             associatedComponent);
       #endif
    }

    // JUCE 8's MessageBoxOptions::makeOptionsOk: one button.
    inline juce::MessageBoxOptions makeOptionsOk (juce::MessageBoxIconType icon,
                                                 const juce::String& title,
                                                 const juce::String& message,
                                                 const juce::String& buttonText = "OK",
                                                 juce::Component* associatedComponent = nullptr)
    {
       #if JUCE_MAJOR_VERSION < 8
        return juce::MessageBoxOptions().withIconType (icon).withTitle (title).withMessage (message)
                                        .withButton (buttonText).withAssociatedComponent (associatedComponent);
       #else
        return juce::MessageBoxOptions::makeOptionsOk (icon, title, message, buttonText, associatedComponent);
       #endif
    }
}
