/*
 * Arranges the panel by cutting strips off a shrinking rectangle, so the order of the cuts decides
 * the positions. updateTabVisibility() shows the current tab's controls and then calls resized(),
 * which places that tab's controls along with the pills and buttons. A new control therefore needs
 * an entry in controlsOfTab() and a place in resized(). Colours are copied into the controls by
 * applyThemeColours(), which has to run again after a theme change.
 */
#include "PreferencePanel.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

// Which controls each tab shows, their colours, their places and the panel's own paint.

namespace
{
    constexpr int margin = 8;
    constexpr int rowHeight = 30;
    constexpr int rowGap = 4;
    constexpr int labelWidth = 120;

    // Cuts a strip of at most n off an area; the area shrinks by it.
    juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int n)     { return area.removeFromTop (juce::jmin (n, area.getHeight())); }
    juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int n)    { return area.removeFromLeft (juce::jmin (n, area.getWidth())); }
    juce::Rectangle<int> takeBottom (juce::Rectangle<int>& area, int n)  { return area.removeFromBottom (juce::jmin (n, area.getHeight())); }
    juce::Rectangle<int> takeRight (juce::Rectangle<int>& area, int n)   { return area.removeFromRight (juce::jmin (n, area.getWidth())); }

    // A labelled row: the label at the left, the control beside it.
    void layOutRow (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control)
    {
        auto row = takeTop (area, rowHeight);
        label.setBounds (takeLeft (row, labelWidth));
        control.setBounds (row);
    }

    // Leaves 8 pixels at the left, top and bottom but 16 at the right, as a second margin is cut
    // there. Bounds of 400 x 300 give an area at (8, 8) of 376 x 284. Only the size of the bounds
    // is used, not their position.
    juce::Rectangle<int> innerArea (juce::Rectangle<int> bounds)
    {
        juce::Rectangle<int> inner (margin, margin, juce::jmax (0, bounds.getWidth() - 2 * margin),
                                    juce::jmax (0, bounds.getHeight() - 2 * margin));
        takeRight (inner, margin);
        return inner;
    }
}

// The pointers refer to members of the panel and are valid only while it exists. An unknown tab
// gives an empty list.
juce::Array<juce::Component*> PreferencePanel::controlsOfTab (int tab)
{
    switch (tab)
    {
        case lookTab:
            return { &themeLabel, &themeBox, &coloursLabel, &traceSwatches[0], &traceSwatches[1], &traceSwatches[2],
                     &traceSwatches[3], &solidFillLabel, &solidFillToggle, &splitScopeLabel, &splitScopeToggle };

        case spectrumTab:
            return { &smoothLabel, &smoothBox, &transientLabel, &transientSlider, &minDbLabel, &minDbSlider,
                     &maxDbLabel, &maxDbSlider, &minHzLabel, &minHzSlider, &maxHzLabel, &maxHzSlider };

        case referenceLinesTab:
        {
            juce::Array<juce::Component*> rows;

            for (size_t i = 0; i < (size_t) ReferenceLine::numRows; ++i)
                rows.addArray (juce::Array<juce::Component*> { &referenceToggles[i], &referenceSwatches[i],
                                                                &referenceSliders[i], &referenceEditors[i] });
            return rows;
        }

        case systemTab:
            return { &analyticsLabel, &analyticsBox, &shortcutsLabel, &shortcutsBox };

        case keysTab:
            return { &keyViewport };

        default:
            return {};
    }
}

// Goes through all the tabs, hiding as well as showing. A control must belong to one tab only,
// otherwise the last tab listing it would decide whether it shows.
void PreferencePanel::updateTabVisibility()
{
    for (int tab = 0; tab < numTabs; ++tab)
        for (auto* control : controlsOfTab (tab))
            control->setVisible (tab == currentTab);

    // Needed although the size is unchanged: controls of a tab not opened since the last resize
    // have no up-to-date bounds.
    resized();
    repaint();
}

// setColour() stores a copy, so the controls keep the old theme's colours until this runs.
void PreferencePanel::applyThemeColours()
{
    const auto font = Fonts::mono (14.0f);
    const auto transparent = juce::Colour (0x00000000);

    for (auto* label : { &themeLabel, &coloursLabel, &solidFillLabel, &splitScopeLabel, &smoothLabel, &transientLabel,
                         &minDbLabel, &maxDbLabel, &minHzLabel, &maxHzLabel, &analyticsLabel, &shortcutsLabel })
    {
        label->setFont (font);
        // A scale of 1 forbids squeezing: text that is too long is cut short rather than narrowed.
        label->setMinimumHorizontalScale (1.0f);
        label->setColour (juce::Label::textColourId, Theme::textBright);
    }

    for (auto& row : keyRows)
    {
        row.label.setFont (font);
        row.label.setMinimumHorizontalScale (1.0f);
        row.label.setColour (juce::Label::textColourId, Theme::textBright);
        // Also wipes the duplicate mark, which uses the same colour id; highlightDuplicateKeys()
        // has to run afterwards to bring it back.
        row.button.setColour (juce::TextButton::buttonColourId, Theme::panel.brighter (0.15f));
        row.button.setColour (juce::TextButton::textColourOffId, Theme::textBright);
        row.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (armedKeyColour));
        row.button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    }

    for (auto* box : { &smoothBox, &themeBox, &analyticsBox, &shortcutsBox })
    {
        box->setColour (juce::ComboBox::textColourId, Theme::textBright);
        box->setColour (juce::ComboBox::backgroundColourId, Theme::panel);
        box->setColour (juce::ComboBox::arrowColourId, Theme::textBright);
        box->setColour (juce::ComboBox::outlineColourId, transparent);
        box->repaint();
    }

    // Gathers the single sliders and the reference rows' sliders so that one loop colours them
    // all.
    juce::Array<juce::Slider*> sliders { &transientSlider, &minDbSlider, &maxDbSlider, &minHzSlider, &maxHzSlider };

    for (auto& slider : referenceSliders)
        sliders.add (&slider);

    for (auto* slider : sliders)
    {
        slider->setColour (juce::Slider::textBoxTextColourId, Theme::textBright);
        slider->setColour (juce::Slider::textBoxBackgroundColourId, Theme::panel);
        slider->setColour (juce::Slider::textBoxOutlineColourId, transparent);
        slider->repaint();
    }

    for (auto& editor : referenceEditors)
    {
        editor.setColour (juce::TextEditor::textColourId, Theme::textBright);
        editor.setColour (juce::TextEditor::backgroundColourId, Theme::panel);
        editor.setColour (juce::TextEditor::outlineColourId, transparent);
        // Changes the text already in the editor too; setFont() would affect only text added
        // later.
        editor.applyFontToAllText (font);
    }
}

