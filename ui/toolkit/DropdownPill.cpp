#include "DropdownPill.h"

#include "ControlPaint.h"
#include "Fonts.h"
#include "JuceCompat.h"
#include "Theme.h"

namespace
{
    constexpr float chevronWidth = 18.0f;
}

DropdownPill::DropdownPill (juce::StringArray itemsToShow, juce::Colour colour)
    : textColour (colour), items (std::move (itemsToShow)), clock ([] { return juce::Time::getMillisecondCounter(); })
{
}

DropdownPill::~DropdownPill()
{
    // The framework closes a menu whose target died only while the process is in the
    // background; in the foreground it would stay up. Menus are modal: an open menu of
    // this pill is the active one.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void DropdownPill::setSelectedIndex (int index)
{
    selectedIndex = index;
    repaint();
}

void DropdownPill::setIcon (const juce::String& svgText, float size)
{
    icon.setFromSvg (svgText);
    iconSize = size;
    repaint();
}

juce::String DropdownPill::getLabelText() const
{
    return juce::isPositiveAndBelow (selectedIndex, items.size()) ? items[selectedIndex].toUpperCase() : juce::String();
}

juce::PopupMenu DropdownPill::buildMenu() const
{
    juce::PopupMenu menu;

    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], true, i == selectedIndex);

    return menu;
}

void DropdownPill::menuResult (int result)
{
    menuOpen = false;
    lastMenuCloseMs = clock();

    if (result <= 0)
        return;

    selectedIndex = result - 1;
    repaint();

    if (onIndexChanged != nullptr)
        onIndexChanged (selectedIndex);
}

void DropdownPill::setClock (std::function<juce::uint32()> newClock)
{
    clock = std::move (newClock);
}

void DropdownPill::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void DropdownPill::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void DropdownPill::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Unsigned difference: still right after the counter wraps around.
    if (clock() - lastMenuCloseMs < reopenGuardMs)
        return;

    // The framework calls back with 0 when this pill dies while its menu is open.
    menuOpen = true;
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                               [safeThis = juce::Component::SafePointer<DropdownPill> (this)] (int result)
                               {
                                   if (safeThis != nullptr)
                                       safeThis->menuResult (result);
                               });
}

void DropdownPill::paint (juce::Graphics& g)
{
    const auto body = ControlPaint::bodyOf (*this);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    auto content = textColour;

    if (! isEnabled())
    {
        content = Theme::textDim.withAlpha ((juce::uint8) 0x4c);
        g.setColour (Theme::buttonBackground);
        g.fillRoundedRectangle (body, ControlPaint::bodyCorner);
        g.setColour (content);
        g.drawRoundedRectangle (body, ControlPaint::bodyCorner, 1.0f);
    }
    else if (isMouseOver())
    {
        ControlPaint::fillHover (g, body, Theme::buttonBackground);
    }
    else
    {
        g.setColour (Theme::buttonBackground);
        shapes.fillRoundedRectangle (g, body, ControlPaint::bodyCorner);
    }

    g.setColour (content.withAlpha ((juce::uint8) 0x40));
    g.drawVerticalLine (getWidth() - (int) chevronWidth, 5.0f, h - 5.0f);

    const auto label = getLabelText();
    const auto font = Fonts::monoBold (14.0f);
    g.setFont (font);
    g.setColour (content);

    if (! icon.isEmpty())
    {
        const auto textWidth = compat::getStringWidth (font, label);
        const auto size = iconSize > 0.0f ? iconSize : h - 6.0f;
        const auto iconX = 0.5f * (w - chevronWidth) - 0.5f * (size + 10.0f + textWidth);

        icon.draw (g, { iconX, 0.5f * h - 0.5f * size, size, size }, content);
        labelText.draw (g, label, juce::Rectangle<float> (iconX + size + 10.0f, 0.0f, textWidth, h),
                        juce::Justification::centredLeft, true);
    }
    else
    {
        labelText.draw (g, label, juce::Rectangle<float> (0.0f, 0.0f, w - chevronWidth, h), juce::Justification::centred, true);
    }

    chevron.draw (g, juce::String::charToString ((juce::juce_wchar) 0x25be),
                  juce::Rectangle<float> (w - chevronWidth, 0.0f, chevronWidth, h), juce::Justification::centred, false);
}
