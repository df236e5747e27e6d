#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A closed hand for drag-panning, drawn here. JUCE's own dragging-hand cursor on X11 is
// decoded from an embedded GIF by a decoder that reads outside its tables.
juce::MouseCursor makeDraggingHandCursor();
