#include "DraggingHandCursor.h"

juce::MouseCursor makeDraggingHandCursor()
{
    constexpr int size = 20;
    juce::Image image (juce::Image::ARGB, size, size, true);

    {
        juce::Graphics g (image);
        juce::Path hand;

        // Four curled fingers above a rounded palm.
        for (int finger = 0; finger < 4; ++finger)
            hand.addRoundedRectangle (4.0f + 3.0f * (float) finger, 4.0f, 3.0f, 6.0f, 1.5f);

        hand.addRoundedRectangle (4.0f, 7.0f, 12.0f, 9.0f, 3.0f);
        hand.addRoundedRectangle (1.5f, 9.0f, 4.0f, 3.0f, 1.5f);

        g.setColour (juce::Colours::white);
        g.fillPath (hand);
        g.setColour (juce::Colours::black);
        g.strokePath (hand, juce::PathStrokeType (1.0f));
    }

    return { image, size / 2, size / 2 };
}
