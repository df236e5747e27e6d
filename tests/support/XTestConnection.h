#pragma once

// The raw Xlib and XTest calls behind XTestKeyboard, kept apart from JUCE's headers (Xlib's
// macros clash with JUCE names). A connection is an opaque Display pointer.
namespace XTestConnection
{
    void* open();                  // null without a display
    void close (void* display);   // gives the input focus back to the pointer
    bool hasXTest (void* display);
    bool isViewable (void* display, unsigned long window);
    void focus (void* display, unsigned long window);
    void focusPointerRoot (void* display);   // focus follows the pointer, as on a fresh display
    void key (void* display, unsigned long keysym, bool down);
    void sync (void* display);
}
