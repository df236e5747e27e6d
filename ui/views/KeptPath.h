#pragma once

#include <juce_graphics/juce_graphics.h>

// Copies a path into one kept between paints, element by element: the kept storage is reused,
// so nothing is allocated once the path's size has settled (assigning a path allocates anew).
// [message thread]
inline void copyIntoKept (juce::Path& kept, const juce::Path& path)
{
    kept.clear();
    kept.setUsingNonZeroWinding (path.isUsingNonZeroWinding());
    kept.addPath (path);
}
