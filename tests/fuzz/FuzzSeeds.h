#pragma once

#include "FuzzTargets.h"

#include <juce_core/juce_core.h>

namespace FuzzTargets
{
    // Writes, with the product's own writers, a few inputs per target into folder/<target>/.
    void writeSeeds (Context& context, const juce::File& folder);
}
