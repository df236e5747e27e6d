/*
 * Shows a colour and lets the user change it in a pop-up selector. The call-out box owns the
 * selector; the swatch keeps only a pointer that turns null when the selector is deleted, and
 * listens for its changes. Each change is copied into colour and passed to onChange.
 */
#include "PreferencePanel.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Theme.h"

// The colour field and the selector it opens.

PreferencePanel::ColourSwatch::ColourSwatch() = default;

PreferencePanel::ColourSwatch::~ColourSwatch()
{
    // The call-out lives on the desktop and may outlive the panel: stop listening to it.
    if (auto* open = selector.getComponent())
        open->removeChangeListener (this);
}

void PreferencePanel::ColourSwatch::mouseDown (const juce::MouseEvent&)
{
    // An earlier selector may still be open; once dropped, it can no longer change this swatch.
    if (auto* previous = selector.getComponent())
        previous->removeChangeListener (this);

    auto chooser = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourAtTop
                                                           | juce::ColourSelector::showSliders
                                                           | juce::ColourSelector::showColourspace,
                                                           4, 7);
    // Set silently and before listening starts, so opening the selector does not count as a
    // change.
    chooser->setCurrentColour (colour, juce::dontSendNotification);
    chooser->setSize (200, 260);
    chooser->addChangeListener (this);
    // Must precede the launch, which moves the chooser away and leaves it null.
    selector = chooser.get();

    // With no parent component the box goes on the desktop, hence the screen coordinates.
    juce::CallOutBox::launchAsynchronously (std::move (chooser), getScreenBounds(), nullptr);
}

void PreferencePanel::ColourSwatch::paint (juce::Graphics& g)
{
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2),
                                           (float) juce::jmax (0, getHeight() - 2));
    g.setColour (colour);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (Theme::textSoft);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    g.setColour (colour.contrasting (0.8f));
    g.setFont (Fonts::monoBold (14.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}

void PreferencePanel::ColourSwatch::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* changed = dynamic_cast<juce::ColourSelector*> (source);

    if (changed == nullptr)
        return;

    colour = changed->getCurrentColour();

    if (onChange)
        onChange (colour);

    repaint();
}
