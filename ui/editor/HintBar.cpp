/*
 * Lays out and paints a strip whose hint text yields room to pill groups packed against the right
 * edge. Pills and dividers are child components, while the captions and the hint are drawn in
 * paint, so a change to either needs a repaint of the strip itself. Index i means the same group
 * in pills(), captions, captionAreas and captionTexts, counted from the right. resized fills the
 * caption areas that getTextArea and paint then read.
 */
#include "HintBar.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"
#include "ui/views/SolidFill.h"

namespace
{
    const char* const captions[] { "FFT", "OVL", "DCY", "SLP" };
}

// The pills take the blue of the theme they were built in.
HintBar::HintBar()
    : fftPill ({ "2048", "4096", "8192" }, Theme::accentBlue),
      overlapPill ({ "2x", "4x", "8x" }, Theme::accentBlue),
      decayPill ({ "Off", "Fast", "Med", "Slow" }, Theme::accentBlue),
      slopePill ({ "0", "+3", "+4.5" }, Theme::accentBlue),
      dividers { VerticalDivider (8.0f, 4.0f), VerticalDivider (8.0f, 4.0f), VerticalDivider (8.0f, 4.0f) }
{
    // Clicks on the bare strip fall through to whatever lies behind it, while the pills still get
    // theirs.
    setInterceptsMouseClicks (false, true);

    for (auto* pill : pills())
        addAndMakeVisible (*pill);

    for (auto& divider : dividers)
    {
        divider.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (divider);
    }
}

HintBar::~HintBar() = default;

std::array<DropdownPill*, 4> HintBar::pills()
{
    return { &fftPill, &overlapPill, &decayPill, &slopePill };
}

void HintBar::setHint (const HintManager::HintContent& content)
{
    if (content.key == hint.key && content.text == hint.text)
        return;

    hint = content;
    repaint();
}

void HintBar::setControlsVisible (bool visible)
{
    for (auto* pill : pills())
        pill->setVisible (visible);

    for (auto& divider : dividers)
        divider.setVisible (visible);

    // Captions are not components and the text area depends on which pills show, so hiding the
    // children alone would leave both stale.
    repaint();
}

void HintBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto y = (h - pillHeight) / 2;
    const auto all = pills();

    // Each group sits 116 pixels left of the one before. At width 800, group 0 has its divider at
    // 672, its caption at 684 and its pill from 716 to 780.
    for (int i = 0; i < 4; ++i)
    {
        const auto right = w - i * groupWidth;
        all[(size_t) i]->setBounds (right - 84, y, pillWidth, pillHeight);
        captionAreas[(size_t) i] = { right - 116, 0, captionWidth, h };

        if (i < 3)
            dividers[(size_t) i].setBounds (right - 128, 0, dividerWidth, h);
    }

    for (size_t i = 0; i < dividers.size(); ++i)
        dividers[i].setVisible (all[i]->isVisible() && all[i + 1]->isVisible());

    repaint();
}

juce::Rectangle<int> HintBar::getTextArea() const
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto right = w;

    // At width 800 with the slope pill shown, its caption starts at 336, so right is 328 and the
    // text width is 776 - 472 = 304.
    if (slopePill.isVisible())
        right = captionAreas[3].getX() - 8;
    else if (decayPill.isVisible())
        right = captionAreas[2].getX() - 8;

    return { 12, 0, juce::jmax (juce::jmax (w - 24, 0) - (w - right), 0), juce::jmax (h, 0) };
}

void HintBar::paint (juce::Graphics& g)
{
    SolidFill::fillAllOrDraw (g, Theme::background.withAlpha ((juce::uint8) 0xf2));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);

    if (hint.key.isNotEmpty())
        text.append (hint.key + "  ", Fonts::monoBold (12.0f), Theme::textBright);

    if (hint.text.isNotEmpty())
        text.append (hint.text, Fonts::mono (12.0f), Theme::textDim);

    const auto area = getTextArea().toFloat();
    juce::TextLayout layout;
    layout.createLayout (text, area.getWidth(), area.getHeight());
    layout.draw (g, area);

    g.setFont (Fonts::monoBold (12.0f));
    g.setColour (Theme::textDim);
    const DropdownPill* const all[] { &fftPill, &overlapPill, &decayPill, &slopePill };

    for (size_t i = 0; i < captionAreas.size(); ++i)
        if (all[i]->isVisible())
            captionTexts[i].draw (g, captions[i], captionAreas[i], juce::Justification::centredRight, true);
}
