/*
 * Draws a round arrow from two paths, an arc and a triangle, both scaled from the button's size,
 * in a colour where pressed takes precedence over hovered.
 */
#include "LufsResetButton.h"

#include "ui/toolkit/Theme.h"

LufsResetButton::LufsResetButton()
    : juce::Button ("LufsReset")
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTooltip ("Reset integrated LUFS, max trackers and histogram");
}

LufsResetButton::~LufsResetButton() = default;

void LufsResetButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (down ? Theme::textBright : (highlighted ? Theme::text : Theme::textDim));

    // Leaves 1 pixel free on each side, hence the + 1 in the centre. At 18 x 18, w and h are 16,
    // the centre is at 9 and the radius is 7.2.
    const auto w = (float) juce::jmax (0, getWidth() - 2);
    const auto h = (float) juce::jmax (0, getHeight() - 2);
    const auto cx = w * 0.5f + 1.0f;
    const auto cy = h * 0.5f + 1.0f;
    const auto r = 0.45f * juce::jmin (w, h);

    // An open circle from half past one clockwise round to about ten, an arrowhead on its right.
    juce::Path arc;
    // Radians clockwise from the top: 45 to 306 degrees, which leaves an opening of 99 degrees.
    arc.addCentredArc (cx, cy, r, r, 0.0f, 0.7853982f, 5.3407078f, true);
    g.strokePath (arc, juce::PathStrokeType (1.4f));

    juce::Path head;
    head.addTriangle (cx + r - 0.16f * r, cy - 0.15f * r,
                      cx + r + 0.16f * r, cy - 0.15f * r,
                      cx + r, cy - 0.55f * r);
    g.fillPath (head);
}