// Title strip, gap, tab row and gap take 30 + 4 + 28 + 8 = 70 pixels, so content starts at y = 78
// with the top margin of 8. Only the current tab's controls get new bounds.
void PreferencePanel::resized()
{
    auto area = innerArea (getLocalBounds());

    takeTop (area, 30);
    takeTop (area, 4);
    auto tabRow = takeTop (area, 28);
    // Integer division may leave a remainder, which the last pill takes. With 5 tabs in 376
    // pixels, four pills are 75 wide and the last is 76.
    const auto pillWidth = tabRow.getWidth() / numTabs;

    for (int i = 0; i < numTabs - 1; ++i)
        tabPills[(size_t) i]->setBounds (takeLeft (tabRow, pillWidth));

    tabPills[numTabs - 1]->setBounds (tabRow);

    takeTop (area, 8);
    const auto content = area;

    switch (currentTab)
    {
        case lookTab:
        {
            layOutRow (area, themeLabel, themeBox);
            takeTop (area, rowGap);

            auto colourRow = takeTop (area, rowHeight);
            coloursLabel.setBounds (takeLeft (colourRow, labelWidth));
            // The 12 is the three gaps of 4 between four swatches. A panel 400 wide leaves 376 -
            // 120 = 256 here, so each swatch gets 244 / 4 = 61. The last one takes what is left,
            // including any remainder.
            const auto swatchWidth = (colourRow.getWidth() - 12) / 4;

            for (size_t i = 0; i < 3; ++i)
            {
                traceSwatches[i].setBounds (takeLeft (colourRow, swatchWidth));
                takeLeft (colourRow, rowGap);
            }

            traceSwatches[3].setBounds (colourRow);
            takeTop (area, rowGap);
            layOutRow (area, solidFillLabel, solidFillToggle);
            takeTop (area, rowGap);
            layOutRow (area, splitScopeLabel, splitScopeToggle);
            break;
        }

        case spectrumTab:
        {
            const std::pair<juce::Label*, juce::Component*> rows[] {
                { &smoothLabel, &smoothBox }, { &transientLabel, &transientSlider }, { &minDbLabel, &minDbSlider },
                { &maxDbLabel, &maxDbSlider }, { &minHzLabel, &minHzSlider }, { &maxHzLabel, &maxHzSlider }
            };

            for (const auto& [label, control] : rows)
            {
                // The gap goes before each row but the first, so the first row starts at the top
                // of the content.
                if (label != &smoothLabel)
                    takeTop (area, rowGap);

                layOutRow (area, *label, *control);
            }
            break;
        }

        case referenceLinesTab:
            for (size_t i = 0; i < (size_t) ReferenceLine::numRows; ++i)
            {
                // The fixed parts use 64 + 8 + 34 + 8 + 180 + 8 = 302 pixels and the label editor
                // gets the rest: 74 in a row of 376.
                auto row = takeTop (area, rowHeight);
                referenceToggles[i].setBounds (takeLeft (row, 64));
                takeLeft (row, 8);
                referenceSwatches[i].setBounds (takeLeft (row, 34));
                takeLeft (row, 8);
                referenceSliders[i].setBounds (takeLeft (row, 180));
                takeLeft (row, 8);
                referenceEditors[i].setBounds (row);

                if (i < 3)
                    takeTop (area, 8);
            }
            break;

        case systemTab:
            layOutRow (area, analyticsLabel, analyticsBox);
            takeTop (area, rowGap);
            layOutRow (area, shortcutsLabel, shortcutsBox);
            break;

        case keysTab:
            // This tab gets the whole remaining area and keeps the space for the buttons free
            // itself.
            layOutKeyRows (content);
            break;

        default:
            break;
    }

    // Starts from a fresh area because the tab has already cut up the other one; the buttons thus
    // stay at the same place on every tab.
    auto inner = innerArea (getLocalBounds());
    auto buttonRow = takeBottom (inner, rowHeight);
    // Skips the label column so that the buttons line up with the controls. In a row of 376, Save
    // and Cancel take 74 each and Reset gets the last 100.
    takeLeft (buttonRow, labelWidth);
    saveButton->setBounds (takeLeft (buttonRow, 74));
    takeLeft (buttonRow, 4);
    cancelButton->setBounds (takeLeft (buttonRow, 74));
    takeLeft (buttonRow, 4);
    resetButton->setBounds (buttonRow);
}

void PreferencePanel::paint (juce::Graphics& g)
{
    g.fillAll (Theme::panel);
    g.setColour (Theme::textTitle);
    g.setFont (Fonts::monoBold (14.0f));
    // Centred across the full panel width, not within the inner area, whose right margin is wider.
    g.drawText ("Settings", juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 30)),
                juce::Justification::centred, true);
}
