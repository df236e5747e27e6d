#include "TalvenorLookAndFeel.h"

#include "Fonts.h"
#include "Theme.h"

#include <BinaryData.h>

namespace
{
    bool isHorizontalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }

    juce::Typeface::Ptr makeEmbeddedTypeface()
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("JetBrainsMonoRegular_ttf", size);

        if (data == nullptr || size <= 0)
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }
}

TalvenorLookAndFeel::TalvenorLookAndFeel()
{
    applyTheme();
}

TalvenorLookAndFeel::~TalvenorLookAndFeel() = default;

void TalvenorLookAndFeel::applyTheme()
{
    backgroundColour = Theme::background;
    surfaceColour = Theme::surface;
    borderColour = Theme::border;
    accentColour = Theme::accentBlue;
    textColour = Theme::text;
    dimTextColour = Theme::textDim;
    panelColour = Theme::panel;

    setColour (juce::ResizableWindow::backgroundColourId, backgroundColour);
    setColour (juce::Slider::thumbColourId, accentColour);
    setColour (juce::Slider::trackColourId, borderColour);
    setColour (juce::Slider::backgroundColourId, surfaceColour);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxBackgroundColourId, panelColour);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::Label::textColourId, textColour);
    setColour (juce::ToggleButton::textColourId, textColour);
    setColour (juce::ToggleButton::tickColourId, accentColour);
    setColour (juce::ToggleButton::tickDisabledColourId, dimTextColour);
    setColour (juce::ComboBox::backgroundColourId, panelColour);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::outlineColourId, borderColour);
    setColour (juce::ComboBox::buttonColourId, accentColour.withAlpha ((juce::uint8) 0x38));
    setColour (juce::ComboBox::arrowColourId, accentColour.brighter (0.35f));
    setColour (juce::PopupMenu::backgroundColourId, backgroundColour.brighter (0.08f));
    setColour (juce::PopupMenu::textColourId, textColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour.withAlpha ((juce::uint8) 0x4c));
    setColour (juce::PopupMenu::highlightedTextColourId, textColour);
    setColour (juce::AlertWindow::backgroundColourId, backgroundColour);
    setColour (juce::AlertWindow::textColourId, textColour);
    setColour (juce::AlertWindow::outlineColourId, panelColour);
    setColour (juce::TextEditor::backgroundColourId, panelColour);
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::TextEditor::highlightColourId, accentColour.withAlpha ((juce::uint8) 0x66));
    setColour (juce::TextEditor::outlineColourId, Theme::border);
    setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    setColour (juce::ListBox::backgroundColourId, panelColour);
    setColour (juce::ListBox::textColourId, textColour);
    setColour (juce::ListBox::outlineColourId, Theme::border);
    setColour (juce::TextButton::buttonColourId, accentColour);
    setColour (juce::TextButton::textColourOffId, textColour);
    setColour (juce::TextButton::textColourOnId, textColour);
}

juce::Typeface::Ptr TalvenorLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Made once; every font, whatever its style, is drawn with the embedded regular face.
    static const juce::Typeface::Ptr embedded = makeEmbeddedTypeface();

    if (embedded != nullptr)
        return embedded;

    juce::Font monoFont (font);
    monoFont.setTypefaceName (Fonts::getMonoFamily());
    return juce::LookAndFeel::getTypefaceForFont (monoFont);
}

void TalvenorLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    auto colour = Theme::buttonBackground;

    if (highlighted)
        colour = colour.brighter (0.1f);

    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (button.getWidth() - 1, 0),
                            (float) juce::jmax (button.getHeight() - 1, 0), 4.0f);
}

void TalvenorLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (Fonts::monoBold (14.0f));
    g.setColour (accentColour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void TalvenorLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto fontSize = juce::jmin (15.0f, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (Fonts::mono (fontSize));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    auto textArea = button.getLocalBounds();
    textArea.removeFromLeft (juce::jmin (textArea.getWidth(), juce::roundToInt (tickWidth) + 10));
    textArea.setWidth (juce::jmax (0, textArea.getWidth() - 2));

    g.drawFittedText (button.getButtonText(), textArea, juce::Justification::centredLeft, 10);
}

void TalvenorLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y,
                                       float boxWidth, float boxHeight, bool ticked, bool, bool, bool)
{
    g.setColour (surfaceColour);
    g.fillRoundedRectangle (x, y, boxWidth, boxHeight, 3.0f);

    if (! ticked)
        return;

    g.setColour (component.findColour (juce::ToggleButton::tickColourId));

    auto tick = getTickShape (0.75f);
    const juce::Rectangle<float> target (x + 4.0f, y + 4.0f, juce::jmax (boxWidth - 8.0f, 0.0f),
                                         juce::jmax (boxHeight - 8.0f, 0.0f));
    tick.applyTransform (tick.getTransformToScaleToFit (target, false));
    g.fillPath (tick);
}

void TalvenorLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto horizontal = isHorizontalStyle (style);
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));

        if (horizontal)
            g.fillRect (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f);
        else
            g.fillRect (fx + 0.5f, sliderPos, fw - 1.0f, fy + fh - sliderPos);

        return;
    }

    const auto twoValue = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
    const auto threeValue = style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;

    const auto trackWidth = juce::jmin (6.0f, horizontal ? fh * 0.25f : fw * 0.25f);
    const juce::Point<float> start (horizontal ? fx : fx + fw * 0.5f, horizontal ? fy + fh * 0.5f : fy + fh);
    const juce::Point<float> end (horizontal ? fx + fw : start.x, horizontal ? start.y : fy);
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path background;
    background.startNewSubPath (start);
    background.lineTo (end);
    g.setColour (surfaceColour);
    g.strokePath (background, stroke);

    const auto pointAt = [&] (float pos)
    {
        return horizontal ? juce::Point<float> (pos, fh * 0.5f) : juce::Point<float> (fw * 0.5f, pos);
    };

    juce::Point<float> minPoint, maxPoint, thumbPoint;

    if (twoValue || threeValue)
    {
        minPoint = pointAt (minSliderPos);
        maxPoint = pointAt (maxSliderPos);
        thumbPoint = pointAt (sliderPos);
    }
    else
    {
        minPoint = start;
        maxPoint = horizontal ? juce::Point<float> (sliderPos, fy + fh * 0.5f)
                              : juce::Point<float> (fx + fw * 0.5f, sliderPos);
    }

    juce::Path value;
    value.startNewSubPath (minPoint);
    value.lineTo (threeValue ? thumbPoint : maxPoint);
    g.setGradientFill (juce::ColourGradient (accentColour.brighter (0.3f), minPoint, accentColour, maxPoint, false));
    g.strokePath (value, stroke);

    if (twoValue)
        return;

    const auto centre = threeValue ? thumbPoint : maxPoint;
    const auto diameter = (float) getSliderThumbRadius (slider);

    g.setColour (accentColour.brighter (0.5f));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    g.setColour (accentColour.darker (0.2f));
    g.fillEllipse (juce::Rectangle<float> (diameter * 0.6f, diameter * 0.6f).withCentre (centre));
}

int TalvenorLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto size = isHorizontalStyle (slider.getSliderStyle()) ? slider.getHeight() : slider.getWidth();
    return juce::jmin (12, (int) ((float) size * 0.5f));
}

void TalvenorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float startAngle, float endAngle, juce::Slider&)
{
    const auto radius = (float) juce::jmin (width / 2, height / 2) - 4.0f;
    const juce::Point<float> centre ((float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f);
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);

    g.setColour (surfaceColour);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, angle, true);
    g.setColour (accentColour);
    g.strokePath (arc, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path pointer;
    pointer.addRectangle (-1.5f, -radius, 3.0f, radius * 0.6f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    g.setColour (accentColour.brighter (0.5f));
    g.fillPath (pointer);
}
