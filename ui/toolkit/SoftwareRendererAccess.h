#pragma once

#include <juce_graphics/juce_graphics.h>

// The state (target image, transform, clip, fill) of JUCE's software renderer behind a
// juce::Graphics, for drawing that the renderer does more slowly than needed. The state is a
// protected member; a pointer to it formed in a derived class reaches it on any software
// renderer. [message thread]
class SoftwareRendererAccess : private juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using State = juce::RenderingHelpers::SoftwareRendererSavedState;

    // Null when the context is not a software renderer.
    static State* stateOf (juce::Graphics& g)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        return renderer != nullptr ? (renderer->*(&SoftwareRendererAccess::stack)).operator->() : nullptr;
    }
};
