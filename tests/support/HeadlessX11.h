#pragma once

// A test process that may open windows must make Xlib thread-safe and ignore the errors a
// bare Xvfb raises (BadAtom and the like) before JUCE touches the display.
void prepareX11ForTests();
