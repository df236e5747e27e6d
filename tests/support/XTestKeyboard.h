#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>

// Real key events through the X server's XTest extension, as a keyboard would send them,
// to whichever window has the input focus. Uses a display connection of its own; every
// call flushes it. Once a window got the focus JUCE takes the test process for the
// foreground one, for the rest of the run. Key symbols are X11 keysyms (XK_g, XK_Control_L, ...).
class XTestKeyboard
{
public:
    XTestKeyboard();
    ~XTestKeyboard();

    // False without a display or without the XTest extension.
    bool isAvailable() const;

    // Gives the component's window the input focus and waits until JUCE reports it for the
    // component or one of its children (a child that has it keeps it).
    bool focus (juce::Component& component);

    void press (unsigned long keysym);
    void release (unsigned long keysym);

    // Holds the modifiers, presses and releases the key, lets the modifiers go.
    void type (unsigned long keysym, std::initializer_list<unsigned long> modifiers = {});

    // Runs the message loop until everything sent so far has reached the component (or one
    // of its children): sends a marker key after it and waits for the marker to arrive,
    // taken by a key listener on the component so that nothing else sees it. False if it
    // never came.
    bool settle (juce::Component& target);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
