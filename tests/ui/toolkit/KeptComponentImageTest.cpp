// A kept component picture gives the window the pixels painting the component there gives,
// through every change that asks for a repaint, and paints the component only when asked.
#include "support/ComponentSnapshot.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/KeptComponentImage.h"
#include "ui/toolkit/Theme.h"

#include <gtest/gtest.h>

namespace
{
    // A see-through child with anti-aliased edges at fractional positions.
    struct Dial : juce::Component
    {
        float value = 0.3f;

        void setValue (float v)
        {
            value = v;
            repaint();
        }

        void paint (juce::Graphics& g) override
        {
            juce::Path arc;
            arc.addCentredArc (20.3f, 20.7f, 15.2f, 15.2f, 0.0f, -2.4f, -2.4f + 4.8f * value, true);
            g.setColour (Theme::accent);
            g.strokePath (arc, juce::PathStrokeType (2.5f));
            g.setColour (Theme::text);
            g.setFont (Fonts::mono (11.0f));
            g.drawText (juce::String (value, 2), getLocalBounds().toFloat().reduced (0.5f), juce::Justification::centred);
        }
    };

    struct Panel : juce::Component
    {
        Dial dial;
        int paints = 0;

        Panel()
        {
            setOpaque (true);
            addAndMakeVisible (dial);
            dial.setBounds (213, 9, 42, 42);
        }

        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (Theme::background);
            g.setGradientFill (juce::ColourGradient (Theme::accentBlue, 0.0f, 0.0f, Theme::panel, 0.0f, 60.0f, false));
            g.fillRoundedRectangle (4.5f, 6.25f, 170.3f, 47.1f, 6.0f);
            g.setColour (Theme::border);
            g.drawEllipse (181.4f, 12.6f, 23.9f, 31.3f, 1.3f);
            g.setColour (Theme::textBright);
            g.setFont (Fonts::mono (14.0f));
            g.drawText ("Width / Octave", juce::Rectangle<float> (10.2f, 18.6f, 160.0f, 20.0f), juce::Justification::centredLeft);
        }
    };

    // A see-through strip lying on the window's own background.
    struct Strip : juce::Component
    {
        juce::String text { "HOVER  To see tooltips" };

        void setText (const juce::String& t)
        {
            text = t;
            repaint();
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (Theme::background.withAlpha ((juce::uint8) 0xf2));
            g.setColour (Theme::textDim);
            g.setFont (Fonts::mono (12.0f));
            g.drawText (text, getLocalBounds().toFloat().withTrimmedLeft (12.3f), juce::Justification::centredLeft);
        }
    };

    struct Window : juce::Component
    {
        Panel panel;
        Strip strip;

        explicit Window (bool kept)
        {
            setOpaque (true);
            setSize (400, 500);
            addAndMakeVisible (panel);
            addAndMakeVisible (strip);
            panel.setBounds (37, 411, 280, 60);
            strip.setBounds (0, 371, 400, 24);

            if (kept)
            {
                panel.setCachedComponentImage (new KeptComponentImage (panel));
                strip.setCachedComponentImage (new KeptComponentImage (strip, [] { return Theme::background; }));
            }
        }

        void paint (juce::Graphics& g) override   { g.fillAll (Theme::background); }
    };

    juce::Image painted (Window& w, float scale, juce::Image::PixelFormat format, const juce::RectangleList<int>& clip = {})
    {
        juce::Image image (format, juce::roundToInt (400 * scale), juce::roundToInt (500 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        w.paintEntireComponent (g, true);
        return image;
    }
}

TEST (KeptComponentImage, GivesThePixelsOfPaintingAndPaintsOnlyWhenAsked)
{
    ScopedTheme theme (Theme::dark);

    const struct
    {
        float scale;
        juce::Image::PixelFormat format;
        bool keeps;   // whether the panel's corners fall on whole pixels
    } contexts[] {
        { 1.0f, juce::Image::RGB, true },
        { 2.0f, juce::Image::RGB, true },
        { 2.0f, juce::Image::ARGB, true },
        { 1.5f, juce::Image::RGB, false },
    };

    for (const auto& c : contexts)
    {
        SCOPED_TRACE (juce::String (c.scale) + (c.format == juce::Image::RGB ? " RGB" : " ARGB"));
        Theme::setTheme (Theme::dark);
        Window kept (true), direct (false);

        const struct
        {
            const char* name;
            std::function<void (Window&)> change;
            bool panelPainted;
        } steps[] {
            { "first paint", [] (Window&) {}, true },
            { "nothing changed", [] (Window&) {}, false },
            { "a child repainted", [] (Window& w) { w.panel.dial.setValue (0.8f); }, true },
            { "the strip repainted", [] (Window& w) { w.strip.setText ("DRAG  Divider to resize"); }, false },
            { "the same again", [] (Window&) {}, false },
            { "another theme", [] (Window&) { Theme::setTheme (Theme::light); }, true },
            { "moved", [] (Window& w) { w.panel.setTopLeftPosition (52, 390); }, true },
            { "resized", [] (Window& w) { w.panel.setSize (300, 71); }, true },
            { "the window repainted around it", [] (Window& w) { w.repaint (0, 0, 50, 50); }, false },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.name);
            step.change (kept);
            step.change (direct);
            const auto paintsBefore = kept.panel.paints;

            const auto fromKept = painted (kept, c.scale, c.format);
            EXPECT_EQ (countDifferingPixels (fromKept, painted (direct, c.scale, c.format)), 0);

            if (c.keeps)
            {
                EXPECT_EQ (kept.panel.paints - paintsBefore, step.panelPainted ? 1 : 0);
            }
        }

        // A clip of several rectangles across the panel, after a change within part of it.
        kept.panel.dial.setValue (0.1f);
        direct.panel.dial.setValue (0.1f);
        juce::RectangleList<int> clip ({ 40, 395, 100, 30 });
        clip.add ({ 200, 420, 120, 60 });
        EXPECT_EQ (countDifferingPixels (painted (kept, c.scale, c.format, clip), painted (direct, c.scale, c.format, clip)), 0);
        EXPECT_EQ (countDifferingPixels (painted (kept, c.scale, c.format), painted (direct, c.scale, c.format)), 0);
    }
}
