#include "support/ComponentSnapshot.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/toolkit/PanelBackdrop.h"
#include "ui/toolkit/PanelDivider.h"
#include "ui/toolkit/Theme.h"
#include "ui/toolkit/VerticalDivider.h"

#include <gtest/gtest.h>

TEST (PanelDivider, DragReportsStepsPositiveLeftwards)
{
    juce::Component parent;
    parent.setBounds (200, 50, 400, 300);
    PanelDivider divider;
    parent.addAndMakeVisible (divider);
    divider.setBounds (300, 0, 6, 300);

    std::vector<int> steps;
    divider.onDrag = [&] (int step) { steps.push_back (step); };

    const auto at = [&] (float x) { return mouseEventAt (divider, { x, 100.0f }, juce::ModifierKeys::leftButtonModifier); };

    divider.mouseDown (at (3.0f));
    EXPECT_TRUE (divider.isDragging());
    divider.mouseDrag (at (33.0f));
    divider.mouseDrag (at (23.0f));
    divider.mouseDrag (at (23.0f));
    divider.mouseDrag (at (-7.0f));
    divider.mouseUp (at (-7.0f));

    EXPECT_EQ (steps, (std::vector<int> { -30, 10, 0, 30 }));
    EXPECT_FALSE (divider.isDragging());
}

TEST (PanelDivider, LineLightsWhileHoveredOrDragged)
{
    for (int theme : { 0, 1, 2 })
    {
        const ScopedTheme scoped (theme);
        PanelDivider divider;
        divider.setBounds (0, 0, 7, 40);
        divider.setVisible (true);

        const auto idle = Theme::border;
        const auto lit = Theme::accent.withAlpha ((juce::uint8) 0x73);

        EXPECT_TRUE (coloursNear (snapshotOf (divider).getPixelAt (3, 20), idle, 0));
        EXPECT_EQ (snapshotOf (divider).getPixelAt (2, 20).getAlpha(), 0) << "one pixel wide at width / 2";

        divider.mouseEnter (mouseEventAt (divider, { 3.0f, 20.0f }));
        EXPECT_TRUE (coloursNear (snapshotOf (divider).getPixelAt (3, 20), lit, 2));

        divider.mouseDown (mouseEventAt (divider, { 3.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
        divider.mouseExit (mouseEventAt (divider, { 3.0f, 20.0f }));
        EXPECT_TRUE (coloursNear (snapshotOf (divider).getPixelAt (3, 20), lit, 2)) << "dragging";

        divider.mouseUp (mouseEventAt (divider, { 3.0f, 20.0f }));
        EXPECT_TRUE (coloursNear (snapshotOf (divider).getPixelAt (3, 20), idle, 0));
    }
}

TEST (VerticalDivider, LineSitsInsideTheInsets)
{
    VerticalDivider divider (8.0f, 4.0f);
    divider.setBounds (0, 0, 12, 24);
    divider.setVisible (true);

    const auto image = snapshotOf (divider);

    for (int y = 0; y < 24; ++y)
    {
        const auto inside = y >= 8 && y < 16;
        EXPECT_EQ (coloursNear (image.getPixelAt (6, y), Theme::border, 0), inside) << y;
        EXPECT_EQ (image.getPixelAt (5, y).getAlpha(), 0) << y;
        EXPECT_EQ (image.getPixelAt (7, y).getAlpha(), 0) << y;
    }

    divider.setSize (12, 16);
    const auto empty = snapshotOf (divider);

    for (int y = 0; y < 16; ++y)
        EXPECT_EQ (empty.getPixelAt (6, y).getAlpha(), 0) << "insets leave no height: " << y;
}

TEST (PanelBackdrop, ClickDismissesWhenSet)
{
    PanelBackdrop backdrop;
    backdrop.setBounds (0, 0, 100, 100);
    backdrop.setVisible (true);

    backdrop.mouseDown (mouseEventAt (backdrop, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));

    int dismissals = 0;
    backdrop.onDismiss = [&] { ++dismissals; };
    backdrop.mouseDown (mouseEventAt (backdrop, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (dismissals, 1);

    EXPECT_EQ (snapshotOf (backdrop).getPixelAt (50, 50).getAlpha(), 0) << "paints nothing";
}
