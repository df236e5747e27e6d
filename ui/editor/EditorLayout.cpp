/*
 * Turns one Input into a full set of editor rectangles inside the constructor, without touching a
 * component. The normal branch nests flex boxes, runs a single layout on the outermost one and
 * reads the rounded results back, while the full-screen branch sets two rectangles directly. The
 * overlay rectangles follow for both branches, since they depend on the window size alone.
 */
#include "EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::Rectangle<int> boundsOf (const juce::FlexItem& item)
    {
        return item.currentBounds.toNearestInt();
    }
}

EditorLayout::EditorLayout (const Input& input)
{
    if (input.fullscreen)
        layOutFullscreen (input);
    else
        layOutNormal (input);

    backdrop = { 0, 0, input.width, input.height };
    // The offset of 388 is the panel's 380 plus a gap of 8 to the right edge: in a window 1100
    // wide the panel starts at 712 and ends at 1092.
    preferencePanel = { input.width - 388, 36, 380, 360 };
    calibrationPanel = { input.width - 388, 36, 380, 380 };
    performanceDisplay = { input.width - 122, 2, 120, 34 };
}

void EditorLayout::layOutNormal (const Input& input)
{
    juce::FlexBox outer, content, mainRow, meteringColumn;
    outer.flexDirection = juce::FlexBox::Direction::column;
    content.flexDirection = juce::FlexBox::Direction::column;
    mainRow.flexDirection = juce::FlexBox::Direction::row;
    meteringColumn.flexDirection = juce::FlexBox::Direction::column;

    meteringColumn.items.add (juce::FlexItem().withFlex (1.0f));

    mainRow.items.add (juce::FlexItem().withFlex (1.0f));

    if (input.meteringShown)
    {
        mainRow.items.add (juce::FlexItem().withWidth ((float) dividerWidth));
        mainRow.items.add (juce::FlexItem (meteringColumn).withWidth ((float) input.meteringWidth));
    }

    content.items.add (juce::FlexItem().withHeight ((float) headerHeight));
    content.items.add (juce::FlexItem (mainRow).withFlex (1.0f));
    content.items.add (juce::FlexItem().withHeight ((float) footerHeight));

    outer.items.add (juce::FlexItem (content).withFlex (1.0f).withMargin ({ 0.0f, (float) sideMargin, 0.0f, (float) sideMargin }));
    outer.items.add (juce::FlexItem().withHeight ((float) hintBarHeight));

    // One call lays out the nested boxes too, because a FlexItem made from a FlexBox points to
    // that box. At 1100 x 600 with a 180 wide column, the content is 1100 - 24 = 1076 wide and the
    // view gets 1076 - 5 - 180 = 891 by 600 - 24 - 40 - 52 = 484.
    outer.performLayout (juce::Rectangle<float> (0.0f, 0.0f, (float) input.width, (float) input.height));

    // The indices repeat the order of the add calls above, so an item inserted earlier shifts
    // them.
    hintBar = boundsOf (outer.items[1]);
    headerBar = boundsOf (content.items[0]);
    footerBar = boundsOf (content.items[2]);
    view = boundsOf (mainRow.items[0]);
    dividerShown = input.meteringShown;

    if (dividerShown)
    {
        divider = boundsOf (mainRow.items[1]);
        meteringPanel = boundsOf (meteringColumn.items[0]);
    }
}

// The header, footer, divider and metering rectangles stay empty here and dividerShown stays
// false.
void EditorLayout::layOutFullscreen (const Input& input)
{
    hintBar = { 0, input.height - hintBarHeight, input.width, hintBarHeight };
    view = { 0, 0, input.width, juce::jmax (input.height - hintBarHeight, 0) };
}
